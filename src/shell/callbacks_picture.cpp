// Picture loading and the two picture commands of the File menu, "Load picture..." and
// "Reload picture".
#include <glib/gi18n.h>

#include "picture/hiresdecoder.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/holders.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"

namespace {

constexpr int c64_color_count = 16;

// Sets picture_loaded from loading `path` afresh; a picture opened starts a new history. The
// areas are redrawn whatever the result: after a failure the old picture is gone and must
// not stay on screen.
bool load_picture_into_window(const char *path)
{
    picture_loaded = open_picture(path, 1);
    if (picture_loaded == 1)
        undo_clear();
    screen_queue_redraw_all();
    return picture_loaded == 1;
}

}  // namespace

int open_picture(const char *path, int take_border)
{
    g_clear_object(&pixbuf_picture);
    picture_data.format = 0;
    picture_data.border_color = -1;

    GError *error = nullptr;
    if (hiresdecoder_decode_hires_screen_file(path, 0, &pixbuf_picture, &picture_data, &error) !=
        TRUE) {
        controls_report_error(error->message);
        g_clear_error(&error);
        return 0;
    }

    // The title is UTF-8 whatever the file system's encoding of the name.
    controls_update_main_window_title(StringHolder(g_filename_display_basename(path)).get());

    // The path is kept absolute, because the project file stores it as a file URI. The
    // copy is made first: `path` may be the very string it replaces.
    char *kept = g_path_is_absolute(path) ? g_strdup(path) : g_canonicalize_filename(path, nullptr);
    g_free(utf8_path_and_filename_picture);
    utf8_path_and_filename_picture = kept;

    if (take_border == 1 && picture_data.border_color != -1)
        border_color_index = picture_data.border_color % c64_color_count;
    return 1;
}

void callbacks_open_picture_file(const char *path)
{
    if (load_picture_into_window(path)) {
        controls_report_info(_("Picture opened"));
        options_save_to_file();
    }
}

void on_menuitem_open_picture_activate(GtkMenuItem *, gpointer)
{
    char *chosen = nullptr;
    if (fileopen_open_picture_file(&chosen))
        callbacks_open_picture_file(StringHolder(chosen).get());
}

void on_menuitem_reload_picture_activate(GtkMenuItem *, gpointer)
{
    if (picture_loaded != 1)
        return;
    const StringHolder path(g_strdup(utf8_path_and_filename_picture));
    if (load_picture_into_window(path.get())) {
        controls_report_info(_("Picture reloaded"));
        options_save_to_file();
    }
}
