// SPDX-License-Identifier: GPL-2.0-or-later
// The character-set glyphs: their rows checked against the character ROM's bytes and
// against the images they are read from, the relations between the two sets, index
// wrapping and the selection of the set.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "c64charsets.h"
#include "picture/c64pixbufs.h"

namespace {

using Rows = std::array<std::uint8_t, 8>;  // one byte per pixel row, bit 7 leftmost

constexpr int upper = 1;  // the selections of the two sets
constexpr int lower = 0;

struct NamedSet {
    const char *name;
    int selection;
};
constexpr std::array<NamedSet, 2> both_sets = {{
    {"upper-case", upper},
    {"lower-case", lower},
}};

// The rows of the glyph of index in the given set. The selection is the only road to a
// set; each test's TearDown selects the upper-case set again.
const C64GlyphRows *set_glyph(int selection, int index)
{
    c64pixbuf_set_case(selection);
    return c64pixbufs_get_char_rows_at_index(index);
}

Rows glyph_rows(int selection, int code)
{
    const C64GlyphRows *rows = set_glyph(selection, code);
    EXPECT_NE(rows, nullptr) << "code " << code;
    return rows != nullptr ? Rows(*rows) : Rows{};
}

// Comparing rows as text makes a failure print them in the notation of the ROM table, such as "18
// 3C 66 7E 66 66 66 00 ". The trailing space is harmless because both sides of a comparison pass
// through here.
std::string hex(const Rows &rows)
{
    std::string text;
    for (std::uint8_t row : rows) {
        // Two hex digits, a space and the terminating zero fill the four bytes exactly.
        char byte[4];
        g_snprintf(byte, sizeof byte, "%02X ", row);
        text += byte;
    }
    return text;
}

// The glyph of code in an image as the character ROM's bytes, read from the image's text
// lines: a full stop is ink, a space paper.
Rows xpm_glyph_rows(const char *const *xpm, int code)
{
    constexpr int first_pixel_line = 3;
    Rows rows{};
    for (int y = 0; y < 8; y++) {
        const char *line = xpm[first_pixel_line + 8 * (code / 32) + y];
        for (int x = 0; x < 8; x++)
            if (line[8 * (code % 32) + x] == '.')
                rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
    return rows;
}

const C64GlyphRows *glyph_selected_before_any_test;

class C64PixbufsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        c64pixbufs_module_init();
        glyph_selected_before_any_test = c64pixbufs_get_char_rows_at_index(1);
    }
    void TearDown() override { c64pixbuf_set_case(1); }
};

TEST_F(C64PixbufsTest, EveryCodeOfBothSetsHasAGlyph)
{
    for (const NamedSet &set : both_sets)
        for (int code = 0; code < 256; code++)
            EXPECT_NE(set_glyph(set.selection, code), nullptr) << set.name << " code " << code;
}

// The renderer paints these rows, so space must be pure paper and its inverse pure ink.
TEST_F(C64PixbufsTest, SpaceIsAllPaperAndItsInverseAllInk)
{
    for (const NamedSet &set : both_sets) {
        SCOPED_TRACE(set.name);
        EXPECT_EQ(hex(glyph_rows(set.selection, 32)), hex(Rows{}));
        Rows ink;
        ink.fill(0xFF);
        EXPECT_EQ(hex(glyph_rows(set.selection, 160)), hex(ink));
    }
}

struct RomGlyph {
    const char *what;
    int selection;
    int code;
    Rows rows;
};

