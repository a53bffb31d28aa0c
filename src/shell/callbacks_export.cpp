// The executable export commands of the File menu: they write the program of the picture's
// kind and crunch it, with the outside cruncher or with the built-in one.
#include <vector>

#include <glib/gi18n.h>

#include "export/cruncher.h"
#include "export/executable.h"
#include "export/sfx.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/holders.h"
#include "shell/state.h"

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

}  // namespace

// The file is left as the cruncher left it, or the exporter when the cruncher never ran:
// the uncrunched image is itself a runnable program.
void on_menuitem_export_activate(GtkMenuItem *, gpointer)
{
    const StringHolder target = export_choose_target();
    if (!target)
        return;
    const char *path = target.get();
    const Exporter exporter = export_exporter_of_kind(export_kind_of_format(picture_data.format));
    if (!exporter || !exporter(path))
        return;

    gboolean crunched = FALSE;
    {
        // The main loop does not run while the cruncher does.
        const ControlsBusyCursor busy;
        GError *error = nullptr;
        crunched = export_run_cruncher(app_folder, path, &error);
        if (!crunched) {
            controls_report_error(error->message);
            g_error_free(error);
        }
    }
    if (crunched)
        controls_report_info(_("Successfully exported to executable PRG"));
}

// The image is crunched in this process and written once, crunched, in place of the target.
void on_menuitem_export_builtin_activate(GtkMenuItem *, gpointer)
{
    const StringHolder target = export_choose_target();
    if (!target)
        return;
    const ExportKind kind = export_kind_of_format(picture_data.format);
    if (!export_exporter_of_kind(kind))
        return;

    GError *error = nullptr;
    {
        const ControlsBusyCursor busy;
        std::vector<guint8> program;
        if (sfx_build(export_build_work_image(kind), program, &error))
            g_file_set_contents(target.get(), reinterpret_cast<const char *>(program.data()),
                                static_cast<gssize>(program.size()), &error);
    }
    if (error) {
        controls_report_error(error->message);
        g_error_free(error);
        return;
    }
    controls_report_info(_("Successfully exported to executable PRG"));
}
