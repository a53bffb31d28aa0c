// Placeholder until the module is written.
#include "raster/rastermodel.h"

GtkListStore *model_rasters_left = nullptr;
GtkListStore *model_rasters_right = nullptr;

void rastermodel_module_init() {}
void rastermodel_insert_bar_treeview_columns(GtkTreeView *) {}
gint rastermodel_sort_iter_compare_func(GtkTreeModel *, GtkTreeIter *, GtkTreeIter *, gpointer) { return 0; }
GtkTreeView * rastermodel_treeview_of(GtkListStore *) { return nullptr; }
gboolean rastermodel_get_selected_iter(GtkTreeView *, GtkTreeIter *) { return 0; }
RasterBar rastermodel_get_bar(GtkTreeModel *, GtkTreeIter *) { return {}; }
std::vector<RasterBar> rastermodel_get_all_bars(GtkListStore *) { return {}; }
void rastermodel_append_bar(GtkListStore *, const RasterBar &) {}
void rastermodel_clear_list(GtkListStore *) {}
gboolean rastermodel_remove_selected_bar(GtkTreeView *) { return 0; }
void rastermodel_add_bar_left() {}
void rastermodel_add_bar_right() {}
void rastermodel_remove_bar_left() {}
void rastermodel_remove_bar_right() {}
void rastermodel_delete_all_bars() {}
void rastermodel_get_bars_left(guint8 *, int) {}
void rastermodel_get_bars_right(guint8 *, int) {}
gboolean rastermodel_foreach_find_last_used_line(GtkTreeModel *, GtkTreePath *, GtkTreeIter *, gpointer) { return 0; }
gboolean rastermodel_foreach_find_first_unused_line(GtkTreeModel *, GtkTreePath *, GtkTreeIter *, gpointer) { return 0; }
gboolean rastermodel_foreach_render_lines(GtkTreeModel *, GtkTreePath *, GtkTreeIter *, gpointer) { return 0; }
gboolean gtk_tree_model_iter_previous(GtkTreeModel *, GtkTreeIter *) { return 0; }
void rastermodel_move_cursor(GtkTreeView *, GtkTreeModel *, GtkTreeIter *) {}
void rastermodel_on_cell_edited(GtkCellRendererText *, gchar *, gchar *, gpointer) {}
int rastermodel_key_press_left(guint, guint) { return 0; }
int rastermodel_key_press_right(guint, guint) { return 0; }
void rastermodel_button_press_left(int) {}
void rastermodel_button_press_right(int) {}
void rastermodel_render_lines_left(cairo_t *, int) {}
void rastermodel_render_lines_right(cairo_t *, int) {}
void rastermodel_mark_selection(GtkTreeView *, GtkTreeModel *, cairo_t *) {}
void rastermodel_fill_models_from_arrays() {}
void rastermodel_fill_models_from_arrays_inner(GtkListStore *) {}
void rastermodel_fill_arrays_from_models(int) {}
void rastermodel_fill_arrays_from_models_inner(GtkListStore *, int) {}
void rastermodel_expand_picture(GdkPixbuf *, int) {}
void rastermodel_expand_picture_inner(GtkListStore *, GdkPixbuf *, int) {}
void rastermodel_update_post_editing() {}
