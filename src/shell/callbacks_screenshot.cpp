// SPDX-License-Identifier: GPL-2.0-or-later
// "Export to PNG image...": the screenshot of the framed screen saved under a name the
// user chooses. Nothing on screen changes.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/export_target.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/window_work.h"

namespace {

constexpr char png_extension[] = ".png";

}  // namespace

// Every check comes before the write: a closed gate, a chooser result other than 1 or a refused
// target returns with no file written and no message from here.
void on_menuitem_export_to_png_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const StringHolder proposed =
        export_target_proposed_name(options_export_png_dir_string, png_extension);
    char *chosen = nullptr;
    if (fileopen_save_png_file(proposed.get(), &chosen) != 1)
        return;
    // Holds the chooser's string until the handler returns, early returns included; `chosen` still
    // points to it and is read twice below.
    const StringHolder chosen_path(chosen);
    const StringHolder target = filenames_with_suffix(chosen, {png_extension}, png_extension);
    // The target is tested first, so a refused one never reaches the replace check, which compares
    // against the name as chosen.
    if (!export_target_accept(target.get()) || !filenames_may_replace(target.get(), chosen))
        return;

    GError *error = nullptr;
    if (window_work_write_png(target.get(), &error)) {
        recent_add(target.get(), recent_png_type);
        controls_report_info(_("Project exported to PNG"));
    } else {
        controls_report_gerror(error);
    }
}
