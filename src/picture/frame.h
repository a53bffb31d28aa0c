// SPDX-License-Identifier: GPL-2.0-or-later
// The framed C64 screen as drawing needs it, window or image alike: how it is shown (the
// palette and the zoom), the base colour painted over a whole area and the picture area.
#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

// How the screen is shown: a palette number (palette.h) and the zoom factor 1..4, by which
// every unzoomed screen coordinate is multiplied.
struct ScreenLook {
    int palette;
    int zoom;
};

// Makes colour `color` of the look's palette the source of `cr`.
void frame_set_color(cairo_t *cr, const ScreenLook &look, int color);

// Paints everything in colour `color`, the base colour of the borders.
void frame_paint_color(cairo_t *cr, const ScreenLook &look, int color);

// The picture area at the look's zoom, repainting only `area`: `picture` (at 1x) scaled with
// each C64 pixel a zoom x zoom block, or colour 6 of the palette when there is no picture.
void frame_draw_picture(cairo_t *cr, const GdkPixbuf *picture, const cairo_rectangle_int_t &area,
                        const ScreenLook &look);
