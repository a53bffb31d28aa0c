// Rendering of C64 picture data (hires, multicolour, PETSCII) into opaque pixel buffers
// in the selected palette.
#pragma once

#include <gtk/gtk.h>

// The mode follows from the blocks given: no bitmap is PETSCII, no colour block hires,
// both multicolour. Returns a new RGBA buffer of 8 x columns by 8 x rows, or none.
GdkPixbuf *pixbufs_new_from_hires_opaque(const guint8 *bitmap, const guint8 *screen,
                                         const guint8 *color, guint8 background,
                                         int columns, int rows);
