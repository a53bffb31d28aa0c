// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's files on the desktop's list of recently used files: every project and
// picture it opened or saved and every export it wrote, marked with the editor's name and
// the file's type, and the File menu's list of the recent projects and pictures.
#pragma once

#include <gtk/gtk.h>

// The types the editor marks its files with; the shared-mime-info file of the installed
// tree defines all but the PNG type.
inline constexpr char recent_project_type[] = "application/x-velmora-project";
inline constexpr char recent_picture_type[] = "image/x-c64-picture";
inline constexpr char recent_png_type[] = "image/png";
inline constexpr char recent_program_type[] = "application/x-c64-program";
inline constexpr char recent_disk_type[] = "application/x-d64";

// Puts `path` (absolute or relative to the working folder) on the list as a file of
// `mime_type` that this editor used.
void recent_add(const char *path, const char *mime_type);

// A new menu of the ten projects and pictures this editor used last, most recent first;
// choosing one opens it as a file named on the command line is opened.
GtkWidget *recent_new_menu();
