// SPDX-License-Identifier: GPL-2.0-or-later
// Widgets are registered on their top-level window as object data under their name.
#include "shell/support.h"

void support_register_widget(GtkWidget *window, gpointer object, const char *name)
{
    // The window's entry for itself holds no reference, or it could never be finalised.
    if (object == window)
        g_object_set_data(G_OBJECT(window), name, object);
    else
        g_object_set_data_full(G_OBJECT(window), name, g_object_ref(object), g_object_unref);
}

GtkWidget *lookup_widget(GtkWidget *widget, const char *name)
{
    // A menu is not a child of the item it drops from, so climb through the attach widget.
    for (;;) {
        GtkWidget *parent = GTK_IS_MENU(widget) ? gtk_menu_get_attach_widget(GTK_MENU(widget))
                                                : gtk_widget_get_parent(widget);
        if (!parent)
            break;
        widget = parent;
    }
    auto *found = static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(widget), name));
    if (!found)
        g_warning("Widget not found: %s", name);
    return found;
}
