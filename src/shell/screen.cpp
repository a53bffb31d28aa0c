// SPDX-License-Identifier: GPL-2.0-or-later
// The framed screen as the window draws it: the look of the settings, the picture area, the
// base colour and the side borders with the bars of the active form, and the redraw
// requests of the six drawing areas. A side border remembers what it shows, row by row, so
// that a request repaints only the rows whose content changed.
#include "shell/screen.h"

#include <algorithm>
#include <array>
#include <optional>

#include "raster/bars_window.h"
#include "shell/options.h"
#include "shell/state.h"

namespace {

// What a side border's window shows: the look, base colour and mark flag it was last
// painted in, and each row's content; no content for a row that may show two, as after a
// repaint of part of its width.
struct StripShown {
    ScreenLook look;
    int base_color;
    int mark;
    std::array<std::optional<StripRow>, vert_border_height> rows;
};

// By side; none until the first repaint.
std::array<std::optional<StripShown>, 2> strips_shown;

// The selection marks mean something only once there is a picture to edit against.
int screen_side_mark()
{
    return picture_loaded ? 1 : 0;
}

bool screen_same_paint(const StripShown &shown, const ScreenLook &look, int mark)
{
    return shown.look.palette == look.palette && shown.look.zoom == look.zoom &&
           shown.base_color == border_color_index && shown.mark == mark;
}

int screen_side_of(GtkWidget *area)
{
    return area == drawingarea_left_border ? side_left : side_right;
}

// Notes what a repaint of `region` of a side border put on the screen: the rows it covered
// across their whole width show `rows` now, rows it covered in part show two things, and
// the rest of the strip shows what it did unless the repaint's look differs.
void screen_note_side_painted(int side, const GdkRegion *region, const StripRows &rows)
{
    const ScreenLook look = screen_look();
    const int mark = screen_side_mark();
    std::optional<StripShown> &shown = strips_shown[side];
    if (!shown || !screen_same_paint(*shown, look, mark))
        shown = StripShown{look, border_color_index, mark, {}};
    GdkRectangle *rectangles = nullptr;
    int count = 0;
    gdk_region_get_rectangles(region, &rectangles, &count);
    const int width = vert_border_width * look.zoom;
    for (int i = 0; i < count; i++) {
        const GdkRectangle &r = rectangles[i];
        const bool whole_width = r.x <= 0 && r.x + r.width >= width;
        const int top = std::max(r.y / look.zoom, 0);
        const int end = std::min((r.y + r.height + look.zoom - 1) / look.zoom, vert_border_height);
        for (int row = top; row < end; row++) {
            const bool whole_row = whole_width && r.y <= row * look.zoom &&
                                   r.y + r.height >= (row + 1) * look.zoom;
            shown->rows[row] = whole_row ? std::optional<StripRow>(rows[row]) : std::nullopt;
        }
    }
    g_free(rectangles);
}

// Invalidates the rows of a side border whose content differs from what it shows; the
// whole border when it was never painted or its look, base colour or marks changed.
void screen_queue_redraw_side(GtkWidget *area)
{
    const int side = screen_side_of(area);
    GdkWindow *window = gtk_widget_get_window(area);
    const ScreenLook look = screen_look();
    const int mark = screen_side_mark();
    const std::optional<StripShown> &shown = strips_shown[side];
    if (!window || !shown || !screen_same_paint(*shown, look, mark)) {
        gtk_widget_queue_draw(area);
        return;
    }
    const SideStrip strip = bars_window_side_strip(state_bars_form(), side, mark);
    const StripRows rows = bars_strip_rows(strip.bars, side, strip.marked);
    for (int row = 0; row < vert_border_height;) {
        if (shown->rows[row] == rows[row]) {
            row++;
            continue;
        }
        const int top = row;
        while (row < vert_border_height && shown->rows[row] != rows[row])
            row++;
        const GdkRectangle changed{0, top * look.zoom, vert_border_width * look.zoom,
                                   (row - top) * look.zoom};
        gdk_window_invalidate_rect(window, &changed, FALSE);
    }
}

}  // namespace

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

void screen_expose_side_border(cairo_t *cr, int side, const GdkRegion *region)
{
    gdk_cairo_region(cr, region);
    cairo_clip(cr);
    const int mark = screen_side_mark();
    screen_draw_side_border(cr, side, mark);
    const SideStrip strip = bars_window_side_strip(state_bars_form(), side, mark);
    screen_note_side_painted(side, region, bars_strip_rows(strip.bars, side, strip.marked));
}

void screen_queue_redraw(GtkWidget *area)
{
    if (!area)
        return;
    if (area == drawingarea_left_border || area == drawingarea_right_border)
        screen_queue_redraw_side(area);
    else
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
