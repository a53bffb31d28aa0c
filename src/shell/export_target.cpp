// SPDX-License-Identifier: GPL-2.0-or-later
// The checks of the export commands before and after their choosers.
#include "shell/export_target.h"

#include <string>

#include <glib/gi18n.h>

#include "core/same_file.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/state.h"

namespace {

// Added to the proposed name's stem when the usual name is taken by one of the work's files.
constexpr char other_name_mark[] = "-raster";

// The work's own files, which no export may replace.
SameFileOthers export_target_inputs()
{
    return {utf8_path_and_filename_picture, utf8_path_and_filename_project, nullptr,
            program_extras.music.empty() ? nullptr : program_extras.music.c_str()};
}

}  // namespace

gboolean export_target_gate()
{
    if (!callbacks_picture_gate())
        return FALSE;
    // The picture's file may have gone since it was opened, and re-rendering it failed.
    if (pixbuf_picture && picture_data.format != 0)
        return TRUE;
    controls_report_error(_("The picture is no longer in memory, so there is nothing to "
                            "export; open the picture or the project again"));
    return FALSE;
}

StringHolder export_target_proposed_name(const char *folder, const char *extension)
{
    StringHolder proposed = filenames_proposed_export_name(extension);
    const StringHolder start = fileopen_start_folder(folder);
    const StringHolder name(g_filename_from_utf8(proposed.get(), -1, nullptr, nullptr, nullptr));
    const StringHolder path(name ? g_build_filename(start.get(), name.get(), nullptr) : nullptr);
    if (!path || same_file_check_target(path.get(), export_target_inputs(), nullptr))
        return proposed;
    return filenames_proposed_export_name((std::string(other_name_mark) + extension).c_str());
}

gboolean export_target_accept(const char *target)
{
    GError *error = nullptr;
    if (same_file_check_target(target, export_target_inputs(), &error))
        return TRUE;
    controls_report_error(error->message);
    g_error_free(error);
    return FALSE;
}
