// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's exports share before they write: a proposed name that is never one of
// the work's own files, and the refusal of a chosen target that is one.
#pragma once

#include <glib.h>

#include "core/holders.h"

// The name an export proposes in the folder its chooser starts in, `folder` or without one
// beside the work (fileopen_start_folder): that of filenames_proposed_export_name, or
// NAME-raster.EXT when that file is the loaded picture, the project or the work's tune.
StringHolder export_target_proposed_name(const char *folder, const char *extension);

// TRUE when `target` is neither the loaded picture, the project nor the work's tune;
// otherwise the error says which it is and the answer is FALSE.
gboolean export_target_accept(const char *target);
