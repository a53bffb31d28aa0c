// SPDX-License-Identifier: GPL-2.0-or-later
// The window's bars: the line arrays and the bar lists behind one choice of form, their
// snapshots, the toolbar's commands and what the status bar tells of a border.
#include "raster/bars_window.h"

#include <algorithm>

#include <gdk/gdkkeysyms.h>
#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"

namespace {

// Any value other than side_left selects the right list.
GtkListStore *bars_window_list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

// The list is flat, so the first index of the selected iterator's path is its row number. Gives -1
// when nothing is selected.
int bars_window_selected_row(GtkListStore *list)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(rastermodel_treeview_of(list), &iter))
        return -1;
    GtkTreePath *path = gtk_tree_model_get_path(GTK_TREE_MODEL(list), &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    // The indices belong to the path, so the row is copied out before the path is freed.
    gtk_tree_path_free(path);
    return row;
}

// Selects the bar in `row`, or none for -1 or a row the list does not have.
void bars_window_select_row(GtkListStore *list, int row)
{
    // A row that is already selected, or -1 with nothing selected, ends here and leaves the cursor
    // and the selection untouched.
    if (bars_window_selected_row(list) == row)
        return;
    GtkTreeView *treeview = rastermodel_treeview_of(list);
    GtkTreeIter iter;
    // The iterator is set only when the row exists. A negative row or one past the end of the list
    // goes to the other branch and clears the selection.
    if (row >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list), &iter, nullptr, row))
        rastermodel_move_cursor(treeview, GTK_TREE_MODEL(list), &iter);
    else
        gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(treeview));
}

// A cell edit runs from its editor opening to its text being taken; the list's own handler
// takes the text before the follower's runs. Only the text cells edit; the colour swatch
// does not.
void (*bars_window_cell_edit_before)() = nullptr;
// Both pointers are called without a null check. That holds because the handlers are connected
// only in bars_window_follow_cell_edits, after it has stored the two functions.
void (*bars_window_cell_edit_after)() = nullptr;

void bars_window_on_editing_started(GtkCellRenderer *, GtkCellEditable *, gchar *, gpointer)
{
    bars_window_cell_edit_before();
}

void bars_window_on_cell_edited(GtkCellRendererText *, gchar *, gchar *, gpointer)
{
    bars_window_cell_edit_after();
}

}  // namespace

int bars_window_selected_bar(int side)
{
    return bars_window_selected_row(bars_window_list_of(side));
}

void bars_window_select_bar(int side, int row)
{
    bars_window_select_row(bars_window_list_of(side), row);
}

// The lists come from the model and the line arrays are copied in beside them, so the result
// carries both forms whichever one is marked active.
Bars bars_window_get(BarForm form)
{
    Bars bars = rastermodel_bars();
    bars.form = form;
    for (int side : {side_left, side_right})
        bars.sides[side].lines = rasterarray_colors(side);
    return bars;
}

// The line arrays are overwritten unconditionally, but a list that already holds the same bars is
// skipped and so keeps its selection.
void bars_window_set(const Bars &bars)
{
    for (int side : {side_left, side_right}) {
        rasterarray_colors(side) = bars.sides[side].lines;
        GtkListStore *list = bars_window_list_of(side);
        if (rastermodel_get_all_bars(list) == bars.sides[side].list)
            continue;
        // Emptying the list first drops its rows together with their selection. Replacing alone,
        // as bars_window_restore does, keeps the rows whose start lines stay.
        rastermodel_clear_list(list);
        rastermodel_replace_bars(list, bars.sides[side].list);
    }
}

void bars_window_select_bar_starting_at(int side, int line)
{
    GtkListStore *list = bars_window_list_of(side);
    const RasterBarsShared bars = rastermodel_shared_bars(list);
    const auto bar = std::ranges::find(*bars, line, &RasterBar::start);
    bars_window_select_row(list, bar == bars->end() ? -1 : static_cast<int>(bar - bars->begin()));
}

void bars_window_convert(BarForm form, int base_color)
{
    // An edit open over a list reaches neither form: the lists may come back unchanged, and
    // without the keyboard focus the window never tells the editor that it lost it.
    for (int side : {side_left, side_right})
        rastermodel_cancel_cell_edit(bars_window_list_of(side));
    // The bars are read with the form being left marked as active, since that is the one to
    // convert from: a switch to lists starts from the lines, and the reverse.
    Bars bars = bars_window_get(form == BarForm::lists ? BarForm::lines : BarForm::lists);
    bars_convert(bars, form, base_color);
    bars_window_set(bars);
}

// Snapshots of an unchanged list share one vector, so equal pointers settle the comparison without
// reading the bars. Contents are compared only for different pointers, and then both must be set.
bool BarsSideSnapshot::same_bars(const BarsSideSnapshot &other) const
{
    return lines == other.lines && (list == other.list || *list == *other.list);
}

