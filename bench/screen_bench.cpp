// The picture area's repaint at zoom 4, drawn into an off-screen surface of the area's size
// exactly as its expose handler draws into the window (target: at most 3 ms).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"

namespace {

GdkPixbuf *new_busy_picture()
{
    GdkPixbuf *picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 320, 200);
    guchar *pixels = gdk_pixbuf_get_pixels(picture);
    const int rowstride = gdk_pixbuf_get_rowstride(picture);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            guchar *p = pixels + y * rowstride + x * 4;
            p[0] = guchar(x * 7), p[1] = guchar(y * 5), p[2] = guchar(x ^ y), p[3] = 0xff;
        }
    return picture;
}

void BM_PictureExposeZoom4(benchmark::State &state)
{
    const int zoom = options_expansion;
    GdkPixbuf *previous = pixbuf_picture;
    options_expansion = 4;
    pixbuf_picture = new_busy_picture();
    const GdkRectangle whole{0, 0, 320 * 4, 200 * 4};
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, whole.width, whole.height);
    for (auto _ : state) {
        cairo_t *cr = cairo_create(surface);
        screen_draw_picture(cr, whole);
        cairo_destroy(cr);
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
