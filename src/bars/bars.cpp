// SPDX-License-Identifier: GPL-2.0-or-later
// The two forms of the bars as data: tables, conversion, the project file's groups and the
// automatic extension. The lists and the arrays each paint their own way where bars
// overlap: in a list the later bar wins, in an array the last bar painted.
#include "bars/bars.h"

#include <algorithm>

#include "bars/keyfile_bars.h"
#include "picture/palette.h"

namespace {

const char *bars_group_of(int side)
{
    return side == side_left ? keyfile_group_left : keyfile_group_right;
}

// Left comes first, so groups are read and written, and problems reported, for the left border
// before the right.
constexpr std::array<int, 2> bars_sides = {side_left, side_right};

// The colour the active form gives a line, or nothing.
std::optional<int> bars_color_of_line(const SideBars &side, BarForm form, int line)
{
    // The list form masks its colour to 0..15, while the array form returns the entry as stored,
    // so callers that need a colour number mask it themselves. The array is indexed unchecked, so
    // the line must be a valid raster line.
    if (form == BarForm::lists)
        return bars_list_color_of_line(side.list, line);
    const int entry = side.lines[line];
    return entry >= 0 ? std::optional<int>(entry) : std::nullopt;
}

// A later entry paints over an earlier one; entries of height below 1 paint nothing.
RasterLineColors bars_paint_entries(const std::vector<RasterBar> &entries)
{
    RasterLineColors lines = bars_empty_lines();
    for (const RasterBar &bar : entries) {
        // The fill loop indexes the array without a bounds check of its own, so an entry that
        // fails the picture test has to be dropped before it.
        if (bar.height < 1 || !keyfile_bars_within_picture(bar))
            continue;
        for (int line = bar.start; line < bar.start + bar.height; line++)
            lines[line] = bar.color;
    }
    return lines;
}

// A list keeps a bar of height below 1: it colours no line, as such a bar edited in does.
std::vector<RasterBar> bars_list_of_entries(const std::vector<RasterBar> &entries)
{
    std::vector<RasterBar> list;
    for (const RasterBar &bar : entries)
        if (keyfile_bars_within_picture(bar))
            bars_list_insert(list, bar);
    return list;
}

// Each picture row overwrites its line, so a pixel in exactly the base colour erases a bar that
// was there. Lines below a shorter picture keep their entries.
void bars_extend_lines(RasterLineColors &lines, const GdkPixbuf *picture, int side,
                       const std::array<guint8, 3> &base_rgb, int palette)
{
    const int rows = bars_edge_rows(picture);
    for (int row = 0; row < rows; row++) {
        const std::array<guint8, 3> rgb = bars_edge_pixel(picture, side, row);
        lines[first_editable_line + row] =
            rgb == base_rgb ? raster_no_bar : palette_get_index_for_rgb(palette, rgb.data());
    }
}

// Bars already in the list stay. A new bar goes after those with the same start line, but an older
// bar that starts further down still paints over it.
void bars_extend_list(std::vector<RasterBar> &list, const GdkPixbuf *picture, int side,
                      const std::array<guint8, 3> &base_rgb, int palette)
{
    // Without this return the first read of row 0 below would touch a pixel that does not exist.
    const int rows = bars_edge_rows(picture);
    if (rows == 0)
        return;
    // Runs are split by exact RGB, not by colour index, so two neighbouring runs whose pixels map
    // to one index still become two bars.
    auto append_run = [&](const std::array<guint8, 3> &rgb, int first_row, int length) {
        if (rgb != base_rgb)
            bars_list_insert(list, {first_editable_line + first_row, length,
                                    palette_get_index_for_rgb(palette, rgb.data())});
    };
    std::array<guint8, 3> current = bars_edge_pixel(picture, side, 0);
    int run_start = 0;
    for (int row = 1; row < rows; row++) {
        const std::array<guint8, 3> rgb = bars_edge_pixel(picture, side, row);
        if (rgb == current)
            continue;
        append_run(current, run_start, row - run_start);
        current = rgb;
        run_start = row;
    }
    append_run(current, run_start, rows - run_start);
}

}  // namespace

RasterLineColors bars_empty_lines()
{
    // The fill is needed because a zeroed entry would mean a bar of colour 0, not an empty line.
    RasterLineColors lines{};
    lines.fill(raster_no_bar);
    return lines;
}

Bars bars_new(BarForm form)
{
    Bars bars;
    bars.form = form;
    // The arrays are filled even when the lists are active, since SideBars gives them no initial
    // value.
    for (SideBars &side : bars.sides)
        side.lines = bars_empty_lines();
    return bars;
}

void bars_take_active_form(Bars &into, const Bars &from)
{
    for (int side : bars_sides) {
        if (from.form == BarForm::lists)
            into.sides[side].list = from.sides[side].list;
        else
            into.sides[side].lines = from.sides[side].lines;
    }
    into.form = from.form;
}

// The list must already be sorted by start line, as the binary search depends on it. With starts
// 51, 60, 60 and 70, a new bar at 60 goes just before 70 and so paints over both older ones at 60.
void bars_list_insert(std::vector<RasterBar> &list, const RasterBar &bar)
{
    const auto place = std::upper_bound(
        list.begin(), list.end(), bar,
        [](const RasterBar &a, const RasterBar &b) { return a.start < b.start; });
    list.insert(place, bar);
}

