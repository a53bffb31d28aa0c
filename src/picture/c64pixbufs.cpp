// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs of the C64's two character sets, cut out of the two built-in character-set
// images, and the selection of the set PETSCII pictures are rendered with.
#include "picture/c64pixbufs.h"

#include <array>

#include "c64charsets.h"

namespace {

constexpr int glyph_size = 8;
constexpr int glyphs_per_image_row = 32;
constexpr int glyph_count = 256;

using GlyphArray = std::array<GdkPixbuf *, glyph_count>;

// The whole images and their glyphs live until the program ends.
GdkPixbuf *uppercase_fonts;
GdkPixbuf *lowercase_fonts;
GlyphArray uppercase_font_array;
GlyphArray lowercase_font_array;
int set_uppercase = 1;

GdkPixbuf *c64pixbufs_new_from_xpm(const char *const xpm[])
{
    // The loader only reads the lines; its prototype merely lacks the inner const.
    return gdk_pixbuf_new_from_xpm_data(const_cast<const char **>(xpm));
}

// Glyph i is an 8 x 8 sub-buffer sharing the pixels of the whole image.
void c64pixbufs_cut_glyphs(GdkPixbuf *image, GlyphArray &glyphs)
{
    for (int i = 0; i < glyph_count; i++)
        glyphs[i] = gdk_pixbuf_new_subpixbuf(image, glyph_size * (i % glyphs_per_image_row),
                                             glyph_size * (i / glyphs_per_image_row),
                                             glyph_size, glyph_size);
}

GdkPixbuf *c64pixbufs_glyph(const GlyphArray &glyphs, int index)
{
    return glyphs[index & (glyph_count - 1)];
}

}  // namespace

// Start-up calls this once; a second call keeps the glyphs already handed out.
void c64pixbufs_module_init()
{
    if (uppercase_fonts != nullptr)
        return;
    uppercase_fonts = c64pixbufs_new_from_xpm(c64_upp_xpm);
    lowercase_fonts = c64pixbufs_new_from_xpm(c64_low_xpm);
    if (uppercase_fonts == nullptr || lowercase_fonts == nullptr) {
        // Without the images every glyph stays absent and PETSCII cells stay unpainted.
        g_critical("The character-set images could not be built");
        g_clear_object(&uppercase_fonts);
        g_clear_object(&lowercase_fonts);
        return;
    }
    c64pixbufs_cut_glyphs(uppercase_fonts, uppercase_font_array);
    c64pixbufs_cut_glyphs(lowercase_fonts, lowercase_font_array);
}

void c64pixbuf_set_case(int uppercase)
{
    set_uppercase = uppercase;
}

GdkPixbuf *c64pixbufs_get_char_at_index(int index)
{
    return c64pixbufs_glyph(set_uppercase == 1 ? uppercase_font_array : lowercase_font_array,
                            index);
}

GdkPixbuf *c64pixbufs_get_uppercase_char_at_index(int index)
{
    return c64pixbufs_glyph(uppercase_font_array, index);
}

GdkPixbuf *c64pixbufs_get_lowercase_char_at_index(int index)
{
    return c64pixbufs_glyph(lowercase_font_array, index);
}
