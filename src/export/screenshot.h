// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG screenshot of the framed screen as a PAL C64 shows it: 384 x 272 pixels with the
// picture's top-left pixel at (32, 35), composed at zoom 1 from the work alone (picture
// buffer, base colour, bars of the active form, palette), so it needs no window and is the
// same at every zoom of the window.
#pragma once

#include <string>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include "bars/bars.h"

inline constexpr int screenshot_width = 384;
inline constexpr int screenshot_height = 272;

// What a screenshot shows.
struct ScreenshotSource {
    const GdkPixbuf *picture;  // the picture at 1x; none shows colour 6 in its place
    int base_color;
    const Bars &bars;
    int palette;
};

// A new 384 x 272 ARGB image surface holding the screenshot, every pixel opaque; owned by
// the caller. Without a picture buffer the picture's place shows what the window's picture
// area shows then, colour 6 of the palette.
cairo_surface_t *screenshot_new_surface(const ScreenshotSource &source);

// The surface encoded as a PNG file's bytes into `png`; FALSE with `error` set when cairo
// cannot encode it.
gboolean screenshot_encode_png(cairo_surface_t *surface, std::string &png, GError **error);

struct PendingFile;

// Composes the screenshot and writes it as PNG into `png`, a file beside its target that is
// not yet committed; FALSE with `error` set when it could not.
gboolean screenshot_prepare_png(const ScreenshotSource &source, PendingFile &png,
                                GError **error);

// Composes the screenshot and writes it to `path` as PNG. The file is replaced only once the
// new one is complete, so a failed write leaves no partial file and any earlier file as it
// was; FALSE with `error` set then.
gboolean screenshot_write_png(const ScreenshotSource &source, const char *path, GError **error);
