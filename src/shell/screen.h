// SPDX-License-Identifier: GPL-2.0-or-later
// The framed C64 screen and the base-colour picker: the picker's cached swatches, the
// painting of the picture area and of the borders, which an image surface can take as well
// as the window, and the redraw requests of the six drawing areas.
#pragma once

#include <gtk/gtk.h>

#include "picture/frame.h"

// The picker's sixteen swatches, drawn once per size change; none before the picker's
// first configure and after quit.
extern cairo_surface_t *surface_border_color;
// Draws the picker's cached swatches anew in the current look, as after a palette change,
// and queues the picker's redraw (shell/callbacks_screen.cpp, beside the picker's handlers).
void screen_repaint_picker();

// How the window shows the screen now: the palette and the zoom of the settings.
ScreenLook screen_look();

// The picture area at the current zoom, repainting only `area`: the picture scaled with
// each C64 pixel a zoom x zoom block, or colour 6 of the palette when no picture is loaded.
void screen_draw_picture(cairo_t *cr, const GdkRectangle &area);

// Paints everything in the base colour.
void screen_paint_base_color(cairo_t *cr);
// A side border strip (`side` 1 left, 0 right): the base colour under the bars of the
// active input mode, with the selection marker when `mark` is 1.
void screen_draw_side_border(cairo_t *cr, int side, int mark);

// The expose of `region` of a side border: the strip drawn as above within the region,
// with the marks when a picture is loaded, and noted as what the border shows there.
void screen_expose_side_border(cairo_t *cr, int side, const GdkRegion *region);

// Queues a redraw of one drawing area; an area not configured yet (none) needs none. A side
// border repaints only the rows whose bars, marker or gutter changed since it showed them,
// and all of itself after a change of the look, the base colour or the marks.
void screen_queue_redraw(GtkWidget *area);
// Queues a redraw of both side borders, as after the bars of both sides changed.
void screen_queue_redraw_side_borders();
// Queues a redraw of all six drawing areas, as after the picture changed.
void screen_queue_redraw_all();
