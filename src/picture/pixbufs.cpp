// SPDX-License-Identifier: GPL-2.0-or-later
// Rendering of C64 picture data into opaque RGBA pixel buffers. Colours are looked up in
// the palette at rendering time, so a palette change means rendering anew.
#include "picture/pixbufs.h"

#include <array>
#include <cstring>

#include "core/holders.h"

#include "picture/c64pixbufs.h"
#include "picture/palette.h"

namespace {

constexpr int cell_size = 8;
constexpr guint8 opaque = 255;

// One output pixel as its four bytes R, G, B, A hold it in memory; only copied, masked and
// compared whole, so the byte order of the machine never matters.
using Pixel = guint32;
// The palette as opaque pixels, taken from the palette tables once per picture.
using PixelPalette = std::array<Pixel, 16>;
// The eight pixels of one cell row.
using CellRow = std::array<Pixel, cell_size>;

PixelPalette pixbufs_pixel_palette(int number)
{
    PixelPalette palette;
    for (int n = 0; n < 16; n++) {
        std::array<guint8, 4> bytes;
        palette_get_rgb_at_index(number, n, bytes.data());
        bytes[3] = opaque;
        std::memcpy(&palette[n], bytes.data(), bytes.size());
    }
    return palette;
}

// Colour bytes count by their low four bits.
Pixel pixbufs_colour(const PixelPalette &palette, guint8 colour)
{
    return palette[colour & 0x0f];
}

// For every byte, its eight bits as whole-pixel masks, bit 7 first: a cell row is then
// chosen between colours with masks, eight pixels at a time, with no branch per pixel.
constexpr std::array<CellRow, 256> bit_masks = [] {
    std::array<CellRow, 256> masks{};
    for (int byte = 0; byte < 256; byte++)
        for (int bit = 0; bit < cell_size; bit++)
            masks[byte][bit] = (byte >> (7 - bit) & 1) ? ~Pixel{0} : Pixel{0};
    return masks;
}();

// Four pixels side by side, as the compiler's vector type, so that a cell row is two
// operations of four pixels each on any processor.
using FourPixels = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));
constexpr int halves = cell_size / 4;

FourPixels pixbufs_masks(const CellRow &masks, int half)
{
    FourPixels four;
    std::memcpy(&four, masks.data() + 4 * half, sizeof four);
    return four;
}

void pixbufs_put_four(guint8 *target, int half, FourPixels four)
{
    std::memcpy(target + 4 * half * sizeof(Pixel), &four, sizeof four);
}

// Writes the pixel of colour `one` where the byte's bit is set, of `zero` where it is
// clear.
void pixbufs_put_two_colour_row(guint8 *target, guint8 byte, Pixel zero, Pixel one)
{
    const Pixel difference = zero ^ one;
    for (int half = 0; half < halves; half++)
        pixbufs_put_four(target, half,
                         zero ^ (difference & pixbufs_masks(bit_masks[byte], half)));
}

// A double-width pixel: two equal pixels, whose bytes read the same in either order.
using PixelPair = guint64;

PixelPair pixbufs_pair(Pixel pixel)
{
    return PixelPair{pixel} << 32 | pixel;
}

// Two double-width pixels, as the compiler's vector type, so that they are stored at once.
using TwoPairs = PixelPair __attribute__((vector_size(2 * sizeof(PixelPair))));

// Each pair of bits, bits 7-6 first, chooses one of four double-width pixels.
void pixbufs_put_four_colour_row(guint8 *target, guint8 byte,
                                 const std::array<PixelPair, 4> &pairs)
{
    const TwoPairs left = {pairs[byte >> 6], pairs[byte >> 4 & 3]};
    const TwoPairs right = {pairs[byte >> 2 & 3], pairs[byte & 3]};
    std::memcpy(target, &left, sizeof left);
    std::memcpy(target + sizeof left, &right, sizeof right);
}

// Where cell row `row` of cell (`column`, `cell_row`) starts in the buffer.
guint8 *pixbufs_cell_row(guint8 *pixels, int rowstride, int column, int cell_row, int row)
{
    return pixels + (cell_size * cell_row + row) * rowstride +
           cell_size * column * static_cast<int>(sizeof(Pixel));
}

// Bit 7 of a cell's byte is its leftmost pixel; bit value 1 takes the screen byte's
// high nibble, 0 its low nibble.
void pixbufs_render_hires(GdkPixbuf *pixbuf, const guint8 *bitmap, const guint8 *screen,
                          int columns, int rows, const PixelPalette &palette)
{
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int cell_row = 0; cell_row < rows; cell_row++)
        for (int column = 0; column < columns; column++) {
            const int cell = cell_row * columns + column;
            const Pixel zero = pixbufs_colour(palette, screen[cell]);
            const Pixel one = pixbufs_colour(palette, screen[cell] >> 4);
            for (int row = 0; row < cell_size; row++)
                pixbufs_put_two_colour_row(
                    pixbufs_cell_row(pixels, rowstride, column, cell_row, row),
                    bitmap[cell_size * cell + row], zero, one);
        }
}

