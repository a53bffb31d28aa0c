// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing of a border area in extended mode: the bars of that side's list in list order,
// the dark strip on the outer edge and the white marker beside the selected bar.
#include "raster/rastermodel.h"

std::optional<RasterLineRange> rastermodel_selected_lines(GtkListStore *list)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(rastermodel_treeview_of(list), &iter))
        return std::nullopt;
    const RasterBar bar = rastermodel_get_bar(GTK_TREE_MODEL(list), &iter);
    return RasterLineRange{bar.start, bar.start + bar.height - 1};
}

void rastermodel_mark_selection(GtkTreeView *treeview, GtkTreeModel *model, cairo_t *cr,
                                const ScreenLook &look)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(treeview, &iter))
        return;
    const RasterBar bar = rastermodel_get_bar(model, &iter);
    bars_fill_marker(cr, look, rastermodel_side_of(GTK_LIST_STORE(model)), bar.start,
                     bar.height);
}

namespace {

// A later bar paints over an earlier one, so where bars overlap the larger start line shows.
void rastermodel_render_lines(GtkListStore *list, cairo_t *cr, int mark, const ScreenLook &look)
{
    const int side = rastermodel_side_of(list);
    Bars bars = bars_new(BarForm::lists);
    bars.sides[side].list = rastermodel_get_all_bars(list);
    bars_draw_side(cr, look, bars, side,
                   mark == 1 ? rastermodel_selected_lines(list) : std::nullopt);
}

}  // namespace

void rastermodel_render_lines_left(cairo_t *cr, int mark, const ScreenLook &look)
{
    rastermodel_render_lines(model_rasters_left, cr, mark, look);
}

void rastermodel_render_lines_right(cairo_t *cr, int mark, const ScreenLook &look)
{
    rastermodel_render_lines(model_rasters_right, cr, mark, look);
}
