// Placeholder until the module is written.
#include "shell/callbacks.h"

void on_menuitem_open_picture_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_reload_picture_activate(GtkMenuItem *, gpointer) {}
