// SPDX-License-Identifier: GPL-2.0-or-later
// The project in the window: writing the work to a project file and opening one as the work,
// and the save and save-as flows of the File menu built on them. The file itself is
// export/project_file.h's.
#pragma once

#include <glib.h>

#include "export/project_file.h"

// Opens the project at `path` as the work: its picture (at its stored path, else beside the
// project), then its base colour and its bars replace the current ones, the screen is
// redrawn, `path` becomes the project path and the work counts as saved. A picture that
// fails to open is reported as the project's and leaves the rest applied; the project goes
// on naming it. With `as_new_work` the work starts anew once the file is read, as
// project_start_new_work starts it, so nothing of the work before stays. FALSE with `error`
// set, and nothing changed, when the file is no readable key file (a FIFO or device is
// refused unopened).
gboolean project_open_file(const char *path, GError **error, bool as_new_work = false);

// Starts the work as the editor starts with it: no picture, no bars, base colour 0, no
// project, no history, nothing to save.
void project_start_new_work();

// Writes the project to `path` and tells the user; on success the settings are saved, the
// work counts as saved and the window is titled after the file. 1 when the file was written.
int save_project_to_file(const char *path);

// Writes the project to its known path again, as Save does: a folder there is refused, and
// a file that another program changed since this editor last read or wrote it is replaced
// only when the user says so. 1 when the file was written.
int save_project_to_known_file();

// Asks for a file name (proposing the project's or the picture's), gives it the ".ini"
// extension unless it has one, saves there and, once written, keeps it as the project path.
void choose_name_and_save_project_to_file();
