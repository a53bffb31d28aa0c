// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-border and line-run operations on the bars of the active form, and the clipboard's
// text of a run of colours.
#include "bars/bars_edit.h"

#include <algorithm>
#include <sstream>

namespace {

std::optional<int> bars_entry_of_line(const SideBars &side, BarForm form, int line)
{
    // A list colour arrives masked to 0..15, an array entry unmasked.
    if (form == BarForm::lists)
        return bars_list_color_of_line(side.list, line);
    return side.lines[line] >= 0 ? std::optional<int>(side.lines[line]) : std::nullopt;
}

// The pieces of `bar` that lie outside `lines`: above them, below them, or the bar whole.
void bars_append_outside(std::vector<RasterBar> &pieces, const RasterBar &bar,
                         RasterLineRange lines)
{
    const int end = bar.start + bar.height;  // first line after the bar
    // A bar of height below 1 is kept even when it starts inside the range, since it colours no
    // line there.
    if (bar.height < 1 || end <= lines.first || bar.start > lines.last) {
        pieces.push_back(bar);
        return;
    }
    if (bar.start < lines.first)
        pieces.push_back({bar.start, lines.first - bar.start, bar.color});
    // When the range reaches the last editable line, whatever the bar has below it is dropped
    // rather than kept as a piece that starts off the picture.
    if (end > lines.last + 1 && lines.last < last_editable_line)
        pieces.push_back({lines.last + 1, end - lines.last - 1, bar.color});
}

// Rewrites `list` so that `lines` show `colors`. The pieces keep their list order, and the
// stable sort keeps it among equal start lines, so each line outside keeps its winner.
void bars_paint_list(std::vector<RasterBar> &list, RasterLineRange lines,
                     std::span<const gint32> colors)
{
    // The old bars are cut away first, so the new runs overlap nothing and their place among equal
    // starts doesn't matter.
    std::vector<RasterBar> pieces;
    for (const RasterBar &bar : list)
        bars_append_outside(pieces, bar, lines);
    int line = lines.first;
    for (std::size_t i = 0; i < colors.size();) {
        std::size_t next = i + 1;
        while (next < colors.size() && colors[next] == colors[i])
            next++;
        const int length = static_cast<int>(next - i);
        if (colors[i] >= 0)
            pieces.push_back({line, length, colors[i]});
        line += length;
        i = next;
    }
    // Cutting can break the sort order, because a lower piece starts further down than the bar it
    // came from.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const RasterBar &a, const RasterBar &b) { return a.start < b.start; });
    list = std::move(pieces);
}

}  // namespace

// The colours are what each line shows, so overlapping bars in a list are flattened to their
// winner. A range whose last line is before its first gives an empty result.
std::vector<gint32> bars_colors_of_lines(const Bars &bars, int side, RasterLineRange lines)
{
    std::vector<gint32> colors;
    for (int line = lines.first; line <= lines.last; line++)
        colors.push_back(bars_entry_of_line(bars.sides[side], bars.form, line)
                             .value_or(raster_no_bar));
    return colors;
}

RasterLineRange bars_paint_colors(Bars &bars, int side, int first, std::span<const gint32> colors)
{
    const int count = std::min<int>(static_cast<int>(colors.size()), last_editable_line - first + 1);
    const RasterLineRange lines{first, first + count - 1};
    if (count < 1)
        return lines;
    const std::span<const gint32> written = colors.first(count);
    SideBars &bars_of_side = bars.sides[side];
    if (bars.form == BarForm::lists)
        bars_paint_list(bars_of_side.list, lines, written);
    else
        std::copy(written.begin(), written.end(), bars_of_side.lines.begin() + first);
    return lines;
}

// Only the active form is copied; the target's other form keeps its old content.
void bars_copy_side(Bars &bars, int from)
{
    const SideBars &source = bars.sides[from];
    SideBars &target = bars.sides[from == side_left ? side_right : side_left];
    if (bars.form == BarForm::lists)
        target.list = source.list;
    else
        target.lines = source.lines;
}

void bars_swap_sides(Bars &bars)
{
    SideBars &left = bars.sides[side_left];
    SideBars &right = bars.sides[side_right];
    if (bars.form == BarForm::lists)
        std::swap(left.list, right.list);
    else
        std::swap(left.lines, right.lines);
}

// The colours are read in full before any is written, so the reversal can't pick up its own
// output. In a list, bars that cross the edge of the range are split there.
void bars_mirror_lines(Bars &bars, int side, RasterLineRange lines)
{
    std::vector<gint32> colors = bars_colors_of_lines(bars, side, lines);
    std::reverse(colors.begin(), colors.end());
    bars_paint_colors(bars, side, lines.first, colors);
}

bool bars_move_lines(Bars &bars, int side, RasterLineRange lines, int delta)
{
    // Both ends are checked before anything is written, so a refused move leaves the bars
    // untouched.
    if (lines.first + delta < first_editable_line || lines.last + delta > last_editable_line)
        return false;
    // The moved lines with the uncovered one beside them, written in one go.
    std::vector<gint32> colors = bars_colors_of_lines(bars, side, lines);
    if (delta < 0)
        colors.push_back(raster_no_bar);
    else
        colors.insert(colors.begin(), raster_no_bar);
    bars_paint_colors(bars, side, std::min(lines.first, lines.first + delta), colors);
    return true;
}

// A bar of height below 1 is treated as one line for the limits but keeps its height. The result
// is a separate bar; placing it in a list in sorted order is left to the caller.
std::optional<RasterBar> bars_moved_bar(const RasterBar &bar, int delta)
{
    const int last = bar.start + std::max(bar.height, 1) - 1;
    if (bar.start + delta < first_editable_line || last + delta > last_editable_line)
        return std::nullopt;
    return RasterBar{bar.start + delta, bar.height, bar.color};
}

std::string bars_colors_text(std::span<const gint32> colors)
{
    std::string text;
    for (const gint32 color : colors)
        text += (color < 0 ? std::string("-") : std::to_string(color & 15)) + "\n";
    return text;
}

// The text is taken whole or not at all: one bad line rejects everything.
std::optional<std::vector<gint32>> bars_colors_of_text(const std::string &text)
{
    std::vector<gint32> colors;
    std::istringstream lines(text);
    std::string line;
    // A final newline yields no extra line, so text from bars_colors_text reads back, while a
    // blank line in between is refused.
    while (std::getline(lines, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return std::nullopt;
        const std::string entry = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (entry == "-") {
            colors.push_back(raster_no_bar);
            continue;
        }
        // The length limit keeps std::stoi within range, and the digit test keeps it from throwing
        // on other text. A leading zero passes, so 07 reads as 7, but -1 does not.
        if (entry.size() > 2 || !std::all_of(entry.begin(), entry.end(), [](char c) { return g_ascii_isdigit(c); }))
            return std::nullopt;
        const int color = std::stoi(entry);
        if (color > 15)
            return std::nullopt;
        colors.push_back(color);
    }
    if (colors.empty())
        return std::nullopt;
    return colors;
}
