// SPDX-License-Identifier: GPL-2.0-or-later
// Colour ramps for the borders: the C64's sixteen colours ordered by the brightness the
// VIC-II gives them, the preset ramps, the ramp from one colour to another, and the colours
// a ramp gives a run of raster lines in each of its shapes, optionally with every step
// between two neighbouring colours dithered over two lines. Only the luminance levels
// decide, never a palette's RGB, so a ramp is the same in every palette.
#pragma once

#include <array>
#include <span>
#include <vector>

// The luminance level of each colour number as the VIC-II's colour generator makes it on
// the 6569R3, 8565 and later chips: nine levels, 0 for black to 8 for white. Colours of
// one level differ in hue only: 6 and 9, 2 and 11, 4 and 8, 12 and 14, 5 and 10, 3 and 15,
// 7 and 13.
inline constexpr std::array<int, 16> ramp_luminance = {0, 8, 2, 6, 3, 5, 1, 7,
                                                       3, 1, 5, 2, 4, 7, 4, 6};
inline constexpr int ramp_luminance_levels = 9;

// All sixteen colours from dark to light; within a level, in the order of the measured
// brightness of the real chip's colours (the darker first).
inline constexpr std::array<int, 16> ramp_all_colors = {0, 6, 9, 11, 2, 8, 4, 12,
                                                        14, 10, 5, 15, 3, 13, 7, 1};

// The preset ramps, each from dark to light.
enum class RampPreset { grey, blue, red, green, gold, purple, all };
inline constexpr std::array<RampPreset, 7> ramp_presets = {
    RampPreset::grey,  RampPreset::blue,   RampPreset::red, RampPreset::green,
    RampPreset::gold, RampPreset::purple, RampPreset::all};

std::span<const int> ramp_preset_colors(RampPreset preset);

// The ramp from colour `from` to colour `to`: `from`, every colour whose level lies
// strictly between theirs, in the order of ramp_all_colors (reversed when `from` is the
// lighter one), then `to`. One colour when both are the same.
std::vector<int> ramp_between(int from, int to);

// How a ramp runs down its lines: from its first colour to its last, or to its last and
// back again, as a copper bar does.
enum class RampShape { one_way, there_and_back };

struct RampSpec {
    std::vector<int> colors;  // the ramp, first colour at the top
    RampShape shape = RampShape::one_way;
    // The ramp is laid over this many lines and repeated down to the last; 0 lays it once
    // over all of them.
    int period = 0;
    // Each step between two neighbouring colours of the ramp is spread over two lines that
    // swap their colours, where both bands are wide enough to give a line each.
    bool dither = false;
};

// The colours `spec` gives `count` lines, top to bottom. The colours share the lines in
// bands whose widths differ by one line at most; a ramp with more colours than lines keeps
// its first and last colour and skips others evenly. A ramp there and back is the same
// read from either end. Without colours every line gets raster_no_bar (bars.h).
std::vector<int> ramp_lines(const RampSpec &spec, int count);
