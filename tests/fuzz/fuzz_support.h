// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: a scratch folder for the files a reader or writer needs, the
// toolkit started once for targets that need widgets, and the check that ends a run with a
// report when an oracle fails.
#pragma once

#include <string>

// A fresh folder of this process under TMPDIR (or /tmp), removed at exit.
const std::string &fuzz_scratch_folder();

// Starts the toolkit on the X display once; a target that builds widgets cannot go on
// without one, so this ends the process with a message when there is none. From here on a
// warning or critical of GLib or the toolkit aborts the run, so it is reported as a fault.
void fuzz_start_toolkit();

// Makes GLib's warnings and criticals abort, for targets that need no display.
void fuzz_make_glib_complaints_fatal();

// Aborts with `what` when `holds` is false: an oracle of a target failed.
void fuzz_check(bool holds, const char *what);
