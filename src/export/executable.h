// SPDX-License-Identifier: GPL-2.0-or-later
// The executable export of the work: the per-line colour tables of the active form, and
// writing the program of the picture's kind, crunched by the outside cruncher, by the
// built-in one or not at all. Nothing here shows anything; every failure comes back as a
// GError for the caller to show.
#pragma once

#include <span>
#include <vector>

#include <glib.h>

#include "bars/bars.h"
#include "export/extras.h"
#include "export/image.h"

// Fills both tables from the active form of `bars`, with the base colour on lines without a
// bar.
void export_get_tables(const Bars &bars, int base_color, ExportTable &left, ExportTable &right);

// The image of `kind` made of `picture`, the tables of the active form of `bars`, the base
// colour, for a multicolour picture its data re-encoded when `reencode` is set, and the
// extras: what the executable export writes.
std::vector<guint8> export_build_work_image(ExportKind kind, const PictureData &picture,
                                            const Bars &bars, int base_color, bool reencode,
                                            const ExportExtras &extras = {});

// How an exported program is crunched.
enum class ExportCruncher {
    outside,  // the outside cruncher of the program's folder rewrites the file
    builtin,  // the editor's own cruncher and decruncher
    none,     // the image as it is, itself a runnable program
};

// What the target holds when the outside cruncher fails (it could not be started, or it
// ended with another status than 0).
enum class ExportCruncherFailure {
    take_image,   // the uncrunched image, itself a runnable program
    keep_target,  // the target stays as it was
};

// What export_write_program put in place of the target.
enum class ExportWritten {
    nothing,  // the target is as it was
    program,  // the program asked for
    image,    // the uncrunched image, because the outside cruncher failed
};

struct PendingFile;

// Makes the program of `image` (a program file loading at $0801) complete in `program`, a
// file beside its target that is not yet committed: the image crunched by the built-in
// cruncher, or written and then rewritten there by the outside cruncher of
// `cruncher_folder`, or written as it is. FALSE with `error` set when it could not be
// written or crunched.
gboolean export_prepare_program(PendingFile &program, std::span<const guint8> image,
                                ExportCruncher cruncher, const char *cruncher_folder,
                                GError **error);

// Writes the program of `image` (a program file loading at $0801) to `path`, replacing any
// file there only once the program is complete: the image goes into a new file in the
// target's folder, which the outside cruncher of `cruncher_folder` rewrites there, and
// which replaces the target only when the cruncher ended with status 0. What the target
// holds afterwards; `error` is set unless that is the program. After a failure of the
// outside cruncher the target is as `failure` says, and `error` is the cruncher's.
ExportWritten export_write_program(const char *path, std::span<const guint8> image,
                                   ExportCruncher cruncher, const char *cruncher_folder,
                                   ExportCruncherFailure failure, GError **error);
