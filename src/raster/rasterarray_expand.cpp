// Automatic extension in compact mode: each picture row's edge pixels become the colours
// of its raster line in the two line arrays. The edge-pixel reading serves the bar lists'
// extension as well, so that both modes give the same colour on every line.
#include "raster/rasterarray.h"

#include <algorithm>

#include "picture/palette.h"

int rasterarray_edge_rows(GdkPixbuf *picture)
{
    if (!picture || gdk_pixbuf_get_width(picture) < 1 || gdk_pixbuf_get_n_channels(picture) < 3)
        return 0;
    return std::clamp(gdk_pixbuf_get_height(picture), 0, picture_height);
}

std::array<guint8, 3> rasterarray_edge_pixel(GdkPixbuf *picture, int side, int row)
{
    const int column = side == side_left ? 0 : gdk_pixbuf_get_width(picture) - 1;
    const guint8 *pixel = gdk_pixbuf_get_pixels(picture) +
                          row * gdk_pixbuf_get_rowstride(picture) +
                          column * gdk_pixbuf_get_n_channels(picture);
    return {pixel[0], pixel[1], pixel[2]};
}

namespace {

void rasterarray_expand_side(int side, GdkPixbuf *picture, const std::array<guint8, 3> &base_rgb)
{
    RasterLineColors &colors = rasterarray_colors(side);
    const int rows = rasterarray_edge_rows(picture);
    for (int row = 0; row < rows; row++) {
        const std::array<guint8, 3> rgb = rasterarray_edge_pixel(picture, side, row);
        colors[first_editable_line + row] =
            rgb == base_rgb ? raster_no_bar : palette_get_index_for_rgb(rgb.data());
    }
}

}  // namespace

void rasterarray_expand_picture(GdkPixbuf *picture, int base_color)
{
    if (!picture)
        return;
    std::array<guint8, 3> base_rgb;
    palette_get_rgb_at_index(base_color, base_rgb.data());
    rasterarray_expand_side(side_left, picture, base_rgb);
    rasterarray_expand_side(side_right, picture, base_rgb);
}
