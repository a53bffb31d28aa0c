// SPDX-License-Identifier: GPL-2.0-or-later
// Bringing the main window in line with the settings at start: the Preferences items are
// activated as if the user chose them, so their handlers size the areas, pick the input
// mode, the palette and the emulator machine; then the window goes to its remembered place.
// The zoom items offer only the zooms at which the window fits on its monitor.
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/emulator.h"
#include "picture/palette.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

constexpr const char *palette_item_names[] = {
    "menuitem_palette_peptos",
    "menuitem_palette_high_contrast",
    "menuitem_palette_pixcen",
    "menuitem_palette_ccs64",
    "menuitem_palette_colodore",
};
static_assert(std::size(palette_item_names) == palette_count);

// In the order of the emulator machine numbers.
constexpr const char *emulator_machine_item_names[] = {
    "menuitem_emulator_pal",
    "menuitem_emulator_ntsc",
    "menuitem_emulator_ntsc_old",
    "menuitem_emulator_pal_n",
};
static_assert(std::size(emulator_machine_item_names) == emulator_machine_count);

void activate_menu_item(const char *name)
{
    if (GtkWidget *item = lookup_widget(window_main, name))
        gtk_menu_item_activate(GTK_MENU_ITEM(item));
}

// The part of the title area a user needs to drag the window by.
constexpr int window_grip_size = 32;

// The settings file may hold any int, so edges are worked out in a wider type.
using Coordinate = long long;

bool monitor_holds_point(const GdkRectangle &monitor, Coordinate x, Coordinate y)
{
    return x >= monitor.x && x < Coordinate(monitor.x) + monitor.width && y >= monitor.y &&
           y < Coordinate(monitor.y) + monitor.height;
}

// A grip-sized piece of the window's top strip, where the title bar lies, is on the monitor.
bool monitor_holds_grip(const GdkRectangle &monitor, Coordinate x, Coordinate y, int width)
{
    const Coordinate left = std::max<Coordinate>(x, monitor.x);
    const Coordinate right = std::min<Coordinate>(x + width, Coordinate(monitor.x) + monitor.width);
    return right - left >= window_grip_size && y >= monitor.y &&
           y + window_grip_size <= Coordinate(monitor.y) + monitor.height;
}

// The monitors of the window's screen, as the toolkit reports them.
std::vector<GdkRectangle> screen_monitors(GdkScreen *screen)
{
    std::vector<GdkRectangle> monitors(std::max(0, gdk_screen_get_n_monitors(screen)));
    for (size_t i = 0; i < monitors.size(); i++)
        gdk_screen_get_monitor_geometry(screen, int(i), &monitors[i]);
    if (monitors.empty())
        monitors.push_back({0, 0, gdk_screen_get_width(screen), gdk_screen_get_height(screen)});
    return monitors;
}

// The window goes to its remembered place; only a place where the user could not reach it
// (a monitor that is gone, another screen size) is brought back. The size is the one the
// window asks for now, after the remembered zoom, since the window has not taken it yet.
void move_window_to_remembered_place(int x, int y)
{
    GtkWindow *window = GTK_WINDOW(window_main);
    GtkRequisition size{};
    gtk_widget_size_request(window_main, &size);
    const auto [left, top] = controls_reachable_window_position(
        x, y, size.width, size.height, screen_monitors(gtk_window_get_screen(window)));
    gtk_window_move(window, left, top);
}

