// SPDX-License-Identifier: GPL-2.0-or-later
// Widget registration on the main window and lookup by name.
#pragma once

#include <gtk/gtk.h>

// Stores a reference to `object` (a widget, or the window's tooltips) under `name` on `window`.
void support_register_widget(GtkWidget *window, gpointer object, const char *name);
// Finds the widget registered under `name` in the window of `widget`; warns when none is.
GtkWidget *lookup_widget(GtkWidget *widget, const char *name);
