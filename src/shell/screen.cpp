// SPDX-License-Identifier: GPL-2.0-or-later
// The framed screen as the window draws it: the look of the settings, the picture area, the
// base colour and the side borders with the bars of the active form, and the redraw
// requests of the six drawing areas.
#include "shell/screen.h"

#include "raster/bars_window.h"
#include "shell/options.h"
#include "shell/state.h"

ScreenLook screen_look()
{
    return {options_palette, options_expansion};
}

void screen_draw_picture(cairo_t *cr, const GdkRectangle &area)
{
    frame_draw_picture(cr, pixbuf_picture, {area.x, area.y, area.width, area.height},
                       screen_look());
}

void screen_paint_base_color(cairo_t *cr)
{
    frame_paint_color(cr, screen_look(), border_color_index);
}

void screen_draw_side_border(cairo_t *cr, int side, int mark)
{
    screen_paint_base_color(cr);
    bars_window_draw_side(cr, screen_look(), state_bars_form(), side, mark);
}

void screen_queue_redraw(GtkWidget *area)
{
    if (area)
        gtk_widget_queue_draw(area);
}

void screen_queue_redraw_side_borders()
{
    screen_queue_redraw(drawingarea_left_border);
    screen_queue_redraw(drawingarea_right_border);
}

void screen_queue_redraw_all()
{
    for (GtkWidget *area : {drawingarea_upper_border, drawingarea_lower_border,
                            drawingarea_left_border, drawingarea_right_border,
                            drawingarea_picture, drawingarea_border_color})
        screen_queue_redraw(area);
}
