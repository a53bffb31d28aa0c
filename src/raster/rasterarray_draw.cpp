// Drawing of a side strip in compact mode: a one-line band for every line with a bar,
// the dark gutter on the strip's outer edge and the white selection marker inside it.
// The shapes themselves serve the bar lists of extended mode as well.
#include "raster/rasterarray.h"

#include "picture/palette.h"
#include "shell/options.h"

namespace {

constexpr int gutter_color = 0;
constexpr int marker_color = 1;

// Every shape is a rectangle in unzoomed strip units, filled without antialiasing so that
// its edges fall on whole pixels at every zoom.
void rasterarray_fill_rectangle(cairo_t *cr, int color, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const int zoom = options_expansion;
    double rgb[3];
    palette_get_rgb_double_at_index(color & 15, rgb);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
    cairo_rectangle(cr, x * zoom, y * zoom, width * zoom, height * zoom);
    cairo_fill(cr);
}

// The gutter lies on the outer edge: left of the bars on the left strip, right of them on
// the right strip.
int rasterarray_gutter_x(int side)
{
    return side == side_left ? 0 : bar_width;
}

int rasterarray_band_x(int side)
{
    return side == side_left ? gutter_width : 0;
}

// Bands first, then the gutter, then the marker on top of the gutter.
void rasterarray_render_lines(int side, cairo_t *cr, int mark)
{
    const RasterLineColors &colors = rasterarray_colors(side);
    for (int line = first_editable_line; line <= last_editable_line; line++)
        if (colors[line] >= 0)
            rasterarray_fill_band(cr, side, line, 1, colors[line]);
    rasterarray_fill_gutter(cr, side);
    if (mark == 1)
        rasterarray_mark_selection(side, cr);
}

}  // namespace

void rasterarray_fill_band(cairo_t *cr, int side, int first, int count, int color)
{
    rasterarray_fill_rectangle(cr, color, rasterarray_band_x(side), first - first_strip_line,
                               bar_width, count);
}

void rasterarray_fill_marker(cairo_t *cr, int side, int first, int count)
{
    rasterarray_fill_rectangle(cr, marker_color, rasterarray_gutter_x(side),
                               first - first_strip_line, gutter_width, count);
}

void rasterarray_fill_gutter(cairo_t *cr, int side)
{
    rasterarray_fill_rectangle(cr, gutter_color, rasterarray_gutter_x(side), 0, gutter_width,
                               vert_border_height);
}

void rasterarray_mark_selection(int side, cairo_t *cr)
{
    const RasterLineRange lines = rasterarray_selected_lines(side);
    rasterarray_fill_marker(cr, side, lines.first, lines.last - lines.first + 1);
}

void rasterarray_render_lines_left(cairo_t *cr, int mark)
{
    rasterarray_render_lines(side_left, cr, mark);
}

void rasterarray_render_lines_right(cairo_t *cr, int mark)
{
    rasterarray_render_lines(side_right, cr, mark);
}
