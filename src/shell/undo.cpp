// SPDX-License-Identifier: GPL-2.0-or-later
// The history as two stacks of snapshots of the work. A step holds the state before its
// action; undoing it puts the state of that moment onto the redo stack and restores the
// step's state through the editor's own array and list operations, so the screen, the lists,
// the exports and a saved project all follow. A snapshot seen in the other input mode is
// brought into the mode now active by the same conversion a mode switch makes, so the
// history stays usable across a switch and never shows what the user did not see.
#include "shell/undo.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo_menu.h"
#include "shell/unsaved.h"

namespace {

// The bars of one list. Snapshots of an unchanged list share one copy.
using UndoBars = RasterBarsShared;

bool undo_same_bars(const UndoBars &a, const UndoBars &b)
{
    return a == b || *a == *b;
}

// One border's part of the work, with the selections that go with it.
struct UndoSide {
    RasterLineColors colors;
    UndoBars bars;
    int selection_start;
    int selection_end;
    int selection_active;
    int selected_bar;  // row of the bar list's one selected bar, -1 for none

    bool same_work(const UndoSide &other) const
    {
        return colors == other.colors && undo_same_bars(bars, other.bars);
    }
    bool same_as(const UndoSide &other) const
    {
        return same_work(other) && selection_start == other.selection_start &&
               selection_end == other.selection_end &&
               selection_active == other.selection_active && selected_bar == other.selected_bar;
    }
};

struct UndoState {
    std::array<UndoSide, 2> sides;  // indexed by side_left and side_right
    int base_color;
    int extended;  // the input mode the state was seen in

    bool same_work(const UndoState &other) const
    {
        return base_color == other.base_color &&
               sides[side_left].same_work(other.sides[side_left]) &&
               sides[side_right].same_work(other.sides[side_right]);
    }
};

struct UndoStep {
    UndoState state;  // what undoing (or redoing) the step brings back
    UndoAction action;
    int count;
    unsigned revision;  // of `state`
};

using UndoSteps = std::deque<UndoStep>;
UndoSteps undo_history;  // oldest first
UndoSteps redo_history;  // the next one to redo last
// The work as of the last step, undo, redo or undo_begin: the state a step made now undoes to.
UndoState undo_present;
// Every state the work reaches by a step or a new history gets a number of its own, which
// goes with the state onto either stack, so the unsaved changes can tell the saved one.
unsigned undo_present_revision = 0;
unsigned undo_revisions_made = 0;

void undo_enter_revision(unsigned revision)
{
    undo_present_revision = revision;
    unsaved_note_revision(revision);
}

constexpr std::array<int, 2> undo_sides = {side_left, side_right};

GtkListStore *undo_list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

// Snapshots share the lists' own copies (rastermodel.h), so a snapshot never walks a list.
UndoBars undo_bars_of(int side)
{
    return rastermodel_shared_bars(undo_list_of(side));
}

int undo_selected_row(GtkListStore *list)
{
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(rastermodel_treeview_of(list), &iter))
        return -1;
    GtkTreePath *path = gtk_tree_model_get_path(GTK_TREE_MODEL(list), &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

void undo_select_row(GtkListStore *list, int row)
{
    if (undo_selected_row(list) == row)
        return;
    GtkTreeView *treeview = rastermodel_treeview_of(list);
    GtkTreeIter iter;
    if (row >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list), &iter, nullptr, row))
        rastermodel_move_cursor(treeview, GTK_TREE_MODEL(list), &iter);
    else
        gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(treeview));
}

UndoState undo_capture()
{
    UndoState state{};
    for (int side : undo_sides) {
        const RasterSelection selection = rasterarray_selection(side);
        GtkListStore *list = undo_list_of(side);
        state.sides[side] = {rasterarray_colors(side), undo_bars_of(side),
                             selection.start,          selection.end,
                             selection.active,         undo_selected_row(list)};
    }
    state.base_color = border_color_index;
    state.extended = interface_extended;
    return state;
}

