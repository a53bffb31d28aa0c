// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time generator of the installed icons: the built-in icon written as
// FOLDER/NxN/apps/velmora.png, the icon theme's layout, for every size N given. Sizes
// below its own average the rows they merge, so a thin bar still tints its pixel row instead
// of vanishing; larger sizes repeat every pixel, which keeps the bars' edges sharp.
//
// Usage: icon_png FOLDER SIZE...
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glib/gstdio.h>

#include "shell/controls.h"
#include "core/holders.h"

namespace {

constexpr int largest_size = 1024;

bool write_icon(GdkPixbuf *icon, const char *folder, int size)
{
    const StringHolder size_name(g_strdup_printf("%dx%d", size, size));
    const StringHolder apps(g_build_filename(folder, size_name.get(), "apps", nullptr));
    if (g_mkdir_with_parents(apps.get(), 0755) != 0) {
        std::fprintf(stderr, "icon_png: %s: %s\n", apps.get(), g_strerror(errno));
        return false;
    }
    const GdkInterpType interpolation = size < gdk_pixbuf_get_width(icon) ? GDK_INTERP_HYPER
                                                                          : GDK_INTERP_NEAREST;
    const PixbufHolder scaled(gdk_pixbuf_scale_simple(icon, size, size, interpolation));
    const StringHolder path(g_build_filename(apps.get(), "velmora.png", nullptr));
    GError *error = nullptr;
    if (!scaled || !gdk_pixbuf_save(scaled.get(), path.get(), "png", &error, nullptr)) {
        std::fprintf(stderr, "icon_png: %s: %s\n", path.get(),
                     error ? error->message : "the icon could not be scaled");
        if (error)
            g_error_free(error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const PixbufHolder icon(controls_new_icon_pixbuf());
    if (!icon) {
        std::fprintf(stderr, "icon_png: the built-in icon could not be made\n");
        return 1;
    }
    for (int i = 2; i < argc; i++) {
        char *end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > largest_size) {
            std::fprintf(stderr, "icon_png: \"%s\" is no icon size\n", argv[i]);
            return 2;
        }
        if (!write_icon(icon.get(), argv[1], static_cast<int>(size)))
            return 1;
    }
    return 0;
}
