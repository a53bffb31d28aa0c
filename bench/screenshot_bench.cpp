// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG screenshot with 200 one-line bars on each side in extended mode, chooser
// excluded: composing it and writing the file (target: at most 30 ms), beside encoding the
// same 384 x 272 surface to PNG alone.
#include <string>

#include <benchmark/benchmark.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include "core/holders.h"
#include "export/screenshot.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/window_work.h"
#include "support/core/picture_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

// No two neighbouring pixels alike, as in a busy picture.
guint32 busy_color(int x, int y)
{
    return (guint32(x * 7 & 0xff) << 16) | (guint32(y * 5 & 0xff) << 8) | guint32((x ^ y) & 0xff);
}

// The editor with a picture and a bar on every picture line of both sides.
void prepare_work()
{
    test_app_start();
    test_choose_radio_item("menuitem_interface_extended");
    state_take_rendering(test_new_picture(busy_color));
    rastermodel_delete_all_bars();
    for (GtkListStore *list : {model_rasters_left, model_rasters_right})
        for (int line = 51; line <= 250; line++)
            rastermodel_append_bar(list, {line, 1, line % 16});
}

void BM_ScreenshotExport(benchmark::State &state)
{
    prepare_work();
    const FixtureFolder folder;
    const std::string path = folder.file("shot.png");
    for (auto _ : state) {
        GError *error = nullptr;
        if (!window_work_write_png(path.c_str(), &error)) {
            state.SkipWithError(error->message);
            g_error_free(error);
            break;
        }
    }
    rastermodel_delete_all_bars();
}
BENCHMARK(BM_ScreenshotExport)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPngEncodingAlone(benchmark::State &state)
{
    prepare_work();
    const Bars bars = window_work_bars();
    const SurfaceHolder surface(
        screenshot_new_surface({pixbuf_picture, border_color_index, bars, options_palette}));
    std::string png;
    for (auto _ : state) {
        screenshot_encode_png(surface.get(), png, nullptr);
        benchmark::DoNotOptimize(png.data());
    }
    rastermodel_delete_all_bars();
}
BENCHMARK(BM_ScreenshotPngEncodingAlone)->Unit(benchmark::kMillisecond);

}  // namespace
