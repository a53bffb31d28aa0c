// SPDX-License-Identifier: GPL-2.0-or-later
// The project commands of the File menu: "New project", "Open project...", "Save project"
// and "Save project as...", and the question that comes before unsaved changes are dropped.
// Saving needs a picture; opening does not.
#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "export/project_file.h"
#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "shell/unsaved.h"

namespace {

// The save command: a project that has a file is written there again without a chooser,
// any other gets a name chosen first.
void save_project()
{
    if (!callbacks_picture_gate())
        return;
    if (utf8_path_and_filename_project)
        save_project_to_known_file();
    else
        choose_name_and_save_project_to_file();
}

// The work as the editor starts with it: no picture, no bars, base colour 0, no project.
void start_new_project()
{
    bars_window_set(bars_new(state_bars_form()));
    for (int side : {side_left, side_right}) {
        RasterSelection selection = rasterarray_selection(side);
        selection.start = first_editable_line;
        selection.end = first_editable_line;
        selection.active = 0;
    }
    border_color_index = 0;
    program_extras = {};
    callbacks_show_extras();
    picture_loaded = 0;
    g_clear_object(&pixbuf_picture);
    picture_data = {};
    g_clear_pointer(&utf8_path_and_filename_picture, g_free);
    g_clear_pointer(&utf8_path_and_filename_project, g_free);
    undo_clear();
    unsaved_mark_saved(nullptr);
    controls_update_main_statusbar("");
    screen_queue_redraw_all();
}

}  // namespace

gboolean callbacks_may_drop_changes()
{
    if (!unsaved_changes())
        return TRUE;
    switch (controls_ask_save_changes()) {
    case ControlsSaveAnswer::drop:
        return TRUE;
    case ControlsSaveAnswer::cancel:
        return FALSE;
    case ControlsSaveAnswer::save:
        break;
    }
    save_project();
    // A save whose chooser was cancelled, or that failed, leaves the changes unsaved.
    return !unsaved_changes();
}

void callbacks_open_project_file(const char *path)
{
    GError *error = nullptr;
    if (!project_open_file(path, &error)) {
        controls_report_error(error->message);
        g_error_free(error);
    }
}

void callbacks_open_file(const char *path)
{
    const StringHolder absolute(g_canonicalize_filename(path, nullptr));
    g_free(options_picture_dir_string);
    options_picture_dir_string = g_path_get_dirname(absolute.get());
    if (project_is_project_file(path))
        callbacks_open_project_file(path);
    else
        callbacks_open_picture_file(path);
}

void callbacks_open_file_asking(const char *path)
{
    if (callbacks_may_drop_changes())
        callbacks_open_file(path);
}

void on_menuitem_new_project_activate(GtkMenuItem *, gpointer)
{
    if (callbacks_may_drop_changes())
        start_new_project();
}

// Asked before the chooser, so that saving first is still possible.
void on_menuitem_open_project_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_may_drop_changes())
        return;
    char *chosen = nullptr;
    if (fileopen_open_project_file(&chosen))
        callbacks_open_project_file(StringHolder(chosen).get());
}

void on_menuitem_save_project_activate(GtkMenuItem *, gpointer)
{
    save_project();
}

void on_menuitem_save_project_as_activate(GtkMenuItem *, gpointer)
{
    if (callbacks_picture_gate())
        choose_name_and_save_project_to_file();
}
