// SPDX-License-Identifier: GPL-2.0-or-later
// The five C64 palettes in byte and in double form, the lookups of a palette by its number
// (the settings' palette value) and the reverse lookup of a rendered pixel.
#pragma once

#include <array>

#include <glib.h>

// Sixteen colours, R, G, B each: bytes for pixel buffers, doubles 0..1 for cairo.
using PaletteRgb = std::array<std::array<guint8, 3>, 16>;
using PaletteRgbDouble = std::array<std::array<double, 3>, 16>;

extern const PaletteRgb palette_rgb;         // Pepto
extern const PaletteRgb palette_hc_rgb;      // high contrast
extern const PaletteRgb palette_pixcen_rgb;  // Pixcen
extern const PaletteRgb palette_ccs64_rgb;   // CCS64
extern const PaletteRgb palette_colodore_rgb;  // Colodore

// The same colours, each byte / 255 rounded to ten decimal places.
extern const PaletteRgbDouble palette_rgb_double;
extern const PaletteRgbDouble palette_hc_rgb_double;
extern const PaletteRgbDouble palette_pixcen_rgb_double;
extern const PaletteRgbDouble palette_ccs64_rgb_double;
extern const PaletteRgbDouble palette_colodore_rgb_double;

// The palettes by number: 0 Pepto, 1 high contrast, 2 Pixcen, 3 CCS64, 4 Colodore. A number
// outside them reads Pepto.
inline constexpr int palette_count = 5;

// Each lookup reduces the index modulo 16.
void palette_get_rgb_at_index(int palette, int index, guint8 rgb[3]);
void palette_get_rgb_double_at_index(int palette, int index, double rgb[3]);
void palette_get_pepto_rgb_at_index(int index, guint8 rgb[3]);

// Whether colour `index` of `palette` is light: its luma (0.299 R + 0.587 G + 0.114 B) is at
// least half of white's. A mark on a light colour shows in black, on a dark one in white.
bool palette_is_light(int palette, int index);

// The lowest colour of `palette` with exactly these bytes; 0 when none has.
int palette_get_index_for_rgb(int palette, const guint8 rgb[3]);
