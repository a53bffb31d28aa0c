// SPDX-License-Identifier: GPL-2.0-or-later
// The executable export commands of the File menu: they write the program of the picture's
// kind and crunch it, with the outside cruncher or with the built-in one.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/executable.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/state.h"
#include "shell/work.h"

namespace {

constexpr char prg_extension[] = ".prg";

// The part both commands share: the gate, the proposed name, the chooser, the suffix rule
// and the question before replacing a file. The target's path, or none when the user
// stopped somewhere.
StringHolder export_choose_target()
{
    if (!callbacks_picture_gate())
        return StringHolder(nullptr);
    const StringHolder proposed = filenames_proposed_export_name(prg_extension);
    char *chosen = nullptr;
    if (!fileopen_save_executable_file(proposed.get(), &chosen))
        return StringHolder(nullptr);
    const StringHolder chosen_path(chosen);
    StringHolder target(filenames_with_suffix(chosen, {".PRG", prg_extension}, prg_extension));
    if (!filenames_may_replace(target.get(), chosen))
        return StringHolder(nullptr);
    return target;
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
    gboolean written = FALSE;
    {
        // The main loop does not run while the program is crunched.
        const ControlsBusyCursor busy;
        // The file the outside cruncher leaves is taken, or the image when it never ran:
        // the uncrunched image is itself a runnable program.
        written = export_write_program(target.get(), work_build_export_image(kind), cruncher,
                                       app_folder, ExportCruncherFailure::take_file, &error);
    }
    if (!written) {
        controls_report_error(error->message);
        g_error_free(error);
        return;
    }
    controls_report_info(_("Successfully exported to executable PRG"));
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
