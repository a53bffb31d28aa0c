// SPDX-License-Identifier: GPL-2.0-or-later
// The project file, the artist's work kept between sessions: a key file with the picture's
// path, the base colour, the bars of both side borders and the exported program's extras. Read and written by path; what
// was read is handed back, nothing is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glib.h>

#include "bars/bars.h"
#include "core/holders.h"
#include "core/pending_file.h"
#include "core/picture_data.h"
#include "export/extras.h"

// TRUE when the file at `path` begins with the header line this editor writes into its
// projects (of any version), which tells a project from a picture. A FIFO or device is
// none, and is not opened.
gboolean project_is_project_file(const char *path);

// The picture a loaded project names, or none when it names none: the stored path when a
// regular file is there, otherwise the file of that name beside the project at
// `project_path` when one is there, as after both were moved together, otherwise the stored
// path again when it is absolute. A plain path stands in for a file URI; the name is read as
// the bytes it is, UTF-8 or not.
StringHolder project_picture_path(GKeyFile *project, const char *project_path);

// What a project file holds.
struct ProjectContent {
    StringHolder picture;           // the picture's path as project_picture_path finds it
    // The base colour by its low four bits; none when the file has none that can be read.
    std::optional<int> base_color;
    Bars bars;                      // in the form asked for
    ProgramExtras extras;           // the music found as the picture is; none without
    // What could not be read, in translated words, in the order of the file's groups;
    // empty for an intact project.
    std::vector<std::string> problems;
};

// The base colour of a work opened from `project`: the project's own, else the one its
// picture brings (`picture` none when the picture could not be opened), else 0, never the
// colour of the work before.
int project_work_base_color(const ProjectContent &project, const PictureData *picture);

// Reads the project at `path`, its bars into `form`, and hands back whatever could be read
// of a damaged one, with its problems named. FALSE with `error` set when the file cannot be
// read as a key file.
gboolean project_read(const char *path, BarForm form, ProjectContent &content, GError **error);

// Writes a project naming the picture at `picture_path` (absolute), with the base colour,
// the bars of the active form of `bars` and the extras, to `path`, through a PendingFile:
// the file is replaced atomically, so a write that fails leaves any earlier file as it was;
// FALSE with `error` set then. `written`, when given, receives the stamp of the file
// written. The extras' groups are written only for extras the work has, so a project
// without them is as it was before there were any.
gboolean project_write(const char *path, const char *picture_path, int base_color,
                       const Bars &bars, GError **error, FileStamp *written = nullptr,
                       const ProgramExtras &extras = {});
