// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs of the C64's two character sets, read out of the two built-in character-set
// images as the character ROM's bits, and the selection of the set PETSCII pictures are
// rendered with.
#include "picture/c64pixbufs.h"

#include <array>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "c64charsets.h"
#include "core/holders.h"
#include "picture/palette.h"

namespace {

constexpr int glyph_size = 8;
constexpr int glyphs_per_image_row = 32;
constexpr int glyph_count = 256;

// The images draw paper in this Pepto colour; every other pixel is ink.
constexpr int paper_colour = 6;

using GlyphRowArray = std::array<C64GlyphRows, glyph_count>;

// The rows live until the program ends; the images they were read from go after start-up.
bool glyphs_built;
GlyphRowArray uppercase_rows;
GlyphRowArray lowercase_rows;
int set_uppercase = 1;

GdkPixbuf *c64pixbufs_new_from_xpm(const char *const xpm[])
{
    // The loader only reads the lines; its prototype merely lacks the inner const.
    return gdk_pixbuf_new_from_xpm_data(const_cast<const char **>(xpm));
}

// The rows of every glyph as the character ROM holds them, taken from the image once so
// that rendering reads eight bytes per character instead of 64 pixels. Glyph i is the
// 8 x 8 block at column i mod 32, row i div 32 of glyphs in the image. Paper is told by
// its red byte alone, as the images' two colours differ there.
void c64pixbufs_read_rows(const GdkPixbuf *image, GlyphRowArray &rows)
{
    guint8 paper[3];
    palette_get_pepto_rgb_at_index(paper_colour, paper);
    const guint8 *pixels = gdk_pixbuf_read_pixels(image);
    const int rowstride = gdk_pixbuf_get_rowstride(image);
    const int channels = gdk_pixbuf_get_n_channels(image);
    for (int i = 0; i < glyph_count; i++)
        for (int y = 0; y < glyph_size; y++) {
            const guint8 *pixel = pixels +
                                  (glyph_size * (i / glyphs_per_image_row) + y) * rowstride +
                                  glyph_size * (i % glyphs_per_image_row) * channels;
            guint8 bits = 0;
            for (int x = 0; x < glyph_size; x++, pixel += channels)
                bits = static_cast<guint8>(bits << 1 | (pixel[0] != paper[0]));
            rows[i][y] = bits;
        }
}

}  // namespace

// Start-up calls this once; a second call keeps the rows already handed out.
void c64pixbufs_module_init()
{
    if (glyphs_built)
        return;
    const PixbufHolder uppercase_fonts(c64pixbufs_new_from_xpm(c64_upp_xpm));
    const PixbufHolder lowercase_fonts(c64pixbufs_new_from_xpm(c64_low_xpm));
    if (!uppercase_fonts || !lowercase_fonts) {
        // Without the images every glyph stays absent and PETSCII cells stay unpainted.
        g_critical("The character-set images could not be built");
        return;
    }
    c64pixbufs_read_rows(uppercase_fonts.get(), uppercase_rows);
    c64pixbufs_read_rows(lowercase_fonts.get(), lowercase_rows);
    glyphs_built = true;
}

void c64pixbuf_set_case(int uppercase)
{
    set_uppercase = uppercase;
}

const C64GlyphRows *c64pixbufs_get_char_rows_at_index(int index)
{
    // Before the images are built, and when they could not be, there are no rows.
    if (!glyphs_built)
        return nullptr;
    const GlyphRowArray &rows = set_uppercase == 1 ? uppercase_rows : lowercase_rows;
    return &rows[index & (glyph_count - 1)];
}
