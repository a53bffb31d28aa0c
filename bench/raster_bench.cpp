// SPDX-License-Identifier: GPL-2.0-or-later
// One key press in a focused side border that changes one line, until the X server has
// carried out every repaint the key queued, the border's and the status bar's: at zoom 4,
// with 200 one-line bars on that side, in both input modes. Target: at most 0.5 ms per
// press, wall time. Beside it, Control with z undoing a paint of all 200 lines, until the
// window is repainted; target 2 ms. Each reports its target as target_us beside its
// figure. Run under a screen that holds the zoom-4 window:
//   xvfb-run -a -s "-screen 0 2560x1600x24" bench --benchmark_filter=Raster
#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "bench_window.h"

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/window/raster_fixtures.h"

namespace {

constexpr double key_press_target_us = 500;
constexpr double undo_target_us = 2000;

void BM_RasterCompactKeyPaintsALine(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    test_process_events();

    bool toggle = false;
    for (auto _ : state) {
        // Keys "2" and "3" paint colours 1 and 2, so every press changes line 150.
        selection_start_left = selection_end_left = 150;
        selection_active_left = 0;
        test_send_key(window_main, (toggle = !toggle) ? '2' : '3');
        bench_finish_redraw();
    }
    if (rasterarray_get_color_at_index(side_left, 150) != (toggle ? 1 : 2))
        state.SkipWithError("the key press did not reach the border");
    state.counters["target_us"] = key_press_target_us;
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}
BENCHMARK(BM_RasterCompactKeyPaintsALine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RasterExtendedKeyRecoloursABar(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_extended");
    bench_add_left_one_line_bars();
    raster_select_row(rastermodel_treeview_of(model_rasters_left), 99);
    gtk_widget_grab_focus(drawingarea_left_border);
    test_process_events();

    bool toggle = false;
    for (auto _ : state) {
        test_send_key(window_main, (toggle = !toggle) ? '2' : '3');
        bench_finish_redraw();
    }
    if (rastermodel_get_all_bars(model_rasters_left)[99].color != (toggle ? 1 : 2))
        state.SkipWithError("the key press did not reach the border");
    state.counters["target_us"] = key_press_target_us;
    rastermodel_delete_all_bars();
    test_choose_radio_item("menuitem_zoom_1x");
}
BENCHMARK(BM_RasterExtendedKeyRecoloursABar)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RasterUndoOfABlockPaint(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    selection_start_left = first_editable_line;
    selection_end_left = last_editable_line;
    selection_active_left = 1;
    undo_clear();
    test_process_events();

    for (auto _ : state) {
        // Key "2" paints colour 1 over the whole block; only its undo is timed.
        state.PauseTiming();
        test_send_key(window_main, '2');
        bench_finish_redraw();
        state.ResumeTiming();
        test_send_key(window_main, GDK_z, GDK_CONTROL_MASK);
        bench_finish_redraw();
    }
    if (rasterarray_get_color_at_index(side_left, 150) != 5 || undo_redo_steps() != 1)
        state.SkipWithError("Control with z did not undo the paint");
    state.counters["target_us"] = undo_target_us;
    undo_clear();
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}
BENCHMARK(BM_RasterUndoOfABlockPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