TEST_F(C64PixbufsTest, GlyphsMatchTheCharacterRom)
{
    const RomGlyph cases[] = {
        {"@", upper, 0, {0x3C, 0x66, 0x6E, 0x6E, 0x60, 0x62, 0x3C, 0x00}},
        {"A", upper, 1, {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}},
        {"M", upper, 13, {0x63, 0x77, 0x7F, 0x6B, 0x63, 0x63, 0x63, 0x00}},
        {"pound sign", upper, 28, {0x0C, 0x12, 0x30, 0x7C, 0x30, 0x62, 0xFC, 0x00}},
        {"digit 4", lower, 52, {0x06, 0x0E, 0x1E, 0x66, 0x7F, 0x06, 0x06, 0x00}},
        {"spade", upper, 65, {0x08, 0x1C, 0x3E, 0x7F, 0x7F, 0x1C, 0x3E, 0x00}},
        {"heart", upper, 83, {0x36, 0x7F, 0x7F, 0x7F, 0x3E, 0x1C, 0x08, 0x00}},
        {"crossing lines", upper, 91, {0x18, 0x18, 0x18, 0xFF, 0xFF, 0x18, 0x18, 0x18}},
        {"checkerboard", upper, 102, {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}},
        {"quadrants", upper, 127, {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
        {"inverse A", upper, 129, {0xE7, 0xC3, 0x99, 0x81, 0x99, 0x99, 0x99, 0xFF}},
        {"inverse @", upper, 128, {0xC3, 0x99, 0x91, 0x91, 0x9F, 0x99, 0xC3, 0xFF}},
        {"inverse @", lower, 128, {0xC3, 0x99, 0x91, 0x91, 0x9F, 0x99, 0xC3, 0xFF}},
        {"a", lower, 1, {0x00, 0x00, 0x3C, 0x06, 0x3E, 0x66, 0x3E, 0x00}},
        {"g", lower, 7, {0x00, 0x00, 0x3E, 0x66, 0x66, 0x3E, 0x06, 0x7C}},
        {"capital A", lower, 65, {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}},
        {"check mark", lower, 122, {0x01, 0x03, 0x06, 0x6C, 0x78, 0x70, 0x60, 0x00}},
        {"inverse quadrants", lower, 255, {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0}},
    };
    for (const RomGlyph &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(glyph_rows(c.selection, c.code)), hex(c.rows));
    }
}

// Every code from 128 on is the inverse of code - 128 but for the ROM's inverse "@" at 128,
// whose row 5 is #..##..# where the pure inverse would be #..###.#.
TEST_F(C64PixbufsTest, UpperHalfIsTheInverseOfTheLowerHalfButForTheRomsCode128)
{
    for (const NamedSet &set : both_sets) {
        for (int code = 0; code < 128; code++) {
            SCOPED_TRACE(testing::Message() << set.name << " code " << code);
            Rows expected = glyph_rows(set.selection, code);
            for (std::uint8_t &row : expected)
                row = static_cast<std::uint8_t>(~row);
            if (code == 0) {
                EXPECT_EQ(expected[5], 0x9D);  // the pure inverse, #..###.#
                expected[5] = 0x99;            // the ROM's row, #..##..#
            }
            EXPECT_EQ(hex(glyph_rows(set.selection, code + 128)), hex(expected));
        }
    }
}

TEST_F(C64PixbufsTest, PunctuationAndDigitsAreSharedByBothSets)
{
    for (int code = 32; code < 64; code++) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        EXPECT_EQ(hex(glyph_rows(upper, code)), hex(glyph_rows(lower, code)));
    }
}

// The lower-case set has small letters at 1 to 26 and moves the capitals to 65 to 90,
// where the upper-case set has graphics.
TEST_F(C64PixbufsTest, LettersDifferBetweenTheSets)
{
    for (int letter = 1; letter <= 26; letter++) {
        SCOPED_TRACE(testing::Message() << "letter " << letter);
        const std::string capital = hex(glyph_rows(upper, letter));
        EXPECT_NE(hex(glyph_rows(lower, letter)), capital);
        EXPECT_NE(hex(glyph_rows(upper, letter + 64)), capital);
        EXPECT_EQ(hex(glyph_rows(lower, letter + 64)), capital);
    }
}

