// SPDX-License-Identifier: GPL-2.0-or-later
// The framed screen as drawn: border areas in the base colour, the picture area empty or
// showing the picture scaled, and the base-colour picker with its swatches, its frame and
// its click, all read back from the pixels the real window painted.
#include <gtest/gtest.h>

#include "core/holders.h"
#include "picture/palette.h"
#include "raster/rasterarray.h"
#include "shell/callbacks.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "support/window/app.h"
#include "support/window/driver.h"

namespace {

// Packs a colour as 0xRRGGBB, the form test_pixel values are compared in: 53, 40, 121 becomes
// 0x352879.
guint32 packed(const PaletteRgb &palette, int index)
{
    const auto &c = palette[index];
    return (guint32(c[0]) << 16) | (guint32(c[1]) << 8) | c[2];
}

// Looks the colour up in palette_rgb whatever palette is shown, so it fits tests that leave that
// palette selected.
guint32 pepto(int index)
{
    return packed(palette_rgb, index);
}

// Queues the whole widget first, so the pixels read back reflect state that a test assigned
// directly, without any redraw request.
PixbufHolder drawn(const char *area)
{
    GtkWidget *widget = test_widget(area);
    gtk_widget_queue_draw(widget);
    return PixbufHolder(test_read_widget_pixels(widget));
}

// Counts the pixels of `pixels` inside the rectangle that differ from `rgb`.
int pixels_not(const GdkPixbuf *pixels, int x0, int y0, int width, int height, guint32 rgb)
{
    int wrong = 0;
    for (int y = y0; y < y0 + height; y++)
        for (int x = x0; x < x0 + width; x++)
            wrong += test_pixel(const_cast<GdkPixbuf *>(pixels), x, y) != rgb;
    return wrong;
}

// Neighbouring pixels differ, red by 5 per column and green by 3 per row, so a picture shifted or
// scaled by one pixel fails. Pixel (1, 2) is 0x050603.
guint32 pattern(int x, int y)
{
    return (guint32(x * 5 & 0xff) << 16) | (guint32(y * 3 & 0xff) << 8) | guint32((x ^ y) & 0xff);
}

// Tests start at zoom 1, where a border strip is 48 pixels high, the side borders 296 and a picker
// cell 16 wide.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_set_zoom(1);
    }
    TestStateGuard state_;
};

TEST_F(ScreenTest, BorderAreasArePaintedInTheBaseColour)
{
    // Two colours in turn, so that an area painted in a fixed colour could not pass both rounds.
    for (int base : {2, 14}) {
        SCOPED_TRACE(base);
        state_set_base_color(base);
        for (const char *area : {"drawingarea_upper_border", "drawingarea_lower_border"}) {
            const PixbufHolder pixels = drawn(area);
            EXPECT_EQ(pixels_not(pixels.get(), 0, 0, 320, 48, pepto(base)), 0) << area;
        }
        // The side borders keep their outer gutter; the rest of the strip is base colour.
        for (const char *area : {"drawingarea_left_border", "drawingarea_right_border"}) {
            const PixbufHolder pixels = drawn(area);
            // Columns 8 to 39 over the full height of 48 + 200 + 48 rows.
            EXPECT_EQ(pixels_not(pixels.get(), 8, 0, 32, 296, pepto(base)), 0) << area;
        }
    }
}

TEST_F(ScreenTest, PictureAreaWithoutPictureIsColourSixOfEveryPalette)
{
    // Releases the picture and sets the global to null, which makes the area draw itself as empty.
    g_clear_object(&pixbuf_picture);
    // The order matters: a table's position here is the value given to options_palette to select
    // it.
    const PaletteRgb *palettes[] = {&palette_rgb, &palette_hc_rgb, &palette_pixcen_rgb,
                                    &palette_ccs64_rgb};
    const int palette = options_palette;
    for (int p = 0; p < 4; p++) {
        options_palette = p;
        const PixbufHolder pixels = drawn("drawingarea_picture");
        EXPECT_EQ(pixels_not(pixels.get(), 0, 0, 320, 200, packed(*palettes[p], 6)), 0) << p;
    }
    // The checks above do not stop the test when they fail, so the saved palette is put back in
    // any case.
    options_palette = palette;
    EXPECT_EQ(pepto(6), 0x352879u);  // the blue 53, 40, 121
}

