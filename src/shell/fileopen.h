// The five file choosers of the editor with their filters, start folders and the live
// preview of the picture chooser.
#pragma once

#include <gtk/gtk.h>

// Each returns 1 and stores a new path in *path when the user confirmed a file, else 0.
int fileopen_open_picture_file(char **path);
int fileopen_open_project_file(char **path);
int fileopen_save_project_file(const char *proposed_name, char **path);
int fileopen_save_png_file(const char *proposed_name, char **path);
int fileopen_save_executable_file(const char *proposed_name, char **path);

GtkWidget *create_filechooserdialog_open();
GtkWidget *create_filechooserdialog_save();
void fileopen_update_hires_preview_cb(GtkFileChooser *chooser, gpointer preview);
