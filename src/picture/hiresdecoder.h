// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder that recognises the ten C64 picture formats (hires, multicolour and PETSCII)
// by load address and size, fills the picture record and renders the picture.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include "core/picture_data.h"

// Renders the picture `record` holds in `palette` (palette.h): a new 320 x 200 buffer owned
// by the caller, with the very pixels that decoding its file anew gives; its format number
// tells which blocks it has. PETSCII is drawn in the glyph set that its lowercase_charset
// selects, which stays selected. Reads no file. None, with `error` set, for a record of no
// known format.
GdkPixbuf *hiresdecoder_render_picture(const PictureData &record, int palette, GError **error);

// Decodes `filename` as format `format` (0 detects it), whichever of the ten formats it is.
// On success *pixbuf holds a new 320 x 200 picture in `palette` (palette.h) owned by the
// caller, rendered as hiresdecoder_render_picture renders the record, and `record`, when
// given, holds the blocks the format carries and the format number; its other fields stay.
gboolean hiresdecoder_decode_hires_screen_file(const char *filename, guint format, int palette,
                                               GdkPixbuf **pixbuf, PictureData *record,
                                               GError **error);
