// SPDX-License-Identifier: GPL-2.0-or-later
// The bars as the main window holds them, in the form the input mode makes active: the line
// arrays (rasterarray.h) and the two bar lists with their tree views (rastermodel.h). The
// window's handlers call these instead of choosing between the two forms themselves, and
// the history keeps the window's bars as this module's snapshots.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "bars/bars.h"
#include "picture/frame.h"

// The window's bars, both forms, with `form` active.
Bars bars_window_get(BarForm form);
// Makes the window hold `bars`: both line arrays, and each list that changes refilled with
// nothing selected.
void bars_window_set(const Bars &bars);

// Makes the bar of the list of `side` that starts first on `line` the selected one; none is
// selected when no bar starts there.
void bars_window_select_bar_starting_at(int side, int line);

// Converts the bars of the form that is not `form` into `form`, as a switch of the input
// mode does; an open cell editor of a list is closed without taking its text, the lists are
// refilled, the arrays rewritten.
void bars_window_convert(BarForm form, int base_color);

// The window's bars as the user sees them at one moment, for the history: both forms of both
// borders with both forms' selections, and the form that was active.
struct BarsSideSnapshot {
    RasterLineColors lines;
    // The list's bars, shared with the copy the list keeps (rastermodel.h) and with the other
    // snapshots while the list is unchanged, so that taking a snapshot walks no list.
    std::shared_ptr<const std::vector<RasterBar>> list;
    int selection_start, selection_end, selection_active;  // the line array's selection
    int selected_bar;  // row of the list's one selected bar, -1 for none

    // The same bars, whatever is selected.
    bool same_bars(const BarsSideSnapshot &other) const;
    // The same bars and the same selections: the border shows the same.
    bool same_view(const BarsSideSnapshot &other) const;
};
struct BarsSnapshot {
    BarForm form = BarForm::lists;
    std::array<BarsSideSnapshot, 2> sides;  // indexed by side

    bool same_bars(const BarsSnapshot &other) const;
};

// The window's bars and selections now, seen with `form` active.
BarsSnapshot bars_window_capture(BarForm form);
// Brings the window back to `saved` while `form` is active: both line arrays and their
// selections, and the lists unless they are active now and were not then; bars seen in the
// other form then reach `form` by the conversion of a mode switch, with no bar selected. A
// list keeps its rows where their start lines stay.
void bars_window_restore(const BarsSnapshot &saved, BarForm form, int base_color);
// Empties both forms and puts both line cursors back on the first line, as the editor starts.
void bars_window_reset();

// Calls `before` when a cell editor of either bar list opens and `after` once the list has
// taken an edited cell's text.
void bars_window_follow_cell_edits(void (*before)(), void (*after)());

// What a key that changed the bars did, by the form's key table.
enum class BarsKeyChange { paint_lines, erase_lines, repeat_block, color_bar, remove_bar };
BarsKeyChange bars_window_key_change(BarForm form, guint keyval);

// A key pressed in the border of `side` (`state` the event's modifiers masked with Shift,
// Control and Mod1) for the editor of `form`; 1 when the border must be redrawn.
int bars_window_key_press(BarForm form, int side, guint keyval, guint state);
// Whether `keyval` is a colour key that would paint in the border of `side`: in compact mode
// always, in extended mode when the side's list has a selected bar.
bool bars_window_paints_with_key(BarForm form, int side, guint keyval);
// A press of the first button on picture row `row` of the border of `side`.
void bars_window_button_press(BarForm form, int side, int row, guint state, int double_click);
// The pointer on picture row `row` of the border of `side` while the first button is held
// since a single press there: in compact mode the block follows it. 1 when the border must
// be redrawn.
int bars_window_button_drag(BarForm form, int side, int row);

// The row of the selected bar in the list of `side`, -1 for none; and that row selected,
// none for -1 or a row the list does not have.
int bars_window_selected_bar(int side);
void bars_window_select_bar(int side, int row);

// The toolbar's commands on the bar lists: a bar added to the list of `side`, its selected
// bar removed, and both lists emptied.
void bars_window_add_bar(int side);
void bars_window_remove_bar(int side);
void bars_window_delete_all_bars();

// The lines a key in the border of `side` paints or erases in `form`: the selected lines of
// the line array; in extended mode a key colours one bar, which counts as one.
int bars_window_lines_to_paint(BarForm form, int side);

// What the status bar tells after a click on picture row `clicked_row` of the border of
// `side`, or after a key there (no row): in compact mode, which shows no numbers, the
// cursor's line and its colour; in extended mode, after a click on a picture line that no
// bar covers, how to make one. Empty when there is nothing to tell.
std::string bars_window_status(BarForm form, int side, std::optional<int> clicked_row);

// The lines the selection of `side` covers in `form`: the line block or cursor of the
// arrays, the selected bar of the list; nothing when no bar is selected.
std::optional<RasterLineRange> bars_window_selected_lines(BarForm form, int side);

// Draws the side strip of `side` in `form` onto a strip painted in the base colour, with
// the selection marker when `mark` is 1.
void bars_window_draw_side(cairo_t *cr, const ScreenLook &look, BarForm form, int side,
                           int mark);
// The side strip of `side` in `form` read once: that side's bars alone and, when `mark` is
// 1, the lines of its marker: what bars_window_draw_side draws, for bars_strip_rows to tell
// row by row, so that a redraw can find the rows that changed.
struct SideStrip {
    Bars bars;
    std::optional<RasterLineRange> marked;
};
SideStrip bars_window_side_strip(BarForm form, int side, int mark);
