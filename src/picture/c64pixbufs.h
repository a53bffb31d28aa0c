// SPDX-License-Identifier: GPL-2.0-or-later
// The glyphs of the C64's two character sets as 8 x 8 pixel buffers, and the selection
// of the set that PETSCII pictures are rendered with.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

void c64pixbufs_module_init();

// 1 selects the upper-case/graphics set, any other value the lower-case set.
void c64pixbuf_set_case(int uppercase);

// Glyphs are shared and read-only; copy one before changing its pixels.
GdkPixbuf *c64pixbufs_get_char_at_index(int index);
GdkPixbuf *c64pixbufs_get_uppercase_char_at_index(int index);
GdkPixbuf *c64pixbufs_get_lowercase_char_at_index(int index);
