// SPDX-License-Identifier: GPL-2.0-or-later
// The outside cruncher that turns an exported image into a compressed, self-extracting
// C64 program in place.
#pragma once

#include <glib.h>

// The cruncher's file name in the program's folder.
inline constexpr char outside_cruncher_name[] = "exomizer";

// The address at which the unpacked program starts: the routine's entry, $080D.
inline constexpr int outside_cruncher_start_address = 2061;

// Runs the cruncher of `folder` on the file at `path`, which it rewrites, and waits for
// it to end. The program is started directly with an argument vector, never through a
// shell, in a process group of its own, which a signal that ends this program stops and
// waits for before the file is removed; its output goes to this program's own. TRUE when
// it ended with status 0;
// otherwise FALSE and *error says why: it could not be started (G_SPAWN_ERROR), it ended
// with another status (G_SPAWN_EXIT_ERROR, the status as code) or a signal ended it
// (G_SPAWN_ERROR_FAILED).
gboolean outside_cruncher_run(const char *folder, const char *path, GError **error);

// TRUE when `error`, set by outside_cruncher_run, says that the cruncher could not be
// started at all: it is missing, cannot be executed, or the system refused to start it.
gboolean outside_cruncher_not_started(const GError *error);
