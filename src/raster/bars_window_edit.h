// SPDX-License-Identifier: GPL-2.0-or-later
// The Border menu's commands on both borders and the selected lines, and the Edit menu's
// clipboard, on the window's bars in the form the input mode makes active. The selected
// lines of a border are its line block or cursor line in compact mode and the lines of its
// selected bar in extended mode.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "bars/bars.h"

// The bars of `from` become those of the other border too.
void bars_window_copy_side(BarForm form, int from);
// The two borders trade their bars; each list's selected bar goes with it.
void bars_window_swap_sides(BarForm form);

// The selected lines of `side` in reverse order; in extended mode their colours become
// bars. FALSE when there are none (no bar selected).
bool bars_window_mirror(BarForm form, int side);
// The selected lines of `side` one line up (`delta` -1) or down (1), the selection with
// them: the block or cursor line's colours in compact mode, the selected bar in extended
// mode. FALSE when there is nothing selected or it would leave lines 51..250.
bool bars_window_move(BarForm form, int side, int delta);

// The colours the selected lines of `side` show, top to bottom, raster_no_bar where none;
// nothing without a selected bar.
std::optional<std::vector<gint32>> bars_window_selected_colors(BarForm form, int side);
// Cut's second half: the selected lines of `side` lose their bars in compact mode; in
// extended mode the selected bar is removed and the one after it selected.
void bars_window_clear_selection(BarForm form, int side);
// Writes `colors` from the first selected line of `side` down, cut at line 250; they
// become the selected block in compact mode and bars in extended mode, the first of them
// selected. The lines written, or nothing without a selected bar.
std::optional<RasterLineRange> bars_window_paste(BarForm form, int side,
                                                 std::span<const gint32> colors);
