// SPDX-License-Identifier: GPL-2.0-or-later
// The checks of the export commands around their choosers.
#include "shell/export_target.h"

#include <string>

#include "core/same_file.h"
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
    controls_report_gerror(error);
    return FALSE;
}
