// SPDX-License-Identifier: GPL-2.0-or-later
// Driving the side borders of the real main window as a user would and reading back what
// they drew, with the small fixtures the tests and the benchmark of the raster bars share:
// line arrays, selections, bar lists, key tables and the names of table cases.
#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include "picture/palette.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/window/app.h"
#include "support/window/driver.h"

// Found by GoogleTest's printer, which looks in the type's namespace.
inline void PrintTo(const RasterBar &bar, std::ostream *out)
{
    *out << "(" << bar.start << ", " << bar.height << ", " << bar.color << ")";
}

// --- Events ------------------------------------------------------------------------------

inline const char *raster_zoom_item(int zoom)
{
    static const char *items[] = {"menuitem_zoom_1x", "menuitem_zoom_2x", "menuitem_zoom_3x",
                                  "menuitem_zoom_4x"};
    return items[zoom - 1];
}

// A press of the first button at height `y` of an area, handled before the call returns.
inline void raster_send_button(GtkWidget *area, GdkEventType type, double y, guint state = 0)
{
    test_send_button(area, type, 1, 10, y, state);
    test_handle_pending_events();
}

// A key press handed to the area's handler, past the window's menu accelerators, its
// repaint still pending.
inline void raster_send_key_unpainted(GtkWidget *area, guint keyval, guint state)
{
    GdkEvent *event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->key.send_event = TRUE;
    event->key.keyval = keyval;
    event->key.state = state;
    gtk_widget_event(area, event);
    gdk_event_free(event);
}

// The same, handled and repainted before the call returns.
inline void raster_send_key(GtkWidget *area, guint keyval, guint state)
{
    raster_send_key_unpainted(area, keyval, state);
    test_handle_pending_events();
}

// A palette colour as test_pixel reports it, 0xRRGGBB.
inline guint32 raster_palette_pixel(int color)
{
    guint8 rgb[3];
    palette_get_rgb_at_index(options_palette, color, rgb);
    return guint32(rgb[0]) << 16 | guint32(rgb[1]) << 8 | rgb[2];
}

// --- Line arrays and selections ----------------------------------------------------------

// Empties the bars of both forms: the line arrays and the bar lists.
inline void raster_clear_bars()
{
    rasterarray_delete_all_bars();
    rastermodel_delete_all_bars();
}

inline int raster_other_side(int side)
{
    return side == side_left ? side_right : side_left;
}

inline void raster_paint_lines(int side, int first, int last, int value)
{
    for (int line = first; line <= last; line++)
        rasterarray_set_color_at_index(side, line, value);
}

// The selection of one side as plain values, to set, compare and print.
struct RasterSelectionState {
    int start;
    int end;
    int active;
    bool operator==(const RasterSelectionState &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const RasterSelectionState &s)
{
    return out << "{start " << s.start << ", end " << s.end << ", active " << s.active << "}";
}

inline RasterSelectionState raster_selection_of(int side)
{
    const RasterSelection s = rasterarray_selection(side);
    return {s.start, s.end, s.active};
}

inline void raster_set_selection(int side, RasterSelectionState state)
{
    RasterSelection s = rasterarray_selection(side);
    s.start = state.start;
    s.end = state.end;
    s.active = state.active;
}

// --- Bar lists ---------------------------------------------------------------------------

// The rows as the list holds them, read column by column rather than through the code
// under test.
inline std::vector<RasterBar> raster_bars_of(GtkListStore *list)
{
    std::vector<RasterBar> bars;
    GtkTreeModel *model = GTK_TREE_MODEL(list);
    GtkTreeIter iter;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter)) {
        RasterBar bar{};
        gtk_tree_model_get(model, &iter, 0, &bar.start, 1, &bar.height, 2, &bar.color, -1);
        bars.push_back(bar);
    }
    return bars;
}

inline void raster_add_rows(GtkListStore *list, const std::vector<RasterBar> &bars)
{
    for (const RasterBar &bar : bars)
        gtk_list_store_insert_with_values(list, nullptr, -1, 0, bar.start, 1, bar.height, 2,
                                          bar.color, -1);
}

// Makes row `index` the view's cursor row, which selects it.
inline void raster_select_row(GtkTreeView *view, int index)
{
    GtkTreePath *path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
    gtk_tree_path_free(path);
}

// The index of the view's one selected row, -1 for none.
inline int raster_selected_row(GtkTreeView *view)
{
    GtkTreeSelection *selection = gtk_tree_view_get_selection(view);
    if (gtk_tree_selection_count_selected_rows(selection) != 1)
        return -1;
    GList *rows = gtk_tree_selection_get_selected_rows(selection, nullptr);
    const int index = gtk_tree_path_get_indices(static_cast<GtkTreePath *>(rows->data))[0];
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return index;
}

// --- Key tables --------------------------------------------------------------------------

// One key of a border's key table and what it does under each modifier state the table
// tells apart.
template <typename Effect>
struct RasterKeyCase {
    const char *name;
    guint keyval;
    Effect plain;    // no modifier, and every mixed state
    Effect control;  // Control alone
    Effect shift;    // Shift alone
};

// A masked modifier state and the effect of a key case it brings.
template <typename Effect>
struct RasterModifierCase {
    const char *name;
    guint state;
    Effect RasterKeyCase<Effect>::*effect;
};

// The masked state counts whole: anything but Shift alone or Control alone is no modifier.
template <typename Effect>
inline constexpr RasterModifierCase<Effect> raster_modifier_cases[] = {
    {"none", 0, &RasterKeyCase<Effect>::plain},
    {"control", GDK_CONTROL_MASK, &RasterKeyCase<Effect>::control},
    {"shift", GDK_SHIFT_MASK, &RasterKeyCase<Effect>::shift},
    {"shift_control", GDK_SHIFT_MASK | GDK_CONTROL_MASK, &RasterKeyCase<Effect>::plain},
    {"alt", GDK_MOD1_MASK, &RasterKeyCase<Effect>::plain},
    {"shift_alt", GDK_SHIFT_MASK | GDK_MOD1_MASK, &RasterKeyCase<Effect>::plain},
    {"control_alt", GDK_CONTROL_MASK | GDK_MOD1_MASK, &RasterKeyCase<Effect>::plain},
};

// --- Names of table cases ----------------------------------------------------------------

inline const char *raster_side_name(int side)
{
    return side == side_left ? "left" : "right";
}

// A case name as GoogleTest takes it: every character but letters and digits becomes '_'.
inline std::string raster_case_name(std::string name)
{
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

inline std::string raster_case_name(int side, std::string_view name)
{
    return raster_case_name(std::string(raster_side_name(side)) + "_" + std::string(name));
}

// Name generators for the three shapes of parameter: a case, a case on a side, and a key
// case under a modifier on a side ("left_KP_0_shift").
struct RasterCaseName {
    template <typename Info>
    std::string operator()(const Info &info) const
    {
        return raster_case_name(info.param.name);
    }
};

struct RasterSideCaseName {
    template <typename Info>
    std::string operator()(const Info &info) const
    {
        const auto &[c, side] = info.param;
        return raster_case_name(side, c.name);
    }
};

struct RasterKeyCaseName {
    template <typename Info>
    std::string operator()(const Info &info) const
    {
        const auto &[key, modifier, side] = info.param;
        return raster_case_name(side, std::string(key.name) + "_" + modifier.name);
    }
};
