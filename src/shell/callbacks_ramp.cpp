// SPDX-License-Identifier: GPL-2.0-or-later
// Border > Fill with ramp: the dialog for the selected lines of the border that has the
// keyboard focus, the border showing the ramp while the dialog is open, one step of the
// history for OK and the work as it was for Cancel.
#include <algorithm>

#include <glib/gi18n.h>

#include "bars/bars_fill.h"
#include "core/holders.h"
#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/ramp_dialog.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/undo.h"

namespace {

GtkWidget *border_of(int side)
{
    return side == side_left ? drawingarea_left_border : drawingarea_right_border;
}

// The border whose strip or bar list has the keyboard focus (a cell editor lies inside its
// list); the left one when neither has.
int focused_side()
{
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window_main));
    if (!focus)
        return side_left;
    GtkWidget *right_list = lookup_widget(window_main, "treeview_rasters_right");
    if (focus == drawingarea_right_border ||
        (right_list && (focus == right_list || gtk_widget_is_ancestor(focus, right_list))))
        return side_right;
    return side_left;
}

// An open cell editor of a bar list takes its text now, as a step of its own: once the
// dialog has the focus it would take it while the border shows a ramp.
void finish_cell_edit()
{
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window_main));
    if (!focus || !GTK_IS_CELL_EDITABLE(focus))
        return;
    gtk_cell_editable_editing_done(GTK_CELL_EDITABLE(focus));
    gtk_cell_editable_remove_widget(GTK_CELL_EDITABLE(focus));
}

// The lines the dialog starts with: the selected ones; in extended mode without a selected
// bar, all the picture's lines.
RasterLineRange lines_to_fill(BarForm form, int side)
{
    const std::optional<RasterLineRange> selected = bars_window_selected_lines(form, side);
    if (!selected)
        return {first_editable_line, last_editable_line};
    const int first = std::clamp(selected->first, first_editable_line, last_editable_line);
    return {first, std::clamp(selected->last, first, last_editable_line)};
}

}  // namespace

void on_menuitem_fill_with_ramp_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const BarForm form = state_bars_form();
    const int side = focused_side();
    GtkWidget *border = border_of(side);
    finish_cell_edit();
    // The keys go on in the border after the dialog.
    if (border)
        gtk_widget_grab_focus(border);
    undo_begin();
    const BarsSnapshot before = bars_window_capture(form);
    const Bars original = bars_window_get(form);
    // Each choice is shown on the work as it was when the dialog opened.
    const auto show = [&](const RampChoice &choice) {
        Bars bars = original;
        const int count = choice.lines.last - choice.lines.first + 1;
        bars_fill_lines(bars, side, choice.lines.first, ramp_lines(choice.spec, count));
        bars_window_set(bars);
        if (form == BarForm::lists)
            bars_window_select_bar_starting_at(side, choice.lines.first);
        screen_queue_redraw(border);
    };
    const std::optional<RampChoice> chosen = ramp_dialog_run(side, lines_to_fill(form, side), show);
    if (!chosen) {
        bars_window_restore(before, form, border_color_index);
        screen_queue_redraw(border);
        return;
    }
    show(*chosen);
    const RasterLineRange &lines = chosen->lines;
    undo_commit(UndoAction::fill_ramp, lines.last - lines.first + 1);
    const StringHolder text(g_strdup_printf(
        side == side_left ? _("Lines %d to %d of the left border filled with a ramp")
                          : _("Lines %d to %d of the right border filled with a ramp"),
        lines.first, lines.last));
    controls_report_info(text.get());
}
