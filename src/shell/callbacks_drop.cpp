// SPDX-License-Identifier: GPL-2.0-or-later
// Files dropped on the main window from a file manager: one project or picture opens as
// one named on the command line does; for anything else the status bar says why not.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/project_file.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/loading.h"

namespace {

void refuse(const char *reason)
{
    const StringHolder text(g_strdup_printf(_("Not opened: %s"), reason));
    controls_report_info(text.get());
}

// TRUE when `path` is a file the editor opens: a project, or a picture it decodes.
bool is_openable(const char *path)
{
    return project_is_project_file(path) || loading_check_picture(path, nullptr);
}

// Opens the one file the URIs name, or says why there is none to open.
void open_dropped(const gchar *const *uris)
{
    if (!uris || !uris[0]) {
        refuse(_("nothing that names a file was dropped"));
        return;
    }
    if (uris[1]) {
        refuse(_("drop one file at a time"));
        return;
    }
    const StringHolder path(g_filename_from_uri(uris[0], nullptr, nullptr));
    if (!path) {
        refuse(_("only files on this computer can be opened"));
        return;
    }
    const StringHolder name(g_filename_display_basename(path.get()));
    if (g_file_test(path.get(), G_FILE_TEST_IS_DIR)) {
        const StringHolder text(g_strdup_printf(_("“%s” is a folder"), name.get()));
        refuse(text.get());
        return;
    }
    if (!is_openable(path.get())) {
        const StringHolder text(
            g_strdup_printf(_("“%s” is neither a project nor a picture"), name.get()));
        refuse(text.get());
        return;
    }
    callbacks_open_file_asking(path.get());
}

}  // namespace

// The toolkit ends the drop itself (the window takes drops with GTK_DEST_DEFAULT_ALL).
void on_window_main_drag_data_received(GtkWidget *, GdkDragContext *, gint, gint,
                                       GtkSelectionData *data, guint, guint, gpointer)
{
    gchar **uris = gtk_selection_data_get_uris(data);
    open_dropped(uris);
    g_strfreev(uris);
}
