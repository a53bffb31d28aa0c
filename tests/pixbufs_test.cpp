// SPDX-License-Identifier: GPL-2.0-or-later
// The picture renderer: buffer shape, the nibble and bit-pair order of the bitmap modes,
// the PETSCII paper key and glyphs, and the independence of colour numbers from the
// palette.
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "core/holders.h"
#include "picture/c64pixbufs.h"
#include "picture/palette.h"
#include "picture/pixbufs.h"

namespace {

// The palette number the renderer and the lookups are given, as the settings select it.
int selected_palette = 0;

// A picture is 40 x 25 cells of 8 x 8 pixels, which gives the 320 x 200 pixels below.
constexpr int columns = 40;
constexpr int rows = 25;
constexpr int width = 320;
constexpr int height = 200;

// The bitmap has eight bytes per cell, one for each pixel line, so 1000 cells take 8000 bytes; the
// other two blocks have one byte per cell. All start as zero, so a test fills in just the cells it
// is about.
struct Blocks {
    std::array<guint8, 8000> bitmap{};
    std::array<guint8, 1000> screen{};
    std::array<guint8, 1000> colour{};
};

// The renderer is never given this value. render() turns it into the choice of blocks it passes.
enum class Mode { hires, multicolour, petscii };

// Hires pictures have no colour block and take no background; PETSCII has no bitmap.
PixbufHolder render(const Blocks &blocks, Mode mode, guint8 background)
{
    // The null pointers carry the mode: without a bitmap the screen bytes are character codes,
    // without a colour block the bitmap is hires, and with all three blocks it is multicolour.
    const guint8 *bitmap = mode == Mode::petscii ? nullptr : blocks.bitmap.data();
    const guint8 *colour = mode == Mode::hires ? nullptr : blocks.colour.data();
    return PixbufHolder(pixbufs_new_from_hires_opaque(bitmap, blocks.screen.data(), colour,
                                                      mode == Mode::hires ? 0 : background,
                                                      columns, rows, selected_palette));
}

// Lines are a rowstride apart, which may be more than four bytes times the width. The factor 4
// holds for the renderer's RGBA buffers; the glyph images are read with their own channel count
// instead.
const guint8 *pixel_at(GdkPixbuf *pixbuf, int x, int y)
{
    return gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + 4 * x;
}

// The colour number an opaque pixel shows exactly in the selected palette; -1 otherwise.
int colour_at(GdkPixbuf *pixbuf, int x, int y)
{
    const guint8 *pixel = pixel_at(pixbuf, x, y);
    if (pixel[3] != 255)
        return -1;
    // The pixel must equal a palette colour in all three bytes, and the lowest matching number is
    // returned. The palette must still be the one the picture was rendered in, or the numbers mean
    // nothing.
    for (int n = 0; n < 16; n++) {
        guint8 rgb[3];
        palette_get_rgb_at_index(selected_palette, n, rgb);
        if (std::equal(rgb, rgb + 3, pixel))
            return n;
    }
    return -1;
}

// The colour numbers of one cell's 8 x 8 pixels.
std::vector<int> cell_colours(GdkPixbuf *pixbuf, int column, int row)
{
    // The pixels are listed line by line, so pixel x, y of the cell is entry 8 * y + x.
    std::vector<int> colours;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            colours.push_back(colour_at(pixbuf, 8 * column + x, 8 * row + y));
    return colours;
}

// The colour numbers of a glyph of the selected set drawn in paper and ink, pixel by
// pixel as cell_colours gives them.
std::vector<int> glyph_colours(int code, int paper, int ink)
{
    const C64GlyphRows *rows = c64pixbufs_get_char_rows_at_index(code);
    EXPECT_NE(rows, nullptr);
    std::vector<int> colours;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            colours.push_back(rows != nullptr && ((*rows)[y] & (0x80 >> x)) ? ink : paper);
    return colours;
}

// Cells are counted along the rows: column 7 of row 3 is cell 127, and its bitmap bytes start at 8
// * 127 = 1016. The last cell, 39, 24, is 999.
int cell_index(int column, int row)
{
    return row * columns + column;
}

// The glyph module is set up once, ahead of all tests here, since the PETSCII tests draw from its
// images. The palette number and the chosen glyph set outlive a test, so both are put back after
// each one.
class PixbufsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { c64pixbufs_module_init(); }
    void TearDown() override
    {
        selected_palette = 0;
        c64pixbuf_set_case(1);
    }
};

