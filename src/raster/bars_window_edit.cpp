// SPDX-License-Identifier: GPL-2.0-or-later
// The commands on whole borders and on the selected lines, through the plain-data
// operations of bars_edit.h: the window's bars are read, changed as data and put back, and
// the selection is set where the changed bars are.
#include "raster/bars_window_edit.h"

#include <algorithm>

#include "bars/bars_edit.h"
#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"

namespace {

GtkListStore *bars_window_list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

// Selects the first bar of the list of `side` that starts on `line`, none when none does.
void bars_window_select_bar_at(int side, int line)
{
    const std::vector<RasterBar> list = rastermodel_get_all_bars(bars_window_list_of(side));
    const auto bar = std::find_if(list.begin(), list.end(),
                                  [line](const RasterBar &b) { return b.start == line; });
    bars_window_select_bar(side, bar == list.end() ? -1 : static_cast<int>(bar - list.begin()));
}

// Puts `bars` back and, in extended mode, selects the bar starting where `lines` begin.
void bars_window_put_back(const Bars &bars, int side, RasterLineRange lines)
{
    bars_window_set(bars);
    if (bars.form == BarForm::lists)
        bars_window_select_bar_at(side, lines.first);
}

}  // namespace

void bars_window_copy_side(BarForm form, int from)
{
    Bars bars = bars_window_get(form);
    bars_copy_side(bars, from);
    bars_window_set(bars);
}

void bars_window_swap_sides(BarForm form)
{
    const int left_row = bars_window_selected_bar(side_left);
    const int right_row = bars_window_selected_bar(side_right);
    Bars bars = bars_window_get(form);
    bars_swap_sides(bars);
    bars_window_set(bars);
    if (form == BarForm::lists) {
        bars_window_select_bar(side_left, right_row);
        bars_window_select_bar(side_right, left_row);
    }
}

bool bars_window_mirror(BarForm form, int side)
{
    const std::optional<RasterLineRange> lines = bars_window_selected_lines(form, side);
    if (!lines)
        return false;
    Bars bars = bars_window_get(form);
    bars_mirror_lines(bars, side, *lines);
    bars_window_put_back(bars, side, *lines);
    return true;
}

bool bars_window_move(BarForm form, int side, int delta)
{
    const std::optional<RasterLineRange> lines = bars_window_selected_lines(form, side);
    if (!lines)
        return false;
    if (form == BarForm::lists) {
        // The row itself takes its new start line and moves to its sorted place, as a cell
        // edit moves it; the view keeps it selected and the other rows as they are.
        GtkListStore *list = bars_window_list_of(side);
        GtkTreeIter iter;
        if (!rastermodel_get_selected_iter(rastermodel_treeview_of(list), &iter))
            return false;
        const std::optional<RasterBar> moved =
            bars_moved_bar(rastermodel_get_bar(GTK_TREE_MODEL(list), &iter), delta);
        if (!moved)
            return false;
        gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_LINE, moved->start, -1);
        return true;
    }
    Bars bars = bars_window_get(form);
    if (!bars_move_lines(bars, side, *lines, delta))
        return false;
    bars_window_set(bars);
    RasterSelection selection = rasterarray_selection(side);
    selection.start += delta;
    selection.end += delta;
    return true;
}

std::optional<std::vector<gint32>> bars_window_selected_colors(BarForm form, int side)
{
    const std::optional<RasterLineRange> lines = bars_window_selected_lines(form, side);
    if (!lines)
        return std::nullopt;
    return bars_colors_of_lines(bars_window_get(form), side, *lines);
}

void bars_window_clear_selection(BarForm form, int side)
{
    if (form == BarForm::lists) {
        rastermodel_remove_selected_bar(rastermodel_treeview_of(bars_window_list_of(side)));
        return;
    }
    const RasterLineRange lines = rasterarray_selected_lines(side);
    for (int line = lines.first; line <= lines.last; line++)
        rasterarray_set_color_at_index(side, line, raster_no_bar);
}

std::optional<RasterLineRange> bars_window_paste(BarForm form, int side,
                                                 std::span<const gint32> colors)
{
    const std::optional<RasterLineRange> selected = bars_window_selected_lines(form, side);
    if (!selected || colors.empty())
        return std::nullopt;
    Bars bars = bars_window_get(form);
    const RasterLineRange lines = bars_paint_colors(bars, side, selected->first, colors);
    bars_window_put_back(bars, side, lines);
    if (form == BarForm::lines) {
        RasterSelection selection = rasterarray_selection(side);
        selection.start = lines.first;
        selection.end = lines.last;
        selection.active = lines.last > lines.first ? 1 : 0;
    }
    return lines;
}