// Bits 7-6 of a cell's byte are its leftmost double-width pixel; pair 00 is the
// background, 01 the screen's high nibble, 10 its low nibble, 11 the colour block's.
void pixbufs_render_multicolour(GdkPixbuf *pixbuf, const guint8 *bitmap, const guint8 *screen,
                                const guint8 *colour, guint8 background, int columns, int rows,
                                const PixelPalette &palette)
{
    const Pixel background_pixel = pixbufs_colour(palette, background);
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int cell_row = 0; cell_row < rows; cell_row++)
        for (int column = 0; column < columns; column++) {
            const int cell = cell_row * columns + column;
            const std::array<PixelPair, 4> pairs = {
                pixbufs_pair(background_pixel),
                pixbufs_pair(pixbufs_colour(palette, screen[cell] >> 4)),
                pixbufs_pair(pixbufs_colour(palette, screen[cell])),
                pixbufs_pair(pixbufs_colour(palette, colour[cell]))};
            for (int row = 0; row < cell_size; row++)
                pixbufs_put_four_colour_row(
                    pixbufs_cell_row(pixels, rowstride, column, cell_row, row),
                    bitmap[cell_size * cell + row], pairs);
        }
}

// Each cell is its screen code's glyph from the selected character set, its ink in the
// cell's colour on the shared background: drawn from the glyph's bits as a hires cell is.
// Without the character sets the cells stay black.
void pixbufs_render_petscii(GdkPixbuf *pixbuf, const guint8 *screen, const guint8 *colour,
                            guint8 background, int columns, int rows,
                            const PixelPalette &palette)
{
    if (!c64pixbufs_get_char_rows_at_index(0)) {
        gdk_pixbuf_fill(pixbuf, 0x000000ff);
        return;
    }
    const Pixel background_pixel = pixbufs_colour(palette, background);
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int cell_row = 0; cell_row < rows; cell_row++)
        for (int column = 0; column < columns; column++) {
            const int cell = cell_row * columns + column;
            const C64GlyphRows &glyph = *c64pixbufs_get_char_rows_at_index(screen[cell]);
            const Pixel ink = pixbufs_colour(palette, colour[cell]);
            for (int row = 0; row < cell_size; row++)
                pixbufs_put_two_colour_row(
                    pixbufs_cell_row(pixels, rowstride, column, cell_row, row), glyph[row],
                    background_pixel, ink);
        }
}

void pixbufs_free_pixels(guchar *pixels, gpointer)
{
    g_free(pixels);
}

// An RGBA buffer whose pixels are left as the allocator gives them: every renderer writes
// each of them, so the toolkit's zeroing of a new buffer would be wasted work.
GdkPixbuf *pixbufs_new_unfilled(int width, int height)
{
    if (width > G_MAXINT / static_cast<int>(sizeof(Pixel)))
        return nullptr;
    const int rowstride = width * static_cast<int>(sizeof(Pixel));
    auto *pixels = static_cast<guchar *>(g_try_malloc_n(height, rowstride));
    if (!pixels)
        return nullptr;
    return gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, TRUE, 8, width, height,
                                    rowstride, pixbufs_free_pixels, nullptr);
}

}  // namespace

GdkPixbuf *pixbufs_new_from_hires_opaque(const guint8 *bitmap, const guint8 *screen,
                                         const guint8 *color, guint8 background,
                                         int columns, int rows, int palette)
{
    // Every mode needs the screen block, and PETSCII its colour block.
    if (columns <= 0 || rows <= 0 || !screen || (!bitmap && !color))
        return nullptr;
    const PixelPalette colours = pixbufs_pixel_palette(palette);
    GdkPixbuf *pixbuf = pixbufs_new_unfilled(cell_size * columns, cell_size * rows);
    if (!pixbuf)
        return nullptr;
    if (!bitmap)
        pixbufs_render_petscii(pixbuf, screen, color, background, columns, rows, colours);
    else if (!color)
        pixbufs_render_hires(pixbuf, bitmap, screen, columns, rows, colours);
    else
        pixbufs_render_multicolour(pixbuf, bitmap, screen, color, background, columns, rows,
                                   colours);
    return pixbuf;
}

// cairo keeps pixels as native-endian 0xAARRGGBB words; every pixel here is opaque, so no
// colour needs premultiplying.
void pixbufs_set_cairo_source(cairo_t *cr, const GdkPixbuf *pixbuf, double x, double y)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8 *pixels = gdk_pixbuf_read_pixels(pixbuf);
    const SurfaceHolder surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(surface.get());
    guint8 *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; data && row < height; row++) {
        const guint8 *source = pixels + row * rowstride;
        auto *target = reinterpret_cast<guint32 *>(data + row * stride);
        for (int column = 0; column < width; column++, source += channels)
            target[column] = 0xff000000u | guint32(source[0]) << 16 | guint32(source[1]) << 8 |
                             source[2];
    }
    cairo_surface_mark_dirty(surface.get());
    cairo_set_source_surface(cr, surface.get(), x, y);
}
