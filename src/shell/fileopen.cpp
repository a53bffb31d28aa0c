// Placeholder until the module is written.
#include "shell/fileopen.h"

int fileopen_open_picture_file(char **) { return 0; }
int fileopen_open_project_file(char **) { return 0; }
int fileopen_save_project_file(const char *, char **) { return 0; }
int fileopen_save_png_file(const char *, char **) { return 0; }
int fileopen_save_executable_file(const char *, char **) { return 0; }
GtkWidget * create_filechooserdialog_open() { return nullptr; }
GtkWidget * create_filechooserdialog_save() { return nullptr; }
void fileopen_update_hires_preview_cb(GtkFileChooser *, gpointer) {}
