// SPDX-License-Identifier: GPL-2.0-or-later
// Realistic pictures for the built-in cruncher, generated deterministically: dithered
// gradients, large flat areas, repeated tiles, a smooth "photo" reduced to 16 colours, a
// few colours with hand-placed dithering, a picture built of multicolour characters and a
// mostly black one with a small logo, encoded as multicolour pictures, and the program
// images exported from them with bars; and the packed stream of some data as the
// self-extracting program makes it.
// Free of gtest, for the tests, the benchmarks and the fuzz target alike.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "export/crunch.h"
#include "export/image.h"
#include "picture/hiresdecoder.h"

enum class CrunchScene { gradient, flat, tiles, photo, detail, dithered, characters, logo };

struct CrunchSceneInfo {
    const char *name;
    CrunchScene scene;
};

inline constexpr CrunchSceneInfo crunch_scenes[] = {
    {"gradient", CrunchScene::gradient},
    {"flat", CrunchScene::flat},
    {"tiles", CrunchScene::tiles},
    {"photo", CrunchScene::photo},
    {"detail", CrunchScene::detail},
    {"dithered", CrunchScene::dithered},
    {"characters", CrunchScene::characters},
    {"logo", CrunchScene::logo},
};

// C64 colours from dark to light, the ramp the pictures shade along.
inline constexpr std::array<std::uint8_t, 16> crunch_ramp = {0, 6, 9, 2, 11, 4, 8, 14,
                                                             12, 5, 10, 3, 15, 7, 13, 1};

// A fixed pseudo-random number of a few integers, for the fixtures' hand-made look.
inline unsigned crunch_hash(unsigned a, unsigned b, unsigned c = 0)
{
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ h >> 13;
}

// A shade 0..15 of the ramp at pixel x (0..159), y (0..199).
inline int crunch_shade(CrunchScene scene, int x, int y)
{
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9},
                                        {15, 7, 13, 5}};
    switch (scene) {
    case CrunchScene::gradient: {
        // 15 shades over the height, dithered between neighbours in a 4 x 4 pattern.
        const int level = y * 15 * 16 / 200 + (x < 80 ? 0 : 24);
        const int shade = level / 16 + ((level % 16) > bayer[y & 3][x & 3] ? 1 : 0);
        return std::min(shade, 15);
    }
    case CrunchScene::flat: {
        // A sky, a sun, hills and a house front.
        if ((x - 120) * (x - 120) + (y - 40) * (y - 40) * 4 / 9 < 300)
            return 13;
        const int hill = 130 + static_cast<int>(20 * std::sin(x / 17.0));
        if (y > hill)
            return y > 180 ? 5 : 9;
        if (x > 20 && x < 70 && y > 90)
            return ((x / 8) % 3 == 0 && (y / 12) % 2 == 0) ? 15 : 3;
        return y < 60 ? 11 : 12;
    }
    case CrunchScene::tiles: {
        // A 16 x 16 tile of bricks, every fourth row of tiles shifted.
        const int tx = (x + (y / 16 % 4 == 3 ? 8 : 0)) % 16, ty = y % 16;
        if (ty == 0 || ty == 8 || (ty < 8 ? tx == 0 : tx == 8))
            return 4;
        return (tx + ty) % 5 == 0 ? 10 : 7;
    }
    case CrunchScene::photo: {
        // Smooth shapes, posterised: no dithering, the levels in contiguous areas.
        const double value = 0.5 + 0.25 * std::sin(x / 23.0) * std::cos(y / 31.0) +
                             0.2 * std::sin((x + y) / 41.0) +
                             0.05 * std::cos(x * y / 900.0);
        return std::clamp(static_cast<int>(value * 16), 0, 15);
    }
    case CrunchScene::detail: {
        // A busier photo: finer shapes and texture, still without dithering.
        const double value = 0.5 + 0.2 * std::sin(x / 7.0) * std::cos(y / 9.0) +
                             0.15 * std::sin((x * 3 + y * 2) / 19.0) +
                             0.1 * std::cos((x - 80) * (y - 100) / 300.0);
        return std::clamp(static_cast<int>(value * 16), 0, 15);
    }
    case CrunchScene::dithered: {
        // Five colours in soft shapes, checkered where two meet, with a pixel here and
        // there placed by hand to break the pattern.
        static constexpr int shades[] = {0, 3, 7, 11, 15};
        const double value = 2.0 + 1.3 * std::sin(x / 19.0 + std::sin(y / 23.0)) +
                             0.9 * std::cos(y / 17.0 - x / 41.0);
        const int level = std::clamp(static_cast<int>(value * 2), 0, 8);
        int shade = level / 2 + (level % 2 == 1 && (x + y) % 2 == 0 ? 1 : 0);
        if (crunch_hash(x, y) % 23 == 0)
            shade = std::max(shade - 1, 0);
        return shades[std::min(shade, 4)];
    }
    case CrunchScene::characters: {
        // A screen of 4 x 8 multicolour characters: 24 glyphs of wide pixels in four
        // shades, laid out in a map of platforms, walls and sky with some variation.
        const int cx = x / 4, cy = y / 8;
        int glyph = cy < 10 ? 0 : cy < 18 ? 4 + (cx + cy) % 4 : 8;
        if (cy >= 10 && crunch_hash(cx, cy, 1) % 5 == 0)
            glyph = 12 + static_cast<int>(crunch_hash(cx, cy, 2) % 12);
        if (cy < 10 && crunch_hash(cx / 3, cy, 3) % 9 == 0)
            glyph = 1 + static_cast<int>(crunch_hash(cx, cy, 4) % 3);
        static constexpr int glyph_shades[] = {0, 5, 9, 14};
        return glyph == 0 ? 0 : glyph_shades[crunch_hash(glyph, y % 8, x % 4) % 4];
    }
    case CrunchScene::logo: {
        // Black, and a logo of 96 x 40 pixels: letters of bars in three shades, outlined.
        const int lx = x - 32, ly = y - 80;
        if (lx < 0 || lx >= 96 || ly < 0 || ly >= 40)
            return 0;
        const int letter = lx / 16, column = lx % 16;
        const bool stroke = column < 12 && (column < 3 || ly < 5 || ly > 34 ||
                                            (letter % 2 == 0 ? column > 8 : ly / 5 == 4));
        if (!stroke)
            return 0;
        return ly < 13 ? 15 : ly < 26 ? 12 : 8;
    }
    }
    return 0;
}

