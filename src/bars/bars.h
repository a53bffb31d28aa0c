// SPDX-License-Identifier: GPL-2.0-or-later
// The bars of the work as plain data, in either of their two forms: the bar lists of the
// extended input mode (start line, height, colour; sorted by start line) and the line
// arrays of the compact input mode (one colour per raster line). This module answers for
// "the bars of the active form" wherever no window is needed: the per-line colour tables,
// the project file's bar groups, the conversion between the forms, the automatic extension
// of a picture and the drawing of a side strip.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include "core/geometry.h"
#include "picture/frame.h"

// Operations that serve both borders take the side as an int.
inline constexpr int side_left = 1;
inline constexpr int side_right = 0;

// One bar of a bar list, in the column order of the lists.
struct RasterBar {
    gint32 start;   // first raster line
    gint32 height;  // number of lines
    gint32 color;   // C64 colour 0..15

    // A bar of height 0 covers no line.
    constexpr bool covers(int line) const { return start <= line && line < start + height; }
    bool operator==(const RasterBar &) const = default;
};

// A line array entry 0..15 is a bar of that colour on the line; any negative entry means no
// bar. Indexed by raster line; only lines 51..250 are ever edited, the rest stay empty.
inline constexpr int raster_no_bar = -1;
using RasterLineColors = std::array<gint32, raster_lines>;

// Inclusive range of raster lines.
struct RasterLineRange {
    int first;
    int last;
};

// The form of the bars: the lists of the extended input mode or the line arrays of the
// compact input mode.
enum class BarForm { lists, lines };

// The form of an input mode as the settings keep it: 1 extended, anything else compact.
constexpr BarForm bars_form_of_mode(int extended)
{
    return extended == 1 ? BarForm::lists : BarForm::lines;
}

// One border's bars in both forms; only the one of the active form counts.
struct SideBars {
    std::vector<RasterBar> list;  // in list order: by start line, equal starts as added
    RasterLineColors lines;
};

// The bars of both borders, indexed by side, and the form that is active.
struct Bars {
    BarForm form = BarForm::lists;
    std::array<SideBars, 2> sides;
};

// No bars at all, in `form`.
Bars bars_new(BarForm form);
// Line arrays without a bar on any line.
RasterLineColors bars_empty_lines();

// The number of bars of `side` in the active form: the rows of the list, or the runs of
// the line arrays, as the user counts them on the screen.
int bars_count(const Bars &bars, int side);

// Replaces the bars of `from`'s active form in `into` by those of `from`, and makes that form
// active in `into`; the other form of `into` stays as it was.
void bars_take_active_form(Bars &into, const Bars &from);

// Inserts `bar` into `list` at its sorted place, after any bar with the same start line.
void bars_list_insert(std::vector<RasterBar> &list, const RasterBar &bar);

// The colour `list` gives raster line `line`, as the screen shows it: that of the last bar in
// list order that covers the line, taken modulo 16. Nothing when no bar covers the line.
std::optional<int> bars_list_color_of_line(std::span<const RasterBar> list, int line);

// Fills the 200-byte per-line colour table of `side` from the active form, byte i for
// raster line 51 + i: the bar's colour, the base colour on lines without one. Every byte is
// a colour number 0..15.
void bars_get_table(const Bars &bars, int side, int base_color,
                    std::span<guint8, picture_height> table);

// The runs of equal entries of `lines` over lines 51..250 as bars, top to bottom; runs
// without a bar give none.
std::vector<RasterBar> bars_runs_of_lines(const RasterLineColors &lines);
// The line arrays that show what `list` shows: every line 51..250 takes the colour the list
// gives it, and a line in the base colour gets no bar. The other lines have none.
RasterLineColors bars_lines_of_list(std::span<const RasterBar> list, int base_color);

// Brings the bars into `form` by the conversion of a mode switch; the screen shows the same
// before and after. Nothing changes when they are in that form already.
void bars_convert(Bars &bars, BarForm form, int base_color);

// The project file's groups "left" and "right": the active form's bars written as bar lists
// (the line arrays as their runs), and read back into the active form, replacing its bars of
// both sides. Reading keeps the entries that lie on the picture's lines; where entries
// overlap, the lists go by start line and the arrays by the file's order, as each form
// paints. What could not be read is appended to `problems` (keyfile_bars.h).
void bars_write_groups(const Bars &bars, GKeyFile *key_file);
void bars_read_groups(Bars &bars, GKeyFile *key_file, std::vector<std::string> &problems);

// The picture rows that lie on editable raster lines: at most 200; none without a picture.
int bars_edge_rows(const GdkPixbuf *picture);
// The red, green and blue of the pixel a side continues into its border: the first pixel of
// a picture row for the left side, the last one for the right side.
std::array<guint8, 3> bars_edge_pixel(const GdkPixbuf *picture, int side, int row);

// Continues the picture's edge pixels, as `palette` (palette.h) names their colours, into
// both borders in the active form: the line arrays take each row's colour (none where it is
// the base colour) on lines 51..250, the lists get one bar appended per run of equal edge
// pixels that are not in the base colour.
void bars_extend_picture(Bars &bars, const GdkPixbuf *picture, int base_color, int palette);

// The strip's shapes, in unzoomed strip units scaled by the look's zoom: `count` lines from
// raster line `first` as a band of a colour, as the marker in the gutter, and the gutter on
// the strip's outer edge. Colours are taken modulo 16.
void bars_fill_band(cairo_t *cr, const ScreenLook &look, int side, int first, int count,
                    int color);
void bars_fill_marker(cairo_t *cr, const ScreenLook &look, int side, int first, int count);
void bars_fill_gutter(cairo_t *cr, const ScreenLook &look, int side);

// Draws the bars of `side` in the active form onto a strip already painted in the base
// colour: the bands (a later bar over an earlier one), the gutter, then the marker over
// `marked` lines when there are any.
void bars_draw_side(cairo_t *cr, const ScreenLook &look, const Bars &bars, int side,
                    std::optional<RasterLineRange> marked);

// What one row of a drawn strip shows across its width: the colour of the band on it
// (modulo 16), or raster_no_bar where the base colour shows, and whether the marker lies in
// its gutter. Two strips drawn in one look and base colour show the same pixels on a row
// exactly where their rows are equal, which lets a redraw repaint only the rows that change.
struct StripRow {
    gint8 band = raster_no_bar;
    bool marked = false;
    bool operator==(const StripRow &) const = default;
};
using StripRows = std::array<StripRow, vert_border_height>;

// The rows of the strip bars_draw_side draws for these arguments, row 0 at the top.
StripRows bars_strip_rows(const Bars &bars, int side, std::optional<RasterLineRange> marked);
