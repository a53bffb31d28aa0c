// The picture record and the decoder that recognises the ten C64 picture formats by
// load address and size, fills the record and renders the picture.
#pragma once

#include <array>

#include <gtk/gtk.h>

struct PictureData {
    std::array<guint8, 8000> bitmap;
    std::array<guint8, 1000> screen_ram;
    std::array<guint8, 1000> color_ram;
    guint8 background_color;
    guint8 lowercase_charset;
    gint32 border_color;  // 0..255 as stored in the file, -1 when the format has none
    gint32 format;        // 1 PETSCII, 2..5 hires, 6..10 multicolour, 0 no picture
};

// Decodes `filename` as format `format` (0 detects it). On success *pixbuf holds a new
// 320 x 200 picture owned by the caller and `record`, when given, the picture's blocks.
gboolean hiresdecoder_decode_hires_screen_file(const char *filename, guint format,
                                               GdkPixbuf **pixbuf, PictureData *record,
                                               GError **error);
