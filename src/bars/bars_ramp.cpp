// SPDX-License-Identifier: GPL-2.0-or-later
// Ramps as data: the presets, the ramp between two colours, and laying a ramp over lines.
// A ramp is first laid out as positions into its colours, one per line, which is what the
// dithering and the mirroring of a ramp there and back work on.
#include "bars/bars_ramp.h"

#include <algorithm>

#include "bars/bars.h"

namespace {

constexpr std::array<int, 5> ramp_grey = {0, 11, 12, 15, 1};
constexpr std::array<int, 4> ramp_blue = {6, 14, 3, 1};
constexpr std::array<int, 4> ramp_red = {9, 2, 10, 1};
constexpr std::array<int, 5> ramp_green = {11, 12, 5, 13, 1};
constexpr std::array<int, 5> ramp_gold = {9, 8, 10, 7, 1};
constexpr std::array<int, 5> ramp_purple = {6, 4, 14, 15, 1};

// The position in a ramp of `colors` colours of line `line` of `count`: equal bands when
// every colour gets a line, else the first and the last colour and others evenly between.
int ramp_position(int line, int count, int colors)
{
    if (count >= colors)
        return line * colors / count;
    if (count == 1)
        return 0;
    return (2 * line * (colors - 1) + count - 1) / (2 * (count - 1));
}

// Swaps the two lines at each step between neighbouring positions, top to bottom, where
// both bands still have more than one line of their own, so that no band vanishes.
void ramp_dither(std::vector<int> &positions)
{
    std::vector<int> bands;  // the length of each band
    for (std::size_t i = 0; i < positions.size(); i++)
        if (i == 0 || positions[i] != positions[i - 1])
            bands.push_back(1);
        else
            bands.back()++;
    std::vector<int> own = bands;  // the lines each band keeps in its own colour
    std::size_t line = 0;          // the first line of the band below the step
    for (std::size_t band = 0; band + 1 < bands.size(); band++) {
        line += static_cast<std::size_t>(bands[band]);
        const int step = positions[line] - positions[line - 1];
        if ((step != 1 && step != -1) || own[band] < 2 || own[band + 1] < 2)
            continue;
        std::swap(positions[line - 1], positions[line]);
        own[band]--;
        own[band + 1]--;
    }
}

// The positions of one period of `count` lines.
std::vector<int> ramp_period_positions(const RampSpec &spec, int count)
{
    const int colors = static_cast<int>(spec.colors.size());
    const bool mirrored = spec.shape == RampShape::there_and_back;
    // A ramp there and back is its way there, mirrored below its middle.
    const int laid = mirrored ? (count + 1) / 2 : count;
    std::vector<int> positions(static_cast<std::size_t>(laid));
    for (int line = 0; line < laid; line++)
        positions[static_cast<std::size_t>(line)] = ramp_position(line, laid, colors);
    if (spec.dither)
        ramp_dither(positions);
    if (!mirrored)
        return positions;
    std::vector<int> period(static_cast<std::size_t>(count));
    for (int line = 0; line < count; line++)
        period[static_cast<std::size_t>(line)] =
            positions[static_cast<std::size_t>(std::min(line, count - 1 - line))];
    return period;
}

}  // namespace

std::span<const int> ramp_preset_colors(RampPreset preset)
{
    switch (preset) {
    case RampPreset::grey: return ramp_grey;
    case RampPreset::blue: return ramp_blue;
    case RampPreset::red: return ramp_red;
    case RampPreset::green: return ramp_green;
    case RampPreset::gold: return ramp_gold;
    case RampPreset::purple: return ramp_purple;
    case RampPreset::all: break;
    }
    return ramp_all_colors;
}

std::vector<int> ramp_between(int from, int to)
{
    from &= 15;
    to &= 15;
    if (from == to)
        return {from};
    const int low = std::min(ramp_luminance[from], ramp_luminance[to]);
    const int high = std::max(ramp_luminance[from], ramp_luminance[to]);
    std::vector<int> ramp = {from};
    for (int color : ramp_all_colors)
        if (ramp_luminance[color] > low && ramp_luminance[color] < high)
            ramp.push_back(color);
    if (ramp_luminance[from] > ramp_luminance[to])
        std::reverse(ramp.begin() + 1, ramp.end());
    ramp.push_back(to);
    return ramp;
}

std::vector<int> ramp_lines(const RampSpec &spec, int count)
{
    if (count < 1)
        return {};
    std::vector<int> lines(static_cast<std::size_t>(count), raster_no_bar);
    if (spec.colors.empty())
        return lines;
    const int period = spec.period > 0 ? std::min(spec.period, count) : count;
    const std::vector<int> positions = ramp_period_positions(spec, period);
    for (int line = 0; line < count; line++)
        lines[static_cast<std::size_t>(line)] =
            spec.colors[static_cast<std::size_t>(positions[static_cast<std::size_t>(line % period)])];
    return lines;
}
