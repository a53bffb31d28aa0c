// SPDX-License-Identifier: GPL-2.0-or-later
// A copy of each bar list kept in step with the list through the signals every change of a
// list raises, so that reading a list whole walks no rows: a row changed, inserted or
// deleted is the one bar at its index, a reorder permutes the copy. Readers share the copy
// until the list changes again.
#include "raster/rastermodel.h"

#include <array>
#include <memory>

namespace {

struct FollowedList {
    GtkListStore *list = nullptr;
    std::shared_ptr<std::vector<RasterBar>> copy;
};

// The two bar lists, once module init has made them.
std::array<FollowedList, 2> followed;

FollowedList *rastermodel_followed(GtkListStore *list)
{
    for (FollowedList &entry : followed)
        if (entry.list && entry.list == list)
            return &entry;
    return nullptr;
}

// Every bar of the list, row by row.
std::vector<RasterBar> rastermodel_walk_bars(GtkListStore *list)
{
    std::vector<RasterBar> bars;
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    GtkTreeIter iter;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter))
        bars.push_back(rastermodel_get_bar(model, &iter));
    return bars;
}

void rastermodel_read_copy(FollowedList &entry)
{
    entry.copy = std::make_shared<std::vector<RasterBar>>(rastermodel_walk_bars(entry.list));
}

int rastermodel_row_of(GtkTreePath *path)
{
    return gtk_tree_path_get_indices(path)[0];
}

// The copy, unshared from its readers, for a change at `row`; none when `row` lies beyond
// its size plus `extra`, which would mean the copy fell out of step with the list: then it
// is read from the list anew.
std::vector<RasterBar> *rastermodel_copy_to_change(gpointer data, int row, size_t extra)
{
    FollowedList &entry = *static_cast<FollowedList *>(data);
    if (row < 0 || static_cast<size_t>(row) >= entry.copy->size() + extra) {
        rastermodel_read_copy(entry);
        return nullptr;
    }
    if (entry.copy.use_count() > 1)
        entry.copy = std::make_shared<std::vector<RasterBar>>(*entry.copy);
    return entry.copy.get();
}

void rastermodel_on_row_changed(GtkTreeModel *model, GtkTreePath *path, GtkTreeIter *iter,
                                gpointer entry)
{
    const int row = rastermodel_row_of(path);
    if (std::vector<RasterBar> *bars = rastermodel_copy_to_change(entry, row, 0))
        (*bars)[row] = rastermodel_get_bar(model, iter);
}

void rastermodel_on_row_inserted(GtkTreeModel *model, GtkTreePath *path, GtkTreeIter *iter,
                                 gpointer entry)
{
    const int row = rastermodel_row_of(path);
    if (std::vector<RasterBar> *bars = rastermodel_copy_to_change(entry, row, 1))
        bars->insert(bars->begin() + row, rastermodel_get_bar(model, iter));
}

void rastermodel_on_row_deleted(GtkTreeModel *, GtkTreePath *path, gpointer entry)
{
    const int row = rastermodel_row_of(path);
    if (std::vector<RasterBar> *bars = rastermodel_copy_to_change(entry, row, 0))
        bars->erase(bars->begin() + row);
}

// `new_order` names for every row the row it was before.
void rastermodel_on_rows_reordered(GtkTreeModel *model, GtkTreePath *, GtkTreeIter *,
                                   gpointer new_order, gpointer data)
{
    FollowedList &entry = *static_cast<FollowedList *>(data);
    const std::vector<RasterBar> &old = *entry.copy;
    const int rows = static_cast<int>(old.size());
    const gint *order = static_cast<const gint *>(new_order);
    auto reordered = std::make_shared<std::vector<RasterBar>>();
    const bool in_step = gtk_tree_model_iter_n_children(model, nullptr) == rows;
    for (int row = 0; in_step && row < rows && order[row] >= 0 && order[row] < rows; row++)
        reordered->push_back(old[static_cast<size_t>(order[row])]);
    if (in_step && static_cast<int>(reordered->size()) == rows)
        entry.copy = reordered;
    else
        rastermodel_read_copy(entry);
}

}  // namespace

void rastermodel_follow_list(GtkListStore *list)
{
    for (FollowedList &entry : followed) {
        if (entry.list)
            continue;
        entry.list = list;
        rastermodel_read_copy(entry);
        g_signal_connect(list, "row-changed", G_CALLBACK(rastermodel_on_row_changed), &entry);
        g_signal_connect(list, "row-inserted", G_CALLBACK(rastermodel_on_row_inserted), &entry);
        g_signal_connect(list, "row-deleted", G_CALLBACK(rastermodel_on_row_deleted), &entry);
        g_signal_connect(list, "rows-reordered", G_CALLBACK(rastermodel_on_rows_reordered),
                         &entry);
        return;
    }
}

RasterBarsShared rastermodel_shared_bars(GtkListStore *list)
{
    if (const FollowedList *entry = rastermodel_followed(list))
        return entry->copy;
    return std::make_shared<const std::vector<RasterBar>>(rastermodel_walk_bars(list));
}

std::vector<RasterBar> rastermodel_get_all_bars(GtkListStore *list)
{
    return *rastermodel_shared_bars(list);
}
