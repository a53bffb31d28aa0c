// SPDX-License-Identifier: GPL-2.0-or-later
// What the benchmarks of the window's commands share: the window made ready for them, and the
// wait until every repaint a command queued is on the screen.
#pragma once

#include <gtk/gtk.h>

#include "core/geometry.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/window/app.h"
#include "support/window/driver.h"

// Paints every redraw queued so far, the borders' and the status bar's, now and waits until
// the X server has carried them out.
inline void bench_finish_redraw()
{
    gdk_window_process_all_updates();
    gdk_flush();
}

// The editor with a picture at zoom 4 in the input mode of `input_mode_item`, the left
// border focused and an empty history.
inline void bench_prepare_window(const char *input_mode_item)
{
    test_app_start();
    test_take_picture();
    test_choose_radio_item(input_mode_item);
    test_choose_radio_item("menuitem_zoom_4x");
    gtk_widget_grab_focus(drawingarea_left_border);
    undo_clear();
    test_process_events();
}

// Every editable line of the left border painted, in two colours by turns (compact mode).
inline void bench_paint_left_lines()
{
    for (int line = first_editable_line; line <= last_editable_line; line++)
        rasterarray_set_color_at_index(side_left, line, line % 2 ? 3 : 5);
}

// A one-line bar on every editable line of the left border, in two colours by turns, for
// extended mode; with `except_first` and `except_count`, none on those lines.
inline void bench_add_left_one_line_bars(int except_first = 0, int except_count = 0)
{
    rastermodel_delete_all_bars();
    for (int line = first_editable_line; line <= last_editable_line; line++)
        if (line < except_first || line >= except_first + except_count)
            rastermodel_append_bar(model_rasters_left, {line, 1, line % 2 ? 3 : 5});
}
