// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's global state: the main window, the loaded picture with its paths, the
// base colour, the exported program's extras, the input mode and the handles of the six
// drawing areas.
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
