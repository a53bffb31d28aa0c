// SPDX-License-Identifier: GPL-2.0-or-later
// The Preferences menu on the real main window: the palette commands re-render the picture
// from its record, even once its file is gone, and repaint every area in the new colours, the zoom commands size the areas, the input
// modes convert the bars and move the focus, re-encoding is a flag; each saves the settings.
#include <array>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "picture/c64pixbufs.h"
#include "picture/hiresdecoder.h"
#include "picture/palette.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/driver.h"

namespace {

// Differs from the picture's colours 2 and 7 and from the border colour 14 in its file, so a
// border drawn from the wrong source shows.
constexpr int base_color = 5;

// Puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the form the drawn pixels are
// compared in: 104, 55, 43 becomes 0x68372B.
guint32 packed(const std::array<guint8, 3> &rgb)
{
    return (guint32(rgb[0]) << 16) | (guint32(rgb[1]) << 8) | rgb[2];
}

// Reads the settings file from disk on each call, so a line is found only once a command has
// really written it.
bool settings_have(const std::string &line)
{
    return fixture_has_line(fixture_read_file(utf8_path_configfile), line);
}

// Pending events are handled first, so a resize a command has queued is part of the answer.
// Several tests also rely on this call to let queued work happen.
std::pair<int, int> window_size()
{
    test_process_events();
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(window_main), &width, &height);
    return {width, height};
}

// Other test programs may share the virtual screen; what they cover reads back undefined.
guint32 drawn_pixel(GtkWidget *area, int x, int y)
{
    gdk_window_raise(gtk_widget_get_window(window_main));
    // The pixels read back belong to the caller, so they are released once the one pixel is taken.
    GdkPixbuf *pixels = test_read_widget_pixels(area);
    const guint32 rgb = test_pixel(pixels, x, y);
    g_object_unref(pixels);
    return rgb;
}

// An Art Studio hires picture whose every cell shows colour 2 in its left four pixels and
// colour 7 in its right four, with border colour 14 stored in the file.
std::vector<guint8> two_colour_picture()
{
    // The file starts with its load address, low byte first. Then come 8000 bitmap bytes, 1000
    // screen bytes from offset 8002 and the border colour at 9002. In each bitmap byte 0xF0 the
    // left four bits are set and take the high nibble of 0x27, colour 2; the clear ones take 7.
    const FixtureFormat &format = fixture_format(2);
    std::vector<guint8> bytes(format.size, 0);
    bytes[0] = guint8(format.address);
    bytes[1] = guint8(format.address >> 8);
    std::fill(bytes.begin() + 2, bytes.begin() + 8002, 0xF0);
    std::fill(bytes.begin() + 8002, bytes.begin() + 9002, 0x27);
    bytes[9002] = 14;
    return bytes;
}

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        // Drawn pixels can only be read back where the window lies on the screen.
        gtk_window_move(GTK_WINDOW(window_main), 0, 0);
    }

    void TearDown() override
    {
        // Back to the window of a first start: the items and their handlers agree again.
        options_input_mode = 1;
        options_palette = 0;
        options_expansion = 1;
        options_reencode_graphics = 0;
        controls_adjust_from_options();
        test_process_events();
        // Last, since the palette item renders the picture again: a test that marks a
        // picture loaded without its record leaves that rendering's error behind.
        while (GtkWindow *dialog = test_find_window("Error"))
            gtk_widget_destroy(GTK_WIDGET(dialog));
    }

    // An ASSERT in here ends just this helper, not the test that called it. The base colour is set
    // after the picture is opened, so it differs from the file's 14 whatever opening did to it.
    void load_two_colour_picture()
    {
        picture_path_ = folder_.write("two.art", two_colour_picture());
        picture_loaded = open_picture(picture_path_.c_str(), 1);
        ASSERT_EQ(picture_loaded, 1);
        border_color_index = base_color;
    }

    TestStateGuard state_;
    FixtureFolder folder_;
    std::string picture_path_;
};

// The table is held by reference, so the expected colours are those of the palette the program
// itself draws with.
struct PaletteCase {
    const char *item;
    int number;
    const PaletteRgb &rgb;
};

// Palette 0 comes last. The tests start with it selected, so each row is a real change of palette,
// and a run through the rows ends where the next zoom has to begin.
const PaletteCase palette_cases[] = {
    {"menuitem_palette_high_contrast", 1, palette_hc_rgb},
    {"menuitem_palette_pixcen", 2, palette_pixcen_rgb},
    {"menuitem_palette_ccs64", 3, palette_ccs64_rgb},
    {"menuitem_palette_colodore", 4, palette_colodore_rgb},
    {"menuitem_palette_peptos", 0, palette_rgb},
};

