// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's global state: the main window, the loaded picture with its paths, the
// base colour, the exported program's extras, the input mode and the handles of the six
// drawing areas. This module is the only writer of the work's part of it (the picture,
// the paths, the base colour and the extras): the rest of the window reads the globals
// and changes the work through the calls below, so that a picture is loaded exactly
// while its buffer exists.
#pragma once

#include <gtk/gtk.h>

#include "bars/bars.h"
#include "core/picture_data.h"
#include "export/extras.h"

extern GtkWidget *window_main;
extern char *app_folder;

extern int picture_loaded;
extern GdkPixbuf *pixbuf_picture;
extern PictureData picture_data;
extern char *utf8_path_and_filename_picture;
extern char *utf8_path_and_filename_project;

extern int border_color_index;
// The music and the way out of the work's exported program; saved with the project.
extern ProgramExtras program_extras;
extern int interface_extended;

extern GtkWidget *drawingarea_upper_border;
extern GtkWidget *drawingarea_lower_border;
extern GtkWidget *drawingarea_left_border;
extern GtkWidget *drawingarea_right_border;
extern GtkWidget *drawingarea_picture;
extern GtkWidget *drawingarea_border_color;

// The form of the bars that the input mode makes active.
inline BarForm state_bars_form()
{
    return bars_form_of_mode(interface_extended);
}

// The decoded `picture` and its rendering `pixbuf` (whose reference the state takes) become
// the loaded picture, and `path` the work's picture.
void state_take_picture(GdkPixbuf *pixbuf, const PictureData &picture, const char *path);

// A new rendering of the loaded picture, whose reference the state takes, replaces the old.
void state_take_rendering(GdkPixbuf *pixbuf);

// No picture is loaded any more: no buffer, an empty record. The work's picture path stays,
// so that a failed open keeps the old path, and a project whose picture is missing goes on
// naming it.
void state_drop_picture();

// The picture at `path` that an opened project names could not be opened: no picture is
// loaded, and `path` stays the work's picture, so that no other picture's name takes its
// place in the project.
void state_name_missing_picture(const char *path);

// TRUE while the picture the open project names could not be opened and no other is loaded.
bool state_picture_missing();

// `path` (none for no project) becomes the work's project path.
void state_name_project(const char *path);

// `color` (0 to 15) becomes the base colour.
void state_set_base_color(int color);

// `extras` become the work's extras.
void state_set_extras(const ProgramExtras &extras);

// The work as the editor starts with it: no picture, no paths, base colour 0, no extras.
void state_start_new_work();
