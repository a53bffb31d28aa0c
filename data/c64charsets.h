// SPDX-License-Identifier: GPL-2.0-or-later
// The C64's two character sets as XPM images of 256 x 64 pixels, made at build time from
// the glyph tables charset_upper.txt and charset_lower.txt. Glyph i lies at
// x = 8 * (i mod 32), y = 8 * (i div 32); ' ' is paper (Pepto colour 6), '.' ink (Pepto 14).
#pragma once

// The header line, the two colour lines and the 64 pixel lines.
inline constexpr int c64_charset_xpm_lines = 3 + 64;

extern const char *const c64_upp_xpm[c64_charset_xpm_lines];  // upper-case/graphics set
extern const char *const c64_low_xpm[c64_charset_xpm_lines];  // lower-case set
