// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing of the side borders in both input modes, checked pixel by pixel: into an
// off-screen image surface as the PNG export draws, and read back from the real border
// areas of the main window at zoom 1 and 2.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "picture/palette.h"
#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "support/window/raster_fixtures.h"

namespace {

// Colours are compared as 24-bit values with red in the highest byte and no alpha.
constexpr guint32 white = 0xffffff;

// What a strip must show: the colour of every raster line (-1 for the base colour) and
// the lines the marker covers (none when first > last).
struct StripPicture {
    int side;
    int zoom;
    int base;
    // Indexed by raster line, not by strip row; row 0 of the strip is line first_strip_line.
    std::array<int, raster_lines> line_color;
    // Both marker ends are inclusive, so 0 and -1 stand for no marker and 60 and 60 for one line.
    int mark_first;
    int mark_last;
};

guint32 expected_pixel(const StripPicture &strip, int x, int y)
{
    // Integer division maps each block of zoom by zoom pixels to one unit. At zoom 2 on the left,
    // x = 7 is unit 3 and still gutter, while x = 8 is unit 4 and shows the band.
    const int unit_x = x / strip.zoom;
    const int line = y / strip.zoom + first_strip_line;
    // The gutter is four units wide and lies at the outer edge: units 0..3 on the left, 44..47 on
    // the right. Bars never show in it, only the marker in colour 1 on colour 0.
    const bool in_gutter = strip.side == side_left ? unit_x < 4 : unit_x >= 44;
    if (in_gutter)
        return line >= strip.mark_first && line <= strip.mark_last ? raster_palette_pixel(1)
                                                                    : raster_palette_pixel(0);
    const int color = strip.line_color[line];
    // Any negative entry shows the base colour, so -1 and -5 look the same.
    return raster_palette_pixel(color >= 0 ? color : strip.base);
}

// Compares every pixel and reports the first difference only.
void expect_strip(const StripPicture &strip, const std::function<guint32(int, int)> &pixel,
                  int width, int height)
{
    // A wrong size ends the function here, before the loops could ask for pixels that do not
    // exist. ASSERT macros return only from the function they stand in, so the caller goes on.
    ASSERT_EQ(width, 48 * strip.zoom);
    ASSERT_EQ(height, 296 * strip.zoom);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (pixel(x, y) != expected_pixel(strip, x, y)) {
                // The coordinates are written before std::hex, which stays in force for the rest
                // of the message and would turn them into hexadecimal too.
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << pixel(x, y) << ", expected " << expected_pixel(strip, x, y);
                return;
            }
}

// An image surface holding what a drawer drew over the base colour, as the PNG export and
// the expose handlers call it.
struct DrawnStrip {
    // Owned by this object and released in its destructor, so hand a DrawnStrip on by reference
    // and do not copy it.
    cairo_surface_t *surface;
    explicit DrawnStrip(int zoom, int base, const std::function<void(cairo_t *)> &draw)
    {
        // The drawers get no zoom argument, so the global has to be set before draw runs. It goes
        // back to 1 at the end, so later code does not see the zoom of this strip.
        options_expansion = zoom;
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48 * zoom, 296 * zoom);
        cairo_t *cr = cairo_create(surface);
        double rgb[3];
        // Uses the current options_palette, so a test has to choose its palette before it builds
        // the strip.
        palette_get_rgb_double_at_index(options_palette, base, rgb);
        cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
        cairo_paint(cr);
        draw(cr);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixel memory of a surface is read directly.
        cairo_surface_flush(surface);
        options_expansion = 1;
    }
    ~DrawnStrip() { cairo_surface_destroy(surface); }
    guint32 pixel(int x, int y) const
    {
        // The stride counts bytes, so the row is found with a byte pointer and only then read as
        // 32-bit pixels. The upper eight bits of an RGB24 pixel are unused and are masked off.
        const unsigned char *row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const guint32 *>(row)[x] & 0xffffff;
    }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
};

void expect_surface(const StripPicture &strip, const DrawnStrip &drawn)
{
    expect_strip(strip, [&](int x, int y) { return drawn.pixel(x, y); }, drawn.width(),
                 drawn.height());
}

void expect_area(const StripPicture &strip, GtkWidget *area)
{
    GdkPixbuf *pixels = test_read_widget_pixels(area);
    ASSERT_NE(pixels, nullptr);
    expect_strip(strip, [&](int x, int y) { return test_pixel(pixels, x, y); },
                 gdk_pixbuf_get_width(pixels), gdk_pixbuf_get_height(pixels));
    // Reached even when expect_strip stops early, as its assertions leave only that function.
    g_object_unref(pixels);
}

std::array<int, raster_lines> no_lines()
{
    std::array<int, raster_lines> lines;
    // The array starts uninitialised, and 0 would mean colour 0, so each line has to be set to -1
    // explicitly.
    lines.fill(-1);
    return lines;
}

class RasterDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        raster_clear_bars();
        for (int side : {side_left, side_right})
            raster_set_selection(side, {51, 51, 0});
        options_palette = 0;
    }
    void TearDown() override
    {
        // Palette, zoom, picture and base colour are shared by the whole program and would
        // otherwise carry over into the next test.
        options_palette = 0;
        options_expansion = 1;
        state_drop_picture();
        state_set_base_color(0);
    }
};

// --- Off-screen strips of both input modes ----------------------------------------------

// Every colour on some line, runs of one colour, lines with -1 and -5, and entries
// outside the editable lines that must never be drawn.
StripPicture fill_compact_pattern(int side, int zoom, int base, bool mark)
{
    // Clears the arrays of both sides, so a second call for the other side would wipe what the
    // first one filled.
    rasterarray_delete_all_bars();
    StripPicture strip{side, zoom, base, no_lines(), 0, -1};
    for (int line = 0; line < raster_lines; line++) {
        const int value = line % 23 < 4 ? (line % 2 ? -1 : -5) : (line / 3) % 16;
        rasterarray_set_color_at_index(side, line, value);
        // The whole array is written, but only the editable lines enter the expectation, so a
        // drawer that paints beyond 51..250 fails the comparison.
        if (line >= 51 && line <= 250)
            strip.line_color[line] = value;
    }
    // The block is given backwards, from 120 to 100, yet the marker must cover 100..120.
    raster_set_selection(side, {120, 100, 1});
    if (mark) {
        strip.mark_first = 100;
        strip.mark_last = 120;
    }
    return strip;
}

// A bar list covering lines in the upper and lower border too, bars overlapping in list
// order, a bar of height 0 and one with a negative colour from a hand-edited project.
StripPicture fill_extended_pattern(int side, int zoom, int base, bool mark)
{
    GtkListStore *list = side == side_left ? model_rasters_left : model_rasters_right;
    const std::vector<RasterBar> bars = {{10, 30, 2},  {51, 1, 3},  {60, 20, 5}, {70, 5, 7},
                                         {100, 0, 9},  {120, 30, 0}, {125, 5, -3},
                                         {240, 50, 14}};
    StripPicture strip{side, zoom, base, no_lines(), 0, -1};
    for (const RasterBar &bar : bars) {
        rastermodel_append_bar(list, bar);
        // Walking the bars in list order lets later ones overwrite earlier ones. A height of 0
        // runs the loop zero times, and & 15 turns -3 into 13.
        for (int line = bar.start; line < bar.start + bar.height; line++)
            strip.line_color[line] = bar.color & 15;
    }
    // Row 2 is the intended bar only if the list was empty before, which SetUp ensures. The row is
    // selected even without a marker, so the unmarked cases show that the drawer's mark argument
    // alone hides it.
    raster_select_row(rastermodel_treeview_of(list), 2);  // (60, 20, 5)
    if (mark) {
        // The marker spans the full height of the selected bar, also on 70..74, where another bar
        // covers its colour.
        strip.mark_first = 60;
        strip.mark_last = 79;
    }
    return strip;
}

// How the strips of one input mode are filled and drawn.
struct InputMode {
    const char *name;
    BarForm form;
    int base;
    // Puts the bars and the selection into the program and returns the matching expectation, so it
    // must run before anything is drawn.
    StripPicture (*fill)(int side, int zoom, int base, bool mark);
    void (*render_left)(cairo_t *cr, int mark, const ScreenLook &look);
    void (*render_right)(cairo_t *cr, int mark, const ScreenLook &look);
};

// Compact mode draws from the line arrays and extended mode from the bar lists. Each pairs its own
// fill function with its own drawers, so one set of tests serves both.
const InputMode input_modes[] = {
    {"compact", BarForm::lines, 6, fill_compact_pattern, rasterarray_render_lines_left,
     rasterarray_render_lines_right},
    {"extended", BarForm::lists, 11, fill_extended_pattern, rastermodel_render_lines_left,
     rastermodel_render_lines_right},
};

struct SurfaceCase {
    int side;
    int zoom;
    // Goes to the fill function as a bool and to the drawer as an int, so expectation and drawing
    // always agree about the marker.
    int mark;
    int palette;
};

class RasterDrawSurfaceTest
    : public RasterDrawTest,
      public testing::WithParamInterface<std::tuple<InputMode, SurfaceCase>> {};

TEST_P(RasterDrawSurfaceTest, StripShowsBarsGutterAndMarker)
{
    const auto &[mode, c] = GetParam();
    // Set before the strip is built, because the background, the bars and the expected pixels all
    // go through the current palette.
    options_palette = c.palette;
    const StripPicture strip = mode.fill(c.side, c.zoom, mode.base, c.mark);
    const auto render = c.side == side_left ? mode.render_left : mode.render_right;
    const DrawnStrip drawn(c.zoom, mode.base, [&](cairo_t *cr) { render(cr, c.mark, screen_look()); });
    expect_surface(strip, drawn);
}