bool BarsSideSnapshot::same_view(const BarsSideSnapshot &other) const
{
    return same_bars(other) && selection_start == other.selection_start &&
           selection_end == other.selection_end && selection_active == other.selection_active &&
           selected_bar == other.selected_bar;
}

// The active form is not compared: the same bars captured in different forms count as equal.
bool BarsSnapshot::same_bars(const BarsSnapshot &other) const
{
    return sides[side_left].same_bars(other.sides[side_left]) &&
           sides[side_right].same_bars(other.sides[side_right]);
}

BarsSnapshot bars_window_capture(BarForm form)
{
    BarsSnapshot snapshot;
    snapshot.form = form;
    for (int side : {side_left, side_right}) {
        const RasterSelection selection = rasterarray_selection(side);
        GtkListStore *list = bars_window_list_of(side);
        // The values follow the field order of BarsSideSnapshot, so a field moved there must be
        // moved here too. The line array is copied, the list only shared.
        snapshot.sides[side] = {rasterarray_colors(side), rastermodel_shared_bars(list),
                                selection.start,          selection.end,
                                selection.active,         bars_window_selected_row(list)};
    }
    return snapshot;
}

// Works in three steps whose order matters: put back the saved data, convert it if the active form
// differs, then set the list selections.
void bars_window_restore(const BarsSnapshot &saved, BarForm form, int base_color)
{
    for (int side : {side_left, side_right}) {
        const BarsSideSnapshot &saved_side = saved.sides[side];
        rasterarray_colors(side) = saved_side.lines;
        RasterSelection selection = rasterarray_selection(side);
        selection.start = saved_side.selection_start;
        selection.end = saved_side.selection_end;
        selection.active = saved_side.selection_active;
        // The lists are left alone in one case only: saved with lines active and restored with
        // lists active. The conversion below then makes them from the restored lines. When lists
        // were saved and lines are active now, the lists must be put back, since the conversion
        // reads them.
        if (saved.form == form || form == BarForm::lines)
            rastermodel_replace_bars(bars_window_list_of(side), *saved_side.list);
    }
    // Both sides must be restored before this, because one conversion covers the two borders.
    if (saved.form != form)
        bars_window_convert(form, base_color);
    // Comes last because refilling a list can lose its selection. After a conversion the saved row
    // is not used, and -1 leaves no bar selected.
    for (int side : {side_left, side_right})
        bars_window_select_row(bars_window_list_of(side),
                               saved.form == form ? saved.sides[side].selected_bar : -1);
}

void bars_window_reset()
{
    rasterarray_delete_all_bars();
    rastermodel_delete_all_bars();
    for (int side : {side_left, side_right}) {
        RasterSelection selection = rasterarray_selection(side);
        // Equal start and end leave no block, only the cursor line.
        selection.start = selection.end = first_editable_line;
        selection.active = 0;
    }
}

// Goes through each column of both tree views and each renderer in it, so the columns must exist
// by now; renderers added later are not followed. Every call connects the handlers anew, so after
// a second call one edit would be reported twice.
void bars_window_follow_cell_edits(void (*before)(), void (*after)())
{
    bars_window_cell_edit_before = before;
    bars_window_cell_edit_after = after;
    for (GtkListStore *list : {model_rasters_left, model_rasters_right}) {
        GList *columns = gtk_tree_view_get_columns(rastermodel_treeview_of(list));
        for (GList *column = columns; column; column = column->next) {
            GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column->data));
            for (GList *cell = cells; cell; cell = cell->next) {
                // The "edited" signal connected below belongs to text renderers, so other
                // renderers are passed over.
                if (!GTK_IS_CELL_RENDERER_TEXT(cell->data))
                    continue;
                g_signal_connect(cell->data, "editing-started",
                                 G_CALLBACK(bars_window_on_editing_started), nullptr);
                // Connecting with "after" makes the list's ordinary handler run first, whichever
                // of the two was connected earlier.
                g_signal_connect_after(cell->data, "edited",
                                       G_CALLBACK(bars_window_on_cell_edited), nullptr);
            }
            // Only the list links are freed here; the renderers, like the columns below, still
            // belong to the tree view.
            g_list_free(cells);
        }
        g_list_free(columns);
    }
}

// Only sorts the key and does not check that it changed anything: whatever is not named here
// counts as a colour key. The answer therefore has meaning only after a key press that did change
// the bars.
BarsKeyChange bars_window_key_change(BarForm form, guint keyval)
{
    if (form == BarForm::lists)
        return keyval == GDK_KEY_Delete ? BarsKeyChange::remove_bar : BarsKeyChange::color_bar;
    switch (keyval) {
    case GDK_KEY_Delete: return BarsKeyChange::erase_lines;
    case GDK_KEY_KP_Multiply: return BarsKeyChange::repeat_block;
    default: return BarsKeyChange::paint_lines;
    }
}

