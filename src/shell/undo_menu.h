// SPDX-License-Identifier: GPL-2.0-or-later
// The Edit menu as the history shows itself there: the Undo and Redo items.
#pragma once

#include <optional>

#include "shell/undo.h"

// Makes Undo and Redo sensitive, with a tooltip naming the step they take, while there is
// one, and insensitive without a tooltip otherwise.
void undo_menu_update(const std::optional<UndoStepName> &undo,
                      const std::optional<UndoStepName> &redo);
