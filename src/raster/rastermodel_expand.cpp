// SPDX-License-Identifier: GPL-2.0-or-later
// Automatic extension in extended mode: each run of picture rows whose edge pixels have
// the same colour becomes one bar, unless that colour is the base colour.
#include "raster/rastermodel.h"

void rastermodel_expand_picture_inner(GtkListStore *list, GdkPixbuf *picture, int base_color,
                                      int palette)
{
    const int side = rastermodel_side_of(list);
    Bars bars = bars_new(BarForm::lists);
    bars_extend_picture(bars, picture, base_color, palette);
    for (const RasterBar &bar : bars.sides[side].list)
        rastermodel_append_bar(list, bar);
}

void rastermodel_expand_picture(GdkPixbuf *picture, int base_color, int palette)
{
    if (!picture)
        return;
    rastermodel_expand_picture_inner(model_rasters_left, picture, base_color, palette);
    rastermodel_expand_picture_inner(model_rasters_right, picture, base_color, palette);
}
