// SPDX-License-Identifier: GPL-2.0-or-later
// The one instance of the editor's global state.
#include "shell/state.h"

GtkWidget *window_main = nullptr;
char *app_folder = nullptr;

int picture_loaded = 0;
GdkPixbuf *pixbuf_picture = nullptr;
PictureData picture_data = {};
char *utf8_path_and_filename_picture = nullptr;
char *utf8_path_and_filename_project = nullptr;

int border_color_index = 0;
ProgramExtras program_extras;
int interface_extended = 1;

GtkWidget *drawingarea_upper_border = nullptr;
GtkWidget *drawingarea_lower_border = nullptr;
GtkWidget *drawingarea_left_border = nullptr;
GtkWidget *drawingarea_right_border = nullptr;
GtkWidget *drawingarea_picture = nullptr;
GtkWidget *drawingarea_border_color = nullptr;