TEST_F(ScreenTest, PictureAreaShowsEachPixelAsAZoomBlock)
{
    pixbuf_picture = test_new_picture(pattern);
    for (int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        test_set_zoom(zoom);
        const PixbufHolder pixels = drawn("drawingarea_picture");
        // Stops here if the area has another width, since the loops below would read outside the
        // image.
        ASSERT_EQ(gdk_pixbuf_get_width(pixels.get()), 320 * zoom);
        int wrong = 0;
        for (int y = 0; y < 200 * zoom; y++)
            for (int x = 0; x < 320 * zoom; x++)
                wrong += test_pixel(pixels.get(), x, y) != pattern(x / zoom, y / zoom);
        EXPECT_EQ(wrong, 0);
    }
}

// The picture area's drawing into an image surface, as the expose handler does it.
PixbufHolder draw_picture_offscreen(int width, int height, const GdkRectangle &area)
{
    // 32 bits per pixel with the top byte unused; its rows may be padded, so the copy below goes
    // by the stride.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    {
        // The inner block destroys the context before the surface is read.
        const CairoHolder cr(cairo_create(surface));
        // Magenta marks pixels the drawing leaves alone; the test of a partial repaint looks for
        // 0xff00ff.
        cairo_set_source_rgb(cr.get(), 1, 0, 1);
        cairo_paint(cr.get());
        screen_draw_picture(cr.get(), area);
    }
    // Cairo requires a flush before the surface memory is read directly.
    cairo_surface_flush(surface);
    GdkPixbuf *pixels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    const guchar *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int rowstride = gdk_pixbuf_get_rowstride(pixels);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Read as one native 32-bit value, red is in bits 16 to 23 on any byte order; the
            // pixbuf wants three bytes in the order red, green, blue.
            const guint32 argb = *reinterpret_cast<const guint32 *>(data + y * stride + x * 4);
            guchar *p = gdk_pixbuf_get_pixels(pixels) + y * rowstride + x * 3;
            p[0] = guchar(argb >> 16), p[1] = guchar(argb >> 8), p[2] = guchar(argb);
        }
    // The data pointer belongs to the surface, so it is destroyed only after the copy.
    cairo_surface_destroy(surface);
    return PixbufHolder(pixels);
}

TEST_F(ScreenTest, PictureAtZoomFourIsTheOneTimesPictureInFourByFourBlocks)
{
    pixbuf_picture = test_new_picture(pattern);
    // The drawing function receives no zoom argument, so the factor is set in the option itself.
    options_expansion = 4;
    const PixbufHolder pixels = draw_picture_offscreen(1280, 800, GdkRectangle{0, 0, 1280, 800});
    int wrong = 0;
    for (int y = 0; y < 800; y++)
        for (int x = 0; x < 1280; x++)
            wrong += test_pixel(pixels.get(), x, y) != pattern(x / 4, y / 4);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenTest, PictureRepaintsOnlyTheExposedRectangle)
{
    pixbuf_picture = test_new_picture(pattern);
    options_expansion = 3;
    // The right and bottom edges cut through blocks: column 339 is the first of picture column
    // 113, and rows 168 and 169 are two of the three of picture row 56. Clipping has to be exact
    // to the pixel.
    const GdkRectangle exposed{300, 150, 40, 20};
    const PixbufHolder pixels = draw_picture_offscreen(960, 600, exposed);
    int wrong = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 960; x++) {
            const bool inside = x >= exposed.x && x < exposed.x + exposed.width && y >= exposed.y &&
                                y < exposed.y + exposed.height;
            wrong += test_pixel(pixels.get(), x, y) != (inside ? pattern(x / 3, y / 3) : 0xff00ffu);
        }
    EXPECT_EQ(wrong, 0);
}

// The frame is 2 pixels wide at zoom 1, 4 at zoom 2, round the inside of the cell.
void expect_frame(const GdkPixbuf *pixels, int cell, int width, guint32 frame, guint32 inside)
{
    // The cell is found from the current base colour, so that must be set before the pixels are
    // drawn and checked. With a cell of 16 and a width of 2 the inside is 12 by 12, and the four
    // strips overlap at the corners.
    const int x = cell * border_color_index;
    EXPECT_EQ(pixels_not(pixels, x + width, width, cell - 2 * width, cell - 2 * width, inside), 0);
    EXPECT_EQ(pixels_not(pixels, x, 0, cell, width, frame), 0);
    EXPECT_EQ(pixels_not(pixels, x, cell - width, cell, width, frame), 0);
    EXPECT_EQ(pixels_not(pixels, x, 0, width, cell, frame), 0);
    EXPECT_EQ(pixels_not(pixels, x + cell - width, 0, width, cell, frame), 0);
}