// A redraw repaints the rows whose content changed, so each row's content must tell its
// pixels exactly.
TEST_P(RasterDrawSurfaceTest, StripRowsTellWhatEachRowShows)
{
    const auto &[mode, c] = GetParam();
    const StripPicture strip = mode.fill(c.side, c.zoom, mode.base, c.mark);
    const SideStrip side_strip = bars_window_side_strip(mode.form, c.side, c.mark);
    const StripRows rows = bars_strip_rows(side_strip.bars, c.side, side_strip.marked);
    for (int row = 0; row < vert_border_height; row++) {
        const int line = row + first_strip_line;
        // The expectation may hold -1 or -5, but the rows know a single value for no bar, so both
        // are mapped to raster_no_bar. Otherwise two rows that look the same would compare as
        // different.
        const int band = strip.line_color[line] >= 0 ? strip.line_color[line] : raster_no_bar;
        const bool marked = line >= strip.mark_first && line <= strip.mark_last;
        EXPECT_EQ(rows[row], (StripRow{static_cast<gint8>(band), marked})) << "row " << row;
    }
}

// The drawing leaves out the bands outside its clip; inside it, it must draw every row as
// the whole strip has it, bands reaching into the clip from above and below included.
TEST_P(RasterDrawSurfaceTest, ClippedDrawingShowsItsRowsAsTheWholeStripDoes)
{
    const auto &[mode, c] = GetParam();
    options_palette = c.palette;
    const StripPicture strip = mode.fill(c.side, c.zoom, mode.base, c.mark);
    const auto render = c.side == side_left ? mode.render_left : mode.render_right;
    const std::pair<int, int> clips[] = {{0, 3}, {60, 1}, {75, 12}, {117, 40}, {290, 6}};
    for (const auto &[first, count] : clips) {
        SCOPED_TRACE(testing::Message() << "rows " << first << " + " << count);
        // The names are captured by copy through initialisers because a C++17 lambda may not
        // capture structured bindings by reference.
        const DrawnStrip drawn(c.zoom, mode.base, [&, first = first, count = count](cairo_t *cr) {
            cairo_rectangle(cr, 0, first * c.zoom, 48 * c.zoom, count * c.zoom);
            // The clip is set before the drawer is called, in pixels and therefore scaled by the
            // zoom.
            cairo_clip(cr);
            render(cr, c.mark, screen_look());
        });
        // Only rows inside the clip are compared; the ones outside hold just the background
        // painted by DrawnStrip.
        for (int y = first * c.zoom; y < (first + count) * c.zoom; y++)
            for (int x = 0; x < 48 * c.zoom; x++)
                ASSERT_EQ(drawn.pixel(x, y), expected_pixel(strip, x, y))
                    << "pixel (" << x << ", " << y << ")";
    }
}

