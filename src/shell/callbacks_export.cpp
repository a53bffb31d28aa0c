// The executable export command of the File menu: it writes the program of the picture's
// kind and crunches it.
#include <glib/gi18n.h>

#include "export/cruncher.h"
#include "export/executable.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/holders.h"
#include "shell/state.h"

// The file is left as the cruncher left it, or the exporter when the cruncher never ran:
// the uncrunched image is itself a runnable program.
void on_menuitem_export_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const std::string proposed =
        export_proposed_name(utf8_path_and_filename_project, utf8_path_and_filename_picture);
    char *chosen = nullptr;
    if (!fileopen_save_executable_file(proposed.c_str(), &chosen))
        return;
    const std::string path = export_output_path(StringHolder(chosen).get());
    const Exporter exporter = export_exporter_of_kind(export_kind_of_format(picture_data.format));
    if (!exporter || !exporter(path.c_str()))
        return;

    gboolean crunched = FALSE;
    {
        // The main loop does not run while the cruncher does.
        const ControlsBusyCursor busy;
        GError *error = nullptr;
        crunched = export_run_cruncher(app_folder, path.c_str(), &error);
        if (!crunched) {
            controls_report_error(error->message);
            g_error_free(error);
        }
    }
    if (crunched)
        controls_report_info(_("Successfully exported to executable PRG"));
}
