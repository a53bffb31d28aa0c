// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG screenshot: every pixel of the written file against an independent composition
// of what the frame must hold, in both input modes, at every palette and with the window
// zoomed; the command with its gate, names, chooser, texts and the screen left alone.
#include <optional>
#include <string>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "export/screenshot.h"
#include "picture/c64pixbufs.h"
#include "picture/pixbufs.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/window_work.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/driver.h"
#include "support/window/raster_fixtures.h"
#include "support/window/save_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

guint32 pattern(int x, int y)
{
    return (guint32(x * 5 & 0xff) << 16) | (guint32(y * 3 & 0xff) << 8) | guint32((x ^ y) & 0xff);
}

// The left and right bars of one project: in extended mode as lists, in compact mode as
// the arrays these lists paint. A bar covering picture line 0 lies at output row 35.
const BarList left_bars = {{51, 1, 2}, {60, 30, 5}, {70, 5, 7}, {200, 51, 1}, {120, 0, 9}};
const BarList right_bars = {{51, 200, 3}, {100, 10, 15}, {101, 2, 0}};

// The colour `bars` give raster line `line` on screen: the last bar covering it wins.
std::optional<int> bar_color(const BarList &bars, int line)
{
    std::optional<int> color;
    for (const RasterBar &bar : bars)
        if (bar.start <= line && line < bar.start + bar.height)
            color = bar.color;
    return color;
}

// What output pixel (x, y) must be: the frame of 416 x 296 seen from (16, 13).
guint32 expected_pixel(int x, int y, bool with_picture)
{
    const int fx = x + 16, fy = y + 13;
    const int line = fy + 3;  // a side strip's row r shows raster line r + 3
    if (fx >= 48 && fx < 368 && fy >= 48 && fy < 248)
        return with_picture ? pattern(fx - 48, fy - 48) : raster_palette_pixel(6);
    if (fx < 48 || fx >= 368) {
        const bool left = fx < 48;
        const int column = left ? fx : fx - 368;
        if (left ? column < 4 : column >= 44)
            return raster_palette_pixel(0);  // the gutter, never a selection marker
        if (const std::optional<int> color = bar_color(left ? left_bars : right_bars, line))
            return raster_palette_pixel(*color);
    }
    return raster_palette_pixel(border_color_index);
}

// Pixels that differ from the composition, and any pixel that is not opaque.
int wrong_pixels(GdkPixbuf *png, bool with_picture)
{
    int wrong = 0;
    for (int y = 0; y < screenshot_height; y++)
        for (int x = 0; x < screenshot_width; x++) {
            const guchar *p = gdk_pixbuf_get_pixels(png) + y * gdk_pixbuf_get_rowstride(png) +
                              x * gdk_pixbuf_get_n_channels(png);
            const bool opaque = !gdk_pixbuf_get_has_alpha(png) || p[3] == 255;
            wrong += !opaque || test_pixel(png, x, y) != expected_pixel(x, y, with_picture);
        }
    return wrong;
}

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_set_zoom(1);
        saved_picture_ = text_of(utf8_path_and_filename_picture);
        saved_project_ = text_of(utf8_path_and_filename_project);
        saved_folder_ = text_of(options_export_png_dir_string);
        saved_palette_ = options_palette;
        set_text(&options_export_png_dir_string, folder_.path());
        set_text(&utf8_path_and_filename_picture, "/x/tree.kla");
        state_name_project(nullptr);
        state_take_rendering(test_new_picture(pattern));
        // A picture of a known format, as a loaded one is; an export refuses to start
        // without one.
        saved_format_ = picture_data.format;
        picture_data.format = 1;
        state_set_base_color(11);
        set_bars();
    }

    void TearDown() override
    {
        raster_clear_bars();
        options_palette = saved_palette_;
        picture_data.format = saved_format_;
        set_text(&utf8_path_and_filename_picture, saved_picture_);
        set_text(&utf8_path_and_filename_project, saved_project_);
        set_text(&options_export_png_dir_string, saved_folder_);
    }

    // Both forms of the same bars, each with a selection. The markers would lie in the
    // gutters, which the television's cut-out leaves out with the rest of the outer columns.
    static void set_bars()
    {
        rastermodel_delete_all_bars();
        raster_add_rows(model_rasters_left, left_bars);
        raster_add_rows(model_rasters_right, right_bars);
        raster_select_row(GTK_TREE_VIEW(test_widget("treeview_rasters_left")), 1);
        raster_select_row(GTK_TREE_VIEW(test_widget("treeview_rasters_right")), 0);
        rasterarray_delete_all_bars();
        for (int line = 51; line <= 250; line++) {
            rasterarray_set_color_at_index(side_left, line, bar_color(left_bars, line).value_or(-1));
            rasterarray_set_color_at_index(side_right, line,
                                           bar_color(right_bars, line).value_or(-1));
        }
        raster_set_selection(side_left, {60, 90, 1});
        raster_set_selection(side_right, {120, 120, 0});
    }

    PixbufHolder written(const std::string &path)
    {
        GError *error = nullptr;
        PixbufHolder png(gdk_pixbuf_new_from_file(path.c_str(), &error));
        EXPECT_NE(png, nullptr) << (error ? error->message : "");
        g_clear_error(&error);
        return png;
    }

    TestStateGuard state_;
    FixtureFolder folder_;
    std::string saved_picture_, saved_project_, saved_folder_;
    int saved_palette_ = 0, saved_format_ = 0;
};