TEST_F(PixbufsTest, EveryModeGivesAnOpaqueRgbaBufferOfEightPixelsPerCell)
{
    Blocks blocks;
    // The factors 37, 11 and 5 are odd, so the bytes run through all 256 values before they
    // repeat, and each nibble and bit pair turns up in the picture.
    for (std::size_t i = 0; i < blocks.bitmap.size(); i++)
        blocks.bitmap[i] = static_cast<guint8>(i * 37);
    for (std::size_t i = 0; i < blocks.screen.size(); i++) {
        blocks.screen[i] = static_cast<guint8>(i * 11);
        blocks.colour[i] = static_cast<guint8>(i * 5);
    }
    for (Mode mode : {Mode::hires, Mode::multicolour, Mode::petscii}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The background has a high nibble too; a renderer that used the whole byte as a colour
        // number would go past the sixteen colours.
        const PixbufHolder pixbuf = render(blocks, mode, 0x36);
        ASSERT_TRUE(pixbuf);
        EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), width);
        EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), height);
        EXPECT_EQ(gdk_pixbuf_get_colorspace(pixbuf.get()), GDK_COLORSPACE_RGB);
        EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
        EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(pixbuf.get()), 8);
        // Bad pixels are counted and reported once, not in up to 64000 separate failures.
        int foreign = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                foreign += colour_at(pixbuf.get(), x, y) < 0;
        EXPECT_EQ(foreign, 0) << "pixels not opaque or not in the palette";
    }
}

TEST_F(PixbufsTest, HiresBitOneTakesTheHighNibble)
{
    Blocks blocks;
    // In 0x1E the high nibble 1 is for set bits and the low nibble 14 for clear ones. The bitmap
    // byte 0x80 sets just the leftmost pixel of the cell's first line.
    blocks.screen[0] = 0x1E;
    blocks.bitmap[0] = 0x80;
    // A cell away from the origin, on its sixth pixel line, catches cell addressing.
    const int cell = cell_index(7, 3);
    blocks.screen[cell] = 0x52;
    blocks.bitmap[8 * cell + 5] = 0x01;
    const PixbufHolder pixbuf = render(blocks, Mode::hires, 0);
    ASSERT_TRUE(pixbuf);

    EXPECT_EQ(colour_at(pixbuf.get(), 0, 0), 1);
    for (int x = 1; x < 8; x++)
        EXPECT_EQ(colour_at(pixbuf.get(), x, 0), 14) << x;
    EXPECT_EQ(colour_at(pixbuf.get(), 0, 1), 14);

    const std::vector<int> colours = cell_colours(pixbuf.get(), 7, 3);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(colours[i], i == 5 * 8 + 7 ? 5 : 2) << "pixel " << i % 8 << ", " << i / 8;
}

TEST_F(PixbufsTest, MulticolourPairsRunFromTheHighBits)
{
    Blocks blocks;
    // The last cell of the picture: its bitmap byte is number 8 * 999 + 2 = 7994, so a slip in the
    // addressing shows near the end of the blocks.
    const int cell = cell_index(39, 24);
    blocks.bitmap[8 * cell + 2] = 0x1B;  // pairs 00, 01, 10, 11
    blocks.screen[cell] = 0x5A;
    blocks.colour[cell] = 0xF3;
    const PixbufHolder pixbuf = render(blocks, Mode::multicolour, 0x12);
    ASSERT_TRUE(pixbuf);

    // Each pair colours two pixels. 00 takes the background, 0x12 reduced to 2; 01 the high nibble
    // of the screen byte, 5; 10 its low nibble, 10; 11 the low nibble of the colour byte, 3.
    const std::array<int, 8> line = {2, 2, 5, 5, 10, 10, 3, 3};
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(colour_at(pixbuf.get(), 8 * 39 + x, 8 * 24 + 2), line[x]) << x;
    // The line above has a zero bitmap byte, so it shows the background although the cell's screen
    // and colour bytes are set. Cell 0 is zero throughout and shows it too.
    EXPECT_EQ(colour_at(pixbuf.get(), 8 * 39 + 6, 8 * 24 + 1), 2);
    EXPECT_EQ(colour_at(pixbuf.get(), 0, 0), 2);
}

TEST_F(PixbufsTest, PetsciiBlankAndFullBlockShowPaperAndInk)
{
    for (int setting : {0, 1, 3}) {
        SCOPED_TRACE(setting);
        selected_palette = setting;
        Blocks blocks;
        // Code 0x20 is blank and 0xA0 a full block in both glyph sets. The blank cells are given
        // ink 1, which must not show anywhere. The background 0x10 counts as 0 and the ink 0x17 as
        // 7.
        blocks.screen.fill(0x20);
        blocks.colour.fill(1);
        const int cell = cell_index(5, 2);
        blocks.screen[cell] = 0xA0;
        blocks.colour[cell] = 0x17;
        for (int uppercase : {1, 0}) {
            c64pixbuf_set_case(uppercase);
            const PixbufHolder pixbuf = render(blocks, Mode::petscii, 0x10);
            ASSERT_TRUE(pixbuf);
            EXPECT_EQ(cell_colours(pixbuf.get(), 0, 0), std::vector<int>(64, 0));
            EXPECT_EQ(cell_colours(pixbuf.get(), 5, 2), std::vector<int>(64, 7));
            EXPECT_EQ(cell_colours(pixbuf.get(), 39, 24), std::vector<int>(64, 0));
        }
    }
}

