// SPDX-License-Identifier: GPL-2.0-or-later
// Rendering of C64 picture data (hires, multicolour, PETSCII) into opaque pixel buffers
// in a palette, and the pixel buffer as a cairo source.
#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

// The mode follows from the blocks given: no bitmap is PETSCII, no colour block hires,
// both multicolour. Returns a new RGBA buffer of 8 x columns by 8 x rows in `palette`
// (palette.h), or none.
GdkPixbuf *pixbufs_new_from_hires_opaque(const guint8 *bitmap, const guint8 *screen,
                                         const guint8 *color, guint8 background,
                                         int columns, int rows, int palette);

// Makes the opaque `pixbuf` the source of `cr` with its top-left corner at (x, y).
void pixbufs_set_cairo_source(cairo_t *cr, const GdkPixbuf *pixbuf, double x, double y);
