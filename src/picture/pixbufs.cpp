// SPDX-License-Identifier: GPL-2.0-or-later
// Rendering of C64 picture data into opaque RGBA pixel buffers. Colours are looked up in
// the palette at rendering time, so a palette change means rendering anew.
#include "picture/pixbufs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/holders.h"

#include "picture/c64pixbufs.h"
#include "picture/palette.h"

namespace {

constexpr int cell_size = 8;
constexpr guint8 opaque = 255;
// The character-set images draw paper in this Pepto colour, whatever palette is selected.
constexpr int glyph_paper_colour = 6;

// One output pixel: R, G, B, A.
using Pixel = std::array<guint8, 4>;
// The palette as opaque pixels, taken from the palette tables once per picture so that
// the cell loops copy whole pixels.
using PixelPalette = std::array<Pixel, 16>;
// A private copy of one glyph's pixels, row-major.
using GlyphPixels = std::array<Pixel, cell_size * cell_size>;

PixelPalette pixbufs_pixel_palette(int number)
{
    PixelPalette palette;
    for (int n = 0; n < 16; n++) {
        palette_get_rgb_at_index(number, n, palette[n].data());
        palette[n][3] = opaque;
    }
    return palette;
}

// Colour bytes count by their low four bits.
const Pixel &pixbufs_colour(const PixelPalette &palette, guint8 colour)
{
    return palette[colour & 0x0f];
}

guint8 *pixbufs_put(guint8 *pixel, const Pixel &colour)
{
    std::memcpy(pixel, colour.data(), colour.size());
    return pixel + colour.size();
}

// Bit 7 of a cell's byte is its leftmost pixel; bit value 1 takes the screen byte's
// high nibble, 0 its low nibble.
void pixbufs_render_hires(GdkPixbuf *pixbuf, const guint8 *bitmap, const guint8 *screen,
                          int columns, int rows, const PixelPalette &palette)
{
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < rows * cell_size; y++) {
        guint8 *pixel = pixels + y * rowstride;
        const int first_cell = (y / cell_size) * columns;
        for (int column = 0; column < columns; column++) {
            const int cell = first_cell + column;
            const std::array<Pixel, 2> colours = {pixbufs_colour(palette, screen[cell]),
                                                  pixbufs_colour(palette, screen[cell] >> 4)};
            const guint8 byte = bitmap[cell_size * cell + y % cell_size];
            for (int bit = 7; bit >= 0; bit--)
                pixel = pixbufs_put(pixel, colours[(byte >> bit) & 1]);
        }
    }
}

// Bits 7-6 of a cell's byte are its leftmost double-width pixel; pair 00 is the
// background, 01 the screen's high nibble, 10 its low nibble, 11 the colour block's.
void pixbufs_render_multicolour(GdkPixbuf *pixbuf, const guint8 *bitmap, const guint8 *screen,
                                const guint8 *colour, guint8 background, int columns, int rows,
                                const PixelPalette &palette)
{
    const Pixel &background_pixel = pixbufs_colour(palette, background);
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < rows * cell_size; y++) {
        guint8 *pixel = pixels + y * rowstride;
        const int first_cell = (y / cell_size) * columns;
        for (int column = 0; column < columns; column++) {
            const int cell = first_cell + column;
            const std::array<Pixel, 4> colours = {
                background_pixel, pixbufs_colour(palette, screen[cell] >> 4),
                pixbufs_colour(palette, screen[cell]), pixbufs_colour(palette, colour[cell])};
            const guint8 byte = bitmap[cell_size * cell + y % cell_size];
            for (int shift = 6; shift >= 0; shift -= 2) {
                const Pixel &pair = colours[(byte >> shift) & 3];
                pixel = pixbufs_put(pixbufs_put(pixel, pair), pair);
            }
        }
    }
}

// Copies the shared, read-only glyph before it is recoloured; false when there is no
// full 8 x 8 glyph to copy.
bool pixbufs_copy_glyph(const GdkPixbuf *glyph, GlyphPixels &copy)
{
    if (!glyph || gdk_pixbuf_get_width(glyph) < cell_size ||
        gdk_pixbuf_get_height(glyph) < cell_size)
        return false;
    const guint8 *pixels = gdk_pixbuf_read_pixels(glyph);
    const int rowstride = gdk_pixbuf_get_rowstride(glyph);
    const int channels = gdk_pixbuf_get_n_channels(glyph);
    for (int y = 0; y < cell_size; y++)
        for (int x = 0; x < cell_size; x++) {
            const guint8 *source = pixels + y * rowstride + x * channels;
            copy[y * cell_size + x] = {source[0], source[1], source[2], opaque};
        }
    return true;
}

// Paper, recognised by its red byte alone, takes the background colour; every other
// pixel the ink colour.
void pixbufs_recolour_glyph(GlyphPixels &copy, guint8 paper_red, const Pixel &paper,
                            const Pixel &ink)
{
    for (Pixel &pixel : copy)
        pixel = pixel[0] == paper_red ? paper : ink;
}

// Each cell is its screen code's glyph from the selected character set, coloured with
// the cell's colour on the shared background.
void pixbufs_render_petscii(GdkPixbuf *pixbuf, const guint8 *screen, const guint8 *colour,
                            guint8 background, int columns, int rows,
                            const PixelPalette &palette)
{
    const Pixel &background_pixel = pixbufs_colour(palette, background);
    guint8 paper[3];
    palette_get_pepto_rgb_at_index(glyph_paper_colour, paper);
    guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    for (int i = 0; i < columns * rows; i++) {
        const int cell_x = cell_size * (i % columns);
        const int cell_y = cell_size * (i / columns);
        // The part of the cell inside the buffer.
        const int x_end = std::min(cell_x + cell_size, width);
        const int y_end = std::min(cell_y + cell_size, height);
        if (cell_x >= x_end || cell_y >= y_end)
            continue;
        GlyphPixels glyph;
        if (!pixbufs_copy_glyph(c64pixbufs_get_char_at_index(screen[i]), glyph))
            continue;
        pixbufs_recolour_glyph(glyph, paper[0], background_pixel,
                               pixbufs_colour(palette, colour[i]));
        for (int y = cell_y; y < y_end; y++) {
            guint8 *pixel = pixels + y * rowstride + 4 * cell_x;
            for (int x = cell_x; x < x_end; x++)
                pixel = pixbufs_put(pixel, glyph[(y - cell_y) * cell_size + (x - cell_x)]);
        }
    }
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
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, cell_size * columns,
                                       cell_size * rows);
    if (!pixbuf)
        return nullptr;
    if (!bitmap) {
        // A cell whose glyph is missing is skipped; it must not show stale memory.
        gdk_pixbuf_fill(pixbuf, 0x000000ff);
        pixbufs_render_petscii(pixbuf, screen, color, background, columns, rows, colours);
    }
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
