// SPDX-License-Identifier: GPL-2.0-or-later
// The two line arrays and the two line selections, and the operations on them that the
// mouse and the keys share: entry access, the mouse selection, the selection movements and
// the block repetition; and the drawing of a side strip in compact mode.
#include "raster/rasterarray.h"

#include <algorithm>

namespace {

// A negative index would otherwise stay negative under %.
int rasterarray_wrap_index(int index)
{
    return (index % raster_lines + raster_lines) % raster_lines;
}

// Every negative entry is the same "no bar", whatever value a project file gave it.
int rasterarray_normalised(int entry)
{
    return entry >= 0 ? entry : raster_no_bar;
}

void rasterarray_button_press(int side, int row, guint state, int double_click)
{
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(picture_height))
        return;
    const int line = first_editable_line + row;
    RasterSelection selection = rasterarray_selection(side);

    if (state == GDK_SHIFT_MASK) {
        selection.end = line;
        selection.active = 1;
    } else if (!double_click) {
        selection.start = selection.end = line;
        selection.active = 0;
    } else {
        // The first press of the double click has put start and end on the pressed line.
        const RasterLineColors &colors = rasterarray_colors(side);
        const int run_color = rasterarray_normalised(colors[selection.start]);
        while (selection.start > first_editable_line &&
               rasterarray_normalised(colors[selection.start - 1]) == run_color)
            selection.start--;
        while (selection.end < last_editable_line &&
               rasterarray_normalised(colors[selection.end + 1]) == run_color)
            selection.end++;
        selection.active = 1;
    }
}

// A band for every line with a bar, the dark gutter on the strip's outer edge and the white
// selection marker inside it.
void rasterarray_render_lines(int side, cairo_t *cr, int mark, const ScreenLook &look)
{
    std::optional<RasterLineRange> marked;
    if (mark == 1)
        marked = rasterarray_selected_lines(side);
    bars_draw_side(cr, look, rasterarray_bars(), side, marked);
}

}  // namespace

RasterLineColors colors_left = bars_empty_lines();
RasterLineColors colors_right = bars_empty_lines();

int selection_start_left = first_editable_line, selection_end_left = first_editable_line,
    selection_active_left = 0;
int selection_start_right = first_editable_line, selection_end_right = first_editable_line,
    selection_active_right = 0;

Bars rasterarray_bars()
{
    Bars bars = bars_new(BarForm::lines);
    bars.sides[side_left].lines = colors_left;
    bars.sides[side_right].lines = colors_right;
    return bars;
}

RasterLineColors &rasterarray_colors(int side)
{
    return side == side_left ? colors_left : colors_right;
}

RasterSelection rasterarray_selection(int side)
{
    if (side == side_left)
        return {selection_start_left, selection_end_left, selection_active_left};
    return {selection_start_right, selection_end_right, selection_active_right};
}

RasterLineRange rasterarray_selected_lines(int side)
{
    const RasterSelection selection = rasterarray_selection(side);
    if (!selection.active)
        return {selection.start, selection.start};
    return {std::min(selection.start, selection.end), std::max(selection.start, selection.end)};
}

int rasterarray_get_color_at_index(int side, int index)
{
    return rasterarray_colors(side)[rasterarray_wrap_index(index)];
}

void rasterarray_set_color_at_index(int side, int index, int value)
{
    rasterarray_colors(side)[rasterarray_wrap_index(index)] = value;
}

void rasterarray_delete_all_bars()
{
    colors_left.fill(raster_no_bar);
    colors_right.fill(raster_no_bar);
}

void rasterarray_button_press_left(int row, guint state, int double_click)
{
    rasterarray_button_press(side_left, row, state, double_click);
}

void rasterarray_button_press_right(int row, guint state, int double_click)
{
    rasterarray_button_press(side_right, row, state, double_click);
}

// Without extend the cursor never clamps: a step that would leave the editable lines
// keeps it where it is. With extend such a step is refused.
int move_up(int side, int extend, int step)
{
    RasterSelection selection = rasterarray_selection(side);
    if (extend) {
        if (selection.end - step < first_editable_line)
            return 0;
        selection.end -= step;
        selection.active = 1;
        return 1;
    }
    if (selection.active && selection.end < selection.start)
        selection.start = selection.end;
    if (selection.start - step >= first_editable_line)
        selection.start -= step;
    selection.end = selection.start;
    selection.active = 0;
    return 1;
}

// `collapse` lets the arrow key leave a block from its bottom line; the page key moves
// on from the anchor.
int move_down(int side, int extend, int collapse, int step)
{
    RasterSelection selection = rasterarray_selection(side);
    if (extend) {
        if (selection.end + step > last_editable_line)
            return 0;
        selection.end += step;
        selection.active = 1;
        return 1;
    }
    if (selection.active && collapse && selection.end > selection.start)
        selection.start = selection.end;
    if (selection.start + step <= last_editable_line)
        selection.start += step;
    selection.end = selection.start;
    selection.active = 0;
    return 1;
}

// Leaving a block that was extended upwards stops at its top line first.
int move_home(int side, int extend)
{
    RasterSelection selection = rasterarray_selection(side);
    if (extend) {
        selection.end = first_editable_line;
        selection.active = 1;
        return 1;
    }
    if (selection.active && selection.end < selection.start)
        selection.start = selection.end;
    else
        selection.start = first_editable_line;
    selection.end = selection.start;
    selection.active = 0;
    return 1;
}

int move_end(int side, int extend)
{
    RasterSelection selection = rasterarray_selection(side);
    if (extend) {
        selection.end = last_editable_line;
        selection.active = 1;
    } else {
        selection.start = selection.end = last_editable_line;
        selection.active = 0;
    }
    return 1;
}

int rasterarray_expand_selection(int side)
{
    if (!rasterarray_selection(side).active)
        return 0;
    const RasterLineRange block = rasterarray_selected_lines(side);
    const int length = block.last - block.first + 1;
    RasterLineColors &colors = rasterarray_colors(side);
    for (int line = block.last + 1; line <= last_editable_line; line++)
        colors[line] = colors[block.first + (line - block.last - 1) % length];
    return 1;
}

void rasterarray_render_lines_left(cairo_t *cr, int mark, const ScreenLook &look)
{
    rasterarray_render_lines(side_left, cr, mark, look);
}

void rasterarray_render_lines_right(cairo_t *cr, int mark, const ScreenLook &look)
{
    rasterarray_render_lines(side_right, cr, mark, look);
}
