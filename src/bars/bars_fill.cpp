// SPDX-License-Identifier: GPL-2.0-or-later
// Filling lines in either form. A list paints its later bars over its earlier ones, so the
// pieces of the cut bars go back in their old order: among pieces that start on the same
// line, the one of the later bar comes later again and still wins where they overlap.
#include "bars/bars_fill.h"

#include <algorithm>

namespace {

void bars_fill_list(std::vector<RasterBar> &list, int first, std::span<const int> colors)
{
    const int last = first + static_cast<int>(colors.size()) - 1;
    std::vector<RasterBar> kept;
    for (const RasterBar &bar : list) {
        if (bar.height < 1) {
            if (bar.start < first || bar.start > last)
                bars_list_insert(kept, bar);
            continue;
        }
        const int end = bar.start + bar.height - 1;
        if (end < first || bar.start > last) {
            bars_list_insert(kept, bar);
            continue;
        }
        if (bar.start < first)
            bars_list_insert(kept, {bar.start, first - bar.start, bar.color});
        if (end > last)
            bars_list_insert(kept, {last + 1, end - last, bar.color});
    }
    for (std::size_t i = 0; i < colors.size();) {
        std::size_t next = i + 1;
        while (next < colors.size() && colors[next] == colors[i])
            next++;
        if (colors[i] >= 0)
            bars_list_insert(kept, {first + static_cast<int>(i), static_cast<int>(next - i),
                                    colors[i]});
        i = next;
    }
    list = std::move(kept);
}

}  // namespace

void bars_fill_lines(Bars &bars, int side, int first, std::span<const int> colors)
{
    // Only the picture's lines take colours.
    const int skipped = std::max(0, first_editable_line - first);
    if (skipped >= static_cast<int>(colors.size()))
        return;
    first += skipped;
    colors = colors.subspan(static_cast<std::size_t>(skipped));
    if (first > last_editable_line)
        return;
    colors = colors.first(std::min(colors.size(),
                                   static_cast<std::size_t>(last_editable_line - first + 1)));
    SideBars &bars_of_side = bars.sides[side];
    if (bars.form == BarForm::lists) {
        bars_fill_list(bars_of_side.list, first, colors);
        return;
    }
    for (std::size_t i = 0; i < colors.size(); i++)
        bars_of_side.lines[first + static_cast<int>(i)] =
            colors[i] >= 0 ? colors[i] : raster_no_bar;
}