// Covers zoom 1 to 4, strips without a marker and a second palette. With the two input modes these
// ten cases give twenty runs of each test.
const SurfaceCase surface_cases[] = {
    {side_left, 1, 1, 0},  {side_right, 1, 1, 0}, {side_left, 2, 1, 0}, {side_right, 2, 1, 0},
    {side_left, 3, 1, 0},  {side_right, 4, 1, 0}, {side_left, 1, 0, 0}, {side_right, 2, 0, 0},
    {side_left, 2, 1, 3},  {side_right, 1, 1, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, RasterDrawSurfaceTest,
                         testing::Combine(testing::ValuesIn(input_modes),
                                          testing::ValuesIn(surface_cases)),
                         [](const auto &info) {
                             const InputMode &mode = std::get<0>(info.param);
                             const SurfaceCase &c = std::get<1>(info.param);
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. Palette and marker have to be part of the name, since
                             // some cases differ in nothing else.
                             return std::string(mode.name) + "_" + raster_side_name(c.side) +
                                    "_zoom" + std::to_string(c.zoom) +
                                    (c.mark ? "_marked" : "_unmarked") + "_palette" +
                                    std::to_string(c.palette);
                         });

TEST_F(RasterDrawTest, CompactBandOfTheFirstLineAtZoom2)
{
    rasterarray_set_color_at_index(side_left, 51, 3);
    raster_set_selection(side_left, {100, 100, 0});
    const DrawnStrip drawn(2, 0, [](cairo_t *cr) { rasterarray_render_lines_left(cr, 1, screen_look()); });
    for (int x : {8, 95})
        for (int y : {96, 97})
            EXPECT_EQ(drawn.pixel(x, y), raster_palette_pixel(3)) << x << ", " << y;
    EXPECT_EQ(drawn.pixel(8, 95), raster_palette_pixel(0));
    EXPECT_EQ(drawn.pixel(8, 98), raster_palette_pixel(0));
    EXPECT_EQ(drawn.pixel(7, 96), raster_palette_pixel(0));  // gutter, not the band
}

TEST_F(RasterDrawTest, CompactMarkerOfABlockOnTheRightAtZoom1)
{
    raster_set_selection(side_right, {120, 100, 1});
    const DrawnStrip drawn(1, 6, [](cairo_t *cr) { rasterarray_render_lines_right(cr, 1, screen_look()); });
    for (int x : {44, 47}) {
        EXPECT_EQ(drawn.pixel(x, 97), white);
        EXPECT_EQ(drawn.pixel(x, 117), white);
        EXPECT_EQ(drawn.pixel(x, 96), raster_palette_pixel(0));
        EXPECT_EQ(drawn.pixel(x, 118), raster_palette_pixel(0));
    }
    // Unit 43 is the last one before the right gutter; the marker must not reach into it, so the
    // base colour shows.
    EXPECT_EQ(drawn.pixel(43, 100), raster_palette_pixel(6));
}

TEST_F(RasterDrawTest, SelectedBarOfHeight0HasNoMarker)
{
    rastermodel_append_bar(model_rasters_left, {100, 0, 5});
    raster_select_row(rastermodel_treeview_of(model_rasters_left), 0);
    // A bar without lines gives neither a band nor a marker, although it is selected and the
    // drawer is asked to mark.
    StripPicture strip{side_left, 2, 4, no_lines(), 0, -1};
    const DrawnStrip drawn(2, 4, [](cairo_t *cr) { rastermodel_render_lines_left(cr, 1, screen_look()); });
    expect_surface(strip, drawn);
}

// --- The real border areas ------------------------------------------------------------

struct AreaCase {
    bool extended;
    int zoom;
};

class RasterDrawAreaTest : public RasterDrawTest, public testing::WithParamInterface<AreaCase> {};

TEST_P(RasterDrawAreaTest, BorderAreasShowTheBarsOfTheActiveMode)
{
    const AreaCase &c = GetParam();
    // The mode is chosen before the bars are filled in, since the command converts the bars and
    // would rewrite them.
    test_choose_radio_item(c.extended ? "menuitem_interface_extended"
                                         : "menuitem_interface_compact");
    test_choose_radio_item(raster_zoom_item(c.zoom));
    // The marker is expected only with a picture present; WithoutAPictureTheAreaShowsNoMarker
    // checks the opposite.
    test_take_picture();
    state_set_base_color(9);

    StripPicture left, right;
    if (c.extended) {
        // The helper can run for both sides here because each side has a list of its own and
        // nothing is cleared in between.
        left = fill_extended_pattern(side_left, c.zoom, 9, true);
        right = fill_extended_pattern(side_right, c.zoom, 9, true);
    } else {
        left = fill_compact_pattern(side_left, c.zoom, 9, true);
        // Both arrays at once: the pattern helper clears both, so fill the right one by hand.
        for (int line = 51; line <= 250; line++)
            rasterarray_set_color_at_index(side_right, line, line >= 200 ? 12 : -1);
        raster_set_selection(side_right, {60, 60, 0});
        right = {side_right, c.zoom, 9, no_lines(), 60, 60};
        for (int line = 200; line <= 250; line++)
            right.line_color[line] = 12;
    }
    gtk_widget_queue_draw(drawingarea_left_border);
    gtk_widget_queue_draw(drawingarea_right_border);

    expect_area(left, drawingarea_left_border);
    expect_area(right, drawingarea_right_border);

    // TearDown resets only the zoom variable and not the menus, so the zoom and mode items are
    // chosen again here.
    test_choose_radio_item("menuitem_zoom_1x");
    test_choose_radio_item("menuitem_interface_extended");
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterDrawAreaTest,
                         testing::Values(AreaCase{true, 1}, AreaCase{true, 2},
                                         AreaCase{false, 1}, AreaCase{false, 2}),
                         [](const auto &info) {
                             return std::string(info.param.extended ? "extended" : "compact") +
                                    "_zoom" + std::to_string(info.param.zoom);
                         });

TEST_F(RasterDrawTest, WithoutAPictureTheAreaShowsNoMarker)
{
    test_choose_radio_item("menuitem_interface_compact");
    state_drop_picture();
    state_set_base_color(2);
    rasterarray_set_color_at_index(side_left, 51, 7);
    gtk_widget_queue_draw(drawingarea_left_border);
    StripPicture strip{side_left, 1, 2, no_lines(), 0, -1};
    strip.line_color[51] = 7;
    expect_area(strip, drawingarea_left_border);
    test_choose_radio_item("menuitem_interface_extended");
}

}  // namespace
