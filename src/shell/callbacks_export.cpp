// The executable export command of the File menu. It needs a picture; the export itself is
// not written yet, so with a picture loaded the command does nothing.
#include "shell/callbacks.h"

void on_menuitem_export_activate(GtkMenuItem *, gpointer)
{
    callbacks_picture_gate();
}
