// SPDX-License-Identifier: GPL-2.0-or-later
// Conversion between the bar lists and the line arrays in both directions, through the
// input-mode commands too, and the automatic extension of a picture's edge columns in
// both input modes.
#include <gtest/gtest.h>

#include <vector>

#include "picture/palette.h"
#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/window/raster_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

// The entries of lines `first`..`last` of one side.
std::vector<int> entries(int side, int first, int last)
{
    // Both ends are inclusive, so entries(side, 59, 75) yields 17 values, and the expected vectors
    // must have that length too.
    std::vector<int> values;
    for (int line = first; line <= last; line++)
        values.push_back(rasterarray_get_color_at_index(side, line));
    return values;
}

std::vector<int> repeated(int value, int count)
{
    // The parentheses matter: with braces the vector would hold the two elements count and value
    // instead of count copies of value.
    return std::vector<int>(count, value);
}

// The conversions of the input-mode commands: the line arrays rebuilt from the lists with
// base colour `base_color`, and the lists rebuilt from the arrays.
void to_lines(int base_color)
{
    // The base colour is passed in and not read from the state, so a test can convert with one
    // that differs from the current setting. Bars in that colour come out as -1.
    bars_window_convert(BarForm::lines, base_color);
}

void to_lists()
{
    // The base colour drops nothing in this direction: OneBarPerRun sets it to 6 and still expects
    // the run of colour 6 to become a bar.
    bars_window_convert(BarForm::lists, border_color_index);
}

// Each test starts in extended mode with no bars, base colour 0 and palette 0. Tests that need
// compact mode, another base colour or a picture set these up themselves.
class RasterConvertTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        // Has to come before the clearing: choosing a mode converts the bars, so coming from
        // compact mode this may fill the lists from the line arrays.
        test_choose_radio_item("menuitem_interface_extended");
        raster_clear_bars();
        state_set_base_color(0);
        options_palette = 0;
    }
    void TearDown() override
    {
        // Some tests end in compact mode, so the mode is set back here along with the picture,
        // base colour and palette.
        test_choose_radio_item("menuitem_interface_extended");
        state_drop_picture();
        state_set_base_color(0);
        options_palette = 0;
    }
};

// --- Line arrays to bar lists ----------------------------------------------------------

struct ArraysToListsCase {
    const char *name;
    // The last line is inclusive here, while a RasterBar holds a height: the run 60, 79, 5 is the
    // bar 60, 20, 5.
    std::vector<std::tuple<int, int, int>> runs;  // first line, last line, value
    BarList expected;
};

const ArraysToListsCase arrays_to_lists_cases[] = {
    {"one run", {{60, 79, 5}}, {{60, 20, 5}}},
    {"touching runs of two colours", {{60, 64, 2}, {65, 69, 3}}, {{60, 5, 2}, {65, 5, 3}}},
    {"last line only", {{250, 250, 7}}, {{250, 1, 7}}},
    {"first line only in colour 0", {{51, 51, 0}}, {{51, 1, 0}}},
    {"whole picture", {{51, 250, 4}}, {{51, 200, 4}}},
    {"nothing", {}, {}},
    {"any negative entry is no bar", {{60, 64, -5}, {65, 69, 2}, {70, 74, -1}}, {{65, 5, 2}}},
    {"lines outside the picture are ignored", {{40, 55, 3}, {248, 260, 8}},
     {{51, 5, 3}, {248, 3, 8}}},
    {"the base colour becomes a bar like any other", {{100, 109, 6}}, {{100, 10, 6}}},
};

class RasterArraysToListsTest : public RasterConvertTest,
                                public testing::WithParamInterface<ArraysToListsCase> {};

