// SPDX-License-Identifier: GPL-2.0-or-later
// Extended-mode editing: the cells of both bar lists, the keys of a focused border area
// acting on that side's selected bar, and clicks selecting the bar under the pointer.
#include "raster/rastermodel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include <gdk/gdkkeysyms.h>
#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "raster/rasterarray.h"

namespace {

// The longest bar there can be, and the line just below the last editable one, where
// every bar must have ended.
constexpr int max_bar_height = picture_height;
constexpr int end_line_limit = last_editable_line + 1;
constexpr int max_color = 15;

// The renderer's data key for the row its open editor was started on.
constexpr const char *edited_row_key = "edited-row";

// The decimal number at the start of the text: leading blanks and a sign are allowed,
// anything after the digits is ignored ("12abc" is 12). No number, or one beyond the int
// range, gives nothing.
std::optional<int> rastermodel_parse_cell_number(const char *text)
{
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

int rastermodel_set_color(GtkTreeModel *model, GtkTreeIter *iter, int color)
{
    gtk_list_store_set(GTK_LIST_STORE(model), iter, RASTERBAR_COLUMN_COLOR, color, -1);
    return 1;
}

int rastermodel_select_next(GtkTreeView *treeview, GtkTreeModel *model, GtkTreeIter iter)
{
    if (!gtk_tree_model_iter_next(model, &iter))
        return 0;
    rastermodel_move_cursor(treeview, model, &iter);
    return 1;
}

int rastermodel_select_previous(GtkTreeView *treeview, GtkTreeModel *model, GtkTreeIter iter)
{
    if (!gtk_tree_model_iter_previous(model, &iter))
        return 0;
    rastermodel_move_cursor(treeview, model, &iter);
    return 1;
}

// Shift alone turns keypad 2 and 8 into steps through the list; otherwise the two key rows
// and the keypad digits give the colours they paint in compact mode.
int rastermodel_key_press(GtkTreeView *treeview, guint keyval, guint state)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(treeview, &iter))
        return 0;
    GtkTreeModel *model = gtk_tree_view_get_model(treeview);
    const RasterKeyModifier modifier = rasterarray_key_modifier(state);
    const bool shift_alone = modifier == RasterKeyModifier::shift;

    if (const int color = rasterarray_color_of_key(keyval); color >= 0)
        return rastermodel_set_color(model, &iter, color);
    if (keyval == GDK_KEY_KP_2 && shift_alone)
        return rastermodel_select_next(treeview, model, iter);
    if (const int color = rasterarray_color_of_keypad_key(keyval, modifier); color >= 0)
        return rastermodel_set_color(model, &iter, color);
    switch (keyval) {
    case GDK_KEY_KP_8: return shift_alone ? rastermodel_select_previous(treeview, model, iter) : 0;
    case GDK_KEY_Up: return rastermodel_select_previous(treeview, model, iter);
    case GDK_KEY_Down: return rastermodel_select_next(treeview, model, iter);
    case GDK_KEY_Delete: return rastermodel_remove_selected_bar(treeview) ? 1 : 0;
    default: return 0;
    }
}

// The first covering bar in list order is chosen, the one with the smallest start line.
void rastermodel_button_press(GtkListStore *list, int row)
{
    const int line = row + first_editable_line;
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    GtkTreeIter iter;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter)) {
        const RasterBar bar = rastermodel_get_bar(model, &iter);
        if (bar.covers(line)) {
            rastermodel_move_cursor(rastermodel_treeview_of(list), model, &iter);
            return;
        }
    }
}

// The row an edit is meant for. The editor's path string was taken when it opened, and the
// list may have changed since (a bar added above it, the bar removed), so the row reference
// taken then decides; only an edit raised without an editor goes by the path alone.
gboolean rastermodel_find_edited_row(GtkCellRendererText *renderer, GtkTreeModel *model,
                                     const char *path, GtkTreeIter *iter)
{
    auto *row = static_cast<GtkTreeRowReference *>(
        g_object_steal_data(G_OBJECT(renderer), edited_row_key));
    if (!row)
        return gtk_tree_model_get_iter_from_string(model, iter, path);
    GtkTreePath *current = gtk_tree_row_reference_get_path(row);
    gtk_tree_row_reference_free(row);
    const gboolean found = current && gtk_tree_model_get_iter(model, iter, current);
    gtk_tree_path_free(current);
    return found;
}

