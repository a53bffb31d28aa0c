// SPDX-License-Identifier: GPL-2.0-or-later
// Unsaved changes: whether the work differs from what its project file holds, and the main
// window's title, which names the work and marks it with a leading "*" while it does.
#pragma once

// The history tells of every state of the work it reaches: `revision` names the state, and
// the history gives the same number whenever it brings the same state back.
void unsaved_note_revision(unsigned revision);

// The work as it is now is what the project file at `project_path` holds, or, with none, a
// fresh work that has nothing to save; the title names `project_path`.
void unsaved_mark_saved(const char *project_path);

// TRUE when the bars, the base colour, the picture or the extras differ from the saved work;
// never without a picture, as such a work cannot be saved.
bool unsaved_changes();

// Titles the main window after the work: the project, with the picture in parentheses when
// it is not the project's; the picture alone without a project; the start title without
// either. A leading "*" tells of unsaved changes.
void unsaved_update_title();
