// SPDX-License-Identifier: GPL-2.0-or-later
// Composition of the screenshot in four image surfaces (the two side strips, the whole
// framed screen and the cut-out that a PAL television shows) and its PNG file.
#include "export/screenshot.h"

#include "core/geometry.h"
#include "core/holders.h"
#include "core/pending_file.h"
#include "picture/frame.h"

namespace {

constexpr int frame_width = vert_border_width + picture_width + vert_border_width;  // 416
constexpr int frame_height = vert_border_height;                                     // 296
// The part of the frame a PAL television shows: 32 columns of each side border, 35 rows
// of border above the picture and 37 below it.
constexpr int visible_x = 16;
constexpr int visible_y = 13;
static_assert(frame_width - 2 * visible_x == screenshot_width);
static_assert(horiz_border_height - visible_y == 35);
static_assert(screenshot_height - (horiz_border_height - visible_y) - picture_height == 37);

// The screenshot is drawn at 1x, whatever the window's zoom.
ScreenLook screenshot_look(const ScreenshotSource &source)
{
    return {source.palette, 1};
}

SurfaceHolder new_image_surface(int width, int height)
{
    return SurfaceHolder(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// A side strip without selection marks: a screenshot shows the work, not the editing.
SurfaceHolder new_side_strip(const ScreenshotSource &source, int side)
{
    SurfaceHolder strip = new_image_surface(vert_border_width, vert_border_height);
    const CairoHolder cr(cairo_create(strip.get()));
    frame_paint_color(cr.get(), screenshot_look(source), source.base_color);
    bars_draw_side(cr.get(), screenshot_look(source), source.bars, side, std::nullopt);
    return strip;
}

void paint_surface_at(cairo_t *cr, cairo_surface_t *surface, int x, int y)
{
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
}

cairo_status_t append_png_bytes(void *png, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(png)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

cairo_surface_t *screenshot_new_surface(const ScreenshotSource &source)
{
    const ScreenLook look = screenshot_look(source);
    const SurfaceHolder left = new_side_strip(source, side_left);
    const SurfaceHolder right = new_side_strip(source, side_right);

    const SurfaceHolder frame = new_image_surface(frame_width, frame_height);
    {
        const CairoHolder holder(cairo_create(frame.get()));
        cairo_t *cr = holder.get();
        frame_paint_color(cr, look, source.base_color);
        cairo_save(cr);
        cairo_rectangle(cr, vert_border_width, horiz_border_height, picture_width,
                        picture_height);
        cairo_clip(cr);
        cairo_translate(cr, vert_border_width, horiz_border_height);
        frame_draw_picture(cr, source.picture, {0, 0, picture_width, picture_height}, look);
        cairo_restore(cr);
        paint_surface_at(cr, left.get(), 0, 0);
        paint_surface_at(cr, right.get(), vert_border_width + picture_width, 0);
    }

    SurfaceHolder output = new_image_surface(screenshot_width, screenshot_height);
    paint_surface_at(CairoHolder(cairo_create(output.get())).get(), frame.get(), -visible_x,
                     -visible_y);
    return output.release();
}

gboolean screenshot_encode_png(cairo_surface_t *surface, std::string &png, GError **error)
{
    png.clear();
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_png_bytes, &png);
    if (status == CAIRO_STATUS_SUCCESS)
        return TRUE;
    g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, cairo_status_to_string(status));
    return FALSE;
}

gboolean screenshot_prepare_png(const ScreenshotSource &source, PendingFile &png,
                                GError **error)
{
    const SurfaceHolder surface(screenshot_new_surface(source));
    std::string bytes;
    return screenshot_encode_png(surface.get(), bytes, error) && png.write(bytes, error);
}

gboolean screenshot_write_png(const ScreenshotSource &source, const char *path, GError **error)
{
    PendingFile png(path);
    return screenshot_prepare_png(source, png, error) && png.commit(error);
}
