// SPDX-License-Identifier: GPL-2.0-or-later
// Colour ramps as data: the luminance levels against the brightness measured on the real
// chip, the presets and the ramp between two colours, the lines each shape gives with and
// without dithering, and filling lines of a border in both forms, where the list keeps
// showing what it showed around the filled lines.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bars/bars_fill.h"
#include "bars/bars_ramp.h"
#include "picture/palette.h"

// Found by GoogleTest's printer, which looks in the type's namespace.
void PrintTo(const RasterBar &bar, std::ostream *out)
{
    *out << "(" << bar.start << ", " << bar.height << ", " << bar.color << ")";
}

namespace {

using Colors = std::vector<int>;

Colors blue() { return {6, 14, 3, 1}; }

// Rec. 601 luma of a palette colour, 0..255.
double luma(const PaletteRgb &palette, int color)
{
    const auto &rgb = palette[static_cast<std::size_t>(color)];
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

// The Pepto palette is measured from the chip's output: its brightness falls into the nine
// levels, colours of one level alike, every level clearly above the one below.
TEST(RampLuminance, LevelsOrderTheColoursAsTheMeasuredPaletteDoes)
{
    for (int a = 0; a < 16; a++)
        for (int b = 0; b < 16; b++) {
            const double difference = luma(palette_rgb, b) - luma(palette_rgb, a);
            if (ramp_luminance[a] == ramp_luminance[b]) {
                EXPECT_LT(std::abs(difference), 2.0) << a << " and " << b;
            } else if (ramp_luminance[a] < ramp_luminance[b]) {
                EXPECT_GT(difference, 8.0) << a << " darker than " << b;
            }
        }
    EXPECT_EQ(*std::max_element(ramp_luminance.begin(), ramp_luminance.end()) + 1,
              ramp_luminance_levels);
}

TEST(RampLuminance, AllColoursRunFromDarkToLightWithinEachLevelAsMeasured)
{
    Colors sorted(ramp_all_colors.begin(), ramp_all_colors.end());
    std::sort(sorted.begin(), sorted.end());
    for (int color = 0; color < 16; color++)
        EXPECT_EQ(sorted[static_cast<std::size_t>(color)], color);
    for (std::size_t i = 1; i < ramp_all_colors.size(); i++) {
        const int darker = ramp_all_colors[i - 1], lighter = ramp_all_colors[i];
        EXPECT_LE(ramp_luminance[darker], ramp_luminance[lighter]) << darker << ", " << lighter;
        EXPECT_LT(luma(palette_rgb, darker), luma(palette_rgb, lighter))
            << darker << ", " << lighter;
    }
}

TEST(RampPresets, RiseInBrightnessWithEveryColour)
{
    for (RampPreset preset : ramp_presets) {
        const std::span<const int> colors = ramp_preset_colors(preset);
        ASSERT_GE(colors.size(), 4u);
        if (preset == RampPreset::all) {
            EXPECT_TRUE(std::equal(colors.begin(), colors.end(), ramp_all_colors.begin(),
                                   ramp_all_colors.end()));
            continue;
        }
        for (std::size_t i = 1; i < colors.size(); i++)
            EXPECT_LT(ramp_luminance[colors[i - 1]], ramp_luminance[colors[i]])
                << "preset " << int(preset) << " at " << i;
        EXPECT_EQ(colors.back(), 1) << "preset " << int(preset) << " ends in white";
    }
    const std::span<const int> blue_preset = ramp_preset_colors(RampPreset::blue);
    EXPECT_EQ(Colors(blue_preset.begin(), blue_preset.end()), blue());
}

struct BetweenCase {
    const char *name;
    int from, to;
    Colors ramp;
};

const BetweenCase between_cases[] = {
    {"black to white is every colour", 0, 1,
     {0, 6, 9, 11, 2, 8, 4, 12, 14, 10, 5, 15, 3, 13, 7, 1}},
    {"white to black is every colour the other way", 1, 0,
     {1, 7, 13, 3, 15, 5, 10, 14, 12, 4, 8, 2, 11, 9, 6, 0}},
    // Brown shares blue's level: it lies not between blue and white.
    {"blue to white", 6, 1, {6, 11, 2, 8, 4, 12, 14, 10, 5, 15, 3, 13, 7, 1}},
    {"neighbouring levels", 11, 8, {11, 8}},
    {"one level apart with one between", 2, 12, {2, 8, 4, 12}},
    {"the same level", 5, 10, {5, 10}},
    {"one colour", 7, 7, {7}},
    {"light grey down to dark grey", 15, 11, {15, 5, 10, 14, 12, 4, 8, 11}},
};

class RampBetween : public testing::TestWithParam<BetweenCase> {};

TEST_P(RampBetween, RunsThroughTheColoursOfTheLevelsBetween)
{
    const BetweenCase &c = GetParam();
    EXPECT_EQ(ramp_between(c.from, c.to), c.ramp);
}

std::string case_name(std::string name)
{
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RampBetween, testing::ValuesIn(between_cases),
                         [](const auto &info) { return case_name(info.param.name); });

struct LinesCase {
    const char *name;
    RampSpec spec;
    int count;
    Colors lines;
};

const LinesCase lines_cases[] = {
    {"a copper bar", {blue(), RampShape::there_and_back}, 7, {6, 14, 3, 1, 3, 14, 6}},
    {"a copper bar of an even height", {blue(), RampShape::there_and_back}, 8,
     {6, 14, 3, 1, 1, 3, 14, 6}},
    {"a wide copper bar", {blue(), RampShape::there_and_back}, 14,
     {6, 6, 14, 14, 3, 3, 1, 1, 3, 3, 14, 14, 6, 6}},
    {"equal bands", {blue()}, 8, {6, 6, 14, 14, 3, 3, 1, 1}},
    {"bands one line apart", {blue()}, 6, {6, 6, 14, 3, 3, 1}},
    {"fewer lines than colours keep both ends", {blue()}, 3, {6, 3, 1}},
    {"two lines", {blue()}, 2, {6, 1}},
    {"one line", {blue(), RampShape::there_and_back}, 1, {6}},
    {"repeated", {blue(), RampShape::one_way, 4}, 10, {6, 14, 3, 1, 6, 14, 3, 1, 6, 14}},
    {"copper bars repeated", {blue(), RampShape::there_and_back, 7}, 16,
     {6, 14, 3, 1, 3, 14, 6, 6, 14, 3, 1, 3, 14, 6, 6, 14}},
    {"a period longer than the lines", {blue(), RampShape::one_way, 50}, 4, {6, 14, 3, 1}},
    {"dithered steps", {blue(), RampShape::one_way, 0, true}, 12,
     {6, 6, 14, 6, 14, 3, 14, 3, 1, 3, 1, 1}},
    // A band of two lines gives one of them to the step above it and keeps the other.
    {"dithered bands of two lines", {blue(), RampShape::one_way, 0, true}, 8,
     {6, 14, 6, 14, 3, 1, 3, 1}},
    {"one-line bands are not dithered", {blue(), RampShape::one_way, 0, true}, 4,
     {6, 14, 3, 1}},
    // Where lines skip a colour, the step is no step between neighbours.
    {"skipped colours are not dithered", {{0, 6, 9, 11}, RampShape::one_way, 0, true}, 2, {0, 11}},
    {"a dithered copper bar", {blue(), RampShape::there_and_back, 0, true}, 24,
     {6, 6, 14, 6, 14, 3, 14, 3, 1, 3, 1, 1, 1, 1, 3, 1, 3, 14, 3, 14, 6, 14, 6, 6}},
    {"no colours", {{}}, 3, {-1, -1, -1}},
    {"no lines", {blue()}, 0, {}},
};

class RampLines : public testing::TestWithParam<LinesCase> {};

TEST_P(RampLines, GiveEachLineItsColour)
{
    const LinesCase &c = GetParam();
    EXPECT_EQ(ramp_lines(c.spec, c.count), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, RampLines, testing::ValuesIn(lines_cases),
                         [](const auto &info) { return case_name(info.param.name); });

// Over every height and ramp length: only the ramp's colours; one way, the first colour at
// the top and the last at the bottom; there and back, the same from either end with the last
// colour in the middle; without dithering, bands that rise and differ by one line at most;
// with it, the same lines with neighbouring pairs swapped.
TEST(RampLines, KeepTheirShapeAtEveryHeight)
{
    const Colors all(ramp_all_colors.begin(), ramp_all_colors.end());
    for (std::size_t length = 1; length <= all.size(); length++) {
        const Colors colors(all.begin(), all.begin() + static_cast<long>(length));
        for (int count = 1; count <= 200; count++) {
            const std::string where =
                std::to_string(length) + " colours, " + std::to_string(count) + " lines";
            const Colors plain = ramp_lines({colors}, count);
            const Colors dithered = ramp_lines({colors, RampShape::one_way, 0, true}, count);
            const Colors bar = ramp_lines({colors, RampShape::there_and_back}, count);
            const Colors dithered_bar =
                ramp_lines({colors, RampShape::there_and_back, 0, true}, count);
            ASSERT_EQ(plain.size(), std::size_t(count)) << where;
            EXPECT_EQ(plain.front(), colors.front()) << where;
            if (count > 1) {
                EXPECT_EQ(plain.back(), colors.back()) << where;
            }
            for (const Colors *lines : {&plain, &dithered, &bar, &dithered_bar})
                for (int color : *lines)
                    EXPECT_NE(std::find(colors.begin(), colors.end(), color), colors.end())
                        << where;
            for (const Colors *lines : {&bar, &dithered_bar})
                EXPECT_TRUE(std::equal(lines->begin(), lines->end(), lines->rbegin())) << where;
            if (count >= 3) {
                EXPECT_EQ(bar[std::size_t(count / 2)], colors.back()) << where;
            }
            std::map<int, int> widths;
            for (std::size_t i = 0; i < plain.size(); i++) {
                widths[plain[i]]++;
                if (i > 0) {
                    EXPECT_LE(ramp_luminance[plain[i - 1]], ramp_luminance[plain[i]]) << where;
                }
            }
            if (count >= int(length)) {
                EXPECT_EQ(widths.size(), length) << where;
                const auto [narrowest, widest] = std::minmax_element(
                    widths.begin(), widths.end(),
                    [](const auto &a, const auto &b) { return a.second < b.second; });
                EXPECT_LE(widest->second - narrowest->second, 1) << where;
            }
            Colors undone = dithered;
            for (std::size_t i = 0; i + 1 < undone.size(); i++)
                if (undone[i] != plain[i]) {
                    EXPECT_EQ(undone[i], plain[i + 1]) << where;
                    EXPECT_EQ(undone[i + 1], plain[i]) << where;
                    std::swap(undone[i], undone[i + 1]);
                }
            EXPECT_EQ(undone, plain) << where;
        }
    }
}

// --- Filling lines ------------------------------------------------------------------------

// The colour the active form shows on `line` of `side`, -1 for none.
int shown(const Bars &bars, int side, int line)
{
    if (bars.form == BarForm::lines)
        return bars.sides[side].lines[line];
    return bars_list_color_of_line(bars.sides[side].list, line).value_or(raster_no_bar);
}

TEST(BarsFill, LinesTakeTheColoursOnTheirSideOnly)
{
    Bars bars = bars_new(BarForm::lines);
    bars.sides[side_left].lines[100] = 9;
    const Colors colors = {2, raster_no_bar, 5};
    bars_fill_lines(bars, side_left, 99, colors);
    EXPECT_EQ(bars.sides[side_left].lines[99], 2);
    EXPECT_EQ(bars.sides[side_left].lines[100], raster_no_bar);
    EXPECT_EQ(bars.sides[side_left].lines[101], 5);
    EXPECT_EQ(bars.sides[side_left].lines[102], raster_no_bar);
    EXPECT_EQ(bars.sides[side_right].lines, bars_empty_lines());
    EXPECT_TRUE(bars.sides[side_left].list.empty());
}

TEST(BarsFill, OnlyThePicturesLinesAreFilled)
{
    for (BarForm form : {BarForm::lines, BarForm::lists}) {
        Bars bars = bars_new(form);
        const Colors colors(10, 7);
        bars_fill_lines(bars, side_right, 46, colors);
        bars_fill_lines(bars, side_right, 246, colors);
        bars_fill_lines(bars, side_right, 251, colors);
        bars_fill_lines(bars, side_right, 30, colors);
        for (int line = 0; line < raster_lines; line++) {
            const bool filled = (line >= 51 && line <= 55) || (line >= 246 && line <= 250);
            EXPECT_EQ(shown(bars, side_right, line), filled ? 7 : -1) << "line " << line;
        }
        if (form == BarForm::lists) {
            EXPECT_EQ(bars.sides[side_right].list,
                      (std::vector<RasterBar>{{51, 5, 7}, {246, 5, 7}}));
        }
    }
}

struct ListFillCase {
    const char *name;
    std::vector<RasterBar> before;
    int first;
    Colors colors;
    std::vector<RasterBar> after;
};

const ListFillCase list_fill_cases[] = {
    {"an empty list gets a bar per run", {}, 100, {6, 6, 14, 3, 3, 3}, {{100, 2, 6}, {102, 1, 14}, {103, 3, 3}}},
    {"lines without a bar give none", {}, 100, {6, -1, -1, 6}, {{100, 1, 6}, {103, 1, 6}}},
    {"the selected bar's lines are replaced", {{90, 5, 2}, {100, 4, 7}, {120, 3, 9}}, 100,
     {6, 14, 3, 1}, {{90, 5, 2}, {100, 1, 6}, {101, 1, 14}, {102, 1, 3}, {103, 1, 1}, {120, 3, 9}}},
    {"a bar across the lines becomes two", {{90, 30, 2}}, 100, {5, 5},
     {{90, 10, 2}, {100, 2, 5}, {102, 18, 2}}},
    {"bars reaching in are cut back", {{95, 10, 2}, {103, 10, 4}}, 100, {5, 5, 5, 5, 5},
     {{95, 5, 2}, {100, 5, 5}, {105, 8, 4}}},
    {"a bar of height 0 goes with the lines", {{101, 0, 3}, {130, 0, 3}}, 100, {5, 5},
     {{100, 2, 5}, {130, 0, 3}}},
    // The later bar won over the earlier one below the lines and still does.
    {"overlapping bars keep their order", {{90, 30, 2}, {95, 20, 4}}, 100, {5},
     {{90, 10, 2}, {95, 5, 4}, {100, 1, 5}, {101, 19, 2}, {101, 14, 4}}},
};

class BarsListFill : public testing::TestWithParam<ListFillCase> {};

TEST_P(BarsListFill, CutsTheBarsAroundTheLines)
{
    const ListFillCase &c = GetParam();
    Bars bars = bars_new(BarForm::lists);
    bars.sides[side_left].list = c.before;
    bars.sides[side_right].list = c.before;
    bars_fill_lines(bars, side_left, c.first, c.colors);
    EXPECT_EQ(bars.sides[side_left].list, c.after);
    EXPECT_EQ(bars.sides[side_right].list, c.before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarsListFill, testing::ValuesIn(list_fill_cases),
                         [](const auto &info) { return case_name(info.param.name); });

// Random lists of overlapping bars, filled anywhere: the filled lines show the colours, every
// other line what it showed before, and the list stays sorted; the line arrays of the list
// filled are the arrays filled. Black is the base colour, which the arrays of a list leave
// out, so the colours drawn are the others.
TEST(BarsFill, AListShowsTheSameAroundTheFilledLinesAsBefore)
{
    std::mt19937 random(33);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 500; round++) {
        Bars bars = bars_new(BarForm::lists);
        for (int n = pick(0, 12); n > 0; n--)
            bars_list_insert(bars.sides[side_left].list,
                             {pick(51, 250), pick(0, 60), pick(1, 15)});
        const Bars before = bars;
        const int first = pick(51, 250);
        Colors colors(static_cast<std::size_t>(pick(1, 60)));
        for (int &color : colors)
            color = pick(0, 15) == 0 ? raster_no_bar : pick(1, 15);
        bars_fill_lines(bars, side_left, first, colors);

        const int last = first + static_cast<int>(colors.size()) - 1;
        for (int line = first_editable_line; line <= last_editable_line; line++) {
            const int expected = line >= first && line <= last
                                     ? colors[static_cast<std::size_t>(line - first)]
                                     : shown(before, side_left, line);
            ASSERT_EQ(shown(bars, side_left, line), expected)
                << "round " << round << ", line " << line;
        }
        const std::vector<RasterBar> &list = bars.sides[side_left].list;
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                                   [](const RasterBar &a, const RasterBar &b) {
                                       return a.start < b.start;
                                   }));
        Bars lines = before;
        bars_convert(lines, BarForm::lines, 0);
        bars_fill_lines(lines, side_left, first, colors);
        EXPECT_EQ(bars_lines_of_list(list, 0), lines.sides[side_left].lines) << "round " << round;
    }
}

}  // namespace
