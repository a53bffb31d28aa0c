// SPDX-License-Identifier: GPL-2.0-or-later
// The tune of a work read from its file for the image of a picture's kind.
#include "export/extras.h"

#include "core/holders.h"

gboolean extras_prepare(const ProgramExtras &extras, ExportKind kind, ExportExtras &ready,
                        GError **error)
{
    ready = {};
    ready.exit_on_space = extras.exit_on_space;
    if (extras.music.empty())
        return TRUE;
    SidTune tune;
    GError *refused = nullptr;
    if (!sid_tune_read(extras.music.c_str(), tune, &refused) ||
        !sid_tune_choose_song(tune, extras.song, ready.song, &refused) ||
        !export_check_tune(kind, tune, &refused)) {
        const StringHolder name(g_filename_display_name(extras.music.c_str()));
        g_set_error(error, refused->domain, refused->code, "%s: %s", name.get(),
                    refused->message);
        g_error_free(refused);
        return FALSE;
    }
    ready.tune = std::move(tune);
    return TRUE;
}
