// SPDX-License-Identifier: GPL-2.0-or-later
// The user's preferences and the settings file velmora/user.ini (in the user's
// configuration folder) that keeps them between runs.
#pragma once

#include <gtk/gtk.h>

extern char *options_picture_dir_string;     // pictures and projects; none when unset
extern char *options_export_png_dir_string;
extern char *options_export_dir_string;
extern int options_input_mode;       // 1 extended, 0 compact
extern int options_palette;          // 0 Pepto, 1 high contrast, 2 Pixcen, 3 CCS64, 4 Colodore
extern int options_expansion;        // the zoom: factor 1..4 of every screen coordinate
inline constexpr int options_max_expansion = 4;
// The remembered zoom the settings keep while the screen is too small for it and the window
// shows a lower one; 0 when the settings keep options_expansion.
extern int options_expansion_kept;
extern int options_reencode_graphics;
// The emulator program chosen in the preferences; none when it is looked for on the PATH.
extern char *options_emulator_program;
extern int options_emulator_machine;  // 0 PAL, 1 NTSC, 2 old NTSC, 3 PAL-N (EmulatorMachine)
extern int *options_window_position;  // two ints (x, y) or none; read only at start
extern char *utf8_path_configfile;

// Finds (or makes) the settings folder, then reads the file, or writes one with the
// defaults when there is none. A damaged file gives every valid value it holds and is kept
// as user.ini.bak beside it. Nothing is written anywhere else when the folder cannot be
// made.
void options_module_init();

// Writes every setting and the main window's current position; 1 when the file was
// written. The first failed write of a run says so on standard error, with the reason.
int options_save_to_file();

// Takes over the settings of a loaded file, replacing every value that is out of range.
void set_options_from_config(GKeyFile *key_file);