TEST_P(RasterArraysToListsTest, OneBarPerRun)
{
    const ArraysToListsCase &c = GetParam();
    // Colour 6 is the one painted in the last case, which checks that a run in the base colour is
    // kept as a bar.
    state_set_base_color(6);
    for (const auto &[first, last, value] : c.runs)
        raster_paint_lines(side_left, first, last, value);
    // The right side gets the same two lines in each case and must come out as the bar 200, 2, 12,
    // which shows that the sides are not mixed up.
    raster_paint_lines(side_right, 200, 201, 12);
    raster_add_rows(model_rasters_left, {{70, 3, 9}});  // replaced, not kept
    // Counted in the compact form, the runs are the bars; the lists do not count.
    const Bars lines = bars_window_get(BarForm::lines);
    EXPECT_EQ(bars_count(lines, side_left), static_cast<int>(c.expected.size()));
    EXPECT_EQ(bars_count(lines, side_right), 1);
    // The single bar counted here is the row 70, 3, 9 added above, whatever the arrays hold.
    EXPECT_EQ(bars_count(bars_window_get(BarForm::lists), side_left), 1);

    to_lists();

    EXPECT_EQ(raster_bars_of(model_rasters_left), c.expected);
    EXPECT_EQ(raster_bars_of(model_rasters_right), (BarList{{200, 2, 12}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterArraysToListsTest, testing::ValuesIn(arrays_to_lists_cases),
                         RasterCaseName());

// --- Bar lists to line arrays ----------------------------------------------------------

TEST_F(RasterConvertTest, LaterCoveringBarDecidesALine)
{
    raster_add_rows(model_rasters_right, {{60, 10, 2}, {65, 10, 3}});
    to_lines(0);
    EXPECT_EQ(entries(side_right, 59, 75),
              (std::vector<int>{-1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, -1}));
}

TEST_F(RasterConvertTest, BarPartsOutsideThePictureAreDropped)
{
    raster_add_rows(model_rasters_left, {{40, 20, 9}, {245, 20, 4}});
    raster_paint_lines(side_left, 0, 311, 1);  // every old entry is cleared first
    raster_paint_lines(side_right, 0, 311, 1);
    to_lines(0);
    EXPECT_EQ(entries(side_left, 0, 50), repeated(-1, 51));
    EXPECT_EQ(entries(side_left, 51, 59), repeated(9, 9));
    EXPECT_EQ(entries(side_left, 60, 244), repeated(-1, 185));
    EXPECT_EQ(entries(side_left, 245, 250), repeated(4, 6));
    EXPECT_EQ(entries(side_left, 251, 311), repeated(-1, 61));
    // The right list is empty, so its array must be wiped as well, entries outside the picture
    // included.
    EXPECT_EQ(entries(side_right, 0, 311), repeated(-1, 312));
}

TEST_F(RasterConvertTest, BarsInTheBaseColourLeaveNoTrace)
{
    // The first bar covers 100..109 in the base colour, the second only 105..106. After the
    // conversion just those two lines hold a colour, the others -1.
    raster_add_rows(model_rasters_left, {{100, 10, 6}, {105, 2, 7}});
    to_lines(6);
    EXPECT_EQ(entries(side_left, 99, 110),
              (std::vector<int>{-1, -1, -1, -1, -1, -1, 7, 7, -1, -1, -1, -1}));
    to_lists();
    // The bar in colour 6 can't come back, since the arrays kept nothing of it.
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{105, 2, 7}}));
}

TEST_F(RasterConvertTest, NegativeColourFromAProjectKeepsWhatTheScreenShowed)
{
    // The bar list draws colour -3 as 13; the line array must not turn it into no bar.
    raster_add_rows(model_rasters_right, {{80, 2, -3}});
    // The colour is reduced to its low four bits: -3 & 15 is 13. Copied as it is, -3 would count
    // as no bar, as any negative entry does.
    to_lines(0);
    EXPECT_EQ(entries(side_right, 80, 81), (std::vector<int>{13, 13}));
}

// --- Round trips -----------------------------------------------------------------------

