// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files of the ten C64 formats built in the test, random picture records and how
// the renderer shows them; shared by the tests and benchmarks of loading, choosers,
// settings, preferences and the exports.
#pragma once

#include <random>
#include <string>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>

#include "picture/hiresdecoder.h"
#include "picture/pixbufs.h"
#include "support/core/files.h"

// A format as its load address and size identify it, with where its file keeps each block;
// offsets count the two address bytes, -1 where the format stores no such block.
struct FixtureFormat {
    const char *name;
    const char *file_name;  // an extension the picture chooser's filter offers
    int number;
    guint address;
    gsize size;
    int border_offset;
    int bitmap_offset;
    int screen_offset;
    int color_offset;
    int background_offset;
    int charset_offset;  // the PETSCII glyph set: 0 upper case, else lower case
};

inline constexpr FixtureFormat fixture_formats[] = {
    {"Tessaline", "screen.pet", 1, 0x1928, 2005, 2, -1, 5, 1005, 3, 4},
    {"ArtStudio", "hires.art", 2, 0x2000, 9009, 9002, 2, 8002, -1, -1, -1},
    {"InterpaintHires", "hires.ip64h", 3, 0x4000, 9002, -1, 2, 8002, -1, -1, -1},
    {"ImageSystem", "hires.ish", 4, 0x4000, 9194, -1, 2, 8194, -1, -1, -1},
    {"Doodle", "hires.dd", 5, 0x5C00, 9218, -1, 1026, 2, -1, -1, -1},
    {"Vidcom64", "multi.vid", 6, 0x5800, 10050, -1, 2050, 1026, 2, 2026, -1},
    {"KoalaPainter", "multi.kla", 7, 0x6000, 10003, -1, 2, 8002, 9002, 10002, -1},
    {"WigmoreArtist64", "multi.a64", 8, 0x4000, 10242, -1, 2, 8194, 9218, 10241, -1},
    {"AdvancedArtStudio", "multi.ocp", 9, 0x2000, 10018, 9002, 2, 8002, 9018, 9003, -1},
    {"BlazingPaddles", "multi.blp", 10, 0xA000, 10242, -1, 2, 8194, 9218, 8066, -1},
};

inline const FixtureFormat &fixture_format(int number) { return fixture_formats[number - 1]; }

// The bytes of a file of `format`: the load address, a varying body, and `border` stored
// where the format keeps its border colour.
inline std::vector<guint8> fixture_picture_bytes(const FixtureFormat &format, guint8 border = 0)
{
    std::vector<guint8> bytes(format.size);
    for (gsize i = 2; i < bytes.size(); i++)
        bytes[i] = static_cast<guint8>(i * 37 + i / 320);
    bytes[0] = static_cast<guint8>(format.address & 0xff);
    bytes[1] = static_cast<guint8>(format.address >> 8);
    if (format.border_offset >= 0)
        bytes[format.border_offset] = border;
    return bytes;
}

// A picture record whose blocks hold random bytes from `seed`, and a background whose unused
// high nibble is set: every reader must take its low nibble only.
inline PictureData fixture_random_picture(unsigned seed)
{
    std::mt19937 random(seed);
    PictureData picture{};
    for (guint8 &b : picture.bitmap)
        b = static_cast<guint8>(random());
    for (guint8 &b : picture.screen_ram)
        b = static_cast<guint8>(random());
    for (guint8 &b : picture.color_ram)
        b = static_cast<guint8>(random());
    picture.background_color = static_cast<guint8>(0xF0 | (random() & 15));
    return picture;
}

// The RGBA bytes of a 40 x 25 cell multicolour picture as the renderer shows it.
inline std::vector<guint8> fixture_rendered_multicolour(const guint8 *bitmap, const guint8 *screen,
                                                        const guint8 *colour, guint8 background,
                                                        int palette = 0)
{
    GdkPixbuf *pixbuf =
        pixbufs_new_from_hires_opaque(bitmap, screen, colour, background, 40, 25, palette);
    const guint8 *pixels = gdk_pixbuf_get_pixels(pixbuf);
    std::vector<guint8> bytes(pixels, pixels + gdk_pixbuf_get_byte_length(pixbuf));
    g_object_unref(pixbuf);
    return bytes;
}

inline std::vector<guint8> fixture_rendered_multicolour(const PictureData &picture)
{
    return fixture_rendered_multicolour(picture.bitmap.data(), picture.screen_ram.data(),
                                        picture.color_ram.data(), picture.background_color);
}

