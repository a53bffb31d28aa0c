// Driving the side borders of the real main window as a user would, and reading back what
// they drew; shared by the tests and the benchmark of the raster bars.
#pragma once

#include <gtk/gtk.h>

#include "picture/palette.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/app.h"
#include "support/driver.h"

// Activates a menu item of the main window as a click on it would, radio items included.
inline void raster_activate_menu_item(const char *name)
{
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(lookup_widget(window_main, name)), TRUE);
    test_process_events();
}

inline const char *raster_zoom_item(int zoom)
{
    static const char *items[] = {"menuitem_zoom_1x", "menuitem_zoom_2x", "menuitem_zoom_3x",
                                  "menuitem_zoom_4x"};
    return items[zoom - 1];
}

// A press of the first button at height `y` of an area, handled before the call returns.
inline void raster_send_button(GtkWidget *area, GdkEventType type, double y, guint state = 0)
{
    test_send_button(area, type, 1, 10, y, state);
    test_process_events();
}

// A key press handed to the area's handler, past the window's menu accelerators.
inline void raster_send_key(GtkWidget *area, guint keyval, guint state)
{
    GdkEvent *event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->key.send_event = TRUE;
    event->key.keyval = keyval;
    event->key.state = state;
    gtk_widget_event(area, event);
    gdk_event_free(event);
    test_process_events();
}

// A palette colour as test_pixel reports it, 0xRRGGBB.
inline guint32 raster_palette_pixel(int color)
{
    guint8 rgb[3];
    palette_get_rgb_at_index(color, rgb);
    return guint32(rgb[0]) << 16 | guint32(rgb[1]) << 8 | rgb[2];
}