TEST_F(PreferencesTest, PaletteRepaintsThePictureAndEveryAreaInTheNewColours)
{
    // At zoom 4 the picker lies below the bottom of the virtual screen.
    for (int zoom : {1, 2, 3}) {
        test_set_zoom(zoom);
        load_two_colour_picture();
        // Taken before the first palette command; the repaints below must not change the window's
        // size.
        const auto size = window_size();
        for (const PaletteCase &c : palette_cases) {
            SCOPED_TRACE(std::string(c.item) + " at zoom " + std::to_string(zoom));
            test_activate(c.item);
            EXPECT_EQ(options_palette, c.number);
            // Checked right after the command, as the settings must be on disk by then and not at
            // some later save.
            EXPECT_TRUE(settings_have("palette=" + std::to_string(c.number)));

            // Each cell is 8 * zoom pixels wide and its right half starts at 4 * zoom. At zoom 3
            // the second pixel read is x = 13, inside the half from 12 to 23 that shows colour 7.
            EXPECT_EQ(drawn_pixel(drawingarea_picture, 0, 0), packed(c.rgb[2]));
            EXPECT_EQ(drawn_pixel(drawingarea_picture, 4 * zoom + 1, 2), packed(c.rgb[7]));
            // The base colour stays the user's, not the file's 14.
            EXPECT_EQ(border_color_index, base_color);
            // The point 20, 20 lies inside all four strips even at zoom 1, where their narrow side
            // is 48 pixels.
            for (GtkWidget *border : {drawingarea_upper_border, drawingarea_lower_border,
                                      drawingarea_left_border, drawingarea_right_border})
                EXPECT_EQ(drawn_pixel(border, 20, 20), packed(c.rgb[base_color]));
            // The picker is one row of sixteen squares, 16 * zoom pixels wide each. At zoom 2
            // swatch 9 starts at 288, so the pixel read is 292, 16.
            const int swatch = 16 * zoom;
            EXPECT_EQ(drawn_pixel(drawingarea_border_color, swatch * 9 + 4, swatch / 2),
                      packed(c.rgb[9]));
            EXPECT_EQ(window_size(), size);
            GtkAllocation allocation;
            gtk_widget_get_allocation(drawingarea_picture, &allocation);
            EXPECT_EQ(allocation.width, 320 * zoom);
        }
    }
}

TEST_F(PreferencesTest, PaletteKeepsTheZoomAndTheWindowSize)
{
    for (int zoom : {1, 4}) {
        SCOPED_TRACE(zoom);
        test_set_zoom(zoom);
        const auto size = window_size();

        test_activate("menuitem_palette_pixcen");

        EXPECT_EQ(window_size(), size);
        EXPECT_EQ(options_expansion, zoom);
        GtkAllocation allocation;
        gtk_widget_get_allocation(drawingarea_left_border, &allocation);
        EXPECT_EQ(allocation.width, 48 * zoom);
        EXPECT_EQ(allocation.height, 296 * zoom);
    }
}

TEST_F(PreferencesTest, PaletteWithoutAPictureDecodesNothing)
{
    // 42 and the text "before" are marks: a decode would put the format it found in place of the
    // first, and a message from the command would replace the second.
    picture_loaded = 0;
    picture_data.format = 42;
    controls_update_main_statusbar("before");

    test_activate("menuitem_palette_ccs64");

    EXPECT_EQ(picture_data.format, 42);
    EXPECT_EQ(test_statusbar_text(), "before");
    // Without a picture the borders and the picker must still take the new colours. At zoom 1 the
    // pixel read in the picker is x = 36, inside swatch 2, which runs from 32 to 47.
    EXPECT_EQ(drawn_pixel(drawingarea_upper_border, 3, 3),
              packed(palette_ccs64_rgb[border_color_index]));
    EXPECT_EQ(drawn_pixel(drawingarea_border_color, 16 * options_expansion * 2 + 4, 8),
              packed(palette_ccs64_rgb[2]));
}

