// SPDX-License-Identifier: GPL-2.0-or-later
// The side borders as editing surfaces: clicks and key presses routed to the editor of the
// active input mode, the toolbar commands on the bar lists and the selection of a border.
#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"

namespace {

// The modifiers the editors tell keys apart by: Shift, Control and Alt (value 13).
constexpr guint editor_modifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;

void focus(GtkWidget *area)
{
    if (area)
        gtk_widget_grab_focus(area);
}

// The picture row under the pointer: 0 the picture's first line, -48 the strip's top.
int picture_row_at(double y)
{
    int row = static_cast<int>(y);
    if (options_expansion > 1)
        row /= options_expansion;
    return row - horiz_border_height;
}

// The status bar's answer to a click or key in a border, when the bars window has one.
void report_status(int side, std::optional<int> clicked_row)
{
    const std::string text = bars_window_status(state_bars_form(), side, clicked_row);
    if (!text.empty())
        controls_report_info(text.c_str());
}

gboolean border_button_press(int side, GtkWidget *area, const GdkEventButton *event)
{
    if (!picture_loaded)
        return TRUE;
    // A triple click arrives after the single and double presses it is made of.
    const bool double_press = event->type == GDK_2BUTTON_PRESS;
    if (event->button != 1 || (event->type != GDK_BUTTON_PRESS && !double_press))
        return TRUE;
    const int row = picture_row_at(event->y);
    focus(area);
    bars_window_button_press(state_bars_form(), side, row, event->state, double_press ? 1 : 0);
    report_status(side, row);
    screen_queue_redraw(area);
    return TRUE;
}

// What a key that changes the bars did, as its step is named.
UndoAction key_action(guint keyval)
{
    switch (bars_window_key_change(state_bars_form(), keyval)) {
    case BarsKeyChange::paint_lines: return UndoAction::paint_lines;
    case BarsKeyChange::erase_lines: return UndoAction::erase_lines;
    case BarsKeyChange::repeat_block: return UndoAction::repeat_block;
    case BarsKeyChange::color_bar: return UndoAction::color_bar;
    case BarsKeyChange::remove_bar: break;
    }
    return UndoAction::remove_bar;
}

// Every key is consumed, so Tab and the arrows never move the focus away from a border.
// A key that changes the bars is one step; in compact mode it covers the lines selected
// before the key moves the cursor on.
gboolean border_key_press(int side, GtkWidget *area, const GdkEventKey *event)
{
    if (!picture_loaded)
        return TRUE;
    const guint state = event->state & editor_modifiers;
    const int lines = bars_window_lines_to_paint(state_bars_form(), side);
    undo_begin();
    if (bars_window_key_press(state_bars_form(), side, event->keyval, state) == 1) {
        undo_commit(key_action(event->keyval), lines);
        screen_queue_redraw(area);
    }
    report_status(side, std::nullopt);
    return TRUE;
}

// A toolbar command on one side's bar list: behind the picture gate, one step, then that
// side's border shows the change.
void bar_list_command(void (*command)(int side), int side, UndoAction action, GtkWidget *border)
{
    if (!callbacks_picture_gate())
        return;
    undo_begin();
    command(side);
    undo_commit(action);
    screen_queue_redraw(border);
}

// What Delete all deletes, counted in the active form: how many bars and of which border.
StringHolder delete_all_describe()
{
    const Bars bars = bars_window_get(state_bars_form());
    const int left = bars_count(bars, side_left);
    const int right = bars_count(bars, side_right);
    const int all = left + right;
    if (left > 0 && right > 0)
        return StringHolder(g_strdup_printf(
            ngettext("The %d bar of both borders will be deleted: %d on the left, %d on the "
                     "right.",
                     "All %d bars of both borders will be deleted: %d on the left, %d on the "
                     "right.",
                     all),
            all, left, right));
    if (left > 0)
        return StringHolder(g_strdup_printf(
            ngettext("The %d bar of the left border will be deleted.",
                     "All %d bars of the left border will be deleted.", left),
            left));
    if (right > 0)
        return StringHolder(g_strdup_printf(
            ngettext("The %d bar of the right border will be deleted.",
                     "All %d bars of the right border will be deleted.", right),
            right));
    return StringHolder(g_strdup(_("Neither border has a bar to delete.")));
}

}  // namespace

gboolean on_drawingarea_left_border_button_press_event(GtkWidget *widget, GdkEventButton *event,
                                                       gpointer)
{
    return border_button_press(side_left, widget, event);
}

gboolean on_drawingarea_right_border_button_press_event(GtkWidget *widget, GdkEventButton *event,
                                                        gpointer)
{
    return border_button_press(side_right, widget, event);
}

gboolean on_drawingarea_left_border_key_press_event(GtkWidget *widget, GdkEventKey *event,
                                                    gpointer)
{
    return border_key_press(side_left, widget, event);
}

gboolean on_drawingarea_right_border_key_press_event(GtkWidget *widget, GdkEventKey *event,
                                                     gpointer)
{
    return border_key_press(side_right, widget, event);
}

gboolean on_drawingarea_left_border_motion_notify_event(GtkWidget *, GdkEventMotion *, gpointer)
{
    return FALSE;
}

gboolean on_drawingarea_right_border_motion_notify_event(GtkWidget *, GdkEventMotion *, gpointer)
{
    return FALSE;
}

void on_menuitem_select_left_border_activate(GtkMenuItem *, gpointer)
{
    focus(drawingarea_left_border);
}

void on_menuitem_select_right_border_activate(GtkMenuItem *, gpointer)
{
    focus(drawingarea_right_border);
}

void on_toolbutton_add_bar_left_clicked(GtkToolButton *, gpointer)
{
    bar_list_command(bars_window_add_bar, side_left, UndoAction::add_bar, drawingarea_left_border);
}

void on_toolbutton_remove_bar_left_clicked(GtkToolButton *, gpointer)
{
    bar_list_command(bars_window_remove_bar, side_left, UndoAction::remove_bar,
                     drawingarea_left_border);
}

void on_toolbutton_add_bar_right_clicked(GtkToolButton *, gpointer)
{
    bar_list_command(bars_window_add_bar, side_right, UndoAction::add_bar,
                     drawingarea_right_border);
}

void on_toolbutton_remove_bar_right_clicked(GtkToolButton *, gpointer)
{
    bar_list_command(bars_window_remove_bar, side_right, UndoAction::remove_bar,
                     drawingarea_right_border);
}

void on_toolbutton_delete_all_bars_clicked(GtkToolButton *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const StringHolder what = delete_all_describe();
    const StringHolder question(
        g_strdup_printf("%s\n\n%s", _("<b>WARNING!!!</b>\n\nAre you sure you want to proceed?"),
                        what.get()));
    if (!controls_get_user_confirmation(question.get()))
        return;
    undo_begin();
    bars_window_delete_all_bars();
    undo_commit(UndoAction::delete_all_bars);
    screen_queue_redraw_side_borders();
}

void on_treeview_rasters_left_cursor_changed(GtkTreeView *, gpointer)
{
    screen_queue_redraw(drawingarea_left_border);
}

void on_treeview_rasters_right_cursor_changed(GtkTreeView *, gpointer)
{
    screen_queue_redraw(drawingarea_right_border);
}
