// SPDX-License-Identifier: GPL-2.0-or-later
// The one instance of the editor's global state, and the only writer of the work's part.
#include "shell/state.h"

// Start-up sets the window and folder here; drawing and undo code reads the other values afresh at
// each call.
GtkWidget *window_main = nullptr;
char *app_folder = nullptr;

int picture_loaded = 0;
GdkPixbuf *pixbuf_picture = nullptr;
PictureData picture_data = {};
char *utf8_path_and_filename_picture = nullptr;
char *utf8_path_and_filename_project = nullptr;

int border_color_index = 0;
ProgramExtras program_extras;
// Undo restores the base colour but leaves this mode alone, converting the bars instead.
int interface_extended = 1;

// screen_queue_redraw ignores a null handle, so redraws may be requested before the areas exist.
GtkWidget *drawingarea_upper_border = nullptr;
GtkWidget *drawingarea_lower_border = nullptr;
GtkWidget *drawingarea_left_border = nullptr;
GtkWidget *drawingarea_right_border = nullptr;
GtkWidget *drawingarea_picture = nullptr;
GtkWidget *drawingarea_border_color = nullptr;

namespace {

// The picture the open project names could not be opened: utf8_path_and_filename_picture
// names it all the same, while no picture is loaded.
bool state_missing_picture = false;

// Replaces the string at `slot` by a copy of `value`; the copy is made first, since
// `value` may be the very string it replaces.
void state_replace_string(char **slot, const char *value)
{
    char *kept = g_strdup(value);
    g_free(*slot);
    *slot = kept;
}

}  // namespace

void state_take_picture(GdkPixbuf *pixbuf, const PictureData &picture, const char *path)
{
    g_clear_object(&pixbuf_picture);
    pixbuf_picture = pixbuf;
    picture_data = picture;
    picture_loaded = pixbuf_picture ? 1 : 0;
    state_replace_string(&utf8_path_and_filename_picture, path);
    state_missing_picture = false;
}

void state_take_rendering(GdkPixbuf *pixbuf)
{
    g_clear_object(&pixbuf_picture);
    pixbuf_picture = pixbuf;
    picture_loaded = pixbuf_picture ? 1 : 0;
}

void state_drop_picture()
{
    g_clear_object(&pixbuf_picture);
    picture_data = {};
    picture_loaded = 0;
}

void state_name_missing_picture(const char *path)
{
    state_drop_picture();
    state_replace_string(&utf8_path_and_filename_picture, path);
    state_missing_picture = true;
}

bool state_picture_missing()
{
    return state_missing_picture && !picture_loaded && utf8_path_and_filename_picture;
}

void state_name_project(const char *path)
{
    state_replace_string(&utf8_path_and_filename_project, path);
}

void state_set_base_color(int color)
{
    border_color_index = color;
}

void state_set_extras(const ProgramExtras &extras)
{
    program_extras = extras;
}

void state_start_new_work()
{
    state_drop_picture();
    g_clear_pointer(&utf8_path_and_filename_picture, g_free);
    state_missing_picture = false;
    state_name_project(nullptr);
    state_set_base_color(0);
    state_set_extras({});
}
