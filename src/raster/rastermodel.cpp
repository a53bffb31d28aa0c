// SPDX-License-Identifier: GPL-2.0-or-later
// The two bar lists and their tree views: set-up, sort order, row access, adding with the
// gap search, removing, deleting all, the list visitors and the drawing of a border area in
// extended mode. The Color column shows each bar's colour as a swatch in the palette the
// shell last set.
#include "raster/rastermodel.h"

#include <algorithm>
#include <array>
#include <memory>

#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "picture/palette.h"

// Null until rastermodel_module_init has run. The pointers own nothing, so code that takes a list
// off its view must hold a reference of its own for as long as the list is detached.
GtkListStore *model_rasters_left = nullptr;
GtkListStore *model_rasters_right = nullptr;

namespace {

GtkTreeView *treeview_rasters_left = nullptr;
GtkTreeView *treeview_rasters_right = nullptr;
// Both callbacks may be null; the functions that call them test for that first.
void (*rastermodel_redraw_borders)() = nullptr;
void (*rastermodel_report_refusal)(const char *message) = nullptr;

// The Color column's swatches, one per colour of the palette they were made in.
constexpr int swatch_width = 16;
constexpr int swatch_height = 12;
constexpr int swatch_colours = 16;
// The number alone cannot tell whether swatches exist, since 0 is also a value a caller may ask
// for; an empty swatches[0] marks that none were made yet.
int swatch_palette = 0;
std::array<PixbufHolder, swatch_colours> swatches;

// Makes the swatches anew when the palette differs from the one they show.
void rastermodel_make_swatches(int palette)
{
    if (palette == swatch_palette && swatches[0])
        return;
    for (int index = 0; index < swatch_colours; index++) {
        guint8 rgb[3];
        palette_get_rgb_at_index(palette, index, rgb);
        swatches[index].reset(
            gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, swatch_width, swatch_height));
        // The fill colour is packed as red, green, blue, alpha from the top byte down: 0x12, 0x34,
        // 0x56 give 0x123456ff. Each byte is widened to guint32 first, because a red of 128 or
        // more shifted by 24 would not fit a signed int.
        gdk_pixbuf_fill(swatches[index].get(), guint32(rgb[0]) << 24 | guint32(rgb[1]) << 16 |
                                                   guint32(rgb[2]) << 8 | 0xff);
    }
    swatch_palette = palette;
}

// The swatch beside a bar's colour number: the colour as the screen shows it.
void rastermodel_color_swatch_data(GtkTreeViewColumn *, GtkCellRenderer *renderer,
                                   GtkTreeModel *model, GtkTreeIter *iter, gpointer)
{
    // Asks for the palette already in use, so this builds swatches only when a cell is drawn
    // before rastermodel_set_palette was called; afterwards it returns at once.
    rastermodel_make_swatches(swatch_palette);
    const int color = rastermodel_get_bar(model, iter).color;
    // The mask keeps the index inside the array for whatever number the row holds: 17 shows swatch
    // 1 and -1 shows swatch 15. It works because swatch_colours is a power of two.
    g_object_set(renderer, "pixbuf", swatches[color & (swatch_colours - 1)].get(), nullptr);
}

struct TreePathFree {
    void operator()(GtkTreePath *path) const { gtk_tree_path_free(path); }
};
using TreePathHolder = std::unique_ptr<GtkTreePath, TreePathFree>;

// Colour of a new bar: white, which shows on most base colours.
constexpr int new_bar_color = 1;

GtkListStore *rastermodel_new_list()
{
    // The three types stand in the order of the RASTERBAR_COLUMN values and must stay int, as
    // rastermodel_get_bar reads them straight into int fields.
    GtkListStore *list = gtk_list_store_new(RASTERBAR_COLUMNS, G_TYPE_INT, G_TYPE_INT, G_TYPE_INT);
    GtkTreeSortable *sortable = GTK_TREE_SORTABLE(list);
    gtk_tree_sortable_set_sort_func(sortable, RASTERBAR_COLUMN_LINE,
                                    rastermodel_sort_iter_compare_func, nullptr, nullptr);
    // Sorting is on from the start, so rows find their place as they are inserted. The gap search
    // relies on this ascending order, since it compares a row only with the one before it.
    gtk_tree_sortable_set_sort_column_id(sortable, RASTERBAR_COLUMN_LINE, GTK_SORT_ASCENDING);
    return list;
}

// The view holds the only lasting reference to its list.
GtkTreeView *rastermodel_attach_new_list(GtkTreeView *treeview, GtkListStore **list)
{
    *list = rastermodel_new_list();
    // Followed before the view connects, so the view's handlers already read the list's
    // copy as changed.
    rastermodel_follow_list(*list);
    rastermodel_insert_bar_treeview_columns(treeview);
    gtk_tree_view_set_model(treeview, GTK_TREE_MODEL(*list));
    // Drops the creating reference only after the view has taken its own; in the other order the
    // list would be freed here.
    g_object_unref(*list);
    return treeview;
}

