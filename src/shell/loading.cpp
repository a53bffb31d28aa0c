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

// The path kept absolute, because the project file stores it as a file URI.
StringHolder loading_absolute_path(const char *path)
{
    return StringHolder(g_path_is_absolute(path) ? g_strdup(path)
                                                 : g_canonicalize_filename(path, nullptr));
}

// Decodes the picture file at `path`, the old picture dropped first, and on success makes it
// the loaded picture and its path the work's picture.
bool loading_decode(const char *path, int take_border, GError **error)
{
    state_drop_picture();
    PictureData decoded = {};
    decoded.border_color = -1;
    GdkPixbuf *rendered = nullptr;
    if (hiresdecoder_decode_hires_screen_file(path, 0, options_palette, &rendered, &decoded,
                                              error) != TRUE)
        return false;

    state_take_picture(rendered, decoded, loading_absolute_path(path).get());
    recent_add(utf8_path_and_filename_picture, recent_picture_type);
    unsaved_update_title();

    if (take_border == 1)
        state_set_base_color(picture_base_color(picture_data, border_color_index));
    return true;
}

}  // namespace

int open_picture(const char *path, int take_border)
{
    GError *error = nullptr;
    if (!loading_decode(path, take_border, &error)) {
        controls_report_gerror(error);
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
    state_name_missing_picture(loading_absolute_path(path).get());
    return 0;
}

gboolean loading_check_picture(const char *path, GError **error)
{
    GdkPixbuf *decoded = nullptr;
    const gboolean decodes =
        hiresdecoder_decode_hires_screen_file(path, 0, options_palette, &decoded, nullptr, error);
    const PixbufHolder pixbuf{decoded};
    return decodes;
}

void loading_render_picture()
{
    GError *error = nullptr;
    GdkPixbuf *rendered = hiresdecoder_render_picture(picture_data, options_palette, &error);
    if (!rendered) {
        controls_report_gerror(error);
        return;
    }
    state_take_rendering(rendered);
}