// The multicolour picture of `scene`: each 4 x 8 cell keeps the background and its three
// most frequent other colours; other pixels take the nearest kept shade.
inline PictureData crunch_fixture_picture(CrunchScene scene)
{
    PictureData picture{};
    const int background = 0;  // ramp index of black
    picture.background_color = crunch_ramp[background];
    picture.format = 7;
    picture.border_color = -1;
    for (int cell = 0; cell < 1000; ++cell) {
        const int cx = cell % 40, cy = cell / 40;
        std::array<int, 16> counts{};
        std::array<int, 32> shades{};
        for (int i = 0; i < 32; ++i) {
            shades[i] = crunch_shade(scene, cx * 4 + i % 4, cy * 8 + i / 4);
            ++counts[shades[i]];
        }
        std::array<int, 4> kept = {background, -1, -1, -1};
        for (int slot = 1; slot < 4; ++slot) {
            int best = -1;
            for (int s = 0; s < 16; ++s)
                if (s != background && counts[s] > 0 &&
                    std::find(kept.begin(), kept.end(), s) == kept.end() &&
                    (best < 0 || counts[s] > counts[best]))
                    best = s;
            kept[slot] = best < 0 ? background : best;
        }
        for (int row = 0; row < 8; ++row) {
            std::uint8_t byte = 0;
            for (int px = 0; px < 4; ++px) {
                const int shade = shades[row * 4 + px];
                int code = 0;
                for (int k = 1; k < 4; ++k)
                    if (std::abs(kept[k] - shade) < std::abs(kept[code] - shade))
                        code = k;
                byte = static_cast<std::uint8_t>(byte << 2 | code);
            }
            picture.bitmap[cell * 8 + row] = byte;
        }
        picture.screen_ram[cell] =
            static_cast<std::uint8_t>(crunch_ramp[kept[1]] << 4 | crunch_ramp[kept[2]]);
        picture.color_ram[cell] = crunch_ramp[kept[3]];
    }
    return picture;
}

// Bars as artists draw them: copper bars of a few shades, some lines without a bar.
inline void crunch_fixture_bars(ExportTable &left, ExportTable &right, int base)
{
    static constexpr std::uint8_t bar[] = {6, 14, 3, 1, 3, 14, 6};
    for (std::size_t line = 0; line < export_table_size; ++line) {
        const std::size_t phase = line % 24;
        left[line] = phase < std::size(bar) ? bar[phase] : static_cast<std::uint8_t>(base);
        right[line] = line > 100 && phase < std::size(bar) ? bar[std::size(bar) - 1 - phase]
                                                           : static_cast<std::uint8_t>(base);
    }
}

// The program image of `kind` exported from the picture of `scene` with bars.
inline std::vector<guint8> crunch_fixture_image(CrunchScene scene, ExportKind kind)
{
    PictureData picture = crunch_fixture_picture(scene);
    if (kind == ExportKind::petscii) {
        // The screen as characters: the bitmap's bytes make varied but regular text.
        for (int i = 0; i < 1000; ++i)
            picture.screen_ram[i] = picture.bitmap[i * 8 + 3];
        picture.format = 1;
    } else if (kind == ExportKind::hires) {
        picture.format = 2;
    }
    ExportTable left, right;
    crunch_fixture_bars(left, right, 0);
    return export_build_image(kind, {picture, left, right, 0, false});
}

// The packed stream of `data` as the self-extracting program makes it: the parse of the data
// at the usual item cost, written with at least `final_literals` raw bytes at its end.
inline std::vector<std::uint8_t> crunch_stream(std::span<const std::uint8_t> data,
                                               std::size_t final_literals = 0)
{
    return crunch_write(*crunch_parse_new(data), data, final_literals);
}
