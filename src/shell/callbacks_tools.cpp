// Placeholder until the module is written.
#include "shell/callbacks.h"

void on_menuitem_tools_auto_expand_picture_activate(GtkMenuItem *, gpointer) {}