// TRUE when both buffers have the same size and pixels.
bool same_pixels(GdkPixbuf *a, GdkPixbuf *b)
{
    // The sizes are compared first, so the loop reads no pixel outside either buffer.
    const int width = gdk_pixbuf_get_width(a);
    const int height = gdk_pixbuf_get_height(a);
    if (width != gdk_pixbuf_get_width(b) || height != gdk_pixbuf_get_height(b))
        return false;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (test_pixel(a, x, y) != test_pixel(b, x, y))
                return false;
    return true;
}

// A project's picture moved away since it was opened still shows after a palette change:
// rendered from the picture in memory, with the pixels its file gives when decoded anew,
// PETSCII in its own glyph set whatever set a preview selected meanwhile.
TEST_F(PreferencesTest, PaletteRendersThePictureWithoutItsFile)
{
    for (const int format : {1, 2, 7}) {
        const FixtureFormat &fixture = fixture_format(format);
        SCOPED_TRACE(fixture.name);
        // A project file names its picture by URI, so the path is converted before it is written
        // into the text below. The base colour 4 in that text is the one expected after the
        // palette change.
        const std::string picture =
            folder_.write(fixture.file_name, fixture_picture_bytes(fixture, 3));
        const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
        const std::string project = folder_.write_text(
            "work.ini", std::string("[image]\nfile=") + uri.get() +
                            "\n[colors]\nbase=4\n[left]\nstart=\nheight=\ncolor=\n"
                            "[right]\nstart=\nheight=\ncolor=\n");
        // The order matters: the project is opened while the picture is still in its place, and
        // the picture is renamed only then, so the path the program knows leads nowhere when the
        // palette changes.
        ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
        const std::string moved = folder_.file("moved");
        ASSERT_EQ(g_rename(picture.c_str(), moved.c_str()), 0);
        // The picture's own set is read and the other one selected, as a preview would leave it. A
        // PETSCII picture drawn in the set selected last would then differ from the expected one.
        const bool uppercase = picture_data.lowercase_charset == 0;
        c64pixbuf_set_case(uppercase ? 0 : 1);
        controls_update_main_statusbar("before");
        const std::string title = gtk_window_get_title(GTK_WINDOW(window_main));

        test_activate("menuitem_palette_pixcen");

        // The reference is decoded from the moved file after the command, with palette 2 given
        // directly. Decoding it earlier could alter the state the command is meant to cope with.
        GdkPixbuf *slot = nullptr;
        ASSERT_TRUE(hiresdecoder_decode_hires_screen_file(moved.c_str(), 0, 2, &slot, nullptr,
                                                          nullptr));
        const PixbufHolder expected(slot);
        // The change of palette is not a new load: no error dialog, and the status text and window
        // title stay as they were.
        EXPECT_EQ(take_error_dialog(0), "");
        EXPECT_EQ(test_statusbar_text(), "before");
        EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(window_main)), title);
        EXPECT_EQ(picture_loaded, 1);
        ASSERT_NE(pixbuf_picture, nullptr);
        EXPECT_TRUE(same_pixels(pixbuf_picture, expected.get()));
        EXPECT_EQ(drawn_pixel(drawingarea_picture, 0, 0), test_pixel(expected.get(), 0, 0));
        EXPECT_EQ(border_color_index, 4);
        // Back to palette 0, so the PixCen command is a real change for the next format too.
        test_activate("menuitem_palette_peptos");
        g_remove(moved.c_str());
    }
}

TEST_F(PreferencesTest, ZoomSizesEveryAreaAndKeepsThePicture)
{
    load_two_colour_picture();
    // The address is kept to show below that zooming leaves the same buffer in place and does not
    // render a new one.
    GdkPixbuf *const picture = pixbuf_picture;
    struct Area {
        GtkWidget *area;
        int width, height;
    };
    // Sizes at zoom 1; each is multiplied by the zoom below.
    const Area areas[] = {
        {drawingarea_upper_border, 320, 48}, {drawingarea_lower_border, 320, 48},
        {drawingarea_left_border, 48, 296},  {drawingarea_right_border, 48, 296},
        {drawingarea_picture, 320, 200},     {drawingarea_border_color, 256, 16},
    };
    // The window starts at zoom 1, so each step in this order is a change, and the steps go both
    // up and down.
    for (int zoom : {4, 2, 3, 1}) {
        SCOPED_TRACE(zoom);
        const std::string item = "menuitem_zoom_" + std::to_string(zoom) + "x";
        test_activate(item.c_str());
        test_process_events();
        EXPECT_EQ(options_expansion, zoom);
        EXPECT_TRUE(settings_have("expansion=" + std::to_string(zoom)));
        for (const Area &a : areas) {
            GtkAllocation allocation;
            gtk_widget_get_allocation(a.area, &allocation);
            EXPECT_EQ(allocation.width, a.width * zoom) << gtk_widget_get_name(a.area);
            EXPECT_EQ(allocation.height, a.height * zoom) << gtk_widget_get_name(a.area);
        }
        EXPECT_EQ(pixbuf_picture, picture);
        // The two pixels on either side of the edge between the halves, x = 15 and 16 at zoom 4.
        // Both must be pure colours, so enlarging may neither shift the edge nor blend across it.
        EXPECT_EQ(drawn_pixel(drawingarea_picture, 4 * zoom - 1, 0), packed(palette_rgb[2]));
        EXPECT_EQ(drawn_pixel(drawingarea_picture, 4 * zoom, 0), packed(palette_rgb[7]));
    }
}

