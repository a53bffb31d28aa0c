// SPDX-License-Identifier: GPL-2.0-or-later
// The project commands of the File menu: "Open project...", "Save project" and
// "Save project as...". Saving needs a picture; opening does not.
#include "core/holders.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/project.h"
#include "shell/state.h"

void callbacks_open_project_file(const char *path)
{
    GError *error = nullptr;
    if (!project_open_file(path, &error)) {
        controls_report_error(error->message);
        g_error_free(error);
    }
}

void on_menuitem_open_project_activate(GtkMenuItem *, gpointer)
{
    char *chosen = nullptr;
    if (fileopen_open_project_file(&chosen))
        callbacks_open_project_file(StringHolder(chosen).get());
}

// A project that has a file is written there again without a chooser.
void on_menuitem_save_project_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    if (utf8_path_and_filename_project)
        save_project_to_known_file();
    else
        choose_name_and_save_project_to_file();
}

void on_menuitem_save_project_as_activate(GtkMenuItem *, gpointer)
{
    if (callbacks_picture_gate())
        choose_name_and_save_project_to_file();
}
