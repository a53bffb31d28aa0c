// SPDX-License-Identifier: GPL-2.0-or-later
// "Export to disk image (.d64)...": the program crunched by the built-in cruncher on a disk
// image named after the project, else the picture, for handing over.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/disk.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/export_target.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/state.h"
#include "shell/window_work.h"

namespace {

// Runs one export from the menu command to the status message. The user settles the target first,
// and only then is the program built in memory, crunched and written as a disk image. Each step
// that fails or is cancelled returns at once, so the recent list and the success message are
// reached only after a complete write.
constexpr char d64_extension[] = ".d64";

}  // namespace

void on_menuitem_export_d64_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const StringHolder proposed =
        export_target_proposed_name(options_export_dir_string, d64_extension);
    char *chosen = nullptr;
    if (fileopen_save_disk_image_file(proposed.get(), &chosen) != 1)
        return;
    // Holds the chooser's string until the function returns, because `chosen` itself is still read
    // below.
    const StringHolder chosen_path(chosen);
    const StringHolder target =
        filenames_with_suffix(chosen, {".D64", d64_extension}, d64_extension);
    if (!export_target_accept(target.get()) || !filenames_may_replace(target.get(), chosen))
        return;
    const ExportKind kind = export_kind_of_format(picture_data.format);
    if (kind == ExportKind::none)
        return;

    bool changed = false;
    // The name comes from the project or picture, not from the file just chosen. `changed` selects
    // the message at the end.
    const std::string name = disk_name_of(
        utf8_path_and_filename_project ? utf8_path_and_filename_project
                                       : utf8_path_and_filename_picture,
        changed);
    GError *error = nullptr;
    const std::vector<guint8> image = window_work_build_export_image(kind, &error);
    // An empty image means the build failed, with the reason in `error`; the target has not been
    // written yet.
    if (image.empty()) {
        controls_report_gerror(error);
        return;
    }
    gboolean written = FALSE;
    {
        // The inner block ends the busy cursor before an error or the result is reported.
        const ControlsBusyCursor busy;
        written = disk_write_image(target.get(), image, name, ExportCruncher::builtin,
                                   app_folder, &error);
    }
    if (!written) {
        controls_report_gerror(error);
        return;
    }
    recent_add(target.get(), recent_disk_type);
    const StringHolder done(g_strdup_printf(
        changed ? _("Exported to disk image as \"%s\", the name a disk can hold: at most 16 "
                    "characters, in upper case, of those PETSCII has")
                : _("Successfully exported to disk image as \"%s\""),
        name.c_str()));
    controls_report_info(done.get());
}
