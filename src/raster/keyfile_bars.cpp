// SPDX-License-Identifier: GPL-2.0-or-later
// Writing and reading the three parallel lists of one side's bars in a project file.
#include "raster/keyfile_bars.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/keyfiles.h"

namespace {

// Writer and reader share these names; changing one makes project files already saved report that
// key as missing.
constexpr char key_start[] = "start";
constexpr char key_height[] = "height";
constexpr char key_color[] = "color";

// The integer list of a key; empty when the key is missing or its value does not parse,
// as a number beyond the int range does not.
std::vector<int> keyfile_bars_read_list(GKeyFile *key_file, const char *group, const char *key)
{
    gsize length = 0;
    gint *values = keyfiles_get_integer_list(key_file, group, key, &length);
    std::vector<int> list(values, values + (values ? length : 0));
    g_free(values);
    return list;
}

// GLib wants a list even for no elements; an empty vector may have none to give.
void keyfile_bars_write_list(GKeyFile *key_file, const char *group, const char *key,
                             const std::vector<gint> &values)
{
    // Gives GLib a valid address to go with length 0; its value is never stored. With a null list
    // GLib would refuse the call and the key would not be set, which a later read reports as
    // missing.
    gint none = 0;
    g_key_file_set_integer_list(key_file, group, key,
                                values.empty() ? &none : const_cast<gint *>(values.data()),
                                values.size());
}

}  // namespace

void keyfile_bars_write(GKeyFile *key_file, const char *group, std::span<const RasterBar> bars)
{
    // Turns the bars into three columns in which index i belongs to bar i; the reader relies on
    // that shared index to put them together again.
    std::vector<gint> starts, heights, colors;
    for (const RasterBar &bar : bars) {
        starts.push_back(bar.start);
        heights.push_back(bar.height);
        colors.push_back(bar.color);
    }
    keyfile_bars_write_list(key_file, group, key_start, starts);
    keyfile_bars_write_list(key_file, group, key_height, heights);
    keyfile_bars_write_list(key_file, group, key_color, colors);
}

std::vector<RasterBar> keyfile_bars_read(GKeyFile *key_file, const char *group)
{
    const std::vector<int> starts = keyfile_bars_read_list(key_file, group, key_start);
    const std::vector<int> heights = keyfile_bars_read_list(key_file, group, key_height);
    const std::vector<int> colors = keyfile_bars_read_list(key_file, group, key_color);
    const std::size_t count = std::min({starts.size(), heights.size(), colors.size()});
    std::vector<RasterBar> bars;
    for (std::size_t i = 0; i < count; i++)
        bars.push_back({starts[i], heights[i], colors[i] & 15});
    return bars;
}

bool keyfile_bars_within_picture(const RasterBar &bar)
{
    // The sum is widened first because a start near the largest int plus a height would overflow.
    // `end` is the line after the bar: start 241 with height 10 gives 251 and passes, height 11
    // gives 252 and fails.
    const gint64 end = gint64(bar.start) + bar.height;
    return bar.start >= first_editable_line && bar.start <= last_editable_line &&
           end <= last_editable_line + 1;
}
