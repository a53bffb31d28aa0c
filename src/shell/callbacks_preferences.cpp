// Placeholder until the module is written.
#include "shell/callbacks.h"

void on_menuitem_interface_extended_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_interface_compact_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_palette_peptos_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_palette_high_contrast_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_palette_pixcen_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_palette_ccs64_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_zoom_1x_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_zoom_2x_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_zoom_3x_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_zoom_4x_activate(GtkMenuItem *, gpointer) {}
void on_menuitem_reencode_graphics_activate(GtkMenuItem *, gpointer) {}
