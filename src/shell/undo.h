// SPDX-License-Identifier: GPL-2.0-or-later
// The history of changes to the work: every user action that changes the bars or the base
// colour becomes one step that Edit > Undo takes back and Edit > Redo brings again. A step
// keeps the whole state of the work as the user saw it (both line arrays, both bar lists,
// base colour, selections and the input mode), so undoing restores a state the user saw.
#pragma once

// What a step did; it names the step in the tooltips of Undo and Redo.
enum class UndoAction {
    paint_lines,    // a colour key in compact mode; the count is the lines painted
    erase_lines,    // Delete in compact mode; the count is the lines erased
    repeat_block,   // keypad * in compact mode
    color_bar,      // a colour key in extended mode
    add_bar,
    remove_bar,
    delete_all_bars,
    edit_bar,       // one cell of a bar list
    copy_side,      // one border's bars copied onto the other
    swap_sides,
    mirror_lines,
    move_lines,     // the selected lines or bar moved by a line
    cut_lines,      // the count is the lines cut
    paste_lines,    // the count is the lines pasted
    extend_picture,
    base_color,
    load_picture,    // the base colour a picture brought
    reload_picture,
    fill_ramp,       // Border > Fill with ramp; the count is the lines filled
};

// A step as its name tells it: what it did and, for a paint or erase, how many lines.
struct UndoStepName {
    UndoAction action;
    int count;
};

// Steps kept; the oldest is forgotten beyond this.
inline constexpr int undo_max_steps = 1000;

// Follows every cell edit of both bar lists and brings the Edit menu in line with the empty
// history; called once at start-up after the bar lists exist.
void undo_module_init();

// Call right before an action that may change the work: the state now, with its selection,
// is what undoing the action brings back.
void undo_begin();
// Call right after the action: when the work differs from the state noted last, that state
// becomes a step named after `action` and the steps that could be redone are forgotten.
// `count` is the number of lines a paint or erase covered.
void undo_commit(UndoAction action, int count = 1);

// Take back the last step or bring back the last undone one; 1 when there was one. The
// screen, the bar lists, the exports and a saved project all show the restored state.
int undo_undo();
int undo_redo();

// Starts a new, empty history from the work as it is now: opening a project and starting a
// new one call it. Saving and loading a picture keep the history.
void undo_clear();

// The steps that can be undone and redone now.
int undo_undo_steps();
int undo_redo_steps();
