// SPDX-License-Identifier: GPL-2.0-or-later
// The number typed into a cell of a bar list, on any text and any bar the list can hold:
// the cell takes the decimal number at the start of the text when it fits its column
// (a start line or height past line 250 shortening the bar), and the bar stays on the
// picture's lines; anything else leaves the bar as it was.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "bars/keyfile_bars.h"
#include "core/geometry.h"
#include "fuzz_support.h"
#include "raster/rastermodel.h"

namespace {

constexpr int unknown_column = RASTERBAR_COLUMNS;
constexpr int end_line_limit = last_editable_line + 1;

GtkListStore *list = nullptr;
GtkWidget *treeview = nullptr;
GtkCellRenderer *renderers[RASTERBAR_COLUMNS + 1];

// The reading a user would expect: blanks, a sign, decimal digits, then anything; nothing
// without a digit or beyond the int range.
std::optional<int> expected_number(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// A bar the list can hold: on the picture's lines, of any height that ends by line 250
// (a project may give it one below 1, down to the least int).
RasterBar bar_from(const uint8_t *data, size_t size)
{
    const auto byte = [&](size_t i) -> uint32_t { return i < size ? data[i] : 0; };
    const int start = first_editable_line + static_cast<int>(byte(1) % picture_height);
    const int room = end_line_limit - start;
    const auto raw = static_cast<int32_t>(byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24);
    const int height = raw <= room ? raw : raw % (room + 1);
    return {start, height, static_cast<int>(byte(6) % 16)};
}

RasterBar expected_bar(RasterBar bar, int column, std::optional<int> value)
{
    if (!value)
        return bar;
    switch (column) {
    case RASTERBAR_COLUMN_LINE:
        if (*value >= first_editable_line && *value <= last_editable_line) {
            bar.start = *value;
            bar.height = std::min(bar.height, end_line_limit - *value);
        }
        break;
    case RASTERBAR_COLUMN_HEIGHT:
        if (*value >= 0 && *value <= picture_height)
            bar.height = std::min(*value, end_line_limit - bar.start);
        break;
    case RASTERBAR_COLUMN_COLOR:
        if (*value >= 0 && *value <= 15)
            bar.color = *value;
        break;
    default:
        break;
    }
    return bar;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start_toolkit();
    list = gtk_list_store_new(RASTERBAR_COLUMNS, G_TYPE_INT, G_TYPE_INT, G_TYPE_INT);
    treeview = gtk_tree_view_new_with_model(GTK_TREE_MODEL(list));
    g_object_ref_sink(treeview);
    for (int column = 0; column <= unknown_column; column++) {
        renderers[column] = gtk_cell_renderer_text_new();
        g_object_ref_sink(renderers[column]);
        g_object_set_data(G_OBJECT(renderers[column]), "column", GINT_TO_POINTER(column));
    }
    rastermodel_append_bar(list, {first_editable_line, 1, 0});
    return 0;
}

// Byte 0 picks the column (one past the last is a renderer of no column), bytes 1..6 the
// bar; the rest is the text typed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int column = size > 0 ? data[0] % (unknown_column + 1) : 0;
    const RasterBar before = bar_from(data, size);
    constexpr size_t text_offset = 7;
    std::string text = size > text_offset ? std::string(reinterpret_cast<const char *>(data) +
                                                            text_offset,
                                                        size - text_offset)
                                          : std::string();
    text = text.c_str();  // the toolkit hands over a C string

    GtkTreeIter iter;
    gtk_tree_model_get_iter_first(GTK_TREE_MODEL(list), &iter);
    gtk_list_store_set(list, &iter, RASTERBAR_COLUMN_LINE, before.start, RASTERBAR_COLUMN_HEIGHT,
                       before.height, RASTERBAR_COLUMN_COLOR, before.color, -1);
    char path[] = "0";
    rastermodel_on_cell_edited(GTK_CELL_RENDERER_TEXT(renderers[column]), path, text.data(),
                               treeview);
    const RasterBar after = rastermodel_get_bar(GTK_TREE_MODEL(list), &iter);
    fuzz_check(after == expected_bar(before, column, expected_number(text)),
               "the cell takes the number it was given, or nothing");
    fuzz_check(keyfile_bars_within_picture(after) && after.color >= 0 && after.color <= 15,
               "an edited bar stays on the picture's lines");
    return 0;
}