TEST_F(RasterConvertTest, ArraysThroughListsComeBackExceptTheBaseColour)
{
    for (int line = 51; line <= 250; line++) {
        rasterarray_set_color_at_index(side_left, line, (line / 7) % 17 - 1);
        rasterarray_set_color_at_index(side_right, line, (line / 3) % 5 == 0 ? -1 : line % 16);
    }
    // The copies hold 312 entries and are indexed up to raster_lines below, so that constant must
    // not exceed 312.
    const std::vector<int> left = entries(side_left, 0, 311);
    const std::vector<int> right = entries(side_right, 0, 311);

    to_lists();
    // Only this step loses anything: with base colour 4, the bars of colour 4 turn into -1, and
    // the other entries must return unchanged.
    to_lines(4);

    for (int line = 0; line < raster_lines; line++) {
        EXPECT_EQ(rasterarray_get_color_at_index(side_left, line),
                  left[line] == 4 ? -1 : left[line])
            << "left line " << line;
        EXPECT_EQ(rasterarray_get_color_at_index(side_right, line),
                  right[line] == 4 ? -1 : right[line])
            << "right line " << line;
    }
}

TEST_F(RasterConvertTest, ListsThroughArraysAreMergedCutAndTrimmed)
{
    // With base colour 6, the first two bars merge into 51..64, 14 lines of colour 9. The
    // base-colour bar 75..77 splits 70..79 into 70..74 and 78..79. The bar of height 0 disappears,
    // and the last one is cut to 245..250.
    raster_add_rows(model_rasters_left,
             {{40, 20, 9}, {60, 5, 9}, {70, 10, 2}, {75, 3, 6}, {120, 0, 5}, {245, 20, 4}});
    guint8 before[200];
    // The table gives the colour of each of the 200 picture lines, with base colour 6 where no bar
    // lies. Comparing it before and after shows that the list may change its shape but not what is
    // seen.
    bars_get_table(bars_window_get(BarForm::lists), side_left, 6, before);

    to_lines(6);
    to_lists();

    EXPECT_EQ(raster_bars_of(model_rasters_left),
              (BarList{{51, 14, 9}, {70, 5, 2}, {78, 2, 2}, {245, 6, 4}}));
    guint8 after[200];
    bars_get_table(bars_window_get(BarForm::lists), side_left, 6, after);
    EXPECT_EQ(std::vector<guint8>(before, before + 200), std::vector<guint8>(after, after + 200));
}

TEST_F(RasterConvertTest, InputModeCommandsConvertTheBars)
{
    // Colour 3 is also that of the bar at 100..103, which therefore leaves -1 in the arrays and is
    // missing from the list after the way back.
    state_set_base_color(3);
    raster_add_rows(model_rasters_left, {{60, 5, 2}, {65, 5, 2}, {100, 4, 3}});
    raster_add_rows(model_rasters_right, {{51, 200, 7}});

    test_choose_radio_item("menuitem_interface_compact");
    EXPECT_EQ(interface_extended, 0);
    EXPECT_EQ(entries(side_left, 60, 69), repeated(2, 10));
    EXPECT_EQ(entries(side_left, 100, 103), repeated(-1, 4));
    EXPECT_EQ(entries(side_right, 51, 250), repeated(7, 200));

    // Painted while the arrays are in use, these two lines must turn up in the list as the bar
    // 200, 2, 14.
    raster_paint_lines(side_left, 200, 201, 14);
    test_choose_radio_item("menuitem_interface_extended");
    EXPECT_EQ(interface_extended, 1);
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 10, 2}, {200, 2, 14}}));
    EXPECT_EQ(raster_bars_of(model_rasters_right), (BarList{{51, 200, 7}}));
}

// --- Automatic extension ---------------------------------------------------------------

guint32 rgba_of(int color)
{
    guint8 rgb[3];
    palette_get_rgb_at_index(options_palette, color, rgb);
    // Packs the bytes as red, green, blue, alpha from the top, the order gdk_pixbuf_fill expects.
    // The casts come before the shifts because a guint8 would be promoted to a signed int.
    return guint32(rgb[0]) << 24 | guint32(rgb[1]) << 16 | guint32(rgb[2]) << 8 | 0xff;
}

