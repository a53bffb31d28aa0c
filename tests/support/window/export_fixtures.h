// SPDX-License-Identifier: GPL-2.0-or-later
// The work a test of the window's exports starts from and leaves as it found it: the
// picture, the names of picture and project and the export folder setting, with the window
// readied for an export.
#pragma once

#include <string>

#include "core/picture_data.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/driver.h"

struct ExportWorkKept {
    PictureData picture;
    std::string picture_path, project_path, export_dir;
};

// Keeps the work as it is, then readies the window: no project named, exports into
// `export_dir`, extended mode without bars and `status` in the status bar.
inline ExportWorkKept export_work_prepare(const std::string &export_dir, const char *status)
{
    test_app_start();
    ExportWorkKept kept{picture_data, text_of(utf8_path_and_filename_picture),
                        text_of(utf8_path_and_filename_project),
                        text_of(options_export_dir_string)};
    state_name_project(nullptr);
    set_text(&options_export_dir_string, export_dir);
    interface_extended = 1;
    rastermodel_delete_all_bars();
    controls_update_main_statusbar(status);
    return kept;
}

// Answers the error dialogs still open, takes away the bars and the program's extras and
// puts the kept work back, with the start title.
inline void export_work_restore(const ExportWorkKept &kept)
{
    while (!take_error_dialog(0).empty()) {
    }
    rastermodel_delete_all_bars();
    state_set_extras({});
    picture_data = kept.picture;
    set_text(&utf8_path_and_filename_picture, kept.picture_path);
    set_text(&utf8_path_and_filename_project, kept.project_path);
    set_text(&options_export_dir_string, kept.export_dir);
    controls_set_start_window_title(window_main);
}