TEST_F(ScreenTest, PickerShowsSixteenSwatchesAndFramesTheBaseColour)
{
    test_set_zoom(2);
    state_set_base_color(5);
    const PixbufHolder pixels = drawn("drawingarea_border_color");
    // At zoom 2, sixteen cells of 32 pixels make 512; the size is asserted because all coordinates
    // below depend on it.
    ASSERT_EQ(gdk_pixbuf_get_width(pixels.get()), 512);
    ASSERT_EQ(gdk_pixbuf_get_height(pixels.get()), 32);
    for (int i = 0; i < 16; i++) {
        SCOPED_TRACE(i);
        const int x = 32 * i;
        if (i == 5) {
            // Inside the frame the swatch keeps its colour.
            expect_frame(pixels.get(), 32, 4, 0xffffff, pepto(5));
            continue;
        }
        // Colour i fills x 32i..32i+30, rows 1..30; its last column and rows 0 and 31 are
        // colour 0.
        EXPECT_EQ(pixels_not(pixels.get(), x, 1, 31, 30, pepto(i)), 0);
        EXPECT_EQ(pixels_not(pixels.get(), x, 0, 32, 1, pepto(0)), 0);
        EXPECT_EQ(pixels_not(pixels.get(), x, 31, 32, 1, pepto(0)), 0);
        EXPECT_EQ(pixels_not(pixels.get(), x + 31, 0, 1, 32, pepto(0)), 0);
    }
}

// White frames a dark colour, black a light one, by the colour's luma in the palette shown.
TEST_F(ScreenTest, PickerFrameContrastsWithTheChosenColour)
{
    // `palette_item` is the menu entry to activate and `palette` the table expected to be shown.
    // The greys 12 and 15 of the first palette fall on different sides of the limit: white round
    // 12, black round 15.
    const struct {
        const char *palette_item;
        const PaletteRgb &palette;
        int colour;
        guint32 frame;
    } cases[] = {
        {"menuitem_palette_peptos", palette_rgb, 0, 0xffffff},
        {"menuitem_palette_peptos", palette_rgb, 1, 0x000000},
        {"menuitem_palette_peptos", palette_rgb, 7, 0x000000},
        {"menuitem_palette_peptos", palette_rgb, 6, 0xffffff},
        {"menuitem_palette_peptos", palette_rgb, 12, 0xffffff},
        {"menuitem_palette_peptos", palette_rgb, 15, 0x000000},
        {"menuitem_palette_high_contrast", palette_hc_rgb, 3, 0x000000},
        {"menuitem_palette_colodore", palette_colodore_rgb, 12, 0xffffff},
        {"menuitem_palette_colodore", palette_colodore_rgb, 3, 0x000000},
    };
    test_set_zoom(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.palette_item << " colour " << c.colour);
        test_activate(c.palette_item);
        state_set_base_color(c.colour);
        const PixbufHolder pixels = drawn("drawingarea_border_color");
        expect_frame(pixels.get(), 16, 2, c.frame, packed(c.palette, c.colour));
    }
    // Goes back to the palette that pepto() describes.
    test_activate("menuitem_palette_peptos");
}

TEST_F(ScreenTest, PickerClickChoosesTheColourUnderThePointer)
{
    const struct {
        int zoom;
        double x;
        int colour;
    } clicks[] = {{3, 100.7, 2}, {1, 255.9, 15}, {2, 0.0, 0}, {4, 1023.0, 15}, {1, 16.0, 1}};
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.x);
        test_set_zoom(c.zoom);
        // No case expects 7, so a click without effect fails.
        state_set_base_color(7);
        test_send_button(test_widget("drawingarea_border_color"), GDK_BUTTON_PRESS, 1, c.x, 5);
        EXPECT_EQ(border_color_index, c.colour);
    }
}