// Says why `text` was not taken in `column`: the column's range, with the text as typed.
void rastermodel_refuse_cell(int column, const char *text)
{
    const char *format = nullptr;
    int lowest = 0;
    int highest = 0;
    switch (column) {
    case RASTERBAR_COLUMN_LINE:
        format = _("Line \"%s\" not taken: a bar starts on a line from %d to %d");
        lowest = first_editable_line;
        highest = last_editable_line;
        break;
    case RASTERBAR_COLUMN_HEIGHT:
        format = _("Height \"%s\" not taken: a bar is %d to %d lines high");
        highest = max_bar_height;
        break;
    case RASTERBAR_COLUMN_COLOR:
        format = _("Color \"%s\" not taken: a colour is a number from %d to %d");
        highest = max_color;
        break;
    default:
        return;
    }
    const StringHolder message(g_strdup_printf(format, text, lowest, highest));
    rastermodel_report_cell_refusal(message.get());
}

}  // namespace

void rastermodel_on_cell_editing_started(GtkCellRenderer *renderer, GtkCellEditable *,
                                         gchar *path, gpointer treeview)
{
    GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(treeview));
    GtkTreePath *tree_path = gtk_tree_path_new_from_string(path);
    GtkTreeRowReference *row =
        model && tree_path ? gtk_tree_row_reference_new(model, tree_path) : nullptr;
    gtk_tree_path_free(tree_path);
    g_object_set_data_full(G_OBJECT(renderer), edited_row_key, row,
                           reinterpret_cast<GDestroyNotify>(gtk_tree_row_reference_free));
}

void rastermodel_on_cell_editing_canceled(GtkCellRenderer *renderer, gpointer)
{
    g_object_set_data(G_OBJECT(renderer), edited_row_key, nullptr);
}

// A value out of its column's range is dropped, and the reporter told why; a new start line
// or height that would run the bar past line 250 shortens it instead.
void rastermodel_on_cell_edited(GtkCellRendererText *renderer, gchar *path, gchar *new_text,
                                gpointer treeview)
{
    GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(treeview));
    GtkTreeIter iter;
    if (!model || !rastermodel_find_edited_row(renderer, model, path, &iter))
        return;
    const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(renderer), "column"));
    const std::optional<int> value = rastermodel_parse_cell_number(new_text);
    if (!value) {
        rastermodel_refuse_cell(column, new_text);
        return;
    }
    const RasterBar bar = rastermodel_get_bar(model, &iter);
    GtkListStore *list = GTK_LIST_STORE(model);
    switch (column) {
    case RASTERBAR_COLUMN_LINE: {
        if (*value < first_editable_line || *value > last_editable_line) {
            rastermodel_refuse_cell(column, new_text);
            return;
        }
        const int height = *value + bar.height > end_line_limit ? end_line_limit - *value
                                                                : bar.height;
        gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_LINE, *value, RASTERBAR_COLUMN_HEIGHT,
                           height, -1);
        break;
    }
    case RASTERBAR_COLUMN_HEIGHT: {
        if (*value < 0 || *value > max_bar_height) {
            rastermodel_refuse_cell(column, new_text);
            return;
        }
        const int height = bar.start + *value > end_line_limit ? end_line_limit - bar.start
                                                               : *value;
        gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_HEIGHT, height, -1);
        break;
    }
    case RASTERBAR_COLUMN_COLOR:
        if (*value < 0 || *value > max_color) {
            rastermodel_refuse_cell(column, new_text);
            return;
        }
        gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_COLOR, *value, -1);
        break;
    default:
        return;
    }
    rastermodel_update_post_editing();
}

int rastermodel_key_press_left(guint keyval, guint state)
{
    return rastermodel_key_press(rastermodel_treeview_of(model_rasters_left), keyval, state);
}

int rastermodel_key_press_right(guint keyval, guint state)
{
    return rastermodel_key_press(rastermodel_treeview_of(model_rasters_right), keyval, state);
}

void rastermodel_button_press_left(int row)
{
    rastermodel_button_press(model_rasters_left, row);
}

void rastermodel_button_press_right(int row)
{
    rastermodel_button_press(model_rasters_right, row);
}
