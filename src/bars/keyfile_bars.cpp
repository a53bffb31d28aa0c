// SPDX-License-Identifier: GPL-2.0-or-later
// Writing and reading the three parallel lists of one side's bars in a project file.
#include "bars/keyfile_bars.h"

#include <algorithm>
#include <optional>

#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "core/keyfiles.h"

namespace {

// Turns a run of bars into three integer lists under one key-file group and back again, the item
// at one index in each list together describing one bar. Writing splits the bars into columns.
// Reading parses each list on its own, keeps a placeholder for a bad item so that the indexes
// still match, then joins the lists index by index. Problems pile up in the caller's vector
// instead of stopping at the first, and a separate check compares a bar with the picture's lines.
constexpr char key_start[] = "start";
constexpr char key_height[] = "height";
constexpr char key_color[] = "color";

// The items of a key's integer list, none for an item that is not an integer. Nothing,
// and a problem, when the key is missing or its value cannot be read as a list; the first
// item that is no integer is named.
std::optional<std::vector<std::optional<int>>> keyfile_bars_read_list(
    GKeyFile *key_file, const char *group, const char *key, std::vector<std::string> &problems)
{
    if (!g_key_file_has_key(key_file, group, key, nullptr)) {
        problems.push_back(
            keyfiles_problem(_("The key %s in the group [%s] is missing"), key, group));
        return std::nullopt;
    }
    gsize length = 0;
    const StrvHolder items(keyfiles_get_string_list(key_file, group, key, &length));
    if (!items) {
        problems.push_back(
            keyfiles_problem(_("The key %s in the group [%s] cannot be read"), key, group));
        return std::nullopt;
    }
    std::vector<std::optional<int>> list;
    // The first item that is no integer, and why.
    const char *first_bad = nullptr;
    // `valid` doubles as "no bad item seen": neither message below is then added.
    KeyfilesInteger first_bad_kind = KeyfilesInteger::valid;
    for (gsize i = 0; i < length; i++) {
        int value = 0;
        const KeyfilesInteger kind = keyfiles_parse_integer(items.get()[i], value);
        if (kind == KeyfilesInteger::valid) {
            list.emplace_back(value);
            continue;
        }
        // The empty entry holds the place. Were it dropped, every later item would pair with the
        // wrong items of the other two lists.
        list.emplace_back(std::nullopt);
        if (!first_bad) {
            first_bad = items.get()[i];
            first_bad_kind = kind;
        }
    }
    // A bad item costs one message per list, however many follow it, and the list is still
    // returned.
    if (first_bad_kind == KeyfilesInteger::out_of_range)
        problems.push_back(keyfiles_problem(
            _("The key %s in the group [%s] holds \"%s\", which is out of range"), key, group,
            first_bad));
    else if (first_bad_kind == KeyfilesInteger::not_a_number)
        problems.push_back(keyfiles_problem(
            _("The key %s in the group [%s] holds \"%s\", which is not a number"), key, group,
            first_bad));
    return list;
}

// GLib wants a list even for no elements; an empty vector may have none to give.
void keyfile_bars_write_list(GKeyFile *key_file, const char *group, const char *key,
                             const std::vector<gint> &values)
{
    // Only lends a non-null address: the length passed is 0, so its value is not written.
    gint none = 0;
    g_key_file_set_integer_list(key_file, group, key,
                                values.empty() ? &none : const_cast<gint *>(values.data()),
                                values.size());
}

}  // namespace

void keyfile_bars_write(GKeyFile *key_file, const char *group, std::span<const RasterBar> bars)
{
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

std::vector<RasterBar> keyfile_bars_read(GKeyFile *key_file, const char *group,
                                         std::vector<std::string> &problems)
{
    if (!g_key_file_has_group(key_file, group)) {
        problems.push_back(keyfiles_problem(_("The group [%s] is missing"), group));
        return {};
    }
    using List = std::optional<std::vector<std::optional<int>>>;
    // All three lists are read before any is tested, so one pass reports the problems of every
    // key.
    const List starts = keyfile_bars_read_list(key_file, group, key_start, problems);
    const List heights = keyfile_bars_read_list(key_file, group, key_height, problems);
    const List colors = keyfile_bars_read_list(key_file, group, key_color, problems);
    if (!starts || !heights || !colors)
        return {};
    // Unequal lengths are reported but not fatal: with 3 starts, 2 heights and 3 colors, the first
    // 2 entries are still read.
    if (starts->size() != heights->size() || starts->size() != colors->size())
        problems.push_back(keyfiles_problem(
            _("The lists of the group [%s] differ in length: start %d, height %d, color %d"),
            group, int(starts->size()), int(heights->size()), int(colors->size())));
    const std::size_t count = std::min({starts->size(), heights->size(), colors->size()});
    std::vector<RasterBar> bars;
    for (std::size_t i = 0; i < count; i++) {
        const std::optional<int> start = (*starts)[i], height = (*heights)[i],
                                 color = (*colors)[i];
        // Heights of "5;x;7" lose the middle bar only; the first and third keep their own start
        // and color.
        if (start && height && color)
            bars.push_back({*start, *height, *color & 15});
    }
    return bars;
}

bool keyfile_bars_within_picture(const RasterBar &bar)
{
    // One past the bar's last line, hence the + 1 below: start 250 with height 1 gives 251 and
    // passes, height 2 gives 252 and fails. Widening `start` before the addition is what keeps a
    // huge height from wrapping round.
    const gint64 end = gint64(bar.start) + bar.height;
    return bar.start >= first_editable_line && bar.start <= last_editable_line &&
           end <= last_editable_line + 1;
}