// Brings the work to `state`; a state seen in the other input mode reaches the active one
// by the conversion of a mode switch. Only the areas whose content differs from `before`,
// the work as it was until now, are redrawn.
void undo_restore(const UndoState &state, const UndoState &before)
{
    const bool same_mode = state.extended == interface_extended;
    border_color_index = state.base_color;
    Bars saved = bars_new(bars_form_of_mode(state.extended));
    for (int side : undo_sides) {
        const UndoSide &side_state = state.sides[side];
        saved.sides[side] = {*side_state.bars, side_state.colors};
        RasterSelection selection = rasterarray_selection(side);
        selection.start = side_state.selection_start;
        selection.end = side_state.selection_end;
        selection.active = side_state.selection_active;
    }
    bars_window_restore(saved, state_bars_form(), state.base_color);
    for (int side : undo_sides)
        undo_select_row(undo_list_of(side), same_mode ? state.sides[side].selected_bar : -1);

    undo_present = undo_capture();
    const bool base_changed = undo_present.base_color != before.base_color;
    if (base_changed)
        for (GtkWidget *area :
             {drawingarea_border_color, drawingarea_upper_border, drawingarea_lower_border})
            screen_queue_redraw(area);
    if (base_changed || !undo_present.sides[side_left].same_as(before.sides[side_left]))
        screen_queue_redraw(drawingarea_left_border);
    if (base_changed || !undo_present.sides[side_right].same_as(before.sides[side_right]))
        screen_queue_redraw(drawingarea_right_border);
}

void undo_update_menu()
{
    const auto name_of = [](const UndoSteps &steps) {
        return steps.empty() ? std::nullopt
                             : std::optional<UndoStepName>({steps.back().action,
                                                            steps.back().count});
    };
    undo_menu_update(name_of(undo_history), name_of(redo_history));
}


void undo_on_editing_started(GtkCellRenderer *, GtkCellEditable *, gchar *, gpointer)
{
    undo_begin();
}

void undo_on_cell_edited(GtkCellRendererText *, gchar *, gchar *, gpointer)
{
    undo_commit(UndoAction::edit_bar);
}

// A cell edit runs from its editor opening to its text being taken; the list's own handler
// takes the text before this one runs. Only the text cells edit; the colour swatch does not.
void undo_follow_cell_edits(GtkTreeView *treeview)
{
    GList *columns = gtk_tree_view_get_columns(treeview);
    for (GList *column = columns; column; column = column->next) {
        GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column->data));
        for (GList *cell = cells; cell; cell = cell->next) {
            if (!GTK_IS_CELL_RENDERER_TEXT(cell->data))
                continue;
            g_signal_connect(cell->data, "editing-started", G_CALLBACK(undo_on_editing_started),
                             nullptr);
            g_signal_connect_after(cell->data, "edited", G_CALLBACK(undo_on_cell_edited),
                                   nullptr);
        }
        g_list_free(cells);
    }
    g_list_free(columns);
}

// Undoes or redoes the last step of `from`: the work as it is now goes onto `to` under the
// step's name, and the step's state is restored.
int undo_take_step(UndoSteps &from, UndoSteps &to)
{
    if (from.empty())
        return 0;
    UndoStep step = std::move(from.back());
    from.pop_back();
    to.push_back({undo_capture(), step.action, step.count, undo_present_revision});
    undo_restore(step.state, to.back().state);
    undo_enter_revision(step.revision);
    undo_update_menu();
    undo_menu_report_taken({to.back().action, to.back().count}, &from == &undo_history);
    return 1;
}

}  // namespace

void undo_module_init()
{
    undo_follow_cell_edits(rastermodel_treeview_of(model_rasters_left));
    undo_follow_cell_edits(rastermodel_treeview_of(model_rasters_right));
    undo_clear();
}

void undo_begin()
{
    undo_present = undo_capture();
}

void undo_commit(UndoAction action, int count)
{
    UndoState now = undo_capture();
    if (!now.same_work(undo_present)) {
        undo_history.push_back({std::move(undo_present), action, count, undo_present_revision});
        if (undo_history.size() > static_cast<size_t>(undo_max_steps))
            undo_history.pop_front();
        redo_history.clear();
        undo_enter_revision(++undo_revisions_made);
        undo_update_menu();
    }
    undo_present = std::move(now);
}

int undo_undo()
{
    return undo_take_step(undo_history, redo_history);
}

int undo_redo()
{
    return undo_take_step(redo_history, undo_history);
}

void undo_clear()
{
    undo_history.clear();
    redo_history.clear();
    undo_present = undo_capture();
    undo_enter_revision(++undo_revisions_made);
    undo_update_menu();
}

int undo_undo_steps()
{
    return static_cast<int>(undo_history.size());
}

int undo_redo_steps()
{
    return static_cast<int>(redo_history.size());
}
