// SPDX-License-Identifier: GPL-2.0-or-later
// Construction of the main window: widget tree, menus, toolbar and signal wiring.
#pragma once

#include <gtk/gtk.h>

GtkWidget *create_window_main();
