// SPDX-License-Identifier: GPL-2.0-or-later
// What an exported program may carry beyond the picture and the bars: a SID tune, which it
// plays once a frame, and the way out, SPACE or fire resetting the machine. Both belong to
// the work and its project; a fresh work has neither. Reading the tune for an image and
// checking it against the picture's kind is here; nothing is shown.
#pragma once

#include <optional>
#include <string>

#include <glib.h>

#include "core/sid_tune.h"
#include "export/image.h"

struct ProgramExtras {
    std::string music;  // the tune's file; empty for none
    int song = 0;       // the sub-tune, from 1; 0 for the tune's own default
    bool exit_on_space = false;

    bool operator==(const ProgramExtras &) const = default;
};

// The extras as an image takes them: the tune read and checked, the sub-tune it plays.
struct ExportExtras {
    std::optional<SidTune> tune;
    int song = 1;
    bool exit_on_space = false;
};

// Reads the tune `extras` names and checks it, its sub-tune and its place beside a picture
// of `kind`. FALSE with `error` set when the tune cannot be read or played.
gboolean extras_prepare(const ProgramExtras &extras, ExportKind kind, ExportExtras &ready,
                        GError **error);
