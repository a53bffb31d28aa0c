// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing of a side strip in compact mode: a one-line band for every line with a bar, the
// dark gutter on the strip's outer edge and the white selection marker inside it.
#include "raster/rasterarray.h"

namespace {

void rasterarray_render_lines(int side, cairo_t *cr, int mark, const ScreenLook &look)
{
    std::optional<RasterLineRange> marked;
    if (mark == 1)
        marked = rasterarray_selected_lines(side);
    bars_draw_side(cr, look, rasterarray_bars(), side, marked);
}

}  // namespace

void rasterarray_mark_selection(int side, cairo_t *cr, const ScreenLook &look)
{
    const RasterLineRange lines = rasterarray_selected_lines(side);
    bars_fill_marker(cr, look, side, lines.first, lines.last - lines.first + 1);
}

void rasterarray_render_lines_left(cairo_t *cr, int mark, const ScreenLook &look)
{
    rasterarray_render_lines(side_left, cr, mark, look);
}

void rasterarray_render_lines_right(cairo_t *cr, int mark, const ScreenLook &look)
{
    rasterarray_render_lines(side_right, cr, mark, look);
}
