// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: the editor's options, parsed with GLib's option parser together with
// the toolkit's own; the file to open at start; and the exports that run without a window.
#pragma once

// Parses and checks the options, removing them from argv. Returns -1 when the editor is to
// start its window; otherwise the program ends with the returned status: 0 after --help
// or --version, 2 after a bad option, and the export's status after a command-line export.
int cmdline_run(int *argc, char ***argv);

// Opens the file named on the command line, if any, in the started editor: a project
// through the project-open flow, anything else as a picture.
void cmdline_open_file_argument();
