// SPDX-License-Identifier: GPL-2.0-or-later
// Multicolour re-encoding: the worked cells of a small picture byte for byte, the
// all-background picture, and for random pictures the properties a cruncher relies on:
// the same pixels as the renderer shows them, idempotence, and no effect of the unused
// high nibbles.
#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "picture/reencode.h"
#include "support/core/picture_fixtures.h"

namespace {

// Each cell c owns bitmap bytes 8 * c to 8 * c + 7, screen byte c and colour byte c; the loops
// below rely on this layout.
constexpr int cells = 1000;

// Value-initialisation zeroes the rest of the picture. The background goes in unmasked, so a
// caller can pass a high nibble, as 0xF6 below.
PictureData blank_picture(guint8 background)
{
    PictureData picture{};
    picture.background_color = background;
    picture.format = 7;
    return picture;
}

// The destination starts zeroed here; the tests that care what it held before call
// reencode_process_picture_mc themselves.
PictureData reencoded(const PictureData &source)
{
    PictureData destination{};
    reencode_process_picture_mc(source, destination);
    return destination;
}

// Every step pixel by pixel, as the re-encoding is described: a slow, plain reference
// for the editor's own, which works on each cell's colours in the order first seen.
PictureData reference_reencoded(const PictureData &source)
{
    // 16 lies above every nibble, so an empty slot matches no pixel and sorts behind the real
    // colours.
    constexpr int empty = 16;
    const int bg = source.background_color & 15;
    PictureData out{};
    // Declared outside the cell loop on purpose: the slots carry over, so a cell's result depends
    // on the cells before it.
    int slot[3] = {empty, empty, empty};
    for (int c = 0; c < cells; ++c) {
        // Indexed by bit pair: 00 background, 01 screen high nibble, 10 screen low nibble, 11
        // colour low nibble. A nibble equal to the background makes its pixels background too.
        const int pair_colour[4] = {bg, source.screen_ram[c] >> 4, source.screen_ram[c] & 15,
                                    source.color_ram[c] & 15};
        int pixel[32];
        // Pixel 5, for example, is in byte 1 of the cell at shift 4, the second pair from the
        // left.
        for (int i = 0; i < 32; ++i)
            pixel[i] = pair_colour[(source.bitmap[8 * c + i / 4] >> (6 - 2 * (i % 4))) & 3];
        // First pass: slots already holding one of the cell's colours are claimed before any new
        // colour is placed. Otherwise a new colour could overwrite one that a later pixel still
        // needs.
        bool claimed[3] = {false, false, false};
        int n = 0;
        for (int p : pixel)
            for (int s = 0; s < 3; ++s)
                if (!claimed[s] && slot[s] == p) {
                    claimed[s] = true;
                    ++n;
                    break;
                }
        // Second pass: colours without a slot take the lowest unclaimed one, in pixel order. A
        // cell has at most three non-background colours, so a free slot is always found.
        for (int p : pixel) {
            if ((claimed[0] && slot[0] == p) || (claimed[1] && slot[1] == p) ||
                (claimed[2] && slot[2] == p) || p == bg)
                continue;
            ++n;
            for (int s = 0; s < 3; ++s)
                if (!claimed[s]) {
                    slot[s] = p;
                    claimed[s] = true;
                    break;
                }
        }
        // Exchange sort in n - 1 rounds. With n = 2 only slots 0 and 1 are compared, even if a
        // used colour sits in slot 2; with n = 3 slots 8, 9, 3 become 8, 3, 9 and then 3, 8, 9.
        for (int repeat = 1; repeat < n; ++repeat) {
            if (slot[0] > slot[1])
                std::swap(slot[0], slot[1]);
            if (repeat < n - 1 && slot[1] > slot[2])
                std::swap(slot[1], slot[2]);
        }
        for (int i = 0; i < 32; ++i) {
            const int p = pixel[i];
            // Code 3 needs no test of its own: after the second pass every non-background pixel
            // has its colour in some slot.
            const int code = p == bg ? 0 : p == slot[0] ? 1 : p == slot[1] ? 2 : 3;
            // Each code pushes the earlier ones up two bits, so the first pixel ends in the top
            // pair: 2, 1, 0, 0 gives 0x90.
            out.bitmap[8 * c + i / 4] = static_cast<guint8>(out.bitmap[8 * c + i / 4] << 2 | code);
        }
        // The marker 16 does not fit in a nibble, so empty slots are written as 13; the slot
        // itself stays empty for the next cells.
        auto nibble = [](int s) { return s == empty ? 13 : s; };
        out.screen_ram[c] = static_cast<guint8>(nibble(slot[0]) << 4 | nibble(slot[1]));
        out.color_ram[c] = static_cast<guint8>(nibble(slot[2]));
    }
    out.background_color = static_cast<guint8>(bg);
    return out;
}

// Compares the four blocks the re-encoding writes. Border colour, charset flag and format are left
// out, because it does not touch them.
bool same_blocks(const PictureData &a, const PictureData &b)
{
    return a.bitmap == b.bitmap && a.screen_ram == b.screen_ram && a.color_ram == b.color_ram &&
           a.background_color == b.background_color;
}

TEST(Reencode, WorkedCellsComeOutByteForByte)
{
    // Background 0; only pixel line 0 of each cell is set. Output slots: screen high and
    // low nibble, colour byte.
    struct Cell {
        guint8 screen, color, line0;               // input
        guint8 out_line0, out_screen, out_color;   // output
    };
    // The order of the rows matters, since each starts from the slots the previous one left. Row 0
    // has pairs 01 and 10, colours 5 and 2; slots 5, 2 are swapped to 2, 5, so the pixels become
    // codes 2 and 1, 0x90.
    const Cell worked[] = {
        {0x52, 0x00, 0x60, 0x90, 0x25, 0x0D},  // 5, 2: both new, then swapped
        {0x80, 0x00, 0x40, 0x40, 0x85, 0x0D},  // 8 replaces 2 in slot 1
        {0x89, 0x00, 0x60, 0x60, 0x89, 0x0D},  // 8 stays, 9 takes slot 2
        {0x89, 0x03, 0x6C, 0xB4, 0x38, 0x09},  // 3 new in slot 3, all three sorted
        {0x39, 0x00, 0x60, 0x70, 0x38, 0x09},  // 3 and 9 stay; left-over 8 not moved
        {0x9C, 0x00, 0x60, 0xE0, 0x8C, 0x09},  // 12 in slot 1 swaps with left-over 8
        {0x00, 0x00, 0x00, 0x00, 0x8C, 0x09},  // background only: slots repeat
    };
    PictureData source = blank_picture(0);
    for (int c = 0; c < static_cast<int>(std::size(worked)); ++c) {
        source.screen_ram[c] = worked[c].screen;
        source.color_ram[c] = worked[c].color;
        source.bitmap[8 * c] = worked[c].line0;
    }
    const PictureData out = reencoded(source);
    for (int c = 0; c < cells; ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        // Cells past the table have all-zero input like its last row, so they expect the same
        // output: the slots last through background cells to the end of the picture.
        const Cell &expected = worked[std::min<std::size_t>(c, std::size(worked) - 1)];
        EXPECT_EQ(out.bitmap[8 * c], expected.out_line0);
        for (int line = 1; line < 8; ++line)
            EXPECT_EQ(out.bitmap[8 * c + line], 0);
        EXPECT_EQ(out.screen_ram[c], expected.out_screen);
        ASSERT_EQ(out.color_ram[c], expected.out_color);
    }
    EXPECT_EQ(out.background_color, 0);
}

TEST(Reencode, AllBackgroundPictureFillsEmptySlotsWithColour13)
{
    // The bitmap stays zero, so the random nibbles below are shown by no pixel and must not reach
    // the output. The high nibble F of the background must vanish as well.
    PictureData source = blank_picture(0xF6);
    std::mt19937 random(1);
    for (int c = 0; c < cells; ++c) {
        source.screen_ram[c] = static_cast<guint8>(random());
        source.color_ram[c] = static_cast<guint8>(random());
    }
    const PictureData out = reencoded(source);
    EXPECT_TRUE(std::all_of(out.bitmap.begin(), out.bitmap.end(), [](guint8 b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(out.screen_ram.begin(), out.screen_ram.end(),
                            [](guint8 b) { return b == 0xDD; }));
    EXPECT_TRUE(std::all_of(out.color_ram.begin(), out.color_ram.end(),
                            [](guint8 b) { return b == 0x0D; }));
    EXPECT_EQ(out.background_color, 6);
}

TEST(Reencode, CellOfNibblesEqualToTheBackgroundBecomesZero)
{
    PictureData source = blank_picture(4);
    source.screen_ram[0] = 0x71;
    source.color_ram[0] = 0x02;
    // Sorted, the slots become 1, 2, 7, hence 0x12 and 0x07 below.
    source.bitmap[0] = 0x6C;  // 7, 1, 2
    // Both screen nibbles equal background 4, and no pixel uses pair 11, so colour 9 must not
    // enter a slot. The cell is background only and repeats the slots of cell 0.
    source.screen_ram[1] = 0x44;
    source.color_ram[1] = 0x09;
    for (int line = 0; line < 8; ++line)
        source.bitmap[8 + line] = 0x66;  // pairs 01 and 10 only
    const PictureData out = reencoded(source);
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(out.bitmap[8 + line], 0);
    EXPECT_EQ(out.screen_ram[1], out.screen_ram[0]);
    EXPECT_EQ(out.color_ram[1], out.color_ram[0]);
    EXPECT_EQ(out.screen_ram[0], 0x12);
    EXPECT_EQ(out.color_ram[0], 0x07);
}

// Random pictures whose nibbles come from `colours` different colours, so that few colours
// make nibbles equal to each other and to the background.
struct RandomCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    int colours;
    unsigned seed;
};

class ReencodeRandom : public testing::TestWithParam<RandomCase> {};

PictureData random_picture(const RandomCase &c)
{
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> colour(0, c.colours - 1);
    // Fills both nibbles, so colour bytes and background also carry high nibbles that must be
    // ignored.
    auto byte = [&] { return static_cast<guint8>(colour(random) << 4 | colour(random)); };
    PictureData picture = blank_picture(byte());
    for (guint8 &b : picture.bitmap)
        b = static_cast<guint8>(random());
    for (guint8 &b : picture.screen_ram)
        b = byte();
    for (guint8 &b : picture.color_ram)
        b = byte();
    picture.lowercase_charset = 1;
    picture.border_color = 9;
    return picture;
}

TEST_P(ReencodeRandom, ShowsTheSamePixelsAndChangesOnlyTheFourBlocks)
{
    const PictureData source = random_picture(GetParam());
    const PictureData before = source;
    // These fields all differ from the source's 1, 9 and 7, so a re-encoding that copied them
    // across would be noticed.
    PictureData out = blank_picture(0);
    out.lowercase_charset = 7;
    out.border_color = 3;
    out.format = 0;
    reencode_process_picture_mc(source, out);

    EXPECT_TRUE(fixture_rendered_multicolour(out) == fixture_rendered_multicolour(source))
        << "the pixels differ";
    EXPECT_TRUE(same_blocks(source, before));
    EXPECT_EQ(out.lowercase_charset, 7);
    EXPECT_EQ(out.border_color, 3);
    EXPECT_EQ(out.format, 0);
    EXPECT_EQ(out.background_color, source.background_color & 15);
    EXPECT_TRUE(std::all_of(out.color_ram.begin(), out.color_ram.end(),
                            [](guint8 b) { return b < 16; }));
}

TEST_P(ReencodeRandom, MatchesThePixelByPixelSteps)
{
    const PictureData source = random_picture(GetParam());
    EXPECT_TRUE(same_blocks(reencoded(source), reference_reencoded(source)));
}

TEST_P(ReencodeRandom, WritesEveryByteWhateverTheDestinationHeld)
{
    const PictureData source = random_picture(GetParam());
    // The two fills differ in every bit, so a bit that is left unwritten or merged with the old
    // content shows up as a difference.
    PictureData a, b;
    std::fill_n(reinterpret_cast<guint8 *>(&a), sizeof a, 0x00);
    std::fill_n(reinterpret_cast<guint8 *>(&b), sizeof b, 0xFF);
    reencode_process_picture_mc(source, a);
    reencode_process_picture_mc(source, b);
    EXPECT_TRUE(same_blocks(a, b));
}

TEST_P(ReencodeRandom, TwiceIsOnce)
{
    // The first result holds nibbles that no pixel uses, such as the filler 13 and left-over
    // colours. The second pass must arrive at the same bytes all the same.
    const PictureData once = reencoded(random_picture(GetParam()));
    EXPECT_TRUE(same_blocks(reencoded(once), once));
}

TEST_P(ReencodeRandom, HighNibblesOfColourAndBackgroundHaveNoEffect)
{
    const PictureData source = random_picture(GetParam());
    PictureData noisy = source;
    std::mt19937 random(GetParam().seed + 100);
    // Replaces just the high nibbles; the low ones, which the pixels show, stay as they were.
    for (guint8 &b : noisy.color_ram)
        b = static_cast<guint8>((random() & 0xF0) | (b & 15));
    noisy.background_color = static_cast<guint8>(0xA0 | (source.background_color & 15));
    EXPECT_TRUE(same_blocks(reencoded(noisy), reencoded(source)));
}

// With two or three colours, the background and a cell's three nibbles, four values in all, must
// contain a repeat.
const RandomCase random_cases[] = {
    {"two_colours", 2, 11},  {"three_colours", 3, 12},   {"four_colours", 4, 13},
    {"five_colours", 5, 14}, {"all_colours", 16, 15},    {"all_colours_again", 16, 16},
};

INSTANTIATE_TEST_SUITE_P(Pictures, ReencodeRandom, testing::ValuesIn(random_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
