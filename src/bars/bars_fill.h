// SPDX-License-Identifier: GPL-2.0-or-later
// Writing given colours over a run of lines of one border, in the active form of the bars:
// the line arrays take them line by line, the bar list gets one bar per run of a colour in
// place of what it showed on those lines and keeps everything it shows on the others.
#pragma once

#include <span>

#include "bars/bars.h"

// Gives the lines from `first` down, one for each entry of `colors`, those entries: a
// colour 0..15, or raster_no_bar for a line without a bar. Lines outside 51..250 are left
// out. In the list, bars that reach into the lines are cut back to the lines around them
// (a bar across them becomes two), and the new bars follow, top to bottom.
void bars_fill_lines(Bars &bars, int side, int first, std::span<const int> colors);