// The new bar goes below the last used line; when the bars already reach line 250, into
// the first gap, and where there is none onto line 51. A gap found no earlier than the last
// line is refused.
void rastermodel_add_bar(GtkListStore *list)
{
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    int line = first_editable_line - 1;
    gtk_tree_model_foreach(model, rastermodel_foreach_find_last_used_line, &line);
    line++;
    if (line > last_editable_line) {
        // Preset for the case without a gap, since the visitor writes only when it finds one. With
        // bars on 51..100 and 120..250 the first search gives 251, and this one then gives 101.
        line = first_editable_line;
        gtk_tree_model_foreach(model, rastermodel_foreach_find_first_unused_line, &line);
        if (line >= last_editable_line)
            return;
    }
    rastermodel_append_bar(list, {line, 1, new_bar_color});
}

}  // namespace

gint rastermodel_sort_iter_compare_func(GtkTreeModel *model, GtkTreeIter *a, GtkTreeIter *b,
                                        gpointer)
{
    // The start lines are compared, not subtracted, so that no pair of values can overflow the
    // result.
    const int start_a = rastermodel_get_bar(model, a).start;
    const int start_b = rastermodel_get_bar(model, b).start;
    if (start_a == start_b)
        return 0;
    return start_a < start_b ? -1 : 1;
}

void rastermodel_insert_bar_treeview_columns(GtkTreeView *treeview)
{
    const char *titles[RASTERBAR_COLUMNS] = {_("Line"), _("Height"), _("Color")};
    for (int column = 0; column < RASTERBAR_COLUMNS; column++) {
        GtkCellRenderer *renderer = gtk_cell_renderer_text_new();
        g_object_set(renderer, "xalign", 0.0, "editable", TRUE, nullptr);
        // The edit handler gets the view as its user data, so the column number has to travel on
        // the renderer itself.
        g_object_set_data(G_OBJECT(renderer), "column", GINT_TO_POINTER(column));
        g_signal_connect(renderer, "editing-started",
                         G_CALLBACK(rastermodel_on_cell_editing_started), treeview);
        g_signal_connect(renderer, "editing-canceled",
                         G_CALLBACK(rastermodel_on_cell_editing_canceled), nullptr);
        g_signal_connect(renderer, "edited", G_CALLBACK(rastermodel_on_cell_edited), treeview);
        GtkTreeViewColumn *tree_column = gtk_tree_view_column_new();
        gtk_tree_view_column_set_title(tree_column, titles[column]);
        if (column == RASTERBAR_COLUMN_COLOR) {
            // The Color column holds two renderers: the swatch, packed first at its own width and
            // filled by the data function, and the editable number, which takes the remaining
            // width and reads its text from the model.
            GtkCellRenderer *swatch = gtk_cell_renderer_pixbuf_new();
            gtk_tree_view_column_pack_start(tree_column, swatch, FALSE);
            gtk_tree_view_column_set_cell_data_func(tree_column, swatch,
                                                    rastermodel_color_swatch_data, nullptr,
                                                    nullptr);
        }
        gtk_tree_view_column_pack_start(tree_column, renderer, TRUE);
        gtk_tree_view_column_add_attribute(tree_column, renderer, "text", column);
        gtk_tree_view_append_column(treeview, tree_column);
    }
}

void rastermodel_module_init(GtkTreeView *left, GtkTreeView *right, void (*redraw_borders)(),
                             void (*report_refusal)(const char *message))
{
    // The callbacks are stored before the lists and views are connected, so they are in place for
    // anything the set-up triggers.
    rastermodel_redraw_borders = redraw_borders;
    rastermodel_report_refusal = report_refusal;
    treeview_rasters_left = rastermodel_attach_new_list(left, &model_rasters_left);
    treeview_rasters_right = rastermodel_attach_new_list(right, &model_rasters_right);
}

GtkTreeView *rastermodel_treeview_of(GtkListStore *list)
{
    return list == model_rasters_left ? treeview_rasters_left : treeview_rasters_right;
}

int rastermodel_side_of(GtkListStore *list)
{
    return list == model_rasters_left ? side_left : side_right;
}

gboolean rastermodel_get_selected_iter(GtkTreeView *treeview, GtkTreeIter *iter)
{
    GtkTreeSelection *selection = gtk_tree_view_get_selection(treeview);
    // Counting first leaves `iter` untouched when no row or several rows are selected. The row is
    // then fetched through the path list, which also works for a view that allows multiple
    // selection.
    if (gtk_tree_selection_count_selected_rows(selection) != 1)
        return FALSE;
    GtkTreeModel *model = nullptr;
    GList *rows = gtk_tree_selection_get_selected_rows(selection, &model);
    const gboolean found =
        rows && gtk_tree_model_get_iter(model, iter, static_cast<GtkTreePath *>(rows->data));
    // The list and the paths in it belong to the caller; `iter` was filled before they are freed
    // and does not depend on them.
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return found;
}

