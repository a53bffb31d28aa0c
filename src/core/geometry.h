// SPDX-License-Identifier: GPL-2.0-or-later
// Raster line numbering and the geometry of the framed screen, in unzoomed pixels: the
// constants every module uses to place picture rows, raster lines and the side strips.
#pragma once

inline constexpr int raster_lines = 312;          // PAL raster lines 0..311
inline constexpr int first_editable_line = 51;     // picture row 0
inline constexpr int last_editable_line = 250;     // picture row 199
inline constexpr int first_strip_line = 3;         // raster line of a side strip's row 0

inline constexpr int picture_width = 320;
inline constexpr int picture_height = 200;
inline constexpr int vert_border_width = 48;
inline constexpr int vert_border_height = 296;
inline constexpr int horiz_border_width = 320;
inline constexpr int horiz_border_height = 48;
inline constexpr int palette_width = 256;
inline constexpr int palette_height = 16;

// Width of the dark gutter on the outer edge of each side strip; the bars fill the rest.
inline constexpr int gutter_width = 4;
inline constexpr int bar_width = vert_border_width - gutter_width;

static_assert(last_editable_line - first_editable_line + 1 == picture_height);
static_assert(first_editable_line - first_strip_line == horiz_border_height);
static_assert(vert_border_height == horiz_border_height + picture_height + horiz_border_height);
