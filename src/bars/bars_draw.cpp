// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing a side strip: a band for every bar, the dark gutter on the strip's outer edge and
// the white selection marker inside it, the same shapes in both forms; and what each row of
// the drawn strip shows.
#include "bars/bars.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int gutter_color = 0;
constexpr int marker_color = 1;

// Every shape is a rectangle in unzoomed strip units, filled without antialiasing so that
// its edges fall on whole pixels at every zoom.
void bars_fill_rectangle(cairo_t *cr, const ScreenLook &look, int color, int x, int y,
                         int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const int zoom = look.zoom;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    frame_set_color(cr, look, color & 15);
    cairo_rectangle(cr, x * zoom, y * zoom, width * zoom, height * zoom);
    cairo_fill(cr);
}

// The gutter lies on the outer edge: left of the bars on the left strip, right of them on
// the right strip.
int bars_gutter_x(int side)
{
    return side == side_left ? 0 : bar_width;
}

int bars_band_x(int side)
{
    return side == side_left ? gutter_width : 0;
}

}  // namespace

void bars_fill_band(cairo_t *cr, const ScreenLook &look, int side, int first, int count,
                    int color)
{
    bars_fill_rectangle(cr, look, color, bars_band_x(side), first - first_strip_line, bar_width,
                        count);
}

void bars_fill_marker(cairo_t *cr, const ScreenLook &look, int side, int first, int count)
{
    bars_fill_rectangle(cr, look, marker_color, bars_gutter_x(side), first - first_strip_line,
                        gutter_width, count);
}

void bars_fill_gutter(cairo_t *cr, const ScreenLook &look, int side)
{
    bars_fill_rectangle(cr, look, gutter_color, bars_gutter_x(side), 0, gutter_width,
                        vert_border_height);
}

// Bands first, then the gutter, then the marker on top of the gutter. A repaint of a few
// rows is clipped to them, so the bands outside the clip, which would paint nothing, are
// not filled at all.
void bars_draw_side(cairo_t *cr, const ScreenLook &look, const Bars &bars, int side,
                    std::optional<RasterLineRange> marked)
{
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    const gint64 first_line = static_cast<gint64>(std::floor(top / look.zoom)) + first_strip_line;
    const gint64 last_line = static_cast<gint64>(std::ceil(bottom / look.zoom)) + first_strip_line;
    const SideBars &bars_of_side = bars.sides[side];
    if (bars.form == BarForm::lists) {
        for (const RasterBar &bar : bars_of_side.list)
            if (bar.start <= last_line && gint64{bar.start} + bar.height > first_line)
                bars_fill_band(cr, look, side, bar.start, bar.height, bar.color);
    } else {
        for (int line = std::max<int>(first_editable_line, first_line);
             line <= std::min<int>(last_editable_line, last_line); line++)
            if (bars_of_side.lines[line] >= 0)
                bars_fill_band(cr, look, side, line, 1, bars_of_side.lines[line]);
    }
    bars_fill_gutter(cr, look, side);
    if (marked)
        bars_fill_marker(cr, look, side, marked->first, marked->last - marked->first + 1);
}

namespace {

// Applies `paint` to the strip's rows that lines first .. first + count - 1 fall on. The
// lines of a hand-edited bar may lie anywhere, so they are counted wide and clipped.
template <typename Paint>
void bars_for_strip_rows(StripRows &rows, gint64 first, gint64 count, Paint paint)
{
    const gint64 top = std::max<gint64>(first - first_strip_line, 0);
    const gint64 end = std::min<gint64>(first - first_strip_line + count, vert_border_height);
    for (gint64 row = top; row < end; row++)
        paint(rows[row]);
}

}  // namespace

StripRows bars_strip_rows(const Bars &bars, int side, std::optional<RasterLineRange> marked)
{
    StripRows rows{};
    const SideBars &bars_of_side = bars.sides[side];
    const auto band = [&](gint64 first, gint64 count, int color) {
        bars_for_strip_rows(rows, first, count, [&](StripRow &row) {
            row.band = static_cast<gint8>(color & 15);
        });
    };
    if (bars.form == BarForm::lists) {
        for (const RasterBar &bar : bars_of_side.list)
            band(bar.start, bar.height, bar.color);
    } else {
        for (int line = first_editable_line; line <= last_editable_line; line++)
            if (bars_of_side.lines[line] >= 0)
                band(line, 1, bars_of_side.lines[line]);
    }
    if (marked)
        bars_for_strip_rows(rows, marked->first, gint64{marked->last} - marked->first + 1,
                            [](StripRow &row) { row.marked = true; });
    return rows;
}
