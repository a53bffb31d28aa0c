// SPDX-License-Identifier: GPL-2.0-or-later
// Writing the window's work to a project file as Save writes it, without Save's reports,
// recent list and settings, for tests that need a project file of the work as it stands.
#pragma once

#include <glib.h>

#include "export/project_file.h"
#include "raster/bars_window.h"
#include "shell/state.h"

// Writes the work, with the bars of the active input mode, to `path`; FALSE with `error` set
// when it could not.
inline gboolean test_write_project(const char *path, GError **error)
{
    return project_write(path, utf8_path_and_filename_picture, border_color_index,
                         bars_window_get(state_bars_form()), error, nullptr, program_extras);
}
