// The project file, the artist's work kept between sessions: the picture's path, the base
// colour and the bars of both side borders, written and read by path; and the save and
// save-as flows of the File menu built on them.
#pragma once

#include <optional>

#include <glib.h>

#include "shell/holders.h"

// TRUE when the file at `path` begins with the header line this editor writes into its
// projects (of any version), which tells a project from a picture. A FIFO or device is
// none, and is not opened.
gboolean project_is_project_file(const char *path);

// The picture a loaded project names, or none when it names none: the stored path when a
// regular file is there, otherwise the file of that name beside the project at
// `project_path`, as after both were moved together. A plain path stands in for a file URI.
StringHolder project_picture_path(GKeyFile *project, const char *project_path);

// The project's base colour by its low four bits, as every colour number counts; none when
// the key is missing or holds no integer.
std::optional<int> project_base_color(GKeyFile *project);

// Writes the work, with the bars of the active input mode, to `path`. The file is replaced
// atomically, so a write that fails leaves any earlier file as it was; FALSE with `error`
// set then.
gboolean project_write_file(const char *path, GError **error);

// Opens the project at `path` as the work: its picture (at its stored path, else beside the
// project), then its base colour and its bars replace the current ones, the screen is
// redrawn and `path` becomes the project path. A picture that fails to open is reported by
// the picture loading and leaves the rest applied. FALSE with `error` set, and nothing
// changed, when the file is no readable key file (a FIFO or device is refused unopened).
gboolean project_open_file(const char *path, GError **error);

// Writes the project to `path` and tells the user; on success the settings are saved and
// the window is titled after the file. 1 when the file was written.
int save_project_to_file(const char *path);

// Asks for a file name (proposing the project's or the picture's), gives it the ".ini"
// extension unless it has one, saves there and keeps it as the project path.
void choose_name_and_save_project_to_file();
