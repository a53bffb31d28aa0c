// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs of the C64's two character sets as the character ROM's bytes, and the selection
// of the set that PETSCII pictures are rendered with.
#pragma once

#include <array>

#include <glib.h>

// A glyph as the character ROM holds it: one byte per pixel row, top row first, bit 7 the
// leftmost pixel, a set bit ink.
using C64GlyphRows = std::array<guint8, 8>;

void c64pixbufs_module_init();

// 1 selects the upper-case/graphics set, any other value the lower-case set.
void c64pixbuf_set_case(int uppercase);

// The rows of the glyph of (index AND 255) in the selected set; none until module init has
// built the sets, or when it could not.
const C64GlyphRows *c64pixbufs_get_char_rows_at_index(int index);
