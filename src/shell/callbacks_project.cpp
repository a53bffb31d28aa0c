// SPDX-License-Identifier: GPL-2.0-or-later
// The project commands of the File menu: "New project", "Open project...", "Save project"
// and "Save project as...", and the question that comes before unsaved changes are dropped.
// Saving needs a picture; opening does not.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/project_file.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/loading.h"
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

// The question before the work is dropped for `next`: it names the project that Save writes,
// or without one the picture whose work Save makes a project of, and what comes next.
StringHolder save_question(CallbacksNext next, const char *next_path)
{
    const char *project = utf8_path_and_filename_project;
    const StringHolder work(
        g_filename_display_basename(project ? project : utf8_path_and_filename_picture));
    const char *format = nullptr;
    switch (next) {
    case CallbacksNext::closing:
        format = project ? _("Save changes to \"%s\" before closing?")
                         : _("Save the work on \"%s\" as a project before closing?");
        break;
    case CallbacksNext::opening_file: {
        const StringHolder file(g_filename_display_basename(next_path));
        return StringHolder(g_strdup_printf(
            project ? _("Save changes to \"%s\" before opening \"%s\"?")
                    : _("Save the work on \"%s\" as a project before opening \"%s\"?"),
            work.get(), file.get()));
    }
    case CallbacksNext::opening_project:
        format = project ? _("Save changes to \"%s\" before opening another project?")
                         : _("Save the work on \"%s\" as a project before opening another "
                             "project?");
        break;
    case CallbacksNext::new_project:
        format = project ? _("Save changes to \"%s\" before starting a new project?")
                         : _("Save the work on \"%s\" as a project before starting a new "
                             "project?");
        break;
    }
    return StringHolder(g_strdup_printf(format, work.get()));
}

// Why the work cannot be saved now, or none when it can: a project is saved with its picture.
const char *why_not_saveable()
{
    if (picture_loaded == 1)
        return nullptr;
    if (state_picture_missing())
        return _("The project's picture could not be opened, so the changes cannot be saved "
                 "now. To keep them, choose Cancel and give the project a picture with Load "
                 "picture (F3).");
    return _("No picture is loaded, so the changes cannot be saved now. To keep them, choose "
             "Cancel and load a picture with Load picture (F3).");
}

}  // namespace

gboolean callbacks_may_drop_changes(CallbacksNext next, const char *next_path)
{
    if (!unsaved_changes())
        return TRUE;
    switch (controls_ask_save_changes(save_question(next, next_path).get(), why_not_saveable())) {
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

void callbacks_open_project_file(const char *path, bool as_new_work)
{
    GError *error = nullptr;
    if (!project_open_file(path, &error, as_new_work)) {
        controls_report_gerror(error);
    }
}

void callbacks_open_file(const char *path)
{
    const StringHolder absolute(g_canonicalize_filename(path, nullptr));
    g_free(options_picture_dir_string);
    options_picture_dir_string = g_path_get_dirname(absolute.get());
    if (project_is_project_file(path)) {
        callbacks_open_project_file(path, true);
        return;
    }
    // A picture opened as a file is a new work of its own, which has nothing to save yet.
    project_start_new_work();
    const bool opened = open_picture(path, 1) == 1;
    undo_clear();
    unsaved_mark_saved(nullptr);
    screen_queue_redraw_all();
    if (opened)
        controls_report_info(_("Picture opened"));
    options_save_to_file();
}

void callbacks_open_file_asking(const char *path)
{
    // A picture that does not decode is reported before anything is asked, and the work stays.
    GError *error = nullptr;
    if (!project_is_project_file(path) && !loading_check_picture(path, &error)) {
        controls_report_gerror(error);
        return;
    }
    if (callbacks_may_drop_changes(CallbacksNext::opening_file, path))
        callbacks_open_file(path);
}

void on_menuitem_new_project_activate(GtkMenuItem *, gpointer)
{
    if (callbacks_may_drop_changes(CallbacksNext::new_project))
        project_start_new_work();
}

// Asked before the chooser, so that saving first is still possible.
void on_menuitem_open_project_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_may_drop_changes(CallbacksNext::opening_project))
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
