// SPDX-License-Identifier: GPL-2.0-or-later
// The file choosers of the editor with their filters, start folders and remembered
// folders, the live preview of the picture chooser, and the chooser of the emulator program.
#pragma once

#include <gtk/gtk.h>

#include "core/holders.h"

// Each returns 1 and stores a newly allocated path, owned by the caller, in *path when the
// user confirmed a file; 0 and *path untouched when the chooser was cancelled or closed.
// The save choosers put `proposed_name` (or nothing), a name in the file-name encoding,
// into the name field. A proposed name the field cannot show exactly (its bytes are no
// UTF-8) is shown as well as it can be; confirmed as shown, or as the chooser lists the
// file of that name, it stands for the proposed name's own bytes, and an existing file of
// that name is asked about before it is taken.
int fileopen_open_picture_file(char **path);
int fileopen_open_project_file(char **path);
int fileopen_save_project_file(const char *proposed_name, char **path);
int fileopen_save_png_file(const char *proposed_name, char **path);
int fileopen_save_executable_file(const char *proposed_name, char **path);
int fileopen_save_disk_image_file(const char *proposed_name, char **path);
// The tune chooser starts in the folder of the tune `current`; without one, in the pictures'
// remembered folder, which it then remembers.
int fileopen_open_music_file(const char *current, char **path);

// The filters of the raster tables' chooser, in their order.
enum FileopenTablesFilter {
    fileopen_tables_binary,
    fileopen_tables_prg,
    fileopen_tables_acme,
    fileopen_tables_64tass,
    fileopen_tables_kickass,
    fileopen_tables_ca65,
    fileopen_tables_c,
    fileopen_tables_all,
};
// The raster tables' chooser, as the other save choosers; it opens with the filter `*filter`
// current and leaves there the one current when the user confirmed a file.
int fileopen_save_tables_file(const char *proposed_name, char **path, int *filter);

// The folder a chooser starts in: `remembered` when set, else beside the project, else
// beside the picture, else at home.
StringHolder fileopen_start_folder(const char *remembered);

// What the chooser of the emulator program was left with.
enum class FileopenEmulatorChoice {
    cancelled,     // the choice stays as it was
    program,       // a program was chosen
    look_on_path,  // the emulator is to be looked for on the PATH
};
// Asks for the emulator's program, starting at `current` (none: the system's programs);
// with `program` the newly allocated path, owned by the caller, is in *path.
FileopenEmulatorChoice fileopen_choose_emulator_program(const char *current, char **path);

// The two chooser shells, open and save: modal, centred, without parent, with their base
// titles. Built fresh for every use; the caller destroys them.
GtkWidget *create_filechooserdialog_open();
GtkWidget *create_filechooserdialog_save();

// The picture chooser's "update-preview" handler: shows the file under the cursor in the
// image `preview` when it decodes as a picture, and hides the preview otherwise.
void fileopen_update_hires_preview_cb(GtkFileChooser *chooser, gpointer preview);
