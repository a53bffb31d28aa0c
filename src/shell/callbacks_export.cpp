// The export commands of the File menu. Both need a picture; the exports themselves are
// not written yet, so with a picture loaded these commands do nothing.
#include "shell/callbacks.h"

void on_menuitem_export_to_png_activate(GtkMenuItem *, gpointer)
{
    callbacks_picture_gate();
}

void on_menuitem_export_activate(GtkMenuItem *, gpointer)
{
    callbacks_picture_gate();
}
