// SPDX-License-Identifier: GPL-2.0-or-later
// The work the window holds, handed to the operations below the window: its bars in the
// active form, the image of the exported program and the PNG screenshot.
#pragma once

#include <vector>

#include <glib.h>

#include "bars/bars.h"
#include "export/image.h"

// The window's bars, the active form's being those of the input mode.
Bars window_work_bars();

// The image of `kind` made of the loaded picture, the tables of the active input mode, the
// base colour, the re-encoding setting and the extras: what the executable export writes.
// Empty, with `error` set, when the work's tune cannot be read or played with this picture.
std::vector<guint8> window_work_build_export_image(ExportKind kind, GError **error = nullptr);

// Writes the screenshot of the work in the selected palette to `path`; FALSE with `error`
// set when it could not.
gboolean window_work_write_png(const char *path, GError **error);