// An item without tooltip data and one whose text is null both give "", so the tests can compare
// texts without asking which it was.
const char *tooltip_of(const char *item)
{
    GtkTooltipsData *data = gtk_tooltips_data_get(test_widget(item));
    return data && data->tip_text ? data->tip_text : "";
}

std::string zoom_item(int zoom)
{
    return "menuitem_zoom_" + std::to_string(zoom) + "x";
}

// The window's size at a zoom comes from the widgets' requests: on the 1600 x 1200 test
// screen the extended window outgrows the screen at zoom 3 and 4, whose items are then
// refused with the reason; the compact window is narrower, so zoom 3 fits it.
TEST_F(PreferencesTest, ZoomsAtWhichTheWindowWouldNotFitAreRefused)
{
    test_activate("menuitem_zoom_1x");
    // Each zoom step adds 320 + 2 * 48 = 416 pixels of width and 200 + 2 * 48 + 16 = 312 of
    // height; the rest of the window stays the same. That is the step from 1633 x 992 to 2049 x
    // 1304, and it makes zoom 2 a window of 1217 x 680.
    const GtkRequisition at_3 = controls_window_size_for_zoom(3);
    const GtkRequisition at_4 = controls_window_size_for_zoom(4);
    EXPECT_EQ(std::make_pair(at_3.width, at_3.height), std::make_pair(1633, 992));
    EXPECT_EQ(std::make_pair(at_4.width, at_4.height), std::make_pair(2049, 1304));
    // Working the sizes out leaves the window at its zoom.
    EXPECT_EQ(options_expansion, 1);
    // The picture's size request must be the one for zoom 1 again; a trial size left behind would
    // enlarge the window at its next layout.
    GtkRequisition picture{};
    gtk_widget_get_size_request(drawingarea_picture, &picture.width, &picture.height);
    EXPECT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(320, 200));

    // The sizes and the tooltip text below hold for a screen of just this size, so a different
    // test screen is reported here first.
    const GdkRectangle area = controls_window_work_area();
    EXPECT_EQ(std::make_pair(area.width, area.height), std::make_pair(1600, 1200));
    for (int zoom = 1; zoom <= 4; zoom++) {
        SCOPED_TRACE(zoom);
        // Zoom 3 fails by its width alone, 1633 against 1600, while zoom 4 is too large in both
        // directions.
        EXPECT_EQ(gtk_widget_get_sensitive(test_widget(zoom_item(zoom).c_str())), zoom <= 2);
    }
    EXPECT_STREQ(tooltip_of("menuitem_zoom_2x"), "");
    EXPECT_STREQ(tooltip_of("menuitem_zoom_3x"),
                 "At this zoom the window would be 1633 x 992 pixels, larger than the screen's "
                 "1600 x 1200");
    // A key must not get round the refusal either: after it the zoom is still 1.
    test_send_key(window_main, GDK_F8);
    EXPECT_EQ(options_expansion, 1);

    // Changing the interface must work out anew which zooms fit and drop the reason from the
    // tooltip, without a restart.
    test_activate("menuitem_interface_compact");
    EXPECT_TRUE(gtk_widget_get_sensitive(test_widget("menuitem_zoom_3x")));
    EXPECT_STREQ(tooltip_of("menuitem_zoom_3x"), "");
    // For zoom 4 no fixed answer is written down; the item has to agree with the size the program
    // itself computes.
    const GtkRequisition compact_4 = controls_window_size_for_zoom(4);
    EXPECT_EQ(gtk_widget_get_sensitive(test_widget("menuitem_zoom_4x")),
              compact_4.width <= 1600 && compact_4.height <= 1200);
    // Going back must refuse zoom 3 again, so the items follow the interface in both directions.
    test_activate("menuitem_interface_extended");
    EXPECT_FALSE(gtk_widget_get_sensitive(test_widget("menuitem_zoom_3x")));
}

