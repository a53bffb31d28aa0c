// SPDX-License-Identifier: GPL-2.0-or-later
// The palettes: selection by the setting, index reduction, the reverse lookup and the
// agreement of the byte and double forms.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "picture/palette.h"

namespace {

// The palette number the renderer and the lookups are given, as the settings select it.
int selected_palette = 0;

using Rgb = std::array<guint8, 3>;

// A row ties a setting number to the two tables its lookups must answer from. The tables are held
// by pointer, so the comparisons read the program's own data and colour_2 is the one value that
// does not come from it.
struct PaletteCase {
    int setting;
    const PaletteRgb *bytes;
    const PaletteRgbDouble *doubles;
    Rgb colour_2;  // colour 2 of this palette, written out here as a second reading
};

const std::array<PaletteCase, 5> palettes = {{
    {0, &palette_rgb, &palette_rgb_double, {104, 55, 43}},
    {1, &palette_hc_rgb, &palette_hc_rgb_double, {134, 0, 0}},
    {2, &palette_pixcen_rgb, &palette_pixcen_rgb_double, {137, 64, 54}},
    {3, &palette_ccs64_rgb, &palette_ccs64_rgb_double, {224, 64, 64}},
    {4, &palette_colodore_rgb, &palette_colodore_rgb_double, {150, 40, 46}},
}};

// The selected number is a global of these tests, so each test hands it back as palette 0, even
// after a failed expectation.
class PaletteTest : public testing::Test {
protected:
    void TearDown() override { selected_palette = 0; }
};

// Reads the global selection, so a test sets selected_palette before it calls this or index_for().
Rgb rgb_at(int index)
{
    Rgb rgb{};
    palette_get_rgb_at_index(selected_palette, index, rgb.data());
    return rgb;
}

// Passes no palette number, which is what the test of the ignored selection relies on.
Rgb pepto_at(int index)
{
    Rgb rgb{};
    palette_get_pepto_rgb_at_index(index, rgb.data());
    return rgb;
}

int index_for(Rgb rgb)
{
    return palette_get_index_for_rgb(selected_palette, rgb.data());
}

TEST_F(PaletteTest, TheSettingSelectsThePaletteOfBothLookups)
{
    for (const PaletteCase &palette : palettes) {
        SCOPED_TRACE(palette.setting);
        selected_palette = palette.setting;
        EXPECT_EQ(rgb_at(2), palette.colour_2);
        // Colour 2 was checked against a written value above, so a row with the wrong table is
        // caught there; this loop then ties all sixteen colours to the table. The doubles are
        // compared exactly, so the lookup must hand on the table's values without computing them
        // again.
        for (int n = 0; n < 16; n++) {
            EXPECT_EQ(rgb_at(n), (*palette.bytes)[n]);
            std::array<double, 3> rgb{};
            palette_get_rgb_double_at_index(selected_palette, n, rgb.data());
            EXPECT_EQ(rgb, (*palette.doubles)[n]);
        }
    }
}

TEST_F(PaletteTest, IndexesCountByTheirLowFourBits)
{
    // 18 is 0x12 and counts as 2, 255 is 0xFF and counts as 15, 0xF3 counts as 3 and 0x16 as 6.
    // The three index lookups must reduce alike.
    for (const PaletteCase &palette : palettes) {
        SCOPED_TRACE(palette.setting);
        selected_palette = palette.setting;
        EXPECT_EQ(rgb_at(18), rgb_at(2));
        EXPECT_EQ(rgb_at(255), rgb_at(15));
        std::array<double, 3> high{}, low{};
        palette_get_rgb_double_at_index(selected_palette, 0xF3, high.data());
        palette_get_rgb_double_at_index(selected_palette, 3, low.data());
        EXPECT_EQ(high, low);
        EXPECT_EQ(pepto_at(0x16), pepto_at(6));
    }
}

TEST_F(PaletteTest, PeptoLookupIgnoresTheSelection)
{
    for (const PaletteCase &palette : palettes) {
        selected_palette = palette.setting;
        EXPECT_EQ(pepto_at(6), (Rgb{53, 40, 121})) << palette.setting;
        EXPECT_EQ(pepto_at(14), (Rgb{108, 94, 181})) << palette.setting;
    }
}

TEST_F(PaletteTest, ReverseLookupFindsEveryColourOfEveryPalette)
{
    for (const PaletteCase &palette : palettes) {
        selected_palette = palette.setting;
        // The way out and back gives n for all sixteen only while no two colours of a palette have
        // the same bytes; a duplicate would make one of the two numbers unreachable.
        for (int n = 0; n < 16; n++)
            EXPECT_EQ(index_for(rgb_at(n)), n) << "palette " << palette.setting;
    }
}

TEST_F(PaletteTest, ReverseLookupAnswersZeroForForeignColours)
{
    // The answer 0 stands for colour 0 as well as for no match, so a caller cannot tell them
    // apart. The expected 12, 14 and 6 show that the lookup really searches the selected palette.
    selected_palette = 0;
    EXPECT_EQ(index_for({108, 108, 108}), 12);
    EXPECT_EQ(index_for({108, 94, 181}), 14);
    EXPECT_EQ(index_for({0, 0, 185}), 0);    // high-contrast colour 6
    EXPECT_EQ(index_for({108, 94, 180}), 0); // one byte off

    selected_palette = 3;
    EXPECT_EQ(index_for({0, 0, 0}), 0);  // no CCS64 colour
    EXPECT_EQ(index_for({16, 16, 16}), 0);
    EXPECT_EQ(index_for({64, 64, 224}), 6);
    EXPECT_EQ(index_for({53, 40, 121}), 0);  // Pepto colour 6

    selected_palette = 4;
    EXPECT_EQ(index_for({0, 0, 0}), 0);
    EXPECT_EQ(index_for({39, 36, 196}), 6);
    EXPECT_EQ(index_for({53, 40, 121}), 0);  // Pepto colour 6
}

TEST_F(PaletteTest, LightnessGoesByTheLumaOfTheBytes)
{
    // The palette number is given directly here and the global selection plays no part. Colour 12
    // of palette 0 is the grey 108, 108, 108 and must count as dark, while 0x17 must answer as the
    // row for colour 7 does.
    const struct {
        int palette, index;
        bool light;
    } cases[] = {
        {0, 0, false}, {0, 1, true},  {0, 7, true},  {0, 12, false}, {0, 15, true},
        {1, 3, true},  {3, 0, false}, {4, 3, true},  {4, 12, false}, {4, 13, true},
        {0, 0x17, true},  // the index is reduced modulo 16
    };
    for (const auto &c : cases)
        EXPECT_EQ(palette_is_light(c.palette, c.index), c.light)
            << "palette " << c.palette << " colour " << c.index;
}

TEST_F(PaletteTest, DoublesAreTheBytesOver255ToTenPlaces)
{
    EXPECT_EQ(palette_rgb_double[2][0], 0.4078431373);  // 104
    EXPECT_EQ(palette_rgb_double[1][0], 1.0);
    EXPECT_EQ(palette_rgb_double[0][0], 0.0);
    for (const PaletteCase &palette : palettes)
        for (int n = 0; n < 16; n++)
            for (int c = 0; c < 3; c++) {
                // The expected double is the quotient rounded at the tenth decimal place: 104 /
                // 255 is 0.40784313725..., which becomes 0.4078431373.
                const double exact = (*palette.bytes)[n][c] / 255.0;
                const double rounded = std::round(exact * 1e10) / 1e10;
                EXPECT_EQ((*palette.doubles)[n][c], rounded)
                    << "palette " << palette.setting << " colour " << n << " component " << c;
                // Rounding to ten places moves a value by at most half a unit of the last place,
                // which is 5e-11.
                EXPECT_LE(std::fabs((*palette.doubles)[n][c] - exact), 5e-11);
            }
}

}  // namespace
