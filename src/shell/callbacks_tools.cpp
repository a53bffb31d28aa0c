// SPDX-License-Identifier: GPL-2.0-or-later
// The Tools menu: automatic extension of the picture's edge columns into the side borders,
// and the extras of the exported program: its SID tune and the way out on SPACE.
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/image.h"
#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/undo.h"
#include "shell/unsaved.h"

namespace {

// Set while the items are brought in line with the work, so that their handlers do not act.
bool showing_extras = false;

// Asks which of the tune's sub-tunes the program plays, starting at `song`; 0 when the
// dialog was cancelled.
int ask_song(const SidTune &tune, int song)
{
    GtkWidget *dialog = controls_new_ok_cancel_dialog(_("Choose the sub-tune"));
    GtkWidget *box = gtk_hbox_new(FALSE, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 6);
    const StringHolder text(
        g_strdup_printf(_("_Sub-tune (1 to %d, the tune's own %d):"), tune.songs, tune.start_song));
    GtkWidget *label = gtk_label_new_with_mnemonic(text.get());
    GtkWidget *spin = gtk_spin_button_new_with_range(1, tune.songs, 1);
    gtk_widget_set_name(spin, "spinbutton_song");
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), song);
    gtk_entry_set_activates_default(GTK_ENTRY(spin), TRUE);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), spin);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), spin, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(GTK_DIALOG(dialog)->vbox), box, TRUE, TRUE, 0);
    gtk_widget_show_all(box);
    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    const int chosen = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin));
    gtk_widget_destroy(dialog);
    return confirmed ? chosen : 0;
}

// `extras` become the work's: the items and the title's unsaved mark follow.
void extras_changed(const ProgramExtras &extras)
{
    state_set_extras(extras);
    callbacks_show_extras();
    unsaved_update_title();
}

}  // namespace

void callbacks_show_extras()
{
    showing_extras = true;
    if (GtkWidget *item = lookup_widget(window_main, "menuitem_tools_exit_on_space"))
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), program_extras.exit_on_space);
    if (GtkWidget *item = lookup_widget(window_main, "menuitem_tools_no_music"))
        gtk_widget_set_sensitive(item, !program_extras.music.empty());
    showing_extras = false;
}

// The tune is read and checked against the picture at once, so that a tune the program
// cannot play is refused with its reason before it becomes part of the work.
void on_menuitem_tools_choose_music_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    char *chosen = nullptr;
    if (!fileopen_open_music_file(
            program_extras.music.empty() ? nullptr : program_extras.music.c_str(), &chosen))
        return;
    const StringHolder path(chosen);
    SidTune tune;
    int song = 0;
    GError *error = nullptr;
    if (!sid_tune_read(path.get(), tune, &error) ||
        !sid_tune_choose_song(tune, 0, song, &error) ||
        !export_check_tune(export_kind_of_format(picture_data.format), tune, &error)) {
        controls_report_gerror(error);
        return;
    }
    if (tune.songs > 1) {
        song = ask_song(tune, song);
        if (song == 0)
            return;
        if (!sid_tune_choose_song(tune, song, song, &error)) {
            controls_report_gerror(error);
            return;
        }
    }
    extras_changed({path.get(), song, program_extras.exit_on_space});
    const StringHolder name(g_filename_display_basename(path.get()));
    const StringHolder info(g_strdup_printf(_("Music: %s, sub-tune %d of %d"), name.get(), song,
                                            tune.songs));
    controls_report_info(info.get());
}

void on_menuitem_tools_no_music_activate(GtkMenuItem *, gpointer)
{
    extras_changed({{}, 0, program_extras.exit_on_space});
    controls_report_info(_("No music"));
}

void on_menuitem_tools_exit_on_space_activate(GtkMenuItem *menuitem, gpointer)
{
    if (showing_extras)
        return;
    ProgramExtras extras = program_extras;
    extras.exit_on_space = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menuitem)) != FALSE;
    extras_changed(extras);
}

// Replaces the bars of both sides without asking, in the form of the active input mode;
// the bar lists are emptied in either mode, so compact mode leaves no stale bars in them.
// The whole replacement is one step.
void on_menuitem_tools_auto_expand_picture_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    undo_begin();
    Bars bars = bars_window_get(state_bars_form());
    for (SideBars &side : bars.sides)
        side.list.clear();
    bars_extend_picture(bars, pixbuf_picture, border_color_index, options_palette);
    bars_window_set(bars);
    undo_commit(UndoAction::extend_picture);
    screen_queue_redraw_side_borders();
    controls_report_info(_("Picture extended"));
}
