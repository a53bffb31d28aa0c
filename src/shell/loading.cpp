// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading: the decoder's picture taken into the window's state, or its error shown,
// and the record rendered anew.
#include "shell/loading.h"

#include <glib/gi18n.h>

#include "core/holders.h"
#include "picture/hiresdecoder.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/state.h"
#include "shell/unsaved.h"

namespace {

constexpr int c64_color_count = 16;

// The picture the open project names could not be opened: utf8_path_and_filename_picture
// names it all the same, while no picture is loaded.
bool loading_picture_missing = false;

// The path kept absolute, because the project file stores it as a file URI.
char *loading_absolute_path(const char *path)
{
    return g_path_is_absolute(path) ? g_strdup(path) : g_canonicalize_filename(path, nullptr);
}

// Decodes the picture file at `path` into picture_data and pixbuf_picture, the old buffer
// released first, and on success remembers the path as the work's picture.
bool loading_decode(const char *path, int take_border, GError **error)
{
    g_clear_object(&pixbuf_picture);
    picture_data.format = 0;
    picture_data.border_color = -1;

    if (hiresdecoder_decode_hires_screen_file(path, 0, options_palette, &pixbuf_picture,
                                              &picture_data, error) != TRUE)
        return false;

    // The copy is made first: `path` may be the very string it replaces.
    char *kept = loading_absolute_path(path);
    g_free(utf8_path_and_filename_picture);
    utf8_path_and_filename_picture = kept;
    loading_picture_missing = false;
    recent_add(kept, recent_picture_type);
    unsaved_update_title();

    if (take_border == 1 && picture_data.border_color != -1)
        border_color_index = picture_data.border_color % c64_color_count;
    return true;
}

}  // namespace

int open_picture(const char *path, int take_border)
{
    GError *error = nullptr;
    if (!loading_decode(path, take_border, &error)) {
        controls_report_error(error->message);
        g_clear_error(&error);
        return 0;
    }
    return 1;
}

int loading_open_project_picture(const char *path, int take_border)
{
    GError *error = nullptr;
    if (loading_decode(path, take_border, &error))
        return 1;
    const StringHolder message(
        g_strdup_printf(_("The project's picture could not be opened: %s"), error->message));
    g_clear_error(&error);
    controls_report_error(message.get(), _("Give the project a picture with Load picture (F3)."));
    // The project goes on naming its picture, so that no other picture's name takes its place.
    char *kept = loading_absolute_path(path);
    g_free(utf8_path_and_filename_picture);
    utf8_path_and_filename_picture = kept;
    loading_picture_missing = true;
    return 0;
}

bool loading_project_picture_missing()
{
    return loading_picture_missing && picture_loaded != 1 && utf8_path_and_filename_picture;
}

gboolean loading_check_picture(const char *path, GError **error)
{
    GdkPixbuf *decoded = nullptr;
    const gboolean decodes =
        hiresdecoder_decode_hires_screen_file(path, 0, options_palette, &decoded, nullptr, error);
    const PixbufHolder pixbuf{decoded};
    return decodes;
}

void loading_forget_picture()
{
    picture_loaded = 0;
    g_clear_object(&pixbuf_picture);
    picture_data = {};
    g_clear_pointer(&utf8_path_and_filename_picture, g_free);
    loading_picture_missing = false;
}


void loading_render_picture()
{
    GError *error = nullptr;
    GdkPixbuf *rendered = hiresdecoder_render_picture(picture_data, options_palette, &error);
    if (!rendered) {
        controls_report_error(error->message);
        g_error_free(error);
        return;
    }
    g_clear_object(&pixbuf_picture);
    pixbuf_picture = rendered;
}