RasterBar rastermodel_get_bar(GtkTreeModel *model, GtkTreeIter *iter)
{
    RasterBar bar{};
    // The closing -1 ends the column list; without it the call would read past its arguments.
    gtk_tree_model_get(model, iter, RASTERBAR_COLUMN_LINE, &bar.start, RASTERBAR_COLUMN_HEIGHT,
                       &bar.height, RASTERBAR_COLUMN_COLOR, &bar.color, -1);
    return bar;
}

void rastermodel_append_bar(GtkListStore *list, const RasterBar &bar)
{
    // Inserting the row together with its values means handlers and the sort see a complete bar at
    // once. An append followed by a set would first show them an empty row.
    gtk_list_store_insert_with_values(list, nullptr, -1, RASTERBAR_COLUMN_LINE, bar.start,
                                      RASTERBAR_COLUMN_HEIGHT, bar.height,
                                      RASTERBAR_COLUMN_COLOR, bar.color, -1);
}

namespace {

// Fills `list` with `bars` alone while it is detached from its view, so the view is not
// updated row by row.
void rastermodel_refill_detached(GtkListStore *list, const std::vector<RasterBar> &bars)
{
    // Fit only for the two lists of module init: any other list would be put into the right view
    // in place of its own.
    GtkTreeView *treeview = rastermodel_treeview_of(list);
    // Detaching makes the view give up its reference, which would free the list before it is
    // refilled. The view's selection and cursor do not survive the detour.
    g_object_ref(list);
    gtk_tree_view_set_model(treeview, nullptr);
    gtk_list_store_clear(list);
    for (const RasterBar &bar : bars)
        rastermodel_append_bar(list, bar);
    gtk_tree_view_set_model(treeview, GTK_TREE_MODEL(list));
    g_object_unref(list);
}

}  // namespace

void rastermodel_cancel_cell_edit(GtkListStore *list)
{
    // The view holds its cell editor as a child of its own while the cell is edited.
    std::vector<GtkCellEditable *> editors;
    gtk_container_forall(
        GTK_CONTAINER(rastermodel_treeview_of(list)),
        [](GtkWidget *child, gpointer found) {
            if (GTK_IS_CELL_EDITABLE(child))
                static_cast<std::vector<GtkCellEditable *> *>(found)->push_back(
                    GTK_CELL_EDITABLE(child));
        },
        &editors);
    for (GtkCellEditable *editor : editors) {
        if (GTK_IS_ENTRY(editor))
            GTK_ENTRY(editor)->editing_canceled = TRUE;
        gtk_cell_editable_editing_done(editor);
        gtk_cell_editable_remove_widget(editor);
    }
}

void rastermodel_clear_list(GtkListStore *list)
{
    rastermodel_refill_detached(list, {});
}

void rastermodel_replace_bars(GtkListStore *list, const std::vector<RasterBar> &bars)
{
    // A copy of its own, so the comparison in the loop below is not disturbed as rows are
    // rewritten.
    const std::vector<RasterBar> current = rastermodel_get_all_bars(list);
    if (current == bars)
        return;
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    // Rows whose start lines, the sort key, all stay keep their places when rewritten.
    if (std::ranges::equal(current, bars, {}, &RasterBar::start, &RasterBar::start)) {
        GtkTreeIter iter;
        // There is a first row here: two empty lists are equal and have already returned above,
        // and equal start lines imply equal lengths.
        gtk_tree_model_get_iter_first(model, &iter);
        // Row number and iterator advance together, and only rows that differ are written.
        // Changing {60, 2, 1} to {60, 5, 1} sets one row in place, while {61, 2, 1} would lead to
        // a refill.
        for (size_t row = 0; row < bars.size(); row++, gtk_tree_model_iter_next(model, &iter))
            if (current[row] != bars[row])
                gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_HEIGHT, bars[row].height,
                                   RASTERBAR_COLUMN_COLOR, bars[row].color, -1);
        return;
    }
    // The list sorts what it is given, so the order of `bars` is kept only if their start lines
    // ascend.
    rastermodel_refill_detached(list, bars);
}

gboolean rastermodel_foreach_find_last_used_line(GtkTreeModel *model, GtkTreePath *,
                                                 GtkTreeIter *iter, gpointer last_line)
{
    const RasterBar bar = rastermodel_get_bar(model, iter);
    int &last = *static_cast<int *>(last_line);
    // Every row is looked at, because a long bar further up may reach below the last one: 60 with
    // height 100 ends on 159, past a bar at 100 with height 5, which ends on 104.
    if (bar.start + bar.height - 1 > last)
        last = bar.start + bar.height - 1;
    return FALSE;
}

