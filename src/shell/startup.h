// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up of the editor: program folder, locale and toolkit, main window and modules.
#pragma once

// Sets the locale from the environment and binds the message catalogues of the running
// program (startup_find_locale_dir); the command line needs it before the toolkit starts,
// for its help and its messages. May run again.
void startup_init_locale();

// Where the program in `program_folder` finds its message catalogues: the same path from
// it as from the installed program to the installed catalogues, so a tree installed or
// built anywhere finds its own; the configured folder when that path leads nowhere.
// Newly allocated.
char *startup_find_locale_dir(const char *program_folder);

// Runs every start-up step up to the main loop: the program calls it, then gtk_main; the
// in-process tests call it to get the very window a user sees.
void startup_run(int *argc, char ***argv);

// The folder of the running program as the kernel reports it, else of argv0; newly allocated.
char *startup_find_app_folder(const char *argv0);