// The desktop's work area as the root window's _NET_WORKAREA names it for the first
// desktop; nothing when the property is missing or malformed.
std::optional<GdkRectangle> desktop_work_area(GdkScreen *screen)
{
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar *data = nullptr;
    // The length asked for is in bytes of the property as the server keeps it: four
    // 32-bit values, x, y, width and height.
    constexpr glong four_values = 4 * 4;
    if (!gdk_property_get(gdk_screen_get_root_window(screen),
                          gdk_atom_intern_static_string("_NET_WORKAREA"),
                          gdk_atom_intern_static_string("CARDINAL"), 0, four_values, FALSE,
                          &type, &format, &length, &data))
        return std::nullopt;
    const StringHolder held(reinterpret_cast<char *>(data));
    // Items of format 32 arrive as longs.
    if (format != 32 || length < glong(4 * sizeof(long)))
        return std::nullopt;
    const auto *values = reinterpret_cast<const long *>(data);
    return GdkRectangle{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

bool size_fits(const GtkRequisition &size, const GdkRectangle &area)
{
    return size.width <= area.width && size.height <= area.height;
}

}  // namespace

GtkRequisition controls_window_size_for_zoom(int zoom)
{
    const int zoom_now = options_expansion;
    options_expansion = zoom;
    set_zoom_level();
    GtkRequisition size{};
    gtk_widget_size_request(window_main, &size);
    options_expansion = zoom_now;
    set_zoom_level();
    return size;
}

GdkRectangle controls_window_work_area()
{
    GdkScreen *screen = gtk_window_get_screen(GTK_WINDOW(window_main));
    GdkWindow *window = gtk_widget_get_window(window_main);
    const int monitor = window ? gdk_screen_get_monitor_at_window(screen, window) : 0;
    GdkRectangle area{};
    gdk_screen_get_monitor_geometry(screen, monitor, &area);
    if (const std::optional<GdkRectangle> desktop = desktop_work_area(screen)) {
        GdkRectangle inside{};
        if (gdk_rectangle_intersect(&area, &*desktop, &inside))
            area = inside;
    }
    return area;
}

void controls_update_zoom_items()
{
    auto *tooltips = GTK_TOOLTIPS(lookup_widget(window_main, "tooltips"));
    const GdkRectangle area = controls_window_work_area();
    for (int zoom = 1; zoom <= options_max_expansion; zoom++) {
        const StringHolder name(g_strdup_printf("menuitem_zoom_%dx", zoom));
        GtkWidget *item = lookup_widget(window_main, name.get());
        if (!item || !tooltips)
            continue;
        const GtkRequisition size = controls_window_size_for_zoom(zoom);
        const bool fits = size_fits(size, area);
        gtk_widget_set_sensitive(item, fits);
        const StringHolder tip(
            fits ? nullptr
                 : g_strdup_printf(_("At this zoom the window would be %d x %d pixels, larger "
                                     "than the screen's %d x %d"),
                                   size.width, size.height, area.width, area.height));
        gtk_tooltips_set_tip(tooltips, item, tip.get(), nullptr);
    }
}

std::pair<int, int> controls_reachable_window_position(int x, int y, int width, int height,
                                                       std::span<const GdkRectangle> monitors)
{
    for (const GdkRectangle &monitor : monitors)
        if (monitor_holds_point(monitor, x, y) || monitor_holds_grip(monitor, x, y, width))
            return {x, y};
    if (monitors.empty())
        return {x, y};
    // Onto the monitor nearest to the remembered corner, as far in as the window fits.
    const auto distance = [x, y](const GdkRectangle &m) {
        const auto gap = [](Coordinate v, Coordinate low, Coordinate size) -> double {
            const Coordinate high = low + size - 1;
            return double(v < low ? low - v : std::max<Coordinate>(0, v - high));
        };
        const double dx = gap(x, m.x, m.width);
        const double dy = gap(y, m.y, m.height);
        return dx * dx + dy * dy;
    };
    const GdkRectangle &m = *std::min_element(
        monitors.begin(), monitors.end(),
        [&](const GdkRectangle &a, const GdkRectangle &b) { return distance(a) < distance(b); });
    return {std::clamp(x, m.x, std::max(m.x, m.x + m.width - width)),
            std::clamp(y, m.y, std::max(m.y, m.y + m.height - height))};
}

void controls_adjust_from_options()
{
    // The input mode first: the bar lists it shows decide how wide the window is at a zoom.
    activate_menu_item(options_input_mode == 1 ? "menuitem_interface_extended"
                                               : "menuitem_interface_compact");

    const int remembered = options_expansion;
    const GdkRectangle area = controls_window_work_area();
    int zoom = remembered;
    while (zoom > 1 && !size_fits(controls_window_size_for_zoom(zoom), area))
        zoom--;
    const StringHolder zoom_item(g_strdup_printf("menuitem_zoom_%dx", zoom));
    activate_menu_item(zoom_item.get());
    if (zoom != remembered) {
        options_expansion_kept = remembered;
        options_save_to_file();
        const StringHolder note(
            g_strdup_printf(_("Zoom %dx does not fit on this screen, so the window shows %dx; "
                              "the settings keep %dx"),
                            remembered, zoom, remembered));
        controls_report_info(note.get());
    }
    controls_update_zoom_items();

    if (options_palette >= 0 && options_palette < int(G_N_ELEMENTS(palette_item_names)))
        activate_menu_item(palette_item_names[options_palette]);

    if (options_emulator_machine >= 0 &&
        options_emulator_machine < int(G_N_ELEMENTS(emulator_machine_item_names)))
        activate_menu_item(emulator_machine_item_names[options_emulator_machine]);

    // Activating a check item toggles it, so it is activated only when it disagrees.
    if (GtkWidget *reencode = lookup_widget(window_main, "menuitem_reencode_graphics")) {
        const bool checked = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(reencode));
        if (checked != (options_reencode_graphics == 1))
            gtk_menu_item_activate(GTK_MENU_ITEM(reencode));
    }

    if (options_window_position)
        move_window_to_remembered_place(options_window_position[0], options_window_position[1]);
}
