// SPDX-License-Identifier: GPL-2.0-or-later
// The history as two stacks of snapshots of the work. A step holds the state before its
// action; undoing it puts the state of that moment onto the redo stack and restores the
// step's state through the bars window's snapshot (bars_window.h), so the screen, the lists,
// the exports and a saved project all follow. A snapshot seen in the other input mode is
// brought into the mode now active by the same conversion a mode switch makes, so the
// history stays usable across a switch and never shows what the user did not see.
#include "shell/undo.h"

#include <deque>
#include <optional>

#include "raster/bars_window.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo_menu.h"
#include "shell/unsaved.h"

namespace {

struct UndoState {
    BarsSnapshot bars;  // with the form the state was seen in
    int base_color;

    bool same_work(const UndoState &other) const
    {
        return base_color == other.base_color && bars.same_bars(other.bars);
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

UndoState undo_capture()
{
    return {bars_window_capture(state_bars_form()), border_color_index};
}

// Brings the work to `state`; a state seen in the other input mode reaches the active one
// by the conversion of a mode switch. Only the areas whose content differs from `before`,
// the work as it was until now, are redrawn.
void undo_restore(const UndoState &state, const UndoState &before)
{
    state_set_base_color(state.base_color);
    bars_window_restore(state.bars, state_bars_form(), state.base_color);

    undo_present = undo_capture();
    const bool base_changed = undo_present.base_color != before.base_color;
    if (base_changed)
        for (GtkWidget *area :
             {drawingarea_border_color, drawingarea_upper_border, drawingarea_lower_border})
            screen_queue_redraw(area);
    const auto &now = undo_present.bars.sides;
    const auto &then = before.bars.sides;
    if (base_changed || !now[side_left].same_view(then[side_left]))
        screen_queue_redraw(drawingarea_left_border);
    if (base_changed || !now[side_right].same_view(then[side_right]))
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

void undo_begin_cell_edit()
{
    undo_begin();
}

void undo_commit_cell_edit()
{
    undo_commit(UndoAction::edit_bar);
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
    bars_window_follow_cell_edits(undo_begin_cell_edit, undo_commit_cell_edit);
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