int bars_window_key_press(BarForm form, int side, guint keyval, guint state)
{
    if (form == BarForm::lists)
        return side == side_left ? rastermodel_key_press_left(keyval, state)
                                 : rastermodel_key_press_right(keyval, state);
    return side == side_left ? rasterarray_key_press_left(keyval, state)
                             : rasterarray_key_press_right(keyval, state);
}

bool bars_window_paints_with_key(BarForm form, int side, guint keyval)
{
    // A negative colour means that the key is no colour key. The same lookup serves both forms.
    if (rasterarray_color_of_key(keyval) < 0)
        return false;
    return form == BarForm::lines || bars_window_selected_row(bars_window_list_of(side)) >= 0;
}

// The modifiers and the double click matter only to the line arrays; the lists receive just the
// row.
void bars_window_button_press(BarForm form, int side, int row, guint state, int double_click)
{
    if (form == BarForm::lists) {
        if (side == side_left)
            rastermodel_button_press_left(row);
        else
            rastermodel_button_press_right(row);
    } else {
        if (side == side_left)
            rasterarray_button_press_left(row, state, double_click);
        else
            rasterarray_button_press_right(row, state, double_click);
    }
}

// The lists have no dragging, so they report 0 for no redraw.
int bars_window_button_drag(BarForm form, int side, int row)
{
    return form == BarForm::lines ? rasterarray_drag_to(side, row) : 0;
}

void bars_window_add_bar(int side)
{
    if (side == side_left)
        rastermodel_add_bar_left();
    else
        rastermodel_add_bar_right();
}

void bars_window_remove_bar(int side)
{
    if (side == side_left)
        rastermodel_remove_bar_left();
    else
        rastermodel_remove_bar_right();
}

// Empties the lists only. The line arrays keep their colours, unlike in bars_window_reset.
void bars_window_delete_all_bars()
{
    rastermodel_delete_all_bars();
}

int bars_window_lines_to_paint(BarForm form, int side)
{
    if (form == BarForm::lists)
        return 1;
    const RasterLineRange lines = rasterarray_selected_lines(side);
    return lines.last - lines.first + 1;
}

std::string bars_window_status(BarForm form, int side, std::optional<int> clicked_row)
{
    if (form == BarForm::lines) {
        const int line = rasterarray_selection(side).end;
        const int color = rasterarray_get_color_at_index(side, line);
        // The returned string copies the text before the temporary holder is destroyed at the end
        // of the statement.
        return StringHolder(color < 0 ? g_strdup_printf(_("Line %d: no bar"), line)
                                      : g_strdup_printf(_("Line %d: colour %d"), line, color))
            .get();
    }
    // After a key there is no row, and the list form has nothing to tell.
    if (!clicked_row)
        return {};
    // Picture row 0 is the first editable line, so the offset turns a row into a line number. Rows
    // outside the editable lines are turned away before the bars are searched.
    const int line = *clicked_row + first_editable_line;
    if (line < first_editable_line || line > last_editable_line ||
        bars_list_color_of_line(*rastermodel_shared_bars(bars_window_list_of(side)), line))
        return {};
    // Each side has a whole sentence of its own, so a translation needs no word inserted for the
    // side. Both formats take exactly one integer, the line.
    const char *format =
        side == side_left
            ? _("No bar on line %d: add one with the toolbar's Add button for the left border")
            : _("No bar on line %d: add one with the toolbar's Add button for the right border");
    return StringHolder(g_strdup_printf(format, line)).get();
}

// The line arrays give a range in every case, while the list form gives nothing without a selected
// bar.
std::optional<RasterLineRange> bars_window_selected_lines(BarForm form, int side)
{
    if (form == BarForm::lists)
        return rastermodel_selected_lines(bars_window_list_of(side));
    return rasterarray_selected_lines(side);
}

void bars_window_draw_side(cairo_t *cr, const ScreenLook &look, BarForm form, int side,
                           int mark)
{
    if (form == BarForm::lists) {
        if (side == side_left)
            rastermodel_render_lines_left(cr, mark, look);
        else
            rastermodel_render_lines_right(cr, mark, look);
    } else {
        if (side == side_left)
            rasterarray_render_lines_left(cr, mark, look);
        else
            rasterarray_render_lines_right(cr, mark, look);
    }
}

SideStrip bars_window_side_strip(BarForm form, int side, int mark)
{
    // Only the requested side in the active form is filled; the rest stays as bars_new made it, so
    // a change elsewhere does not make two strips differ.
    SideStrip strip{bars_new(form), std::nullopt};
    if (form == BarForm::lists)
        strip.bars.sides[side].list = rastermodel_get_all_bars(bars_window_list_of(side));
    else
        strip.bars.sides[side].lines = rasterarray_colors(side);
    // The marker stays empty for any other value of mark, and also in list form when no bar is
    // selected.
    if (mark == 1)
        strip.marked = bars_window_selected_lines(form, side);
    return strip;
}
