// Automatic extension in extended mode: each run of picture rows whose edge pixels have
// the same colour becomes one bar, unless that colour is the base colour.
#include "raster/rastermodel.h"

#include "picture/palette.h"
#include "raster/rasterarray.h"

void rastermodel_expand_picture_inner(GtkListStore *list, GdkPixbuf *picture, int base_color)
{
    const int rows = rasterarray_edge_rows(picture);
    if (rows == 0)
        return;
    const int side = rastermodel_side_of(list);
    std::array<guint8, 3> base_rgb;
    palette_get_rgb_at_index(base_color, base_rgb.data());

    auto append_run = [&](const std::array<guint8, 3> &rgb, int first_row, int length) {
        if (rgb != base_rgb)
            rastermodel_append_bar(list, {first_editable_line + first_row, length,
                                          palette_get_index_for_rgb(rgb.data())});
    };
    std::array<guint8, 3> current = rasterarray_edge_pixel(picture, side, 0);
    int run_start = 0;
    for (int row = 1; row < rows; row++) {
        const std::array<guint8, 3> rgb = rasterarray_edge_pixel(picture, side, row);
        if (rgb == current)
            continue;
        append_run(current, run_start, row - run_start);
        current = rgb;
        run_start = row;
    }
    append_run(current, run_start, rows - run_start);
}

void rastermodel_expand_picture(GdkPixbuf *picture, int base_color)
{
    if (!picture)
        return;
    rastermodel_expand_picture_inner(model_rasters_left, picture, base_color);
    rastermodel_expand_picture_inner(model_rasters_right, picture, base_color);
}