TEST_F(ScreenTest, PickerIgnoresOtherButtonsAndRepeatedPresses)
{
    const struct {
        GdkEventType type;
        guint button;
    } presses[] = {{GDK_BUTTON_PRESS, 2}, {GDK_BUTTON_PRESS, 3}, {GDK_2BUTTON_PRESS, 1},
                   {GDK_3BUTTON_PRESS, 1}};
    GtkWidget *picker = test_widget("drawingarea_border_color");
    for (const auto &p : presses) {
        state_set_base_color(7);
        // The handler is called directly with a hand-made event so that its result can be checked:
        // FALSE means the press was not handled. At x 40 an accepted press would choose colour 2
        // instead of 7.
        GdkEventButton event{};
        event.type = p.type;
        event.window = gtk_widget_get_window(picker);
        event.button = p.button;
        event.x = 40;
        EXPECT_FALSE(on_drawingarea_border_color_button_press_event(picker, &event, nullptr));
        EXPECT_EQ(border_color_index, 7);
    }
}

TEST_F(ScreenTest, PickerClickRepaintsTheFrameAndTheBordersButNotThePicture)
{
    state_set_base_color(0);
    // Finishes the repaint for colour 0, so that redraws found pending after the click are its
    // own.
    test_process_events();
    test_send_button(test_widget("drawingarea_border_color"), GDK_BUTTON_PRESS, 1, 16 * 9 + 3, 8);
    ASSERT_EQ(border_color_index, 9);
    for (const char *area : {"drawingarea_border_color", "drawingarea_upper_border",
                             "drawingarea_left_border", "drawingarea_right_border",
                             "drawingarea_lower_border"})
        EXPECT_TRUE(test_redraw_pending(test_widget(area))) << area;
    EXPECT_FALSE(test_redraw_pending(test_widget("drawingarea_picture")));

    // Read without drawn(), which would force a repaint: these pixels must come from the redraws
    // the click queued.
    const PixbufHolder upper(test_read_widget_pixels(test_widget("drawingarea_upper_border")));
    EXPECT_EQ(pixels_not(upper.get(), 0, 0, 320, 48, pepto(9)), 0);
    const PixbufHolder picker(test_read_widget_pixels(test_widget("drawingarea_border_color")));
    // Column 144 is the left edge of cell 9, now part of the white frame. Pixel (8, 0) was in the
    // old frame round colour 0 and must be back to the plain edge.
    EXPECT_EQ(test_pixel(picker.get(), 16 * 9, 8), 0xffffffu);
    EXPECT_EQ(test_pixel(picker.get(), 8, 0), pepto(0));
}

TEST_F(ScreenTest, PaletteChangeRepaintsTheSwatchesUnderTheSameFrame)
{
    state_set_base_color(3);
    test_activate("menuitem_palette_high_contrast");
    PixbufHolder pixels = drawn("drawingarea_border_color");
    // Checks the middle of each swatch; the framed one is checked by its edge below, at x 48 = 16
    // * 3.
    for (int i = 0; i < 16; i++)
        if (i != 3) {
            EXPECT_EQ(test_pixel(pixels.get(), 16 * i + 8, 8), packed(palette_hc_rgb, i)) << i;
        }
    // Colour 3 is light in this palette, so its frame turns black.
    EXPECT_EQ(test_pixel(pixels.get(), 48, 8), 0x000000u);
    test_activate("menuitem_palette_peptos");
    pixels = drawn("drawingarea_border_color");
    EXPECT_EQ(test_pixel(pixels.get(), 16 * 10 + 8, 8), pepto(10));
}

TEST_F(ScreenTest, SideBordersMarkTheSelectionOnlyWithAPicture)
{
    // Compact mode: the bar of line 100 sits in strip row 97; the cursor line 51 is marked
    // in the gutter at strip row 48.
    interface_extended = 0;
    state_set_base_color(0);
    colors_left[100] = 5;
    selection_start_left = selection_end_left = 51;
    selection_active_left = 0;
    for (int loaded : {0, 1}) {
        SCOPED_TRACE(loaded);
        picture_loaded = loaded;
        const PixbufHolder pixels = drawn("drawingarea_left_border");
        EXPECT_EQ(test_pixel(pixels.get(), 24, 97), pepto(5));
        EXPECT_EQ(test_pixel(pixels.get(), 24, 96), pepto(0));
        // Column 1 is in the outer gutter: the mark is colour 1 with a picture loaded, while the
        // bar itself is shown in both rounds.
        EXPECT_EQ(test_pixel(pixels.get(), 1, 48), loaded ? pepto(1) : pepto(0));
    }
}

}  // namespace
