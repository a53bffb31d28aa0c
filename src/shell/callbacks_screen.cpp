// SPDX-License-Identifier: GPL-2.0-or-later
// The framed screen and the base-colour picker: area sizes per zoom, the configure and
// expose handlers of the six drawing areas and the picker's click.
#include <array>

#include "core/geometry.h"
#include "core/holders.h"
#include "picture/palette.h"
#include "shell/callbacks.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"

cairo_surface_t *surface_border_color = nullptr;

namespace {

// The colour of the picker between and above and below its swatches.
constexpr int picker_gap_color = 0;
constexpr int picker_swatches = 16;
// The width of the frame round the base colour's swatch at zoom 1.
constexpr int picker_frame_width = 2;

struct AreaSize {
    GtkWidget **area;
    int width;
    int height;
};

// Unzoomed sizes of the six drawing areas.
constexpr std::array<AreaSize, 6> area_sizes{{
    {&drawingarea_upper_border, horiz_border_width, horiz_border_height},
    {&drawingarea_lower_border, horiz_border_width, horiz_border_height},
    {&drawingarea_left_border, vert_border_width, vert_border_height},
    {&drawingarea_right_border, vert_border_width, vert_border_height},
    {&drawingarea_picture, picture_width, picture_height},
    {&drawingarea_border_color, palette_width, palette_height},
}};

CairoHolder area_cairo(GtkWidget *widget)
{
    return CairoHolder(gdk_cairo_create(gtk_widget_get_window(widget)));
}

void set_palette_color(cairo_t *cr, int index)
{
    frame_set_color(cr, screen_look(), index);
}

int picker_cell_width()
{
    return palette_width / picker_swatches * options_expansion;
}

void store_handle(GtkWidget **handle, GtkWidget *widget)
{
    if (!*handle)
        *handle = widget;
}

// A side border paints in a native window of its own: the toolkit double-buffers each
// native window's repaint in one pixmap of the box round everything waiting in it, so a
// few rows changed by a key would otherwise be painted with the box that reaches them from
// the status bar's new message, nearly the whole main window.
void store_side_border(GtkWidget **handle, GtkWidget *widget)
{
    store_handle(handle, widget);
    gdk_window_ensure_native(gtk_widget_get_window(widget));
}

// Colour i fills the cell at 16·zoom·i less its right column and its top and bottom rows,
// which stay in the gap colour.
void draw_picker_swatches(cairo_t *cr)
{
    const int cell = picker_cell_width();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set_palette_color(cr, picker_gap_color);
    cairo_paint(cr);
    for (int i = 0; i < picker_swatches; i++) {
        set_palette_color(cr, i);
        cairo_rectangle(cr, cell * i, 1, cell - 1, cell - 2);
        cairo_fill(cr);
    }
}

// The frame round the cell of the current base colour, inside its edges: black on a light
// colour, white on a dark one, so that it shows whatever the colour and the palette.
void draw_picker_frame(cairo_t *cr)
{
    const int cell = picker_cell_width();
    const int width = picker_frame_width * options_expansion;
    const double shade = palette_is_light(screen_look().palette, border_color_index) ? 0 : 1;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_rectangle(cr, cell * border_color_index, 0, cell, cell);
    cairo_rectangle(cr, cell * border_color_index + width, width, cell - 2 * width,
                    cell - 2 * width);
    cairo_fill(cr);
}

}  // namespace

void screen_repaint_picker()
{
    if (surface_border_color)
        draw_picker_swatches(CairoHolder(cairo_create(surface_border_color)).get());
    screen_queue_redraw(drawingarea_border_color);
}

void set_zoom_level()
{
    for (const AreaSize &size : area_sizes)
        if (*size.area)
            gtk_widget_set_size_request(*size.area, size.width * options_expansion,
                                        size.height * options_expansion);
}

gboolean on_drawingarea_upper_border_configure_event(GtkWidget *widget, GdkEventConfigure *,
                                                     gpointer)
{
    store_handle(&drawingarea_upper_border, widget);
    return TRUE;
}

gboolean on_drawingarea_lower_border_configure_event(GtkWidget *widget, GdkEventConfigure *,
                                                     gpointer)
{
    store_handle(&drawingarea_lower_border, widget);
    return TRUE;
}

gboolean on_drawingarea_left_border_configure_event(GtkWidget *widget, GdkEventConfigure *,
                                                    gpointer)
{
    store_side_border(&drawingarea_left_border, widget);
    return TRUE;
}

gboolean on_drawingarea_right_border_configure_event(GtkWidget *widget, GdkEventConfigure *,
                                                     gpointer)
{
    store_side_border(&drawingarea_right_border, widget);
    return TRUE;
}

gboolean on_drawingarea_picture_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    store_handle(&drawingarea_picture, widget);
    return TRUE;
}

gboolean on_drawingarea_upper_border_expose_event(GtkWidget *widget, GdkEventExpose *, gpointer)
{
    screen_paint_base_color(area_cairo(widget).get());
    return TRUE;
}

gboolean on_drawingarea_lower_border_expose_event(GtkWidget *widget, GdkEventExpose *, gpointer)
{
    screen_paint_base_color(area_cairo(widget).get());
    return TRUE;
}

gboolean on_drawingarea_left_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                 gpointer)
{
    screen_expose_side_border(area_cairo(widget).get(), side_left, event->region);
    return TRUE;
}

gboolean on_drawingarea_right_border_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer)
{
    screen_expose_side_border(area_cairo(widget).get(), side_right, event->region);
    return TRUE;
}

gboolean on_drawingarea_picture_expose_event(GtkWidget *widget, GdkEventExpose *event, gpointer)
{
    screen_draw_picture(area_cairo(widget).get(), event->area);
    return TRUE;
}

gboolean on_drawingarea_border_color_configure_event(GtkWidget *widget, GdkEventConfigure *,
                                                     gpointer)
{
    g_clear_pointer(&surface_border_color, cairo_surface_destroy);
    surface_border_color = gdk_window_create_similar_surface(
        gtk_widget_get_window(widget), CAIRO_CONTENT_COLOR, palette_width * options_expansion,
        palette_height * options_expansion);
    store_handle(&drawingarea_border_color, widget);
    draw_picker_swatches(CairoHolder(cairo_create(surface_border_color)).get());
    return TRUE;
}

gboolean on_drawingarea_border_color_expose_event(GtkWidget *widget, GdkEventExpose *event,
                                                  gpointer)
{
    if (!surface_border_color)
        return FALSE;
    const CairoHolder cr = area_cairo(widget);
    cairo_set_source_surface(cr.get(), surface_border_color, 0, 0);
    gdk_cairo_rectangle(cr.get(), &event->area);
    cairo_fill(cr.get());
    draw_picker_frame(cr.get());
    return TRUE;
}

gboolean on_drawingarea_border_color_button_press_event(GtkWidget *, GdkEventButton *event,
                                                        gpointer)
{
    if (event->type != GDK_BUTTON_PRESS || event->button != 1)
        return FALSE;
    // A pointer grabbed past either end of the strip still names one of the sixteen colours.
    const int cell = static_cast<int>(event->x / picker_cell_width());
    undo_begin();
    state_set_base_color((cell % picker_swatches + picker_swatches) % picker_swatches);
    undo_commit(UndoAction::base_color);
    // Everything in the base colour changes; the picture does not.
    for (GtkWidget *area : {drawingarea_border_color, drawingarea_upper_border,
                            drawingarea_left_border, drawingarea_right_border,
                            drawingarea_lower_border})
        screen_queue_redraw(area);
    return TRUE;
}
