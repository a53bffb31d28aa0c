// Drawing of a border area in extended mode: the bars of that side's list in list order,
// the dark strip on the outer edge and the white marker beside the selected bar.
#include "raster/rastermodel.h"

#include "raster/rasterarray.h"

gboolean rastermodel_foreach_render_lines(GtkTreeModel *model, GtkTreePath *, GtkTreeIter *iter,
                                          gpointer cr)
{
    const RasterBar bar = rastermodel_get_bar(model, iter);
    rasterarray_fill_band(static_cast<cairo_t *>(cr), rastermodel_side_of(GTK_LIST_STORE(model)),
                          bar.start, bar.height, bar.color);
    return FALSE;
}

void rastermodel_mark_selection(GtkTreeView *treeview, GtkTreeModel *model, cairo_t *cr)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(treeview, &iter))
        return;
    const RasterBar bar = rastermodel_get_bar(model, &iter);
    rasterarray_fill_marker(cr, rastermodel_side_of(GTK_LIST_STORE(model)), bar.start,
                            bar.height);
}

namespace {

// A later bar paints over an earlier one, so where bars overlap the larger start line shows.
void rastermodel_render_lines(GtkListStore *list, cairo_t *cr, int mark)
{
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    gtk_tree_model_foreach(model, rastermodel_foreach_render_lines, cr);
    rasterarray_fill_gutter(cr, rastermodel_side_of(list));
    if (mark == 1)
        rastermodel_mark_selection(rastermodel_treeview_of(list), model, cr);
}

}  // namespace

void rastermodel_render_lines_left(cairo_t *cr, int mark)
{
    rastermodel_render_lines(model_rasters_left, cr, mark);
}

void rastermodel_render_lines_right(cairo_t *cr, int mark)
{
    rastermodel_render_lines(model_rasters_right, cr, mark);
}
