// SPDX-License-Identifier: GPL-2.0-or-later
// A 40-line ramp painted two ways, each until the X server has carried out every repaint it
// queued: Control with g, the ramp dialog answered with OK as soon as its loop runs, and the
// border showing the ramp; beside it the 40 colour keys that paint the same lines one by
// one, each repainted before the next, as an artist types them. At zoom 4, with 200
// one-line bars on the border, in the compact mode and, for the dialog, in the extended
// mode over a selected 40-line bar. Target for the dialog: at most 50 ms wall time, one
// tenth of a second an artist would not wait. Run under a screen that holds the zoom-4
// window:
//   xvfb-run -a -s "-screen 0 2560x1600x24" bench --benchmark_filter=Ramp
#include <functional>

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

constexpr double ramp_dialog_target_us = 50000;
constexpr int ramp_first = 100;
constexpr int ramp_lines = 40;

// The preset the next dialog chooses before OK: grey and blue by turns, so that every OK
// changes the lines.
bool ramp_blue = false;

// Answers the ramp dialog once its loop runs; until the dialog is there, tries again.
gboolean answer_ramp_dialog(gpointer)
{
    GtkWindow *dialog = test_find_window("Fill with ramp");
    if (!dialog)
        return TRUE;
    GtkWidget *preset = lookup_widget(GTK_WIDGET(dialog), ramp_blue ? "radiobutton_ramp_blue"
                                                                    : "radiobutton_ramp_grey");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(preset), TRUE);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return FALSE;
}

// Control with g and OK in the dialog; false when the lines did not change.
bool fill_by_dialog(const std::function<int()> &first_color)
{
    ramp_blue = !ramp_blue;
    g_idle_add(answer_ramp_dialog, nullptr);
    test_send_key(window_main, GDK_g, GDK_CONTROL_MASK);
    bench_finish_redraw();
    return first_color() == (ramp_blue ? 6 : 0);
}

void BM_RampCompactDialogFills40Lines(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    selection_start_left = ramp_first;
    selection_end_left = ramp_first + ramp_lines - 1;
    selection_active_left = 1;
    gtk_widget_grab_focus(drawingarea_left_border);
    test_process_events();

    const auto first_color = [] { return rasterarray_get_color_at_index(side_left, ramp_first); };
    for (auto _ : state)
        if (!fill_by_dialog(first_color)) {
            state.SkipWithError("the dialog did not fill the lines");
            break;
        }
    state.counters["target_us"] = ramp_dialog_target_us;
    undo_clear();
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}
BENCHMARK(BM_RampCompactDialogFills40Lines)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same 40 lines painted with a colour key each, the cursor moving down after each.
void BM_RampCompact40KeysPaint40Lines(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_compact");
    bench_paint_left_lines();
    gtk_widget_grab_focus(drawingarea_left_border);
    test_process_events();

    bool toggle = false;
    for (auto _ : state) {
        selection_start_left = selection_end_left = ramp_first;
        selection_active_left = 0;
        // Keys "2" and "3" paint colours 1 and 2, so every round changes the lines.
        const guint key = (toggle = !toggle) ? '2' : '3';
        for (int i = 0; i < ramp_lines; i++) {
            test_send_key(window_main, key);
            bench_finish_redraw();
        }
    }
    if (rasterarray_get_color_at_index(side_left, ramp_first + ramp_lines - 1) != (toggle ? 1 : 2))
        state.SkipWithError("the keys did not reach the border");
    undo_clear();
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}
BENCHMARK(BM_RampCompact40KeysPaint40Lines)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 160 one-line bars around the bar of lines 100 to 139, which is the selected one.
void reset_extended_bars()
{
    bench_add_left_one_line_bars(ramp_first, ramp_lines);
    rastermodel_append_bar(model_rasters_left, {ramp_first, ramp_lines, 5});
    raster_select_row(rastermodel_treeview_of(model_rasters_left), ramp_first - first_editable_line);
    gtk_widget_grab_focus(drawingarea_left_border);
    undo_clear();
    test_process_events();
}

// The ramp's runs replace the selected bar; the bars go back before the next round, since
// OK leaves the ramp's first bar selected.
void BM_RampExtendedDialogFillsABar(benchmark::State &state)
{
    bench_prepare_window("menuitem_interface_extended");
    reset_extended_bars();
    const auto first_color = [] {
        return bars_list_color_of_line(*rastermodel_shared_bars(model_rasters_left), ramp_first)
            .value_or(-1);
    };
    for (auto _ : state) {
        if (!fill_by_dialog(first_color)) {
            state.SkipWithError("the dialog did not fill the bar's lines");
            break;
        }
        state.PauseTiming();
        reset_extended_bars();
        state.ResumeTiming();
    }
    state.counters["target_us"] = ramp_dialog_target_us;
    rastermodel_delete_all_bars();
    undo_clear();
    test_choose_radio_item("menuitem_zoom_1x");
}
BENCHMARK(BM_RampExtendedDialogFillsABar)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
