// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder that recognises the ten C64 picture formats (hires, multicolour and PETSCII)
// by load address and size, fills the picture record and renders the picture.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include "core/picture_data.h"

// Reads `filename` as format `format` (0 detects it) into `record`, writing only the fields
// the format carries and the format number. Renders nothing.
gboolean hiresdecoder_read_picture_file(const char *filename, guint format, PictureData &record,
                                        GError **error);

// Decodes `filename` as format `format` (0 detects it), whichever of the ten formats it is.
// On success *pixbuf holds a new 320 x 200 picture in `palette` (palette.h) owned by the
// caller and `record`, when given, the picture's blocks as hiresdecoder_read_picture_file
// writes them.
gboolean hiresdecoder_decode_hires_screen_file(const char *filename, guint format, int palette,
                                               GdkPixbuf **pixbuf, PictureData *record,
                                               GError **error);