TEST_F(C64PixbufsTest, IndexCountsByItsLowEightBits)
{
    const struct {
        int index;
        int code;
    } cases[] = {{256 + 65, 65}, {-1, 255}, {-256, 0}, {1023, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        EXPECT_EQ(c64pixbufs_get_char_rows_at_index(c.index),
                  c64pixbufs_get_char_rows_at_index(c.code));
        for (const NamedSet &set : both_sets)
            EXPECT_EQ(set_glyph(set.selection, c.index), set_glyph(set.selection, c.code))
                << set.name;
    }
}

TEST_F(C64PixbufsTest, SelectionStartsAtTheUpperCaseSet)
{
    ASSERT_NE(glyph_selected_before_any_test, nullptr);
    EXPECT_EQ(hex(Rows(*glyph_selected_before_any_test)), hex(xpm_glyph_rows(c64_upp_xpm, 1)));
    EXPECT_EQ(glyph_selected_before_any_test, set_glyph(upper, 1));
}

TEST_F(C64PixbufsTest, OnlyCaseOneSelectsTheUpperCaseSet)
{
    const struct {
        int selection;
        const char *const *expected;
    } cases[] = {
        {0, c64_low_xpm},
        {1, c64_upp_xpm},
        {2, c64_low_xpm},
        {-1, c64_low_xpm},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection);
        c64pixbuf_set_case(c.selection);
        for (int code : {1, 65, 200}) {
            const C64GlyphRows *selected = c64pixbufs_get_char_rows_at_index(code);
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(hex(Rows(*selected)), hex(xpm_glyph_rows(c.expected, code)))
                << "code " << code;
        }
    }
}

// The renderer draws from the rows: they must be the images' glyphs on every code of both
// sets, reached through the selection and any index.
TEST_F(C64PixbufsTest, RowsAreTheSelectedSetsGlyphsAsBits)
{
    for (int selection : {1, 0}) {
        const char *const *image = selection == 1 ? c64_upp_xpm : c64_low_xpm;
        for (int code = 0; code < 256; code++) {
            SCOPED_TRACE(testing::Message() << "selection " << selection << " code " << code);
            for (int index : {code, code + 256, code - 256}) {
                c64pixbuf_set_case(selection);
                const C64GlyphRows *rows = c64pixbufs_get_char_rows_at_index(index);
                ASSERT_NE(rows, nullptr);
                EXPECT_EQ(hex(Rows(*rows)), hex(xpm_glyph_rows(image, code))) << "index " << index;
            }
        }
    }
}

TEST_F(C64PixbufsTest, SecondInitKeepsTheGlyphsHandedOut)
{
    const C64GlyphRows *before = set_glyph(upper, 1);
    const Rows rows = *before;
    c64pixbufs_module_init();
    EXPECT_EQ(set_glyph(upper, 1), before);
    EXPECT_EQ(hex(Rows(*before)), hex(rows));
}

// Needs no fixture, as it reads the XPM arrays directly and not the glyphs made by the module.
TEST(C64CharsetXpm, ImagesHaveTheFixedHeaderAndSize)
{
    for (const char *const *xpm : {c64_upp_xpm, c64_low_xpm}) {
        // In XPM terms: 256 pixels wide, 64 high, two colours, one character per pixel. That area
        // holds 32 * 8 = 256 glyphs of 8 by 8, one full set.
        EXPECT_STREQ(xpm[0], "256 64 2 1");
        EXPECT_STREQ(xpm[1], " \tc #352879");
        EXPECT_STREQ(xpm[2], ".\tc #6c5eb5");
        // Pixel rows start at 3, after the size line and the two colour lines.
        for (int line = 3; line < c64_charset_xpm_lines; line++) {
            const std::string pixels = xpm[line];
            EXPECT_EQ(pixels.size(), 256u) << "line " << line;
            // A character other than the two declared colours would have no meaning in the image;
            // npos means none was found.
            EXPECT_EQ(pixels.find_first_not_of(" ."), std::string::npos) << "line " << line;
        }
    }
}

}  // namespace
