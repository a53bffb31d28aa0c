// The Tools menu: automatic extension of the picture's edge columns into the side borders.
#include <glib/gi18n.h>

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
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
    rastermodel_delete_all_bars();
    if (interface_extended == 1)
        rastermodel_expand_picture(pixbuf_picture, border_color_index);
    else
        rasterarray_expand_picture(pixbuf_picture, border_color_index);
    undo_commit(UndoAction::extend_picture);
    screen_queue_redraw_side_borders();
    controls_report_info(_("Picture extended"));
}
