// SPDX-License-Identifier: GPL-2.0-or-later
// The window's work gathered for the exports.
#include "shell/window_work.h"

#include "core/holders.h"
#include "export/executable.h"
#include "export/screenshot.h"
#include "raster/bars_window.h"
#include "shell/options.h"
#include "shell/state.h"

// Reads the bars of the active form anew on each call and joins them with the shared picture, base
// colour and options, for the program image or the PNG; only the program image takes the extras.
Bars window_work_bars()
{
    return bars_window_get(state_bars_form());
}

std::vector<guint8> window_work_build_export_image(ExportKind kind, GError **error)
{
    ExportExtras extras;
    // The extras come first, so a failure here returns before an image is built.
    if (!extras_prepare(program_extras, kind, extras, error)) {
        const StringHolder name(g_filename_display_basename(program_extras.music.c_str()));
        // Puts the tune's file name before the reason; with a null `error`, the default, GLib does
        // nothing here.
        g_prefix_error(error, "%s: ", name.get());
        return {};
    }
    return export_build_work_image(kind, picture_data, window_work_bars(), border_color_index,
                                   options_reencode_graphics != 0, extras);
}

gboolean window_work_write_png(const char *path, GError **error)
{
    const Bars bars = window_work_bars();
    return screenshot_write_png({pixbuf_picture, border_color_index, bars, options_palette}, path,
                                error);
}
