// SPDX-License-Identifier: GPL-2.0-or-later
// The work as the exports take it without a window: the picture with its record and
// rendering, the base colour and the bars, read from a picture or a project file.
#pragma once

#include <string>
#include <vector>

#include <glib.h>

#include "bars/bars.h"
#include "core/holders.h"
#include "core/picture_data.h"
#include "export/extras.h"

struct Work {
    std::string picture_path;  // the picture's file, as the picture or the project names it
    PictureData picture = {};
    PixbufHolder pixbuf;  // the picture rendered at 1x
    int base_color = 0;
    Bars bars;
    ProgramExtras extras;  // the project's; none for a picture
};

// The picture file at `path`, rendered in `palette`, with no bars in `form`: the picture's
// own border colour, when it stores one, is the base colour. FALSE with `error` set when
// the file is no picture.
gboolean work_read_picture(const char *path, BarForm form, int palette, Work &work,
                           GError **error);

// The project at `path` with its picture, in `palette`, the bars read into `form`: the
// project's base colour wins over the picture's, as when the window opens it. `problems`
// is what could not be read of a damaged project (project_file.h). FALSE with `error` set
// when the project cannot be read, names no picture or its picture is none; `failed_file`
// is then the project's path or the picture's.
gboolean work_read_project(const char *path, BarForm form, int palette, Work &work,
                           std::vector<std::string> &problems, std::string &failed_file,
                           GError **error);
