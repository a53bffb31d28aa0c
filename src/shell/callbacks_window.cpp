// Placeholder until the module is written.
#include "shell/callbacks.h"

gboolean on_window_main_delete_event(GtkWidget *, GdkEvent *, gpointer) { return 0; }
void on_menuitem_quit_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_about_activate(GtkMenuItem *, gpointer) {}
