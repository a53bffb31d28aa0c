// SPDX-License-Identifier: GPL-2.0-or-later
// The picture area's repaint at zoom 4, drawn into an off-screen surface of the area's size
// exactly as its expose handler draws into the window (target: at most 3 ms).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "core/holders.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "support/window/driver.h"

namespace {

// No two neighbouring pixels alike, as in a busy picture.
guint32 busy_color(int x, int y)
{
    return (guint32(x * 7 & 0xff) << 16) | (guint32(y * 5 & 0xff) << 8) | guint32((x ^ y) & 0xff);
}

void BM_PictureExposeZoom4(benchmark::State &state)
{
    const int zoom = options_expansion;
    GdkPixbuf *previous = pixbuf_picture;
    options_expansion = 4;
    pixbuf_picture = test_new_picture(busy_color);
    const GdkRectangle whole{0, 0, 320 * 4, 200 * 4};
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, whole.width, whole.height);
    for (auto _ : state) {
        screen_draw_picture(CairoHolder(cairo_create(surface)).get(), whole);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
    g_object_unref(pixbuf_picture);
    pixbuf_picture = previous;
    options_expansion = zoom;
}
BENCHMARK(BM_PictureExposeZoom4)->Unit(benchmark::kMillisecond);

}  // namespace
