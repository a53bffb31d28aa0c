// SPDX-License-Identifier: GPL-2.0-or-later
// The window's bars: the line arrays and the bar lists behind one choice of form.
#include "raster/bars_window.h"

#include <gdk/gdkkeysyms.h>

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"

namespace {

GtkListStore *bars_window_list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

}  // namespace

// The lists come from rastermodel_bars() and the line arrays are copied in beside them, so both
// forms are filled whichever one `form` marks as active. The result is a copy: edits to it reach
// the window through bars_window_set.
Bars bars_window_get(BarForm form)
{
    Bars bars = rastermodel_bars();
    bars.form = form;
    for (int side : {side_left, side_right})
        bars.sides[side].lines = rasterarray_colors(side);
    return bars;
}

void bars_window_set(const Bars &bars)
{
    // `bars.form` is not consulted here: both forms are stored, and which one counts stays with
    // the caller.
    for (int side : {side_left, side_right}) {
        rasterarray_colors(side) = bars.sides[side].lines;
        GtkListStore *list = bars_window_list_of(side);
        // A list that already holds these bars is left untouched, so its selection survives.
        if (rastermodel_get_all_bars(list) == bars.sides[side].list)
            continue;
        // Replacing alone would keep rows whose start lines stay; clearing first makes them all
        // new, so no old selection carries over.
        rastermodel_clear_list(list);
        rastermodel_replace_bars(list, bars.sides[side].list);
    }
}

void bars_window_convert(BarForm form, int base_color)
{
    // The source must be read with the opposite form active: bars_convert does nothing when the
    // bars are already marked as being in `form`.
    Bars bars = bars_window_get(form == BarForm::lists ? BarForm::lines : BarForm::lists);
    bars_convert(bars, form, base_color);
    bars_window_set(bars);
}

void bars_window_restore(const Bars &saved, BarForm form, int base_color)
{
    for (int side : {side_left, side_right}) {
        rasterarray_colors(side) = saved.sides[side].lines;
        // Lists are skipped in one case, saved as lines while lists are active now: the conversion
        // below rebuilds them from the restored arrays.
        if (saved.form == form || form == BarForm::lines)
            rastermodel_replace_bars(bars_window_list_of(side), saved.sides[side].list);
    }
    // This has to follow the loop, because the conversion reads its source bars back from the
    // window.
    if (saved.form != form)
        bars_window_convert(form, base_color);
}

BarsKeyChange bars_window_key_change(BarForm form, guint keyval)
{
    // Any key but Delete counts as a colour change here, so the answer has meaning only for a key
    // that did change the bars.
    if (form == BarForm::lists)
        return keyval == GDK_KEY_Delete ? BarsKeyChange::remove_bar : BarsKeyChange::color_bar;
    switch (keyval) {
    case GDK_KEY_Delete: return BarsKeyChange::erase_lines;
    case GDK_KEY_KP_Multiply: return BarsKeyChange::repeat_block;
    default: return BarsKeyChange::paint_lines;
    }
}

int bars_window_key_press(BarForm form, int side, guint keyval, guint state)
{
    if (form == BarForm::lists)
        return side == side_left ? rastermodel_key_press_left(keyval, state)
                                 : rastermodel_key_press_right(keyval, state);
    return side == side_left ? rasterarray_key_press_left(keyval, state)
                             : rasterarray_key_press_right(keyval, state);
}

void bars_window_button_press(BarForm form, int side, int row, guint state, int double_click)
{
    // The list editor takes just the row; `state` and `double_click` matter to the line arrays,
    // where they extend a block or select a run.
    if (form == BarForm::lists) {
        if (side == side_left)
            rastermodel_button_press_left(row);
        else
            rastermodel_button_press_right(row);
    } else {
        if (side == side_left)
            rasterarray_button_press_left(row, state, double_click);
        else
            rasterarray_button_press_right(row, state, double_click);
    }
}

std::optional<RasterLineRange> bars_window_selected_lines(BarForm form, int side)
{
    if (form == BarForm::lists)
        return rastermodel_selected_lines(bars_window_list_of(side));
    return rasterarray_selected_lines(side);
}

void bars_window_draw_side(cairo_t *cr, const ScreenLook &look, BarForm form, int side,
                           int mark)
{
    if (form == BarForm::lists) {
        if (side == side_left)
            rastermodel_render_lines_left(cr, mark, look);
        else
            rastermodel_render_lines_right(cr, mark, look);
    } else {
        if (side == side_left)
            rasterarray_render_lines_left(cr, mark, look);
        else
            rasterarray_render_lines_right(cr, mark, look);
    }
}

SideStrip bars_window_side_strip(BarForm form, int side, int mark)
{
    // Both sides start without bars and one side is filled in one form, so the strip must be read
    // with the same `side` it was made for.
    SideStrip strip{bars_new(form), std::nullopt};
    if (form == BarForm::lists)
        strip.bars.sides[side].list = rastermodel_get_all_bars(bars_window_list_of(side));
    else
        strip.bars.sides[side].lines = rasterarray_colors(side);
    // Any other `mark` leaves `marked` empty, which bars_strip_rows takes as no marker.
    if (mark == 1)
        strip.marked = bars_window_selected_lines(form, side);
    return strip;
}
