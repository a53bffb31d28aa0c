// SPDX-License-Identifier: GPL-2.0-or-later
// The multicolour re-encoding on any picture record: every pixel shows the colour it
// showed before, and re-encoding the result again changes nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "picture/reencode.h"

namespace {

constexpr int cells = 1000;
constexpr int cell_lines = 8;
constexpr int pixels_per_byte = 4;

// The record from the input's bytes in field order; missing bytes are 0. The fields the
// re-encoding must not touch get bytes too, so that a change to them shows.
PictureData picture_from(const uint8_t *data, size_t size)
{
    PictureData picture{};
    size_t offset = 0;
    const auto take = [&](guint8 *field, size_t length) {
        const size_t count = offset < size ? std::min(length, size - offset) : 0;
        if (count)
            std::memcpy(field, data + offset, count);
        offset += length;
    };
    take(picture.bitmap.data(), picture.bitmap.size());
    take(picture.screen_ram.data(), picture.screen_ram.size());
    take(picture.color_ram.data(), picture.color_ram.size());
    take(&picture.background_color, 1);
    take(&picture.lowercase_charset, 1);
    picture.border_color = 0x1234;
    picture.format = 7;
    return picture;
}

// The colour number (0..15) of one multicolour pixel, as the C64 shows it.
int pixel_colour(const PictureData &picture, int cell, int line, int pixel)
{
    const int pair = picture.bitmap[cell * cell_lines + line] >> (6 - 2 * pixel) & 3;
    switch (pair) {
    case 0: return picture.background_color & 15;
    case 1: return picture.screen_ram[cell] >> 4;
    case 2: return picture.screen_ram[cell] & 15;
    default: return picture.color_ram[cell] & 15;
    }
}

bool same_pixels(const PictureData &a, const PictureData &b)
{
    for (int cell = 0; cell < cells; cell++)
        for (int line = 0; line < cell_lines; line++)
            for (int pixel = 0; pixel < pixels_per_byte; pixel++)
                if (pixel_colour(a, cell, line, pixel) != pixel_colour(b, cell, line, pixel))
                    return false;
    return true;
}

bool same_blocks(const PictureData &a, const PictureData &b)
{
    return a.bitmap == b.bitmap && a.screen_ram == b.screen_ram && a.color_ram == b.color_ram &&
           a.background_color == b.background_color;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PictureData source = picture_from(data, size);
    const PictureData kept = source;
    PictureData once = picture_from(nullptr, 0);
    reencode_process_picture_mc(source, once);
    fuzz_check(same_blocks(source, kept) && source.lowercase_charset == kept.lowercase_charset,
               "the source stays as it is");
    fuzz_check(once.border_color == 0x1234 && once.format == 7 && once.lowercase_charset == 0,
               "the fields outside the blocks stay as they are");
    fuzz_check(once.background_color == (source.background_color & 15),
               "the background is the source's low nibble");
    fuzz_check(same_pixels(source, once), "re-encoding keeps every pixel's colour");

    PictureData twice = once;
    reencode_process_picture_mc(once, twice);
    fuzz_check(same_blocks(once, twice), "re-encoding a re-encoded picture changes nothing");
    return 0;
}
