// Placeholder until the module is written.
#include "shell/options.h"

char *options_picture_dir_string = nullptr;
char *options_export_png_dir_string = nullptr;
char *options_export_dir_string = nullptr;
int options_input_mode = 1;
int options_palette = 0;
int options_expansion = 1;
int options_reencode_graphics = 0;
int *options_window_position = nullptr;
char *utf8_path_configfile = nullptr;

void options_module_init() {}
int options_save_to_file() { return 0; }
void set_options_from_config(GKeyFile *) {}