// A remembered zoom too large for the screen starts lowered to the largest that fits, says
// so, and stays in the settings; a zoom the user then chooses replaces it.
TEST_F(PreferencesTest, RememberedZoomThatWouldNotFitIsLoweredAndKept)
{
    for (int remembered : {4, 3}) {
        SCOPED_TRACE(remembered);
        // Sets the options as a start would find them and lets controls_adjust_from_options()
        // apply them. The extended interface is set as well, because the largest zoom that fits
        // depends on it.
        options_input_mode = 1;
        options_expansion = remembered;
        // Emptied first, so the text checked below can only come from the adjustment.
        controls_update_main_statusbar("");
        controls_adjust_from_options();
        test_process_events();
        // From here on the option and the settings file differ on purpose: the option has the 2 in
        // use, the file the remembered number. The menu's check mark and the picture's width, 2 *
        // 320 = 640, follow the option.
        EXPECT_EQ(options_expansion, 2);
        EXPECT_TRUE(gtk_check_menu_item_get_active(
            GTK_CHECK_MENU_ITEM(test_widget("menuitem_zoom_2x"))));
        GtkAllocation allocation;
        gtk_widget_get_allocation(drawingarea_picture, &allocation);
        EXPECT_EQ(allocation.width, 640);
        EXPECT_EQ(test_statusbar_text(),
                  " Info: Zoom " + std::to_string(remembered) +
                      "x does not fit on this screen, so the window shows 2x; the settings "
                      "keep " + std::to_string(remembered) + "x");
        EXPECT_TRUE(settings_have("expansion=" + std::to_string(remembered)));
    }
    // A zoom chosen from the menu is the user's own wish, so it does overwrite the remembered 3 in
    // the file.
    test_activate("menuitem_zoom_1x");
    EXPECT_TRUE(settings_have("expansion=1"));

    // A zoom that fits starts as it was, without a note.
    options_expansion = 2;
    // The note is cleared again, so an empty status bar afterwards shows that a fitting zoom adds
    // none.
    controls_update_main_statusbar("");
    controls_adjust_from_options();
    EXPECT_EQ(options_expansion, 2);
    EXPECT_EQ(test_statusbar_text(), "");
    EXPECT_TRUE(settings_have("expansion=2"));
}

// Every palette the settings can hold is the one checked in the menu after a start.
TEST_F(PreferencesTest, RememberedPaletteIsCheckedAtStart)
{
    // The items stand in the order of their palette numbers, as the loop below uses the index as
    // the number. It runs to palette_count, so a new palette needs an entry here.
    const char *items[] = {"menuitem_palette_peptos", "menuitem_palette_high_contrast",
                           "menuitem_palette_pixcen", "menuitem_palette_ccs64",
                           "menuitem_palette_colodore"};
    for (int palette : {4, 2, 0}) {
        SCOPED_TRACE(palette);
        options_palette = palette;
        controls_adjust_from_options();
        // The other items are checked as well: exactly one may be marked, the one whose index is
        // the palette.
        for (int item = 0; item < palette_count; item++)
            EXPECT_EQ(bool(gtk_check_menu_item_get_active(
                          GTK_CHECK_MENU_ITEM(test_widget(items[item])))),
                      item == palette)
                << items[item];
        EXPECT_TRUE(settings_have("palette=" + std::to_string(palette)));
    }
}

// Position -1 appends the bar after the existing ones. The columns and values follow in pairs, and
// the last -1 ends the list.
void add_bar(GtkListStore *list, int start, int height, int color)
{
    gtk_list_store_insert_with_values(list, nullptr, -1, RASTERBAR_COLUMN_LINE, start,
                                      RASTERBAR_COLUMN_HEIGHT, height, RASTERBAR_COLUMN_COLOR,
                                      color, -1);
}

