// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading: the decoder's picture taken into the window's state, or its error shown,
// and the record rendered anew.
#include "shell/loading.h"

#include "core/holders.h"
#include "picture/hiresdecoder.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/state.h"
#include "shell/unsaved.h"

namespace {

constexpr int c64_color_count = 16;

}  // namespace

int open_picture(const char *path, int take_border)
{
    g_clear_object(&pixbuf_picture);
    picture_data.format = 0;
    picture_data.border_color = -1;

    GError *error = nullptr;
    if (hiresdecoder_decode_hires_screen_file(path, 0, options_palette, &pixbuf_picture,
                                              &picture_data, &error) != TRUE) {
        controls_report_error(error->message);
        g_clear_error(&error);
        return 0;
    }

    // The path is kept absolute, because the project file stores it as a file URI. The
    // copy is made first: `path` may be the very string it replaces.
    char *kept = g_path_is_absolute(path) ? g_strdup(path) : g_canonicalize_filename(path, nullptr);
    g_free(utf8_path_and_filename_picture);
    utf8_path_and_filename_picture = kept;
    recent_add(kept, recent_picture_type);
    unsaved_update_title();

    if (take_border == 1 && picture_data.border_color != -1)
        border_color_index = picture_data.border_color % c64_color_count;
    return 1;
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
