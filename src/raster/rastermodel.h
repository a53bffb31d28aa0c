// SPDX-License-Identifier: GPL-2.0-or-later
// Extended input mode in the window: the two sorted bar lists with their tree views, their
// editing and drawing. The lists' data and its operations are those of bars.h.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <gtk/gtk.h>

#include "bars/bars.h"
#include "picture/frame.h"

enum { RASTERBAR_COLUMN_LINE, RASTERBAR_COLUMN_HEIGHT, RASTERBAR_COLUMN_COLOR, RASTERBAR_COLUMNS };

extern GtkListStore *model_rasters_left;
extern GtkListStore *model_rasters_right;

// Gives the two tree views of the main window each its sorted list and columns;
// `redraw_borders` queues the redraw of both side borders that follows a cell edit, and
// `report_refusal` shows the reason why a cell's new text was not taken.
void rastermodel_module_init(GtkTreeView *left, GtkTreeView *right, void (*redraw_borders)(),
                             void (*report_refusal)(const char *message));
void rastermodel_insert_bar_treeview_columns(GtkTreeView *treeview);
// Orders rows by start line only; rows with the same start line compare equal.
gint rastermodel_sort_iter_compare_func(GtkTreeModel *model, GtkTreeIter *a, GtkTreeIter *b,
                                        gpointer user_data);

// The tree view that shows `list`: the left one for model_rasters_left, else the right one.
GtkTreeView *rastermodel_treeview_of(GtkListStore *list);
// The border whose bars `list` holds: side_left (bars.h) for model_rasters_left,
// else side_right.
int rastermodel_side_of(GtkListStore *list);
// The selected row of `treeview`; FALSE unless exactly one row is selected.
gboolean rastermodel_get_selected_iter(GtkTreeView *treeview, GtkTreeIter *iter);
RasterBar rastermodel_get_bar(GtkTreeModel *model, GtkTreeIter *iter);
// Keeps a copy of `list` in step with it from now on (rastermodel_copy.cpp), for the two
// bar lists module init makes.
void rastermodel_follow_list(GtkListStore *list);
// All bars of `list` in list order: of a followed list its copy, which readers share until
// the list changes; any other list is read row by row.
using RasterBarsShared = std::shared_ptr<const std::vector<RasterBar>>;
RasterBarsShared rastermodel_shared_bars(GtkListStore *list);
std::vector<RasterBar> rastermodel_get_all_bars(GtkListStore *list);
// Inserts a row at its sorted place, after any bar with the same start line.
void rastermodel_append_bar(GtkListStore *list, const RasterBar &bar);
// Empties `list` while it is detached from its view, so the view is not updated row by row.
void rastermodel_clear_list(GtkListStore *list);
// Closes an open cell editor of the view of `list` without taking its text.
void rastermodel_cancel_cell_edit(GtkListStore *list);
// Makes `list` hold exactly `bars`, in that order. When every start line stays, the rows are
// rewritten in place and the view keeps its rows; otherwise the list is refilled detached.
void rastermodel_replace_bars(GtkListStore *list, const std::vector<RasterBar> &bars);
// Removes the selected bar of `treeview`; the following bar, if any, becomes the selected one.
// FALSE when not exactly one bar was selected.
gboolean rastermodel_remove_selected_bar(GtkTreeView *treeview);

void rastermodel_add_bar_left();
void rastermodel_add_bar_right();
void rastermodel_remove_bar_left();
void rastermodel_remove_bar_right();
void rastermodel_delete_all_bars();

// List visitors; FALSE goes on, TRUE stops the walk.
gboolean rastermodel_foreach_find_last_used_line(GtkTreeModel *model, GtkTreePath *path,
                                                 GtkTreeIter *iter, gpointer last_line);
gboolean rastermodel_foreach_find_first_unused_line(GtkTreeModel *model, GtkTreePath *path,
                                                    GtkTreeIter *iter, gpointer first_line);

// Steps `iter` back to the preceding row; at the first row returns FALSE and marks `iter`
// invalid. GTK+ 2 has no such call; the program supplies it.
gboolean gtk_tree_model_iter_previous(GtkTreeModel *model, GtkTreeIter *iter);
// Makes the row the view's cursor row, which selects it.
void rastermodel_move_cursor(GtkTreeView *treeview, GtkTreeModel *model, GtkTreeIter *iter);

// The "edited" handler of every cell of both views; the renderer carries its column number
// under the data key "column". The value reaches the row the editor was opened on, wherever
// changes of the list have moved it since, and is dropped when that row is gone.
void rastermodel_on_cell_edited(GtkCellRendererText *renderer, gchar *path, gchar *new_text,
                                gpointer treeview);
// An opened cell editor follows its row from here on; a cancelled one lets it go.
void rastermodel_on_cell_editing_started(GtkCellRenderer *renderer, GtkCellEditable *editable,
                                         gchar *path, gpointer treeview);
void rastermodel_on_cell_editing_canceled(GtkCellRenderer *renderer, gpointer);
// `state` is the event's modifiers masked with Shift, Control and Mod1; 1 asks for a redraw.
int rastermodel_key_press_left(guint keyval, guint state);
int rastermodel_key_press_right(guint keyval, guint state);
// `row` is the picture row under the pointer (0 = raster line 51).
void rastermodel_button_press_left(int row);
void rastermodel_button_press_right(int row);

// Draw onto a border area already painted in the base colour, in the look's palette and
// zoom; with `mark` 1 the marker beside the selected bar too.
void rastermodel_render_lines_left(cairo_t *cr, int mark, const ScreenLook &look);
void rastermodel_render_lines_right(cairo_t *cr, int mark, const ScreenLook &look);
// The lines the selected bar of `list` covers, or nothing without one selected.
std::optional<RasterLineRange> rastermodel_selected_lines(GtkListStore *list);

// Both lists as bars of the extended form.
Bars rastermodel_bars();

// Queues a redraw of both side borders after a cell was edited, as module init was told.
void rastermodel_update_post_editing();
// Shows the Color column's swatches in `palette` from now on; both lists are redrawn.
void rastermodel_set_palette(int palette);
// Hands the reason why a cell's new text was not taken to the reporter module init was given.
void rastermodel_report_cell_refusal(const char *message);
