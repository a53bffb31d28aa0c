// SPDX-License-Identifier: GPL-2.0-or-later
// Painting the framed screen's base colour and its picture area.
#include "picture/frame.h"

#include "picture/palette.h"
#include "picture/pixbufs.h"

namespace {

// Shown in the picture area while no picture is loaded: a blue in every palette.
constexpr int empty_picture_color = 6;

}  // namespace

void frame_set_color(cairo_t *cr, const ScreenLook &look, int color)
{
    double rgb[3];
    palette_get_rgb_double_at_index(look.palette, color, rgb);
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

void frame_paint_color(cairo_t *cr, const ScreenLook &look, int color)
{
    frame_set_color(cr, look, color);
    cairo_paint(cr);
}

void frame_draw_picture(cairo_t *cr, const GdkPixbuf *picture, const cairo_rectangle_int_t &area,
                        const ScreenLook &look)
{
    if (!picture) {
        frame_paint_color(cr, look, empty_picture_color);
        return;
    }
    // cairo scales the 1x picture itself, sampling the nearest pixel, so every C64 pixel
    // becomes a zoom x zoom block without a zoomed copy of the picture being built first.
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_scale(cr, look.zoom, look.zoom);
    pixbufs_set_cairo_source(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}
