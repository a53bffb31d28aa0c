// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog "Fill with ramp": the lines of one border to fill, and the ramp laid over them,
// a preset shown as swatches or the colours from one colour to another, in a shape, repeated
// or not, reversed or not, dithered or not. It keeps its choices for the next time within a
// run of the editor.
#pragma once

#include <functional>
#include <optional>

#include "bars/bars.h"
#include "bars/bars_ramp.h"

// The lines first..last of a border, first <= last, and the ramp over them.
struct RampChoice {
    RasterLineRange lines;
    RampSpec spec;
};

// Runs the dialog for the lines `lines` of the border of `side`. `preview` is called with
// the choice when the dialog opens and again whenever the choice changes, so that the
// border can show it. The choice confirmed with OK; nothing when the dialog was cancelled
// or closed.
std::optional<RampChoice> ramp_dialog_run(int side, RasterLineRange lines,
                                          const std::function<void(const RampChoice &)> &preview);
