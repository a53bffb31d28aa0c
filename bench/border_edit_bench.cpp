// SPDX-License-Identifier: GPL-2.0-or-later
// What painting a 40-line ramp costs from the first key to the last repaint, the old way and
// with the clipboard: 40 colour keys in a focused compact border, each repainted before the
// next, beside one Control with v pasting the 40 colours; and one Control with j moving a
// 40-line block, and a bar of a 200-bar list, one line, until the X server has carried out
// every repaint. At zoom 4, with 200 one-line bars on that side. Run under a screen that
// holds the zoom-4 window:
//   xvfb-run -a -s "-screen 0 2560x1600x24" bench --benchmark_filter=BorderEdit
#include <string>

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

constexpr int ramp_lines = 40;
constexpr int ramp_first_line = 100;
// The keys of a grey ramp dark to light and back, 0 11 12 15 1 15 12 11, and the colours
// they paint.
constexpr guint ramp_keys[] = {'1', 'r', 't', 'i', '2', 'i', 't', 'r'};
constexpr int ramp_colors[] = {0, 11, 12, 15, 1, 15, 12, 11};

// The ramp's text, shifted by `offset` colours so that two pastes in a row differ.
std::string ramp_text(int offset)
{
    std::string text;
    for (int i = 0; i < ramp_lines; i++)
        text += std::to_string(ramp_colors[(i + offset) % std::size(ramp_colors)]) + "\n";
    return text;
}

void leave_window()
{
    undo_clear();
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}

void BM_BorderEditFortyKeysPaintARamp(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    test_process_events();
    int offset = 0;
    for (auto _ : state) {
        selection_start_left = selection_end_left = ramp_first_line;
        selection_active_left = 0;
        offset++;
        for (int i = 0; i < ramp_lines; i++) {
            test_send_key(drawingarea_left_border,
                          ramp_keys[(i + offset) % std::size(ramp_keys)]);
            bench_finish_redraw();
        }
    }
    if (selection_start_left != ramp_first_line + ramp_lines)
        state.SkipWithError("the keys did not reach the border");
    leave_window();
}
BENCHMARK(BM_BorderEditFortyKeysPaintARamp)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BorderEditPasteOfAFortyLineRamp(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    test_process_events();
    GtkClipboard *clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    int offset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        selection_start_left = selection_end_left = ramp_first_line;
        selection_active_left = 0;
        gtk_clipboard_set_text(clipboard, ramp_text(++offset).c_str(), -1);
        state.ResumeTiming();
        test_send_key(drawingarea_left_border, GDK_v, GDK_CONTROL_MASK);
        bench_finish_redraw();
    }
    if (selection_end_left != ramp_first_line + ramp_lines - 1)
        state.SkipWithError("Control with v did not paste the ramp");
    leave_window();
}
BENCHMARK(BM_BorderEditPasteOfAFortyLineRamp)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BorderEditMoveOfAFortyLineBlock(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    selection_start_left = ramp_first_line;
    selection_end_left = ramp_first_line + ramp_lines - 1;
    selection_active_left = 1;
    test_process_events();
    bool down = false;
    for (auto _ : state) {
        test_send_key(drawingarea_left_border, (down = !down) ? GDK_j : GDK_k,
                      GDK_CONTROL_MASK);
        bench_finish_redraw();
    }
    if (selection_start_left != ramp_first_line + (down ? 1 : 0))
        state.SkipWithError("Control with j and k did not move the block");
    leave_window();
}
BENCHMARK(BM_BorderEditMoveOfAFortyLineBlock)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BorderEditMoveOfABar(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_extended");
    bench_add_left_one_line_bars();
    raster_select_row(rastermodel_treeview_of(model_rasters_left), 99);
    gtk_widget_grab_focus(drawingarea_left_border);
    test_process_events();
    bool down = false;
    for (auto _ : state) {
        test_send_key(drawingarea_left_border, (down = !down) ? GDK_j : GDK_k,
                      GDK_CONTROL_MASK);
        bench_finish_redraw();
    }
    const int start = rastermodel_get_all_bars(model_rasters_left)[99].start;
    if (start != 150 + (down ? 1 : 0))
        state.SkipWithError("Control with j and k did not move the bar");
    rastermodel_delete_all_bars();
    leave_window();
}
BENCHMARK(BM_BorderEditMoveOfABar)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
