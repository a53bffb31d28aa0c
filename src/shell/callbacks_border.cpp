// Placeholder until the module is written.
#include "shell/callbacks.h"

gboolean on_drawingarea_left_border_button_press_event(GtkWidget *, GdkEventButton *, gpointer) { return 0; }
gboolean on_drawingarea_right_border_button_press_event(GtkWidget *, GdkEventButton *, gpointer) { return 0; }
gboolean on_drawingarea_left_border_key_press_event(GtkWidget *, GdkEventKey *, gpointer) { return 0; }
gboolean on_drawingarea_left_border_motion_notify_event(GtkWidget *, GdkEventMotion *, gpointer) { return 0; }
gboolean on_drawingarea_right_border_key_press_event(GtkWidget *, GdkEventKey *, gpointer) { return 0; }
gboolean on_drawingarea_right_border_motion_notify_event(GtkWidget *, GdkEventMotion *, gpointer) { return 0; }
void on_menuitem_select_left_border_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_select_right_border_activate(GtkMenuItem *, gpointer) {}
void on_toolbutton_add_bar_left_clicked(GtkToolButton *, gpointer) {}
void on_toolbutton_remove_bar_left_clicked(GtkToolButton *, gpointer) {}
void on_toolbutton_add_bar_right_clicked(GtkToolButton *, gpointer) {}
void on_toolbutton_remove_bar_right_clicked(GtkToolButton *, gpointer) {}
void on_toolbutton_delete_all_bars_clicked(GtkToolButton *, gpointer) {}
void on_treeview_rasters_left_cursor_changed(GtkTreeView *, gpointer) {}
void on_treeview_rasters_right_cursor_changed(GtkTreeView *, gpointer) {}
