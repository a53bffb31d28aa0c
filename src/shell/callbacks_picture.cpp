// Picture loading and the two picture commands of the File menu, "Load picture..." and
// "Reload picture".
#include <glib/gi18n.h>

#include "picture/hiresdecoder.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/state.h"

namespace {

constexpr int c64_color_count = 16;

void queue_redraw_all_areas()
{
    for (GtkWidget *area : {drawingarea_upper_border, drawingarea_lower_border,
                            drawingarea_left_border, drawingarea_right_border,
                            drawingarea_picture, drawingarea_border_color})
        if (area)
            gtk_widget_queue_draw(area);
}

void report_info(const char *message)
{
    char *text = g_strdup_printf(_(" Info: %s"), message);
    controls_update_main_statusbar(text);
    g_free(text);
}

void report_error(const char *message)
{
    char *text = g_strdup_printf(_(" Error: %s"), message);
    controls_update_main_statusbar(text);
    g_free(text);
    controls_show_message_dialog(message, GTK_MESSAGE_ERROR);
}

// Sets picture_loaded from loading `path` afresh. The areas are redrawn whatever the
// result: after a failure the old picture is gone and must not stay on screen.
bool load_picture_into_window(const char *path)
{
    picture_loaded = open_picture(path, 1);
    queue_redraw_all_areas();
    return picture_loaded == 1;
}

}  // namespace

int open_picture(const char *path, int take_border)
{
    if (pixbuf_picture) {
        g_object_unref(pixbuf_picture);
        pixbuf_picture = nullptr;
    }
    picture_data.format = 0;
    picture_data.border_color = -1;

    GError *error = nullptr;
    if (hiresdecoder_decode_hires_screen_file(path, 0, &pixbuf_picture, &picture_data, &error) !=
        TRUE) {
        report_error(error ? error->message : _("Unknown picture format"));
        g_clear_error(&error);
        return 0;
    }

    char *basename = g_path_get_basename(path);
    controls_update_main_window_title(basename);
    g_free(basename);

    // The path is kept absolute, because the project file stores it as a file URI. The
    // copy is made first: `path` may be the very string it replaces.
    char *kept = g_path_is_absolute(path) ? g_strdup(path) : g_canonicalize_filename(path, nullptr);
    g_free(utf8_path_and_filename_picture);
    utf8_path_and_filename_picture = kept;

    if (take_border == 1 && picture_data.border_color != -1)
        border_color_index = picture_data.border_color % c64_color_count;
    return 1;
}

void on_menuitem_open_picture_activate(GtkMenuItem *, gpointer)
{
    char *path = nullptr;
    if (!fileopen_open_picture_file(&path))
        return;
    const bool opened = load_picture_into_window(path);
    g_free(path);
    if (opened) {
        report_info(_("Picture opened"));
        options_save_to_file();
    }
}

void on_menuitem_reload_picture_activate(GtkMenuItem *, gpointer)
{
    if (picture_loaded != 1)
        return;
    char *path = g_strdup(utf8_path_and_filename_picture);
    const bool reloaded = load_picture_into_window(path);
    g_free(path);
    if (reloaded) {
        report_info(_("Picture reloaded"));
        options_save_to_file();
    }
}
