// SPDX-License-Identifier: GPL-2.0-or-later
// The Edit menu as the history shows itself there: the Undo and Redo items, and the status
// bar's note of a step taken back or brought again.
#pragma once

#include <optional>

#include "shell/undo.h"

// Makes Undo and Redo sensitive, with a tooltip naming the step they take, while there is
// one, and insensitive without a tooltip otherwise.
void undo_menu_update(const std::optional<UndoStepName> &undo,
                      const std::optional<UndoStepName> &redo);

// Names in the status bar the step just undone (`undone`) or redone, so that the message of
// the step before does not stay as if it told the present state.
void undo_menu_report_taken(const UndoStepName &step, bool undone);
