// SPDX-License-Identifier: GPL-2.0-or-later
// The picture record: the blocks of a decoded C64 picture, as the decoder fills them and
// the renderer, the re-encoder and the exports read them.
#pragma once

#include <array>

#include <glib.h>

struct PictureData {
    std::array<guint8, 8000> bitmap;
    std::array<guint8, 1000> screen_ram;
    std::array<guint8, 1000> color_ram;
    guint8 background_color;
    guint8 lowercase_charset;
    gint32 border_color;  // 0..255 as stored in the file, -1 when the format has none
    gint32 format;        // 1 PETSCII, 2..5 hires, 6..10 multicolour, 0 no picture
};

// The base colour a picture brings: its own border colour among the sixteen, or `otherwise`
// when its format stores none.
constexpr int picture_base_color(const PictureData &picture, int otherwise)
{
    return picture.border_color != -1 ? picture.border_color & 15 : otherwise;
}