void set_pixel(GdkPixbuf *pixbuf, int x, int y, guint32 rgba)
{
    // Assumes four bytes per pixel, so the pixbuf needs an alpha channel. The rowstride is used
    // because rows may be padded.
    guint8 *p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 4;
    p[0] = rgba >> 24;
    p[1] = rgba >> 16;
    p[2] = rgba >> 8;
    p[3] = rgba;
}

// A rendered 320 x 200 picture: colour 3 inside, the left column red (2) on rows 0..9 and
// the base colour black below, with alpha cleared on some rows (it must not count); the
// right column alternating between 5 and 7 row by row, and one row in a colour of no palette.
GdkPixbuf *new_edge_picture()
{
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 320, 200);
    gdk_pixbuf_fill(pixbuf, rgba_of(3));
    for (int y = 0; y < 200; y++) {
        // Alpha is 0 on the rows divisible by 3, while the colour bytes stay as they are.
        set_pixel(pixbuf, 0, y, (rgba_of(y < 10 ? 2 : 0) & ~0xffu) | (y % 3 ? 0xff : 0));
        set_pixel(pixbuf, 319, y, rgba_of(y % 2 ? 7 : 5));
    }
    set_pixel(pixbuf, 319, 150, 0x123456ff);
    return pixbuf;
}

BarList alternating_right_bars()
{
    BarList bars;
    for (int y = 0; y < 200; y++)
        bars.push_back({51 + y, 1, y == 150 ? 0 : y % 2 ? 7 : 5});
    return bars;
}

void run_auto_extend()
{
    gtk_menu_item_activate(
        GTK_MENU_ITEM(lookup_widget(window_main, "menuitem_tools_auto_expand_picture")));
    test_handle_pending_events();
}

TEST_F(RasterConvertTest, AutoExtendInExtendedModeMakesOneBarPerRun)
{
    state_take_rendering(new_edge_picture());
    // An older bar that the extension must replace; it may not survive next to the new ones.
    raster_add_rows(model_rasters_left, {{200, 5, 9}});

    run_auto_extend();

    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{51, 10, 2}}));
    EXPECT_EQ(raster_bars_of(model_rasters_right), alternating_right_bars());
    EXPECT_EQ(test_statusbar_text(), " Info: Picture extended");

    // A second run must give the same bars and not add to the first result.
    run_auto_extend();
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{51, 10, 2}}));
    EXPECT_EQ(raster_bars_of(model_rasters_right), alternating_right_bars());
}

TEST_F(RasterConvertTest, AutoExtendInCompactModeWritesTheLineArrays)
{
    test_choose_radio_item("menuitem_interface_compact");
    state_take_rendering(new_edge_picture());
    // Added after the switch to compact mode, so no conversion has touched this row. The lists
    // must still be empty after the extension.
    raster_add_rows(model_rasters_left, {{200, 5, 9}});
    rasterarray_set_color_at_index(side_left, 30, 8);  // outside the picture: untouched
    RasterSelection selection = rasterarray_selection(side_right);
    selection.start = 90;
    selection.end = 95;
    selection.active = 1;

    run_auto_extend();
    run_auto_extend();

    EXPECT_EQ(entries(side_left, 51, 60), repeated(2, 10));
    EXPECT_EQ(entries(side_left, 61, 250), repeated(-1, 190));
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 30), 8);
    for (int y = 0; y < 200; y++)
        EXPECT_EQ(rasterarray_get_color_at_index(side_right, 51 + y), y == 150 ? 0 : y % 2 ? 7 : 5);
    EXPECT_TRUE(raster_bars_of(model_rasters_left).empty());
    EXPECT_TRUE(raster_bars_of(model_rasters_right).empty());
    EXPECT_EQ(selection.start, 90);
    EXPECT_EQ(selection.end, 95);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture extended");

    rasterarray_set_color_at_index(side_left, 30, -1);
    test_choose_radio_item("menuitem_interface_extended");
    // The arrays written in compact mode convert to the same bars that the extension makes
    // directly in extended mode.
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{51, 10, 2}}));
    EXPECT_EQ(raster_bars_of(model_rasters_right), alternating_right_bars());
}

