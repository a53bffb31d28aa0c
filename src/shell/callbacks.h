// SPDX-License-Identifier: GPL-2.0-or-later
// The signal handlers of the main window, with the zoom sizing and the picture gate that
// they share.
#pragma once

#include <gtk/gtk.h>

// Sets the size requests of the six drawing areas for the current zoom.
void set_zoom_level();

// The gate of every command that needs a picture: TRUE when one is loaded, otherwise the
// status bar says "First open a picture or project" and the answer is FALSE.
gboolean callbacks_picture_gate();

// The open flows of the File menu after the chooser, for a file named otherwise (on the
// command line): each opens `path` and tells the user how it went; a project with
// `as_new_work` as project_open_file opens it.
void callbacks_open_picture_file(const char *path);
void callbacks_open_project_file(const char *path, bool as_new_work = false);

// Opens `path` as the editor opens a file named on its command line, as a new work: a
// project as the work, anything else as a picture with no bars and no project; its folder
// becomes the choosers' remembered one.
void callbacks_open_file(const char *path);
// The same for a file chosen from the recent files or dropped on the window: a picture that
// does not decode is reported and changes nothing; otherwise the question about unsaved
// changes comes first.
void callbacks_open_file_asking(const char *path);

// What comes once the work is dropped, which the question about unsaved changes names.
enum class CallbacksNext { closing, opening_file, opening_project, new_project };

// Before the work is dropped for `next` (quitting, opening the file at `next_path`, opening
// or starting a project): with unsaved changes asks whether to save them, offering Save only
// when the work can be saved. TRUE when the caller may go on: there were none, the user
// chose to close without saving, or saved them.
gboolean callbacks_may_drop_changes(CallbacksNext next, const char *next_path = nullptr);

// A drop on the main window: one project or picture opens as callbacks_open_file_asking
// opens it; for anything else the status bar says why it was not opened.
void on_window_main_drag_data_received(GtkWidget *widget, GdkDragContext *context, gint x,
                                       gint y, GtkSelectionData *data, guint info, guint time,
                                       gpointer user_data);
gboolean on_window_main_delete_event(GtkWidget *widget, GdkEvent *event, gpointer user_data);
// Removes the program folders of the runs in the emulator that have not ended yet, as the
// editor quits; the emulators themselves go on.
void callbacks_emulator_end_session();

// Brings the Tools menu's extras items in line with program_extras: "Exit on SPACE" checked
// as the work has it, "No music" sensitive while it has a tune.
void callbacks_show_extras();
// Lets the menus' accelerators act before a menu bar mnemonic of the same key.
gboolean on_window_main_key_press_event(GtkWidget *widget, GdkEventKey *event,
                                        gpointer user_data);

gboolean on_drawingarea_upper_border_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                     gpointer user_data);
gboolean on_drawingarea_upper_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer user_data);
gboolean on_drawingarea_lower_border_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                     gpointer user_data);
gboolean on_drawingarea_lower_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer user_data);
gboolean on_drawingarea_left_border_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                    gpointer user_data);
gboolean on_drawingarea_left_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                 gpointer user_data);
gboolean on_drawingarea_right_border_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                     gpointer user_data);
gboolean on_drawingarea_right_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer user_data);
gboolean on_drawingarea_picture_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                gpointer user_data);
gboolean on_drawingarea_picture_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                             gpointer user_data);
gboolean on_drawingarea_border_color_configure_event(GtkWidget *widget, GdkEventConfigure *event,
                                                     gpointer user_data);
gboolean on_drawingarea_border_color_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer user_data);
gboolean on_drawingarea_left_border_button_press_event(GtkWidget *widget, GdkEventButton *event,
                                                       gpointer user_data);
gboolean on_drawingarea_right_border_button_press_event(GtkWidget *widget, GdkEventButton *event,
                                                        gpointer user_data);
gboolean on_drawingarea_border_color_button_press_event(GtkWidget *widget, GdkEventButton *event,
                                                        gpointer user_data);
gboolean on_drawingarea_left_border_key_press_event(GtkWidget *widget, GdkEventKey *event,
                                                    gpointer user_data);
gboolean on_drawingarea_left_border_motion_notify_event(GtkWidget *widget, GdkEventMotion *event,
                                                        gpointer user_data);
gboolean on_drawingarea_right_border_key_press_event(GtkWidget *widget, GdkEventKey *event,
                                                     gpointer user_data);
gboolean on_drawingarea_right_border_motion_notify_event(GtkWidget *widget, GdkEventMotion *event,
                                                         gpointer user_data);

void on_menuitem_new_project_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_open_project_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_save_project_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_save_project_as_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_open_picture_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_reload_picture_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_export_to_png_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_export_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_export_builtin_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_export_tables_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_export_d64_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_quit_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_undo_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_redo_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_interface_extended_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_interface_compact_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_palette_peptos_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_palette_high_contrast_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_palette_pixcen_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_palette_ccs64_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_palette_colodore_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_zoom_1x_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_zoom_2x_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_zoom_3x_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_zoom_4x_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_reencode_graphics_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_emulator_program_activate(GtkMenuItem *menuitem, gpointer user_data);
// As the Preferences menu opens: its emulator item names the program Run in emulator starts.
void on_menuitem_preferences_menu_map(GtkWidget *menu, gpointer user_data);
void on_menuitem_emulator_pal_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_emulator_ntsc_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_emulator_ntsc_old_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_emulator_pal_n_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_select_left_border_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_select_right_border_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_copy_left_to_right_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_copy_right_to_left_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_swap_sides_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_mirror_vertically_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_move_up_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_move_down_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_cut_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_copy_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_paste_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_fill_with_ramp_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_tools_auto_expand_picture_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_tools_run_in_emulator_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_tools_choose_music_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_tools_no_music_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_tools_exit_on_space_activate(GtkMenuItem *menuitem, gpointer user_data);
void on_menuitem_about_activate(GtkMenuItem *menuitem, gpointer user_data);

void on_toolbutton_add_bar_left_clicked(GtkToolButton *toolbutton, gpointer user_data);
void on_toolbutton_remove_bar_left_clicked(GtkToolButton *toolbutton, gpointer user_data);
void on_toolbutton_add_bar_right_clicked(GtkToolButton *toolbutton, gpointer user_data);
void on_toolbutton_remove_bar_right_clicked(GtkToolButton *toolbutton, gpointer user_data);
void on_toolbutton_delete_all_bars_clicked(GtkToolButton *toolbutton, gpointer user_data);

void on_treeview_rasters_left_cursor_changed(GtkTreeView *treeview, gpointer user_data);
void on_treeview_rasters_right_cursor_changed(GtkTreeView *treeview, gpointer user_data);