// The character-set images draw paper in Pepto colour 6 whatever palette is selected, so the
// high-contrast palette must still tell paper from ink.
TEST_F(PixbufsTest, PetsciiGlyphsFollowTheSelectedSetInAnyPalette)
{
    constexpr int letter_a = 1;  // differs between the two sets
    Blocks blocks;
    const int cell = cell_index(12, 9);
    blocks.screen[cell] = letter_a;
    blocks.colour[cell] = 0x0D;
    for (int setting : {0, 1}) {
        selected_palette = setting;
        std::array<std::vector<int>, 2> drawn;
        for (int uppercase : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "palette " << setting << " case " << uppercase);
            c64pixbuf_set_case(uppercase);
            const std::vector<int> expected = glyph_colours(letter_a, 6, 13);
            ASSERT_NE(std::count(expected.begin(), expected.end(), 13), 0);
            const PixbufHolder pixbuf = render(blocks, Mode::petscii, 0x06);
            ASSERT_TRUE(pixbuf);
            drawn[uppercase] = cell_colours(pixbuf.get(), 12, 9);
            EXPECT_EQ(drawn[uppercase], expected);
        }
        EXPECT_NE(drawn[1], drawn[0]) << "palette " << setting;
    }
}

// Every screen code of both sets in every cell position's colours: each cell must be its
// glyph with paper in the background colour and ink in the cell's colour.
TEST_F(PixbufsTest, PetsciiCellsAreTheirGlyphsRecoloured)
{
    Blocks blocks;
    for (int i = 0; i < columns * rows; i++) {
        blocks.screen[i] = static_cast<guint8>(i);
        // Colour bytes count by their low nibble; the high one varies to prove it.
        blocks.colour[i] = static_cast<guint8>((i / 256 + 3 * i) * 0x11 + i / 7);
    }
    for (int setting : {0, 4}) {
        selected_palette = setting;
        for (int uppercase : {1, 0}) {
            c64pixbuf_set_case(uppercase);
            for (guint8 background : {0x00, 0x6E, 0xF1}) {
                SCOPED_TRACE(testing::Message() << "palette " << setting << " case "
                                                << uppercase << " background " << +background);
                const PixbufHolder pixbuf = render(blocks, Mode::petscii, background);
                ASSERT_TRUE(pixbuf);
                for (int i = 0; i < columns * rows; i++) {
                    const std::vector<int> expected =
                        glyph_colours(blocks.screen[i], background & 15, blocks.colour[i] & 15);
                    ASSERT_EQ(cell_colours(pixbuf.get(), i % columns, i / columns), expected)
                        << "cell " << i << " code " << +blocks.screen[i];
                }
            }
        }
    }
}

TEST_F(PixbufsTest, PalettesChangeOnlyTheRgbOfAPicture)
{
    Blocks blocks;
    // The large factor scatters the bytes, so neighbouring cells have unlike patterns; the cast
    // keeps bits 24 to 31 of the product.
    for (std::size_t i = 0; i < blocks.bitmap.size(); i++)
        blocks.bitmap[i] = static_cast<guint8>((i * 2654435761u) >> 24);
    for (std::size_t i = 0; i < blocks.screen.size(); i++) {
        blocks.screen[i] = static_cast<guint8>((i * 40503u) >> 3);
        blocks.colour[i] = static_cast<guint8>(i * 7);
    }
    for (Mode mode : {Mode::hires, Mode::multicolour}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // One list of colour numbers per palette, stored at the index of its setting.
        std::vector<std::vector<int>> numbers;
        for (int setting = 0; setting < 4; setting++) {
            selected_palette = setting;
            const PixbufHolder pixbuf = render(blocks, mode, 0x0B);
            ASSERT_TRUE(pixbuf);
            std::vector<int> picture;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    picture.push_back(colour_at(pixbuf.get(), x, y));
            numbers.push_back(std::move(picture));
        }
        for (int setting = 1; setting < 4; setting++)
            EXPECT_TRUE(numbers[setting] == numbers[0]) << "palette " << setting;
    }
}

}  // namespace
