// SPDX-License-Identifier: GPL-2.0-or-later
// The Tools menu: automatic extension of the picture's edge columns into the side borders.
#include <glib/gi18n.h>

#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"

// Replaces the bars of both sides without asking, in the form of the active input mode;
// the bar lists are emptied in either mode, so compact mode leaves no stale bars in them.
// The whole replacement is one step.
void on_menuitem_tools_auto_expand_picture_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    // A palette change whose re-decoding failed leaves a picture loaded without its pixels;
    // the bars must not be deleted for an extension that has nothing to extend.
    if (!pixbuf_picture) {
        controls_report_info(_("First open a picture or project"));
        return;
    }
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