struct Look {
    int palette;
    int extended;
    int zoom;
};

class EachLook : public ScreenshotTest, public testing::WithParamInterface<Look> {};

TEST_P(EachLook, PngHoldsTheFramedScreenPixelForPixel)
{
    const Look &look = GetParam();
    options_palette = look.palette;
    interface_extended = look.extended;
    test_set_zoom(look.zoom);
    const std::string path = folder_.file("look.png");

    GError *error = nullptr;
    ASSERT_TRUE(window_work_write_png(path.c_str(), &error)) << error->message;

    const PixbufHolder png = written(path);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(gdk_pixbuf_get_width(png.get()), 384);
    ASSERT_EQ(gdk_pixbuf_get_height(png.get()), 272);
    EXPECT_EQ(wrong_pixels(png.get(), true), 0);
    EXPECT_EQ(test_pixel(png.get(), 32, 35), pattern(0, 0));
    EXPECT_EQ(options_expansion, look.zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, EachLook,
    testing::Values(Look{0, 1, 1}, Look{0, 0, 1}, Look{1, 1, 3}, Look{1, 0, 3}, Look{2, 1, 1},
                    Look{2, 0, 3}, Look{3, 1, 3}, Look{3, 0, 1}),
    [](const testing::TestParamInfo<Look> &info) {
        return "palette" + std::to_string(info.param.palette) +
               (info.param.extended ? "_extended" : "_compact") + "_zoom" +
               std::to_string(info.param.zoom);
    });

TEST_F(ScreenshotTest, WithoutAPictureBufferThePictureAreaShowsWhatTheWindowShows)
{
    g_clear_object(&pixbuf_picture);
    const std::string path = folder_.file("empty.png");
    ASSERT_TRUE(window_work_write_png(path.c_str(), nullptr));
    const PixbufHolder png = written(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(wrong_pixels(png.get(), false), 0);
}

// A PETSCII screen of inverse "@" shows the character ROM's own glyph of code 128, whose
// row 5 is #..##..#, not the pure inverse #..###.#.
TEST_F(ScreenshotTest, PetsciiScreenShowsTheRomsInverseAt)
{
    const std::vector<guint8> codes(1000, 128), colours(1000, 1);
    for (int uppercase : {1, 0}) {
        SCOPED_TRACE(uppercase);
        c64pixbuf_set_case(uppercase);
        state_take_rendering(pixbufs_new_from_hires_opaque(nullptr, codes.data(), colours.data(),
                                                           0, 40, 25, options_palette));
        const std::string path = folder_.file("petscii.png");
        ASSERT_TRUE(window_work_write_png(path.c_str(), nullptr));
        const PixbufHolder png = written(path);
        ASSERT_NE(png, nullptr);
        std::string row5;
        for (int x = 32; x < 40; x++)
            row5 += test_pixel(png.get(), x, 35 + 5) == raster_palette_pixel(1) ? '#' : '.';
        EXPECT_EQ(row5, "#..##..#");
    }
    c64pixbuf_set_case(1);
}

TEST_F(ScreenshotTest, CommandProposesANameAndGivesTheFileItsExtension)
{
    const struct {
        const char *picture;
        const char *project;
        const char *typed;
        const char *proposed;
        const char *written;
    } cases[] = {
        {"/x/tree.kla", "", "shot", "tree.png", "shot.png"},
        {"/x/tree.kla", "/x/tree.final.ini", "shot.png", "tree.final.png", "shot.png"},
        {"/x/README", "", "shot.PNG", "README.png", "shot.PNG.png"},
    };
    test_set_zoom(3);
    test_process_events();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        set_text(&utf8_path_and_filename_picture, c.picture);
        set_text(&utf8_path_and_filename_project, c.project);
        controls_update_main_statusbar("before");
        std::string proposed;
        answer_save_chooser("Save screenshot file", folder_.path(), c.typed, &proposed);

        test_activate("menuitem_export_to_png");

        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(test_statusbar_text(), " Info: Project exported to PNG");
        const PixbufHolder png = written(folder_.file(c.written));
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(wrong_pixels(png.get(), true), 0);
        g_remove(folder_.file(c.written).c_str());
        // The window keeps its zoom, and nothing on screen was asked to change.
        EXPECT_EQ(options_expansion, 3);
        for (GtkWidget *area : {drawingarea_upper_border, drawingarea_lower_border,
                                drawingarea_left_border, drawingarea_right_border,
                                drawingarea_picture, drawingarea_border_color})
            EXPECT_FALSE(test_redraw_pending(area)) << gtk_widget_get_name(area);
    }
}

TEST_F(ScreenshotTest, CommandNeedsAPicture)
{
    state_drop_picture();
    test_activate("menuitem_export_to_png");
    EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
}

TEST_F(ScreenshotTest, FailedWriteSaysSoAndLeavesNoFile)
{
    answer_save_chooser("Save screenshot file", folder_.path(), "shot");
    test_set_zoom(2);
    {
        const FileSizeLimit limit(16);
        test_activate("menuitem_export_to_png");
    }

    const std::string message = take_error_dialog(0);
    EXPECT_NE(message, "");
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_FALSE(g_file_test(folder_.file("shot.png").c_str(), G_FILE_TEST_EXISTS));
    GDir *dir = g_dir_open(folder_.path().c_str(), 0, nullptr);
    EXPECT_EQ(g_dir_read_name(dir), nullptr) << "a temporary file was left";
    g_dir_close(dir);
    EXPECT_EQ(options_expansion, 2);

    // A folder that does not exist: no file, and the reason in the error.
    const std::string missing = folder_.file("gone/shot.png");
    GError *error = nullptr;
    EXPECT_FALSE(window_work_write_png(missing.c_str(), &error));
    ASSERT_NE(error, nullptr);
    g_error_free(error);
    EXPECT_FALSE(g_file_test(missing.c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(ScreenshotTest, CancelledChooserWritesNothing)
{
    controls_update_main_statusbar("before");
    test_when_window("Save screenshot file", cancel_chooser);
    test_activate("menuitem_export_to_png");
    EXPECT_EQ(test_statusbar_text(), "before");
    GDir *dir = g_dir_open(folder_.path().c_str(), 0, nullptr);
    EXPECT_EQ(g_dir_read_name(dir), nullptr);
    g_dir_close(dir);
}

}  // namespace
