// SPDX-License-Identifier: GPL-2.0-or-later
// The Preferences menu: input mode, palette, zoom, re-encoding and the emulator's program
// and machine. Every command records the new preference in the settings file.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/emulator.h"
#include "raster/bars_window.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

bool item_is_active(GtkMenuItem *menuitem)
{
    return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menuitem));
}

void set_bar_controls_visible(bool visible)
{
    if (GtkWidget *controls = lookup_widget(window_main, "hbox_controls"))
        gtk_widget_set_visible(controls, visible);
}

// Choosing a palette item also activates the item it switches off; only the item switched
// on acts, so the picture is decoded once and a failure is reported once.
void select_palette(GtkMenuItem *menuitem, int palette)
{
    if (!item_is_active(menuitem))
        return;
    options_palette = palette;
    rastermodel_set_palette(palette);

    // The picture buffer holds colours, not colour numbers, so it is rendered again from the
    // record, whatever became of its file. The base colour stays as the user set it.
    if (picture_loaded == 1)
        loading_render_picture();
    screen_repaint_picker();
    screen_queue_redraw_all();
    options_save_to_file();
}

void select_zoom(GtkMenuItem *menuitem, int factor)
{
    if (!item_is_active(menuitem))
        return;
    options_expansion = factor;
    options_expansion_kept = 0;
    set_zoom_level();
    controls_update_zoom_items();
    options_save_to_file();
}

void select_emulator_machine(GtkMenuItem *menuitem, EmulatorMachine machine)
{
    if (!item_is_active(menuitem))
        return;
    options_emulator_machine = int(machine);
    options_save_to_file();
}

}  // namespace

void on_menuitem_interface_extended_activate(GtkMenuItem *menuitem, gpointer)
{
    if (!item_is_active(menuitem))
        return;
    if (interface_extended != 1) {
        bars_window_convert(BarForm::lists, border_color_index);
        set_bar_controls_visible(true);
        interface_extended = 1;
        screen_queue_redraw_side_borders();
    }
    controls_update_zoom_items();
    options_input_mode = 1;
    options_save_to_file();
}

void on_menuitem_interface_compact_activate(GtkMenuItem *menuitem, gpointer)
{
    if (!item_is_active(menuitem))
        return;
    if (interface_extended != 0) {
        bars_window_convert(BarForm::lines, border_color_index);
        set_bar_controls_visible(false);
        interface_extended = 0;
        screen_queue_redraw_side_borders();
    }
    controls_update_zoom_items();
    // Compact mode is driven by the keyboard alone, so the left border takes the keys.
    if (drawingarea_left_border)
        gtk_widget_grab_focus(drawingarea_left_border);
    options_input_mode = 0;
    options_save_to_file();
}

void on_menuitem_palette_peptos_activate(GtkMenuItem *menuitem, gpointer)
{
    select_palette(menuitem, 0);
}

void on_menuitem_palette_high_contrast_activate(GtkMenuItem *menuitem, gpointer)
{
    select_palette(menuitem, 1);
}

void on_menuitem_palette_pixcen_activate(GtkMenuItem *menuitem, gpointer)
{
    select_palette(menuitem, 2);
}

void on_menuitem_palette_ccs64_activate(GtkMenuItem *menuitem, gpointer)
{
    select_palette(menuitem, 3);
}

void on_menuitem_palette_colodore_activate(GtkMenuItem *menuitem, gpointer)
{
    select_palette(menuitem, 4);
}


void on_menuitem_zoom_1x_activate(GtkMenuItem *menuitem, gpointer) { select_zoom(menuitem, 1); }
void on_menuitem_zoom_2x_activate(GtkMenuItem *menuitem, gpointer) { select_zoom(menuitem, 2); }
void on_menuitem_zoom_3x_activate(GtkMenuItem *menuitem, gpointer) { select_zoom(menuitem, 3); }
void on_menuitem_zoom_4x_activate(GtkMenuItem *menuitem, gpointer) { select_zoom(menuitem, 4); }

void on_menuitem_reencode_graphics_activate(GtkMenuItem *menuitem, gpointer)
{
    options_reencode_graphics = item_is_active(menuitem) ? 1 : 0;
    options_save_to_file();
}

// The chooser's Cancel keeps the emulator as it is; its "Look on PATH" lets it be looked
// for on the PATH again. It starts at the program in use, the chosen one or the one found
// on the PATH.
void on_menuitem_emulator_program_activate(GtkMenuItem *, gpointer)
{
    const StringHolder in_use(emulator_find_program(options_emulator_program, nullptr));
    char *chosen = nullptr;
    switch (fileopen_choose_emulator_program(in_use ? in_use.get() : options_emulator_program,
                                             &chosen)) {
    case FileopenEmulatorChoice::cancelled:
        return;
    case FileopenEmulatorChoice::program: {
        g_free(options_emulator_program);
        options_emulator_program = chosen;
        const StringHolder shown(g_filename_display_name(chosen));
        const StringHolder note(g_strdup_printf(_("Run in emulator starts \"%s\""), shown.get()));
        controls_report_info(note.get());
        break;
    }
    case FileopenEmulatorChoice::look_on_path: {
        g_clear_pointer(&options_emulator_program, g_free);
        const StringHolder note(g_strdup_printf(
            _("Run in emulator looks for \"%s\", then \"%s\", on the PATH"),
            emulator_path_programs[0], emulator_path_programs[1]));
        controls_report_info(note.get());
        break;
    }
    }
    options_save_to_file();
}

void on_menuitem_preferences_menu_map(GtkWidget *, gpointer)
{
    GtkWidget *item = lookup_widget(window_main, "menuitem_emulator_program");
    if (!item)
        return;
    const StringHolder in_use(emulator_find_program(options_emulator_program, nullptr));
    if (!in_use) {
        gtk_menu_item_set_label(GTK_MENU_ITEM(item), _("Emulator pro_gram..."));
        return;
    }
    // The name's own underscores are no mnemonics.
    const StringHolder name(g_filename_display_basename(in_use.get()));
    gchar **parts = g_strsplit(name.get(), "_", -1);
    const StringHolder escaped(g_strjoinv("__", parts));
    g_strfreev(parts);
    const StringHolder label(g_strdup_printf(_("Emulator pro_gram (%s)..."), escaped.get()));
    gtk_menu_item_set_label(GTK_MENU_ITEM(item), label.get());
}

void on_menuitem_emulator_pal_activate(GtkMenuItem *menuitem, gpointer)
{
    select_emulator_machine(menuitem, EmulatorMachine::pal);
}

void on_menuitem_emulator_ntsc_activate(GtkMenuItem *menuitem, gpointer)
{
    select_emulator_machine(menuitem, EmulatorMachine::ntsc);
}

void on_menuitem_emulator_ntsc_old_activate(GtkMenuItem *menuitem, gpointer)
{
    select_emulator_machine(menuitem, EmulatorMachine::ntsc_old);
}

void on_menuitem_emulator_pal_n_activate(GtkMenuItem *menuitem, gpointer)
{
    select_emulator_machine(menuitem, EmulatorMachine::pal_n);
}
