// SPDX-License-Identifier: GPL-2.0-or-later
// Automatic extension in compact mode: each picture row's edge pixels become the colours of
// its raster line in the two line arrays.
#include "raster/rasterarray.h"

void rasterarray_expand_picture(GdkPixbuf *picture, int base_color, int palette)
{
    if (!picture)
        return;
    Bars bars = rasterarray_bars();
    bars_extend_picture(bars, picture, base_color, palette);
    colors_left = bars.sides[side_left].lines;
    colors_right = bars.sides[side_right].lines;
}
