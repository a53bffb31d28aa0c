// SPDX-License-Identifier: GPL-2.0-or-later
// The five C64 palettes and their lookups; the caller names the palette at every call, so
// a change of the setting shows with the next drawing.
#include "picture/palette.h"

#include <algorithm>
#include <cstdint>


constexpr PaletteRgb palette_rgb = {{
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178},
    {111, 61, 134},  {88, 141, 67},   {53, 40, 121},   {184, 199, 111},
    {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
}};

constexpr PaletteRgb palette_hc_rgb = {{
    {0, 0, 0},       {255, 255, 255}, {134, 0, 0},     {112, 211, 255},
    {198, 0, 158},   {0, 178, 0},     {0, 0, 185},     {255, 235, 114},
    {151, 60, 0},    {101, 67, 0},    {199, 86, 78},   {61, 61, 61},
    {108, 108, 108}, {64, 255, 104},  {44, 131, 255},  {176, 176, 176},
}};

constexpr PaletteRgb palette_pixcen_rgb = {{
    {0, 0, 0},       {255, 255, 255}, {137, 64, 54},   {122, 191, 199},
    {138, 70, 174},  {104, 169, 65},  {62, 49, 162},   {208, 220, 113},
    {144, 95, 37},   {92, 71, 0},     {187, 119, 109}, {85, 85, 85},
    {128, 128, 128}, {172, 234, 136}, {124, 112, 218}, {171, 171, 171},
}};

constexpr PaletteRgb palette_ccs64_rgb = {{
    {16, 16, 16},    {255, 255, 255}, {224, 64, 64},   {96, 255, 255},
    {224, 96, 224},  {64, 224, 64},   {64, 64, 224},   {255, 255, 64},
    {224, 160, 64},  {156, 116, 72},  {255, 160, 160}, {84, 84, 84},
    {136, 136, 136}, {160, 255, 160}, {160, 160, 255}, {192, 192, 192},
}};

// The measured successor of Pepto's model.
constexpr PaletteRgb palette_colodore_rgb = {{
    {0, 0, 0},       {255, 255, 255}, {150, 40, 46},   {91, 214, 206},
    {159, 45, 173},  {65, 185, 54},   {39, 36, 196},   {239, 243, 71},
    {159, 72, 21},   {94, 53, 0},     {218, 95, 102},  {71, 71, 71},
    {120, 120, 120}, {145, 255, 132}, {104, 100, 255}, {174, 174, 174},
}};

// byte / 255 rounded to ten decimal places, as the double nearest that decimal (the
// same double the literal with those ten places gives). No byte lies on a tie.
static constexpr double palette_component_double(guint8 byte)
{
    constexpr std::int64_t scale = 10'000'000'000;
    const std::int64_t places = (2 * byte * scale + 255) / 510;
    return static_cast<double>(places) / static_cast<double>(scale);
}

// The double form is derived from the byte form, so the two cannot disagree.
static constexpr PaletteRgbDouble palette_doubles_from_bytes(const PaletteRgb &bytes)
{
    PaletteRgbDouble doubles{};
    for (std::size_t n = 0; n < bytes.size(); n++)
        for (std::size_t c = 0; c < 3; c++)
            doubles[n][c] = palette_component_double(bytes[n][c]);
    return doubles;
}

constexpr PaletteRgbDouble palette_rgb_double = palette_doubles_from_bytes(palette_rgb);
constexpr PaletteRgbDouble palette_hc_rgb_double = palette_doubles_from_bytes(palette_hc_rgb);
constexpr PaletteRgbDouble palette_pixcen_rgb_double =
    palette_doubles_from_bytes(palette_pixcen_rgb);
constexpr PaletteRgbDouble palette_ccs64_rgb_double =
    palette_doubles_from_bytes(palette_ccs64_rgb);
constexpr PaletteRgbDouble palette_colodore_rgb_double =
    palette_doubles_from_bytes(palette_colodore_rgb);

static_assert(palette_rgb_double[2][0] == 0.4078431373);
static_assert(palette_ccs64_rgb_double[0][0] == 0.0627450980);

// The reverse lookup names a rendered pixel's colour only if no two colours share bytes.
static constexpr bool palette_colours_distinct(const PaletteRgb &bytes)
{
    for (std::size_t a = 0; a < bytes.size(); a++)
        for (std::size_t b = a + 1; b < bytes.size(); b++)
            if (bytes[a] == bytes[b])
                return false;
    return true;
}

static_assert(palette_colours_distinct(palette_rgb));
static_assert(palette_colours_distinct(palette_hc_rgb));
static_assert(palette_colours_distinct(palette_pixcen_rgb));
static_assert(palette_colours_distinct(palette_ccs64_rgb));
static_assert(palette_colours_distinct(palette_colodore_rgb));

struct PaletteForms {
    const PaletteRgb *bytes;
    const PaletteRgbDouble *doubles;
};

// In the order of the palette numbers.
static constexpr std::array<PaletteForms, palette_count> palette_table = {{
    {&palette_rgb, &palette_rgb_double},
    {&palette_hc_rgb, &palette_hc_rgb_double},
    {&palette_pixcen_rgb, &palette_pixcen_rgb_double},
    {&palette_ccs64_rgb, &palette_ccs64_rgb_double},
    {&palette_colodore_rgb, &palette_colodore_rgb_double},
}};

// The settings keep the value 0..4; anything else reads Pepto rather than past the table.
static const PaletteForms &palette_selected(int palette)
{
    const auto selection = static_cast<unsigned>(palette);
    return selection < palette_table.size() ? palette_table[selection] : palette_table[0];
}

// Callers pass colour bytes or numbers, never negatives, so the low four bits are the
// index modulo 16; masking also keeps any other value inside the table.
static constexpr std::size_t palette_colour_number(int index)
{
    return static_cast<std::size_t>(index & 15);
}

void palette_get_rgb_at_index(int palette, int index, guint8 rgb[3])
{
    std::ranges::copy((*palette_selected(palette).bytes)[palette_colour_number(index)], rgb);
}

void palette_get_rgb_double_at_index(int palette, int index, double rgb[3])
{
    std::ranges::copy((*palette_selected(palette).doubles)[palette_colour_number(index)], rgb);
}

void palette_get_pepto_rgb_at_index(int index, guint8 rgb[3])
{
    std::ranges::copy(palette_rgb[palette_colour_number(index)], rgb);
}

bool palette_is_light(int palette, int index)
{
    constexpr double red_weight = 0.299;
    constexpr double green_weight = 0.587;
    constexpr double blue_weight = 0.114;
    constexpr double half_of_white = 127.5;
    const auto &rgb = (*palette_selected(palette).bytes)[palette_colour_number(index)];
    return red_weight * rgb[0] + green_weight * rgb[1] + blue_weight * rgb[2] >= half_of_white;
}

int palette_get_index_for_rgb(int palette, const guint8 rgb[3])
{
    const PaletteRgb &bytes = *palette_selected(palette).bytes;
    for (std::size_t n = 0; n < bytes.size(); n++)
        if (std::equal(bytes[n].begin(), bytes[n].end(), rgb))
            return static_cast<int>(n);
    return 0;
}
