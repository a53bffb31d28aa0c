// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that paint many lines at once: the Border menu's copy, swap, mirror and move,
// and the Edit menu's Cut, Copy and Paste of the selected lines' colours as text. They act
// on the border that has the keys (or whose list has them), the left one otherwise; each
// change is one step of the history.
#include <algorithm>
#include <string>

#include <glib/gi18n.h>

#include "bars/bars_edit.h"
#include "core/geometry.h"
#include "core/holders.h"
#include "raster/bars_window.h"
#include "raster/bars_window_edit.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/undo.h"

namespace {

// The border the keyboard focus lies in: a border area, or its bar list with an open cell
// editor inside it.
int focused_side()
{
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window_main));
    GtkWidget *right_list = lookup_widget(window_main, "treeview_rasters_right");
    for (GtkWidget *widget = focus; widget; widget = gtk_widget_get_parent(widget))
        if (widget == drawingarea_right_border || widget == right_list)
            return side_right;
    return side_left;
}

// A text entry with the focus, such as a bar list's cell editor, keeps the clipboard keys.
GtkEditable *focused_entry()
{
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window_main));
    return focus && GTK_IS_EDITABLE(focus) ? GTK_EDITABLE(focus) : nullptr;
}

// In extended mode a command on the selected lines needs a selected bar.
void report_no_bar_selected()
{
    controls_report_info(_("First select a bar in the border's list"));
}

// A change of the bars as one step, then both borders show it.
template <typename Change> void border_step(UndoAction action, Change change, int count = 1)
{
    if (!callbacks_picture_gate())
        return;
    undo_begin();
    change();
    undo_commit(action, count);
    screen_queue_redraw_side_borders();
}

void move_selection(int delta)
{
    const int side = focused_side();
    border_step(UndoAction::move_lines, [&] {
        if (!bars_window_move(state_bars_form(), side, delta) &&
            !bars_window_selected_lines(state_bars_form(), side))
            report_no_bar_selected();
    });
}

// Puts the selected lines' colours on the clipboard; answers how many, 0 when there are none.
int copy_selection(int side)
{
    const auto colors = bars_window_selected_colors(state_bars_form(), side);
    if (!colors) {
        report_no_bar_selected();
        return 0;
    }
    const std::string text = bars_colors_text(*colors);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(),
                           static_cast<gint>(text.size()));
    const int count = static_cast<int>(colors->size());
    const StringHolder message(g_strdup_printf(
        ngettext("Copied the colours of %d line", "Copied the colours of %d lines", count),
        count));
    controls_report_info(message.get());
    return count;
}

}  // namespace

void on_menuitem_copy_left_to_right_activate(GtkMenuItem *, gpointer)
{
    border_step(UndoAction::copy_side, [] { bars_window_copy_side(state_bars_form(), side_left); });
}

void on_menuitem_copy_right_to_left_activate(GtkMenuItem *, gpointer)
{
    border_step(UndoAction::copy_side,
                [] { bars_window_copy_side(state_bars_form(), side_right); });
}

void on_menuitem_swap_sides_activate(GtkMenuItem *, gpointer)
{
    border_step(UndoAction::swap_sides, [] { bars_window_swap_sides(state_bars_form()); });
}

void on_menuitem_mirror_vertically_activate(GtkMenuItem *, gpointer)
{
    const int side = focused_side();
    border_step(UndoAction::mirror_lines, [side] {
        if (!bars_window_mirror(state_bars_form(), side))
            report_no_bar_selected();
    });
}

void on_menuitem_move_up_activate(GtkMenuItem *, gpointer)
{
    move_selection(-1);
}

void on_menuitem_move_down_activate(GtkMenuItem *, gpointer)
{
    move_selection(1);
}

void on_menuitem_copy_activate(GtkMenuItem *, gpointer)
{
    if (GtkEditable *entry = focused_entry()) {
        gtk_editable_copy_clipboard(entry);
        return;
    }
    if (callbacks_picture_gate())
        copy_selection(focused_side());
}

void on_menuitem_cut_activate(GtkMenuItem *, gpointer)
{
    if (GtkEditable *entry = focused_entry()) {
        gtk_editable_cut_clipboard(entry);
        return;
    }
    if (!callbacks_picture_gate())
        return;
    const int side = focused_side();
    const int count = copy_selection(side);
    if (count > 0)
        border_step(
            UndoAction::cut_lines, [side] { bars_window_clear_selection(state_bars_form(), side); },
            count);
}

void on_menuitem_paste_activate(GtkMenuItem *, gpointer)
{
    if (GtkEditable *entry = focused_entry()) {
        gtk_editable_paste_clipboard(entry);
        return;
    }
    if (!callbacks_picture_gate())
        return;
    const StringHolder text(gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
    const auto colors = bars_colors_of_text(text.get() ? text.get() : "");
    if (!colors) {
        controls_report_info(_("The clipboard holds no list of colours to paste: expected one "
                               "colour 0 to 15 a line, or \"-\" for a line without a bar"));
        return;
    }
    const int side = focused_side();
    const std::optional<RasterLineRange> selected =
        bars_window_selected_lines(state_bars_form(), side);
    if (!selected) {
        report_no_bar_selected();
        return;
    }
    const int count =
        std::min(static_cast<int>(colors->size()), last_editable_line - selected->first + 1);
    border_step(UndoAction::paste_lines,
                [&] { bars_window_paste(state_bars_form(), side, *colors); }, count);
}
