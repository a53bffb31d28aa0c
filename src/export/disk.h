// SPDX-License-Identifier: GPL-2.0-or-later
// The exported program on a disk image (D64) to hand over: the disk and its one program
// named after the work, the program as the chosen cruncher makes it, so that LOAD"*",8,1
// and RUN, or an emulator's autostart, start it.
#pragma once

#include <span>
#include <string>

#include <glib.h>

#include "export/executable.h"

struct PendingFile;

// The name of the disk and of its program: the name of `work_file` (the project, else the
// picture) without its folder and its ending, in PETSCII (d64_petscii_name). `changed` tells
// whether it had to be shortened or lost characters on the way.
std::string disk_name_of(const char *work_file, bool &changed);

// Makes the disk image in `disk`, a file beside its target that is not yet committed: a
// new disk named `name` holding the program of `image` (a program file loading at $0801)
// as `cruncher` makes it, as its first file and under the same name. FALSE with `error` set
// when the program could not be made or written.
gboolean disk_prepare_image(PendingFile &disk, std::span<const guint8> image,
                            const std::string &name, ExportCruncher cruncher,
                            const char *cruncher_folder, GError **error);

// The same, committed over `path` once complete; the target stays as it was after a failure.
gboolean disk_write_image(const char *path, std::span<const guint8> image,
                          const std::string &name, ExportCruncher cruncher,
                          const char *cruncher_folder, GError **error);
