// Bringing the main window in line with the settings at start: the Preferences items are
// activated as if the user chose them, so their handlers size the areas, pick the input
// mode and palette; then the window goes to its remembered place.
#include <algorithm>

#include "shell/controls.h"
#include "shell/holders.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

constexpr const char *palette_item_names[] = {
    "menuitem_palette_peptos",
    "menuitem_palette_high_contrast",
    "menuitem_palette_pixcen",
    "menuitem_palette_ccs64",
};

void activate_menu_item(const char *name)
{
    if (GtkWidget *item = lookup_widget(window_main, name))
        gtk_menu_item_activate(GTK_MENU_ITEM(item));
}

// A remembered position may lie off the screen (a monitor that is gone, another screen
// size); the window is kept where the user can reach it.
void move_window_onto_screen(int x, int y)
{
    GtkWindow *window = GTK_WINDOW(window_main);
    GdkScreen *screen = gtk_window_get_screen(window);
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    x = std::clamp(x, 0, std::max(0, gdk_screen_get_width(screen) - width));
    y = std::clamp(y, 0, std::max(0, gdk_screen_get_height(screen) - height));
    gtk_window_move(window, x, y);
}

}  // namespace

void controls_adjust_from_options()
{
    const StringHolder zoom_item(g_strdup_printf("menuitem_zoom_%dx", options_expansion));
    activate_menu_item(zoom_item.get());

    activate_menu_item(options_input_mode == 1 ? "menuitem_interface_extended"
                                               : "menuitem_interface_compact");

    if (options_palette >= 0 && options_palette < int(G_N_ELEMENTS(palette_item_names)))
        activate_menu_item(palette_item_names[options_palette]);

    // Activating a check item toggles it, so it is activated only when it disagrees.
    if (GtkWidget *reencode = lookup_widget(window_main, "menuitem_reencode_graphics")) {
        const bool checked = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(reencode));
        if (checked != (options_reencode_graphics == 1))
            gtk_menu_item_activate(GTK_MENU_ITEM(reencode));
    }

    if (options_window_position)
        move_window_onto_screen(options_window_position[0], options_window_position[1]);
}
