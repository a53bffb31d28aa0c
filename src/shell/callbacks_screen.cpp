// Placeholder until the module is written.
#include "shell/callbacks.h"

void set_zoom_level() {}
gboolean on_drawingarea_upper_border_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_upper_border_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_lower_border_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_lower_border_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_left_border_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_left_border_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_right_border_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_right_border_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_picture_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_picture_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_border_color_configure_event(GtkWidget *, GdkEventConfigure *, gpointer) { return 0; }
gboolean on_drawingarea_border_color_expose_event(GtkWidget *, GdkEventExpose *, gpointer) { return 0; }
gboolean on_drawingarea_border_color_button_press_event(GtkWidget *, GdkEventButton *, gpointer) { return 0; }