// A row whose start lies beyond the end of the row before it ends the search; only that one
// neighbour counts, so the gap found may lie inside a longer bar further up.
gboolean rastermodel_foreach_find_first_unused_line(GtkTreeModel *model, GtkTreePath *,
                                                    GtkTreeIter *iter, gpointer first_line)
{
    int candidate = first_editable_line;
    // Stepping back overwrites the iterator, and the current row is still needed afterwards.
    GtkTreeIter previous = *iter;
    if (gtk_tree_model_iter_previous(model, &previous)) {
        const RasterBar bar = rastermodel_get_bar(model, &previous);
        candidate = bar.start + bar.height;
    }
    // A bar at 60 with height 5 makes the candidate 65: a next bar at 65 touches it and the walk
    // goes on, one at 70 leaves a gap and 65 is reported.
    if (rastermodel_get_bar(model, iter).start <= candidate)
        return FALSE;
    *static_cast<int *>(first_line) = candidate;
    return TRUE;
}

void rastermodel_add_bar_left()
{
    rastermodel_add_bar(model_rasters_left);
}

void rastermodel_add_bar_right()
{
    rastermodel_add_bar(model_rasters_right);
}

gboolean rastermodel_remove_selected_bar(GtkTreeView *treeview)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(treeview, &iter))
        return FALSE;
    GtkTreeModel *model = gtk_tree_view_get_model(treeview);
    // The removal moves `iter` to the following row and returns FALSE when there was none.
    // Removing the last row therefore sets no new cursor, yet the function still reports success.
    if (gtk_list_store_remove(GTK_LIST_STORE(model), &iter))
        rastermodel_move_cursor(treeview, model, &iter);
    return TRUE;
}

void rastermodel_remove_bar_left()
{
    rastermodel_remove_selected_bar(treeview_rasters_left);
}

void rastermodel_remove_bar_right()
{
    rastermodel_remove_selected_bar(treeview_rasters_right);
}

void rastermodel_delete_all_bars()
{
    rastermodel_clear_list(model_rasters_left);
    rastermodel_clear_list(model_rasters_right);
}

Bars rastermodel_bars()
{
    // The result is a snapshot: later edits of the lists do not reach it, and changes made to it
    // do not reach the lists.
    Bars bars = bars_new(BarForm::lists);
    bars.sides[side_left].list = rastermodel_get_all_bars(model_rasters_left);
    bars.sides[side_right].list = rastermodel_get_all_bars(model_rasters_right);
    return bars;
}

std::optional<RasterLineRange> rastermodel_selected_lines(GtkListStore *list)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(rastermodel_treeview_of(list), &iter))
        return std::nullopt;
    const RasterBar bar = rastermodel_get_bar(GTK_TREE_MODEL(list), &iter);
    return RasterLineRange{bar.start, bar.start + bar.height - 1};
}

namespace {

// The bars of the side's list in list order, the dark strip on the outer edge and the white
// marker beside the selected bar. A later bar paints over an earlier one, so where bars
// overlap the larger start line shows.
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

gboolean gtk_tree_model_iter_previous(GtkTreeModel *model, GtkTreeIter *iter)
{
    TreePathHolder path(gtk_tree_model_get_path(model, iter));
    // Goes through the row's path, since the model interface steps forwards only. On the first row
    // gtk_tree_path_prev fails and `iter` is invalidated below, so callers must pass a copy if
    // they still need the row.
    if (path && gtk_tree_path_prev(path.get()) && gtk_tree_model_get_iter(model, iter, path.get()))
        return TRUE;
    iter->stamp = 0;
    return FALSE;
}

void rastermodel_move_cursor(GtkTreeView *treeview, GtkTreeModel *model, GtkTreeIter *iter)
{
    TreePathHolder path(gtk_tree_model_get_path(model, iter));
    // The null column and FALSE place the cursor on the row as a whole without opening a cell
    // editor.
    gtk_tree_view_set_cursor(treeview, path.get(), nullptr, FALSE);
}

void rastermodel_update_post_editing()
{
    if (rastermodel_redraw_borders)
        rastermodel_redraw_borders();
}

void rastermodel_set_palette(int palette)
{
    // The swatches are replaced before the redraw is queued, so the cells pick up the new ones.
    // The views may still be null here, which lets the palette be set before module init.
    rastermodel_make_swatches(palette);
    for (GtkTreeView *treeview : {treeview_rasters_left, treeview_rasters_right})
        if (treeview)
            gtk_widget_queue_draw(GTK_WIDGET(treeview));
}

void rastermodel_report_cell_refusal(const char *message)
{
    if (rastermodel_report_refusal)
        rastermodel_report_refusal(message);
}
