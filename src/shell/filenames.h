// SPDX-License-Identifier: GPL-2.0-or-later
// The file names the save commands work with: the name a save chooser proposes, the
// extension a chosen name is given, the refusal of a folder in place of the file, and the
// question before an existing file is replaced under a name the chooser never showed.
#pragma once

#include <initializer_list>

#include <gtk/gtk.h>

#include "core/holders.h"

// The base name of `path`, in the file-name encoding, with everything from its last "." on
// replaced by `extension` (a name without "." keeps all of it): "shot.final.kla" and ".png"
// give "shot.final.png". Its bytes are kept as they are, UTF-8 or not.
StringHolder filenames_proposed_name(const char *path, const char *extension);

// The name an export proposes: after the project when there is one, else after the picture.
StringHolder filenames_proposed_export_name(const char *extension);

// `chosen` unchanged when it ends in one of the `accepted` suffixes (compared exactly),
// otherwise `chosen` with `appended` added.
StringHolder filenames_with_suffix(const char *chosen, std::initializer_list<const char *> accepted,
                                   const char *appended);

// TRUE when `target`, symbolic links followed, is a folder, which no file may replace; the
// window has then reported it.
gboolean filenames_refuse_folder(const char *target);

// TRUE when `target` may be written. A folder there is refused before anything is asked
// (filenames_refuse_folder). The chooser has asked already when `target` is the name
// confirmed there (`chosen`); a suffixed name that exists is asked about here.
gboolean filenames_may_replace(const char *target, const char *chosen);
