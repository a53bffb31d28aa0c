// SPDX-License-Identifier: GPL-2.0-or-later
// The Edit menu: undoing and redoing the steps of the history.
#include "shell/callbacks.h"
#include "shell/undo.h"

void on_menuitem_undo_activate(GtkMenuItem *, gpointer)
{
    undo_undo();
}

void on_menuitem_redo_activate(GtkMenuItem *, gpointer)
{
    undo_redo();
}
