// SPDX-License-Identifier: GPL-2.0-or-later
// Editing the bars as a whole rather than a line or a bar at a time: both borders made
// alike (one copied onto the other, or the two swapped), a run of lines mirrored, moved or
// overwritten with given colours, and those colours as the clipboard's text, one colour a
// line. Every operation works on the active form and leaves the other one as it was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bars/bars.h"

// The colours `side` shows on `lines` in the active form, top to bottom; raster_no_bar where
// the base colour shows.
std::vector<gint32> bars_colors_of_lines(const Bars &bars, int side, RasterLineRange lines);

// Makes the lines from `first` down show `colors` (raster_no_bar for none), cut at line 250.
// The arrays take the entries; in a list, the bars covering these lines are cut back to the
// lines around them and every run of one colour becomes a bar of its own, so that the lines
// outside show what they showed. Answers the lines written.
RasterLineRange bars_paint_colors(Bars &bars, int side, int first, std::span<const gint32> colors);

// The bars of `from` become those of the other border too.
void bars_copy_side(Bars &bars, int from);
// The two borders trade their bars.
void bars_swap_sides(Bars &bars);
// The colours of `lines` in reverse order.
void bars_mirror_lines(Bars &bars, int side, RasterLineRange lines);

// Moves the colours of `lines` one line up (`delta` -1) or down (1); the line they uncover
// gets no bar. Nothing when the lines would leave lines 51..250: then the answer is FALSE.
bool bars_move_lines(Bars &bars, int side, RasterLineRange lines, int delta);
// `bar` one line up (`delta` -1) or down (1), or nothing when it would leave lines
// 51..250; a bar of height 0 counts as its start line.
std::optional<RasterBar> bars_moved_bar(const RasterBar &bar, int delta);

// Colours as the clipboard holds them: one a line, each a decimal 0..15 or "-" for none.
std::string bars_colors_text(std::span<const gint32> colors);
// The colours of such a text; nothing unless every line is one (white space around an entry
// and a last line break are allowed, an empty text is not).
std::optional<std::vector<gint32>> bars_colors_of_text(const std::string &text);
