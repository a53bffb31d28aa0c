// SPDX-License-Identifier: GPL-2.0-or-later
// The two picture commands of the File menu, "Load picture..." and "Reload picture".
#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "shell/unsaved.h"

namespace {

// Loads the picture at `path` afresh. The base colour the picture brings is a
// step named `action`, so Undo gives back one chosen by hand; the bars stay and so does the
// history. A picture alone is no change: loaded into a work that had nothing to lose (no
// project, nothing unsaved), the work with it counts as saved. The areas are redrawn
// whatever the result: after a failure the old picture is gone and must not stay on screen.
bool load_picture_into_window(const char *path, UndoAction action)
{
    const bool nothing_to_lose = !utf8_path_and_filename_project && !unsaved_changes();
    undo_begin();
    const bool opened = open_picture(path, 1) == 1;
    undo_commit(action);
    if (opened && nothing_to_lose)
        unsaved_mark_saved(nullptr);
    screen_queue_redraw_all();
    return opened;
}

// The project's picture that could not be opened is tried again, and its base colour stays.
void reload_project_picture()
{
    const StringHolder path(g_strdup(utf8_path_and_filename_picture));
    const bool opened = loading_open_project_picture(path.get(), 0) == 1;
    screen_queue_redraw_all();
    if (opened)
        controls_report_info(_("Picture reloaded"));
}

}  // namespace

void callbacks_open_picture_file(const char *path)
{
    if (load_picture_into_window(path, UndoAction::load_picture)) {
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
    if (state_picture_missing()) {
        reload_project_picture();
        return;
    }
    if (picture_loaded != 1)
        return;
    const StringHolder path(g_strdup(utf8_path_and_filename_picture));
    if (load_picture_into_window(path.get(), UndoAction::reload_picture)) {
        controls_report_info(_("Picture reloaded"));
        options_save_to_file();
    }
}
