// SPDX-License-Identifier: GPL-2.0-or-later
// The main window as a whole: the order in which it offers keys to its menus and borders, and
// leaving the editor by the Quit command or by closing the window, both confirmed (or, with
// unsaved changes, asked whether to save them), both writing the settings once more.
#include <glib/gi18n.h>

#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/unsaved.h"

namespace {

// With unsaved changes the question about them takes the place of the confirmation.
gboolean confirm_quit()
{
    if (unsaved_changes())
        return callbacks_may_drop_changes(CallbacksNext::closing);
    return controls_get_user_confirmation(_("Are you sure you want to quit?"));
}

// Saves the settings while the window still exists, so its position is kept, removes the
// folders of the runs in the emulator, then lets go of the picker's surface and the
// picture buffer.
void finish_session()
{
    options_save_to_file();
    callbacks_emulator_end_session();
    g_clear_pointer(&surface_border_color, cairo_surface_destroy);
    state_drop_picture();
}

}  // namespace

void on_menuitem_quit_activate(GtkMenuItem *, gpointer)
{
    if (!confirm_quit())
        return;
    finish_session();
    gtk_main_quit();
}

gboolean on_window_main_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    if (!confirm_quit())
        return TRUE;
    finish_session();
    // The toolkit now destroys the window, whose "destroy" ends the main loop.
    return FALSE;
}

// The toolkit lets a menu bar mnemonic win over an accelerator of the same key, so a
// translation's mnemonic could hide an Alt accelerator of the palettes. Offering the key to the
// accelerators first keeps every accelerator a menu shows. A colour key that would paint in the
// focused side border comes next, since a border paints with it whatever the modifiers: so
// Alt+E or Alt+T paint there instead of opening Edit or Tools. Any other key, one whose item is
// insensitive, or a colour key with nothing to paint goes on to the mnemonics and the focus.
gboolean on_window_main_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer)
{
    const auto mods = GdkModifierType(event->state & gtk_accelerator_get_default_mod_mask());
    if (gtk_accel_groups_activate(G_OBJECT(widget), gdk_keyval_to_lower(event->keyval), mods))
        return TRUE;
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(widget));
    if (picture_loaded != 1 || !focus ||
        (focus != drawingarea_left_border && focus != drawingarea_right_border))
        return FALSE;
    const int side = focus == drawingarea_left_border ? side_left : side_right;
    if (!bars_window_paints_with_key(state_bars_form(), side, event->keyval))
        return FALSE;
    return gtk_widget_event(focus, reinterpret_cast<GdkEvent *>(event));
}
