// SPDX-License-Identifier: GPL-2.0-or-later
// The executable export commands of the File menu: they write the program of the picture's
// kind and crunch it, with the outside cruncher or with the built-in one.
#include <string>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/executable.h"
#include "export/outside_cruncher.h"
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

constexpr char prg_extension[] = ".prg";

// The part both commands share: the gates, the proposed name, the chooser, the suffix rule,
// the refusal of the work's own files and the question before replacing a file. The
// target's path, or none when the user stopped somewhere or the target was refused.
StringHolder export_choose_target()
{
    if (!callbacks_picture_gate())
        return StringHolder(nullptr);
    const StringHolder proposed =
        export_target_proposed_name(options_export_dir_string, prg_extension);
    char *chosen = nullptr;
    if (!fileopen_save_executable_file(proposed.get(), &chosen))
        return StringHolder(nullptr);
    const StringHolder chosen_path(chosen);
    StringHolder target(filenames_with_suffix(chosen, {".PRG", prg_extension}, prg_extension));
    if (!export_target_accept(target.get()) || !filenames_may_replace(target.get(), chosen))
        return StringHolder(nullptr);
    return target;
}

// What the dialog adds when the outside cruncher failed and the uncrunched image took the
// target's place: that it did, and when the cruncher could not even be started, where it
// is looked for and which command needs none.
std::string export_cruncher_failure_details(const GError *error, const char *target)
{
    const StringHolder name(g_filename_display_basename(target));
    const StringHolder written(g_strdup_printf(
        _("The uncrunched program was written to \"%s\" instead; it runs as it is."),
        name.get()));
    std::string details = written.get();
    if (!outside_cruncher_not_started(error))
        return details;
    const StringHolder folder(g_filename_display_name(app_folder));
    const StringHolder looked_for(g_strdup_printf(
        _("The cruncher \"%s\" is looked for in the program's folder, %s."),
        outside_cruncher_name, folder.get()));
    // The menu item's label without its mnemonic and its dots.
    const StringHolder builtin(g_strdup_printf(
        _("\"%s\" needs no outside program."), _("Export to executable with built-in cruncher")));
    return std::string(looked_for.get()) + "\n\n" + details + "\n\n" + builtin.get();
}

// Both commands write the program of the picture's kind beside the target and let it
// replace the target once it is complete.
void export_command(ExportCruncher cruncher)
{
    const StringHolder target = export_choose_target();
    if (!target)
        return;
    const ExportKind kind = export_kind_of_format(picture_data.format);
    if (kind == ExportKind::none)
        return;

    GError *error = nullptr;
    const std::vector<guint8> image = window_work_build_export_image(kind, &error);
    if (image.empty()) {
        controls_report_gerror(error);
        return;
    }
    ExportWritten written = ExportWritten::nothing;
    {
        // The main loop does not run while the program is crunched.
        const ControlsBusyCursor busy;
        // When the outside cruncher fails, the uncrunched image, itself a runnable program,
        // is written instead.
        written = export_write_program(target.get(), image, cruncher, app_folder,
                                       ExportCruncherFailure::take_image, &error);
    }
    if (written != ExportWritten::nothing)
        recent_add(target.get(), recent_program_type);
    switch (written) {
    case ExportWritten::program:
        controls_report_info(_("Successfully exported to executable PRG"));
        return;
    case ExportWritten::image:
        controls_report_gerror(error, export_cruncher_failure_details(error, target.get()).c_str());
        return;
    case ExportWritten::nothing:
        controls_report_gerror(error);
        return;
    }
}

}  // namespace

void on_menuitem_export_activate(GtkMenuItem *, gpointer)
{
    export_command(ExportCruncher::outside);
}

// The image is crunched in this process and written once, crunched, in place of the target.
void on_menuitem_export_builtin_activate(GtkMenuItem *, gpointer)
{
    export_command(ExportCruncher::builtin);
}