TEST_F(PreferencesTest, CompactModeTakesTheBarsAsLinesAndTheFocus)
{
    picture_loaded = 1;
    // Both lists are emptied, so the lines found after the switch come from the two bars added
    // here.
    gtk_list_store_clear(model_rasters_left);
    gtk_list_store_clear(model_rasters_right);
    add_bar(model_rasters_left, 60, 10, 7);
    add_bar(model_rasters_right, 200, 3, 12);
    // Measured while the controls are still shown, since the compact window has to come out
    // narrower.
    const int extended_width = window_size().first;

    test_activate("menuitem_interface_compact");

    EXPECT_EQ(interface_extended, 0);
    EXPECT_EQ(options_input_mode, 0);
    EXPECT_TRUE(settings_have("input_mode=0"));
    // Asked before anything handles events, because a redraw that has been carried out is no
    // longer pending. window_size() further down handles them.
    EXPECT_TRUE(test_redraw_pending(drawingarea_left_border));
    EXPECT_TRUE(test_redraw_pending(drawingarea_right_border));
    EXPECT_FALSE(gtk_widget_get_visible(test_widget("hbox_controls")));
    EXPECT_TRUE(gtk_widget_is_focus(drawingarea_left_border));
    EXPECT_EQ(rasterarray_get_color_at_index(1, 59), -1);
    EXPECT_EQ(rasterarray_get_color_at_index(1, 60), 7);
    EXPECT_EQ(rasterarray_get_color_at_index(1, 69), 7);
    EXPECT_EQ(rasterarray_get_color_at_index(1, 70), -1);
    EXPECT_EQ(rasterarray_get_color_at_index(0, 202), 12);
    EXPECT_LT(window_size().first, extended_width);

    // Compact again: the lines stay as they are, the focus comes back, the file is written.
    rasterarray_set_color_at_index(1, 100, 3);
    gtk_widget_grab_focus(drawingarea_right_border);
    g_remove(utf8_path_configfile);
    test_activate("menuitem_interface_compact");
    EXPECT_EQ(rasterarray_get_color_at_index(1, 100), 3);
    EXPECT_EQ(rasterarray_get_color_at_index(1, 60), 7);
    EXPECT_TRUE(gtk_widget_is_focus(drawingarea_left_border));
    EXPECT_TRUE(settings_have("input_mode=0"));
}

TEST_F(PreferencesTest, ExtendedModeTakesTheLinesAsBars)
{
    // Compact mode is entered first and the lines are cleared after it, as the switch itself fills
    // them from the bars.
    test_activate("menuitem_interface_compact");
    rasterarray_delete_all_bars();
    for (int line = 100; line < 105; ++line)
        rasterarray_set_color_at_index(1, line, 3);

    test_activate("menuitem_interface_extended");

    EXPECT_EQ(interface_extended, 1);
    EXPECT_EQ(options_input_mode, 1);
    EXPECT_TRUE(settings_have("input_mode=1"));
    EXPECT_TRUE(gtk_widget_get_visible(test_widget("hbox_controls")));
    // The five neighbouring lines of one colour, 100 to 104, must be joined into a single bar that
    // starts at 100 with height 5. The right side had no lines, so its list must be empty.
    EXPECT_EQ(gtk_tree_model_iter_n_children(GTK_TREE_MODEL(model_rasters_left), nullptr), 1);
    EXPECT_EQ(gtk_tree_model_iter_n_children(GTK_TREE_MODEL(model_rasters_right), nullptr), 0);
    GtkTreeIter iter;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(GTK_TREE_MODEL(model_rasters_left), &iter));
    int start = 0;
    int height = 0;
    int color = 0;
    gtk_tree_model_get(GTK_TREE_MODEL(model_rasters_left), &iter, RASTERBAR_COLUMN_LINE, &start,
                       RASTERBAR_COLUMN_HEIGHT, &height, RASTERBAR_COLUMN_COLOR, &color, -1);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(color, 3);
}

TEST_F(PreferencesTest, ReencodeFollowsTheCheckMark)
{
    GtkCheckMenuItem *item = GTK_CHECK_MENU_ITEM(test_widget("menuitem_reencode_graphics"));
    // An ASSERT, because the loop below expects the first activation to switch the mark on; from a
    // set mark each expectation would be the wrong way round.
    ASSERT_FALSE(gtk_check_menu_item_get_active(item));
    // The listed values are the states expected after each activation, as the same command turns
    // the mark on and off. The option holds 1 or 0, while the settings file spells it true or
    // false.
    for (bool on : {true, false}) {
        test_activate("menuitem_reencode_graphics");
        EXPECT_EQ(gtk_check_menu_item_get_active(item), on);
        EXPECT_EQ(options_reencode_graphics, on ? 1 : 0);
        EXPECT_TRUE(settings_have(on ? "reencode_graphics=true" : "reencode_graphics=false"));
    }
}

}  // namespace