TEST_F(RasterConvertTest, AutoExtendGivesTheSameColourOnEveryLineInBothModes)
{
    // A base colour that the picture's left edge uses in the middle of a run of another.
    options_palette = 3;
    state_set_base_color(5);
    GdkPixbuf *picture = new_edge_picture();
    // Rows 20..39, 60..79 and so on are in base colour 5; the bands between count through y % 16.
    // Row 5 is thus also 5, between rows of 4 and 6.
    for (int y = 0; y < 200; y++)
        set_pixel(picture, 0, y, rgba_of(y / 20 % 2 ? 5 : y % 16));
    state_take_rendering(picture);

    run_auto_extend();
    guint8 extended_left[200], extended_right[200];
    // Read before the mode switch and the second extension, which write the bars anew.
    bars_get_table(bars_window_get(BarForm::lists), side_left, border_color_index, extended_left);
    bars_get_table(bars_window_get(BarForm::lists), side_right, border_color_index,
                   extended_right);

    test_choose_radio_item("menuitem_interface_compact");
    run_auto_extend();
    guint8 compact_left[200], compact_right[200];
    bars_get_table(bars_window_get(BarForm::lines), side_left, border_color_index, compact_left);
    bars_get_table(bars_window_get(BarForm::lines), side_right, border_color_index,
                   compact_right);

    for (int k = 0; k < 200; k++) {
        EXPECT_EQ(extended_left[k], compact_left[k]) << "left line " << 51 + k;
        EXPECT_EQ(extended_right[k], compact_right[k]) << "right line " << 51 + k;
        EXPECT_EQ(compact_left[k], k / 20 % 2 ? 5 : k % 16) << "left line " << 51 + k;
    }
    // Row 25 has the base colour: the array holds -1 there, although the table above reports 5 for
    // the same line.
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 51 + 25), -1);
}

TEST_F(RasterConvertTest, AutoExtendWithAnEdgeAllInTheBaseColourMakesNoBars)
{
    GdkPixbuf *picture = new_edge_picture();
    // Painting over the whole picture also removes the edge columns and the odd pixel on row 150,
    // so both edges are entirely in base colour 0.
    gdk_pixbuf_fill(picture, rgba_of(0));
    state_take_rendering(picture);
    run_auto_extend();
    EXPECT_TRUE(raster_bars_of(model_rasters_left).empty());
    EXPECT_TRUE(raster_bars_of(model_rasters_right).empty());
}

TEST_F(RasterConvertTest, AutoExtendNeedsAPicture)
{
    raster_add_rows(model_rasters_left, {{200, 5, 9}});
    run_auto_extend();
    // With no picture the command must leave the existing bars alone and only report in the status
    // bar.
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{200, 5, 9}}));
    EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
}

TEST_F(RasterConvertTest, ExtendingWithoutAPixelBufferChangesNothing)
{
    raster_add_rows(model_rasters_right, {{200, 5, 9}});
    raster_paint_lines(side_left, 51, 250, 3);
    // Whichever form is handed over, both the list and the line arrays must keep their content
    // when the pixel buffer is null.
    for (BarForm form : {BarForm::lists, BarForm::lines}) {
        Bars bars = bars_window_get(form);
        bars_extend_picture(bars, nullptr, 0, options_palette);
        EXPECT_EQ(bars.sides[side_right].list, (BarList{{200, 5, 9}}));
        EXPECT_EQ(std::vector<int>(bars.sides[side_left].lines.begin() + 51,
                                   bars.sides[side_left].lines.begin() + 251),
                  repeated(3, 200));
    }
}

}  // namespace
