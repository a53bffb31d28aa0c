// SPDX-License-Identifier: GPL-2.0-or-later
// The tune of a work read from its file for the image of a picture's kind.
#include "export/extras.h"

gboolean extras_prepare(const ProgramExtras &extras, ExportKind kind, ExportExtras &ready,
                        GError **error)
{
    ready = {};
    ready.exit_on_space = extras.exit_on_space;
    if (extras.music.empty())
        return TRUE;
    SidTune tune;
    if (!sid_tune_read(extras.music.c_str(), tune, error) ||
        !sid_tune_choose_song(tune, extras.song, ready.song, error) ||
        !export_check_tune(kind, tune, error))
        return FALSE;
    ready.tune = std::move(tune);
    return TRUE;
}
