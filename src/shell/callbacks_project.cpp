// The project commands of the File menu. Saving needs a picture; the project file itself
// is not written yet, so with a picture loaded these commands do nothing.
#include "shell/callbacks.h"

void on_menuitem_open_project_activate(GtkMenuItem *, gpointer) {}

void on_menuitem_save_project_activate(GtkMenuItem *, gpointer)
{
    callbacks_picture_gate();
}

void on_menuitem_save_project_as_activate(GtkMenuItem *, gpointer)
{
    callbacks_picture_gate();
}