std::optional<int> bars_list_color_of_line(std::span<const RasterBar> list, int line)
{
    std::optional<int> color;
    // The search can't stop at the first hit, because a later bar in the list overrides it.
    for (const RasterBar &bar : list)
        if (bar.covers(line))
            color = bar.color & 15;
    return color;
}

// Masking comes last and covers bar and base colours alike, so a base colour of 22 is stored as 6.
void bars_get_table(const Bars &bars, int side, int base_color,
                    std::span<guint8, picture_height> table)
{
    for (int k = 0; k < picture_height; k++) {
        const int color = bars_color_of_line(bars.sides[side], bars.form, first_editable_line + k)
                              .value_or(base_color);
        table[k] = static_cast<guint8>(color & 15);
    }
}

std::vector<RasterBar> bars_runs_of_lines(const RasterLineColors &lines)
{
    std::vector<RasterBar> runs;
    RasterBar run{first_editable_line, 1, lines[first_editable_line]};
    for (int line = first_editable_line + 1; line <= last_editable_line; line++) {
        if (lines[line] == run.color) {
            run.height++;
            continue;
        }
        if (run.color >= 0)
            runs.push_back(run);
        run = {line, 1, lines[line]};
    }
    // The run that reaches the last editable line meets no change of colour, so it is added after
    // the loop.
    if (run.color >= 0)
        runs.push_back(run);
    return runs;
}

// The two forms can count the same picture differently: touching bars of one colour are separate
// rows in a list but a single run in the arrays.
int bars_count(const Bars &bars, int side)
{
    const SideBars &bars_of_side = bars.sides[side];
    const std::size_t count = bars.form == BarForm::lists
                                  ? bars_of_side.list.size()
                                  : bars_runs_of_lines(bars_of_side.lines).size();
    return static_cast<int>(count);
}

RasterLineColors bars_lines_of_list(std::span<const RasterBar> list, int base_color)
{
    RasterLineColors lines = bars_empty_lines();
    for (int line = first_editable_line; line <= last_editable_line; line++) {
        const std::optional<int> color = bars_list_color_of_line(list, line);
        // Both sides of the comparison are masked, so with base colour 6 a bar of colour 22 also
        // leaves its line empty. Such a line follows the base colour if that changes later.
        if (color && *color != (base_color & 15))
            lines[line] = *color;
    }
    return lines;
}

// The source form's data is left in place but no longer counts, and the target form's old data is
// overwritten. Going to arrays loses what a list can hold beyond its visible colours, such as
// hidden bars and bars of height 0.
void bars_convert(Bars &bars, BarForm form, int base_color)
{
    if (bars.form == form)
        return;
    for (SideBars &side : bars.sides) {
        if (form == BarForm::lists)
            side.list = bars_runs_of_lines(side.lines);
        else
            side.lines = bars_lines_of_list(side.list, base_color);
    }
    bars.form = form;
}

// Only the bars are written, not which form they came from.
void bars_write_groups(const Bars &bars, GKeyFile *key_file)
{
    for (int side : bars_sides) {
        const SideBars &bars_of_side = bars.sides[side];
        keyfile_bars_write(key_file, bars_group_of(side),
                           bars.form == BarForm::lists ? bars_of_side.list
                                                       : bars_runs_of_lines(bars_of_side.lines));
    }
}

// The form is not changed here, so it must be set before the call. A side whose group yields no
// entries ends up without bars.
void bars_read_groups(Bars &bars, GKeyFile *key_file, std::vector<std::string> &problems)
{
    for (int side : bars_sides) {
        const std::vector<RasterBar> entries =
            keyfile_bars_read(key_file, bars_group_of(side), problems);
        if (bars.form == BarForm::lists)
            bars.sides[side].list = bars_list_of_entries(entries);
        else
            bars.sides[side].lines = bars_paint_entries(entries);
    }
}

int bars_edge_rows(const GdkPixbuf *picture)
{
    // bars_edge_pixel reads three bytes per pixel and, for the right side, column width - 1, so
    // narrower formats and empty pictures must count as having no rows.
    if (!picture || gdk_pixbuf_get_width(picture) < 1 || gdk_pixbuf_get_n_channels(picture) < 3)
        return 0;
    return std::clamp(gdk_pixbuf_get_height(picture), 0, picture_height);
}

// Nothing is checked here: the row must be below the result of bars_edge_rows for the same
// picture. The row offset uses the rowstride because pixbuf rows may be padded.
std::array<guint8, 3> bars_edge_pixel(const GdkPixbuf *picture, int side, int row)
{
    const int column = side == side_left ? 0 : gdk_pixbuf_get_width(picture) - 1;
    const guint8 *pixel = gdk_pixbuf_read_pixels(picture) +
                          row * gdk_pixbuf_get_rowstride(picture) +
                          column * gdk_pixbuf_get_n_channels(picture);
    return {pixel[0], pixel[1], pixel[2]};
}

void bars_extend_picture(Bars &bars, const GdkPixbuf *picture, int base_color, int palette)
{
    if (!picture)
        return;
    // The base colour is compared as this palette's RGB, so only pixels that match it exactly
    // count as base colour.
    std::array<guint8, 3> base_rgb;
    palette_get_rgb_at_index(palette, base_color, base_rgb.data());
    for (int side : bars_sides) {
        if (bars.form == BarForm::lists)
            bars_extend_list(bars.sides[side].list, picture, side, base_rgb, palette);
        else
            bars_extend_lines(bars.sides[side].lines, picture, side, base_rgb, palette);
    }
}
