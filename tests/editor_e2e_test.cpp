// SPDX-License-Identifier: GPL-2.0-or-later
// A user's work with the built program, from a Koala Painter picture to the exported C64
// program, driven only through the X server's keyboard and mouse: the picture loaded with
// F3, bars added with the toolbar and coloured with the colour keys, lines painted in the
// compact mode, lines selected by a drag and colours pasted from the clipboard, zoom and
// palette changed, the project saved, reopened after a restart, and exported as a
// screenshot and as a program, and the editor quit through its questions.
// Each step is judged by what a person sees or gets: the window's pixels, its title and
// status bar, and the files written.
//
// With VELMORA_SCREENSHOT set, the case of the extended picture also saves the window's
// pixels as a PNG file at that path (the README's screenshot).
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/geometry.h"
#include "export/outside_cruncher.h"
#include "picture/hiresdecoder.h"
#include "picture/palette.h"
#include "shell/options.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/e2e.h"
#include "tools/cruncher_stand_in.h"

namespace {

constexpr int pepto = 0;
constexpr int high_contrast = 1;

// C64 colours as the editor draws them, 0xRRGGBB.
guint32 c64_color(int color, int palette = pepto)
{
    const PaletteRgb &table = palette == high_contrast ? palette_hc_rgb : palette_rgb;
    const auto &rgb = table[static_cast<std::size_t>(color)];
    return (guint32(rgb[0]) << 16) | (guint32(rgb[1]) << 8) | rgb[2];
}

constexpr int black = 0;
constexpr int white = 1;
constexpr int red = 2;
constexpr int light_blue = 14;
constexpr int light_grey = 15;

// The base colour every case picks first, so that bars and gutters stand out from it.
constexpr int base = light_blue;

// A multicolour picture with something to look at: colour bands from top to bottom and a
// disc in the middle, drawn with the four colours of every cell.
std::vector<guint8> koala_picture_bytes()
{
    std::vector<guint8> bytes(fixture_format(7).size, 0);
    bytes[0] = 0x00;
    bytes[1] = 0x60;
    guint8 *bitmap = bytes.data() + 2;
    guint8 *screen = bitmap + 8000;
    guint8 *colour = screen + 1000;
    static constexpr guint8 bands[] = {6, 6, 14, 14, 3, 3, 13, 13, 7, 7, 15, 15, 8, 8,
                                       10, 10, 2, 2, 9, 9, 11, 11, 12, 12, 0};
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 40; ++column) {
            const int cell = row * 40 + column;
            screen[cell] = static_cast<guint8>((bands[row] << 4) | bands[24 - row]);
            colour[cell] = 1;
            for (int line = 0; line < 8; ++line) {
                guint8 byte = 0;
                for (int pair = 0; pair < 4; ++pair) {
                    const int x = (column * 4 + pair) * 2 - 160;
                    const int y = row * 8 + line - 100;
                    const int distance = x * x + y * y;
                    const int bits = distance < 50 * 50   ? 3
                                     : distance < 70 * 70 ? ((line + pair) & 1 ? 3 : 1)
                                     : (row * 8 + line) % 16 < 8 ? 1
                                                                 : 2;
                    byte = static_cast<guint8>(byte | bits << (6 - 2 * pair));
                }
                bitmap[cell * 8 + line] = byte;
            }
        }
    bytes[2 + 10000] = 0;  // the background colour
    return bytes;
}

class EditorEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // The cruncher is looked for beside the program: a copy of the program and the
        // stand-in share a folder of the case's own.
        program_folder_ = folder_.subfolder("program");
        config_home_ = folder_.subfolder("config");
        work_ = folder_.subfolder("work");
        binary_ = program_folder_ + "/velmora";
        const std::string program = fixture_read_file(e2e_binary());
        ASSERT_FALSE(program.empty());
        ASSERT_TRUE(g_file_set_contents(binary_.c_str(), program.data(),
                                        static_cast<gssize>(program.size()), nullptr));
        ASSERT_EQ(g_chmod(binary_.c_str(), 0755), 0);
        const char *stand_in = g_getenv("VELMORA_CRUNCHER_STAND_IN");
        ASSERT_NE(stand_in, nullptr) << "VELMORA_CRUNCHER_STAND_IN is not set";
        ASSERT_EQ(symlink(stand_in, (program_folder_ + "/" + outside_cruncher_name).c_str()), 0);

        picture_ = folder_.write("work/sunset.kla", koala_picture_bytes());
    }

    std::string settings() const { return fixture_read_file(config_home_ + "/velmora/user.ini"); }

    // Starts the editor and waits for its window.
    void start()
    {
        program_.reset();
        program_ = std::make_unique<E2eProgram>(config_home_, work_, std::vector<std::string>{},
                                                binary_);
        ASSERT_TRUE(program_->started());
        window_ = program_->window("^Velmora");
        ASSERT_FALSE(window_.empty()) << "the editor showed no window";
    }

    // The shown dialog of the editor titled `title`, once it is there.
    std::string dialog(const std::string &title) { return program_->window("^" + title + "$"); }

    void press(const std::vector<std::string> &keys) { e2e_keys(window_, keys); }

    // Clicks at (x, y) of the widget `name` of the main window.
    void click(const char *name, int x, int y)
    {
        const E2eGeometry place = map_.place(name);
        e2e_click(window_, place.x + x, place.y + y);
    }

    // Drags with the first button in the widget `name` from (x, y) to (x, to_y), through
    // every row between, as a hand moves the mouse.
    void drag(const char *name, int x, int y, int to_y)
    {
        const E2eGeometry place = map_.place(name);
        auto move_to = [&](int row) {
            e2e_xdotool({"mousemove", "--sync", "--window", window_, std::to_string(place.x + x),
                         std::to_string(place.y + row)});
        };
        move_to(y);
        e2e_xdotool({"mousedown", "1"});
        for (int row = y; row != to_y; row += to_y > y ? 1 : -1)
            move_to(row);
        move_to(to_y);
        e2e_xdotool({"mouseup", "1"});
        e2e_xdotool({"mousemove", "--sync", "0", "0"});
    }

    // Clicks the middle of a toolbar button.
    void click_button(const char *name)
    {
        const E2eGeometry place = map_.place(name);
        click(name, place.width / 2, place.height / 2);
    }

    // Picks the base colour `color` in the picker, at zoom `zoom`.
    void pick_base(int color, int zoom)
    {
        click("drawingarea_border_color", 16 * zoom * color + 8 * zoom, 8 * zoom);
    }

    // Waits for the window to take the layout of `zoom` in the given input mode.
    void expect_layout(int zoom, bool extended)
    {
        map_.lay_out(zoom, extended);
        const E2eGeometry expected = map_.size();
        E2eGeometry geometry;
        EXPECT_TRUE(run_until(
            [&] {
                geometry = e2e_geometry(window_);
                return geometry.width == expected.width && geometry.height == expected.height;
            },
            "the window to take the size of zoom " + std::to_string(zoom)))
            << "the window is " << geometry.width << " x " << geometry.height << ", not "
            << expected.width << " x " << expected.height;
    }

    bool wait_for(const std::function<bool(GdkPixbuf *)> &condition, const std::string &what,
                  std::source_location where = std::source_location::current())
    {
        return e2e_wait_for_pixels(window_, condition, what, where);
    }

    void expect_status(const std::string &text,
                       std::source_location where = std::source_location::current())
    {
        wait_for([&](GdkPixbuf *pixels) { return e2e_statusbar_shows(pixels, map_, text); },
                 "the status bar text \"" + text + "\"", where);
    }

    // Loads the picture with F3 and its chooser, as a person does.
    void load_picture()
    {
        press({"F3"});
        const std::string chooser = dialog("Select a picture file");
        ASSERT_FALSE(chooser.empty());
        e2e_enter_path(chooser, picture_, true);
        // A picture alone is no change of the work.
        EXPECT_FALSE(program_->window("^Velmora - sunset.kla$").empty())
            << "the title does not name the picture, or marks it as a change";
        expect_status(" Info: Picture opened");
    }

    // TRUE when the rows `first` to `last` of the picture area at `zoom` show the picture
    // as the decoder renders it in `palette`, each C64 pixel a zoom x zoom block.
    bool shows_picture(GdkPixbuf *pixels, int zoom, int palette = pepto, int first = 0,
                       int last = picture_height - 1)
    {
        if (!expected_picture_[palette]) {
            const int saved = options_palette;
            options_palette = palette;
            GdkPixbuf *rendered = nullptr;
            hiresdecoder_decode_hires_screen_file(picture_.c_str(), 0, options_palette, &rendered, nullptr,
                                                  nullptr);
            options_palette = saved;
            expected_picture_[palette].reset(rendered);
        }
        GdkPixbuf *expected = expected_picture_[palette].get();
        const E2eGeometry area = map_.place("drawingarea_picture");
        // Pixels that could not be read, or a window not yet as large as the map, show
        // nothing yet.
        if (!expected || !pixels || area.x + picture_width * zoom > gdk_pixbuf_get_width(pixels) ||
            area.y + (last + 1) * zoom > gdk_pixbuf_get_height(pixels))
            return false;
        for (int y = first * zoom; y < (last + 1) * zoom; ++y)
            for (int x = 0; x < picture_width * zoom; ++x)
                if (test_pixel(pixels, area.x + x, area.y + y) !=
                    test_pixel(expected, x / zoom, y / zoom))
                    return false;
        return true;
    }

    // TRUE when raster line `line` of a side strip (`left` or right) at `zoom` shows the
    // colour `bar` across the strip and `gutter` in its outer gutter.
    bool strip_line_is(GdkPixbuf *pixels, bool left, int line, int zoom, guint32 bar,
                       guint32 gutter)
    {
        const E2eGeometry strip =
            map_.place(left ? "drawingarea_left_border" : "drawingarea_right_border");
        const int y = strip.y + (line - 3) * zoom;
        const int bar_x = strip.x + (left ? 4 * zoom : 0);
        const int gutter_x = strip.x + (left ? 0 : 44 * zoom);
        return e2e_area_is(pixels, bar_x, y, 44 * zoom, zoom, bar) &&
               e2e_area_is(pixels, gutter_x, y, 4 * zoom, zoom, gutter);
    }

    // TRUE when the upper and lower border strips at `zoom` are all in colour `color`.
    bool horizontal_borders_are(GdkPixbuf *pixels, guint32 color, int zoom)
    {
        const E2eGeometry upper = map_.place("drawingarea_upper_border");
        const E2eGeometry lower = map_.place("drawingarea_lower_border");
        return upper.width == 320 * zoom && upper.height == 48 * zoom &&
               e2e_area_is(pixels, upper.x, upper.y, upper.width, upper.height, color) &&
               e2e_area_is(pixels, lower.x, lower.y, lower.width, lower.height, color);
    }

    // TRUE when the screen at `zoom` shows the work of add_red_left_bar: the picture, the
    // borders in the base colour and the red line 51 on the left, `marked` or not.
    bool shows_red_bar_work(GdkPixbuf *pixels, int zoom, bool marked)
    {
        return shows_picture(pixels, zoom) &&
               horizontal_borders_are(pixels, c64_color(base), zoom) &&
               strip_line_is(pixels, true, 51, zoom, c64_color(red),
                             c64_color(marked ? white : black)) &&
               strip_line_is(pixels, true, 52, zoom, c64_color(base), c64_color(black));
    }

    // Adds a left bar with the toolbar (line 51, white, not selected), then selects it by
    // a click on it and makes it red with key 3.
    void add_red_left_bar()
    {
        click_button("toolbutton_add_bar_left");
        wait_for(
            [&](GdkPixbuf *p) {
                return strip_line_is(p, true, 51, 1, c64_color(white), c64_color(black));
            },
            "the new white bar on line 51 of the left border");
        click("drawingarea_left_border", 24, 48);
        wait_for(
            [&](GdkPixbuf *p) {
                return strip_line_is(p, true, 51, 1, c64_color(white), c64_color(white));
            },
            "the selection marker beside the clicked bar");
        press({"3"});
        wait_for(
            [&](GdkPixbuf *p) {
                return strip_line_is(p, true, 51, 1, c64_color(red), c64_color(white)) &&
                       strip_line_is(p, true, 52, 1, c64_color(base), c64_color(black));
            },
            "the bar turned red by key 3");
    }

    FixtureFolder folder_;
    std::string program_folder_, config_home_, work_, binary_, picture_;
    std::unique_ptr<E2eProgram> program_;
    std::string window_;
    E2eWindowMap map_;
    PixbufHolder expected_picture_[2];
};

TEST_F(EditorEndToEnd, PictureTakesBarsFromTheToolbarAndTheColourKeys)
{
    ASSERT_NO_FATAL_FAILURE(start());
    expect_layout(1, true);
    ASSERT_NO_FATAL_FAILURE(load_picture());

    // The framed screen at zoom 1: the picture in the middle, the borders in the base
    // colour, which is black until the picker gives it another.
    wait_for([&](GdkPixbuf *p) { return shows_picture(p, 1); }, "the picture at zoom 1");
    pick_base(base, 1);
    wait_for(
        [&](GdkPixbuf *p) {
            return horizontal_borders_are(p, c64_color(base), 1) &&
                   strip_line_is(p, true, 100, 1, c64_color(base), c64_color(black)) &&
                   strip_line_is(p, false, 3, 1, c64_color(base), c64_color(black));
        },
        "the borders in the picked base colour");

    ASSERT_NO_FATAL_FAILURE(add_red_left_bar());

    // Two right bars, lines 51 and 52; the second, clicked, becomes light grey with key i.
    click_button("toolbutton_add_bar_right");
    click_button("toolbutton_add_bar_right");
    wait_for(
        [&](GdkPixbuf *p) {
            return strip_line_is(p, false, 51, 1, c64_color(white), c64_color(black)) &&
                   strip_line_is(p, false, 52, 1, c64_color(white), c64_color(black));
        },
        "two white bars on the right border");
    click("drawingarea_right_border", 24, 49);
    press({"i"});
    wait_for(
        [&](GdkPixbuf *p) {
            return strip_line_is(p, false, 51, 1, c64_color(white), c64_color(black)) &&
                   strip_line_is(p, false, 52, 1, c64_color(light_grey), c64_color(white)) &&
                   strip_line_is(p, true, 51, 1, c64_color(red), c64_color(white));
        },
        "the second right bar light grey and marked");
    EXPECT_TRUE(shows_picture(e2e_window_pixels(window_).get(), 1)) << "the picture changed";
}

TEST_F(EditorEndToEnd, AutoExtendContinuesThePictureIntoTheBorders)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);
    wait_for([&](GdkPixbuf *p) { return shows_picture(p, 1); }, "the picture");

    // Every line of each side border takes the colour of the picture's outermost pixel on
    // that line; the marker stays off until a bar is clicked.
    press({"F12"});
    expect_status(" Info: Picture extended");
    GdkPixbuf *picture = expected_picture_[pepto].get();
    ASSERT_NE(picture, nullptr);
    auto extended = [&](GdkPixbuf *p, int marked_line) {
        for (int line = 51; line <= 250; ++line) {
            const guint32 gutter = c64_color(line == marked_line ? white : black);
            if (!strip_line_is(p, true, line, 1, test_pixel(picture, 0, line - 51), gutter) ||
                !strip_line_is(p, false, line, 1, test_pixel(picture, 319, line - 51),
                               c64_color(black)))
                return false;
        }
        return true;
    };
    wait_for([&](GdkPixbuf *p) { return extended(p, 0); }, "the picture's edges in the borders");

    // A click on the bar of lines 91 to 98 marks all of its lines.
    click("drawingarea_left_border", 24, 95 - 3);
    wait_for(
        [&](GdkPixbuf *p) {
            for (int line = 91; line <= 98; ++line)
                if (!strip_line_is(p, true, line, 1, test_pixel(picture, 0, line - 51),
                                   c64_color(white)))
                    return false;
            return strip_line_is(p, true, 99, 1, test_pixel(picture, 0, 99 - 51),
                                 c64_color(black));
        },
        "the marker beside the clicked bar");

    if (const char *screenshot = g_getenv("VELMORA_SCREENSHOT")) {
        const PixbufHolder pixels = e2e_window_pixels(window_);
        ASSERT_TRUE(pixels);
        GError *error = nullptr;
        EXPECT_TRUE(gdk_pixbuf_save(pixels.get(), screenshot, "png", &error, nullptr))
            << (error ? error->message : screenshot);
        if (error)
            g_error_free(error);
    }
}

TEST_F(EditorEndToEnd, CompactModePaintsLinesFromTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);

    // Preferences, Input mode, Compact: the bar lists go and the left border has the keys.
    press({"alt+p", "i", "c"});
    expect_layout(1, false);
    EXPECT_TRUE(run_until([&] { return fixture_has_line(settings(), "input_mode=0"); }))
        << settings();

    // Three lines in colour 2 from the cursor on line 51, which each key moves down; then a
    // block of three lines below them, painted at once in colour 9.
    press({"3", "3", "3", "shift+Down", "shift+Down", "w"});
    wait_for(
        [&](GdkPixbuf *p) {
            for (int line = 51; line <= 53; ++line)
                if (!strip_line_is(p, true, line, 1, c64_color(red), c64_color(black)))
                    return false;
            for (int line = 54; line <= 56; ++line)
                if (!strip_line_is(p, true, line, 1, c64_color(9), c64_color(white)))
                    return false;
            return strip_line_is(p, true, 57, 1, c64_color(base), c64_color(black));
        },
        "lines 51 to 53 red, 54 to 56 brown and marked on the left border");

    // Alt+X gives the keys to the right border, whose cursor is still on line 51.
    press({"alt+x", "8", "Delete"});
    wait_for(
        [&](GdkPixbuf *p) {
            return strip_line_is(p, false, 51, 1, c64_color(7), c64_color(black)) &&
                   strip_line_is(p, false, 52, 1, c64_color(base), c64_color(white)) &&
                   strip_line_is(p, true, 51, 1, c64_color(red), c64_color(black));
        },
        "line 51 yellow on the right border, the cursor below it");
    EXPECT_TRUE(shows_picture(e2e_window_pixels(window_).get(), 1));
}

TEST_F(EditorEndToEnd, CompactModeSelectsByDragAndPastesColoursFromTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);
    press({"alt+p", "i", "c"});
    expect_layout(1, false);

    // A drag from line 60 down to line 64 of the left border marks the five lines, which
    // key 3 then paints red at once.
    drag("drawingarea_left_border", 24, 60 - 3, 64 - 3);
    wait_for(
        [&](GdkPixbuf *p) {
            for (int line = 60; line <= 64; ++line)
                if (!strip_line_is(p, true, line, 1, c64_color(base), c64_color(white)))
                    return false;
            return strip_line_is(p, true, 59, 1, c64_color(base), c64_color(black)) &&
                   strip_line_is(p, true, 65, 1, c64_color(base), c64_color(black));
        },
        "lines 60 to 64 marked on the left border");
    press({"3"});
    wait_for(
        [&](GdkPixbuf *p) {
            for (int line = 60; line <= 64; ++line)
                if (!strip_line_is(p, true, line, 1, c64_color(red), c64_color(white)))
                    return false;
            return strip_line_is(p, true, 65, 1, c64_color(base), c64_color(black));
        },
        "lines 60 to 64 red on the left border");

    // Colours copied in another program, pasted with Ctrl+V into the right border from its
    // cursor on line 51, then moved a line down with Ctrl+J.
    e2e_offer_clipboard("6\n7\n-\n3\n");
    press({"alt+x", "ctrl+v"});
    EXPECT_TRUE(e2e_wait_for_clipboard_delivery());
    press({"ctrl+j"});
    wait_for(
        [&](GdkPixbuf *p) {
            return strip_line_is(p, false, 51, 1, c64_color(base), c64_color(black)) &&
                   strip_line_is(p, false, 52, 1, c64_color(6), c64_color(white)) &&
                   strip_line_is(p, false, 53, 1, c64_color(7), c64_color(white)) &&
                   strip_line_is(p, false, 54, 1, c64_color(base), c64_color(white)) &&
                   strip_line_is(p, false, 55, 1, c64_color(3), c64_color(white)) &&
                   strip_line_is(p, false, 56, 1, c64_color(base), c64_color(black));
        },
        "the pasted colours on lines 52 to 55 of the right border, marked");
    EXPECT_TRUE(shows_picture(e2e_window_pixels(window_).get(), 1));
}

TEST_F(EditorEndToEnd, ZoomAndPaletteChangeTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);
    ASSERT_NO_FATAL_FAILURE(add_red_left_bar());

    // In the compact mode, which leaves a window of zoom 2 room on the screen; the bar
    // becomes a red line 51, where the cursor is.
    press({"alt+p", "i", "c"});
    expect_layout(1, false);

    // Zoom 2: every C64 pixel and every bar line twice as large.
    press({"F6"});
    expect_layout(2, false);
    wait_for([&](GdkPixbuf *p) { return shows_red_bar_work(p, 2, true); },
             "the framed screen at zoom 2");

    // The high-contrast palette: the picture decoded again and the borders in its colours.
    press({"alt+s"});
    wait_for(
        [&](GdkPixbuf *p) {
            return shows_picture(p, 2, high_contrast) &&
                   horizontal_borders_are(p, c64_color(base, high_contrast), 2) &&
                   strip_line_is(p, true, 51, 2, c64_color(red, high_contrast),
                                 c64_color(white, high_contrast));
        },
        "the screen in the high-contrast palette");
    expect_layout(2, false);

    std::string text;
    EXPECT_TRUE(run_until([&] {
        text = settings();
        return fixture_has_line(text, "expansion=2") && fixture_has_line(text, "palette=1");
    })) << text;
}

TEST_F(EditorEndToEnd, SavedProjectOpensAgainAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);
    ASSERT_NO_FATAL_FAILURE(add_red_left_bar());

    const std::string project = work_ + "/story.ini";
    press({"shift+F2"});
    const std::string chooser = dialog("Save project file");
    ASSERT_FALSE(chooser.empty());
    e2e_enter_path(chooser, project, false);
    std::string text;
    EXPECT_TRUE(run_until([&] {
        text = fixture_read_file(project);
        return text.find("\n[colors]\nbase=14\n\n[left]\nstart=51;\nheight=1;\ncolor=2;\n") !=
               std::string::npos;
    })) << text;
    const StringHolder uri(g_filename_to_uri(picture_.c_str(), nullptr, nullptr));
    EXPECT_TRUE(fixture_has_line(text, std::string("file=") + uri.get())) << text;
    expect_status(" Info: Project saved");
    ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(*program_, window_));

    ASSERT_NO_FATAL_FAILURE(start());
    // A fresh start shows no picture: colour 6 of the palette in the picture area.
    wait_for(
        [&](GdkPixbuf *p) {
            const E2eGeometry area = map_.place("drawingarea_picture");
            return e2e_area_is(p, area.x, area.y, area.width, area.height, c64_color(6));
        },
        "the empty picture area");
    press({"F1"});
    const std::string opener = dialog("Open a project file");
    ASSERT_FALSE(opener.empty());
    e2e_enter_path(opener, project, true);
    EXPECT_FALSE(program_->window("^Velmora - story.ini$").empty());
    expect_status(" Info: Project opened");
    wait_for([&](GdkPixbuf *p) { return shows_red_bar_work(p, 1, false); },
             "the project's picture, base colour and red bar");
}

TEST_F(EditorEndToEnd, ExportsTheScreenshotAndTheProgramAndQuitsWithoutSavingWhenTold)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(load_picture());
    pick_base(base, 1);
    ASSERT_NO_FATAL_FAILURE(add_red_left_bar());

    // File, Export to PNG image.
    const std::string screenshot = work_ + "/shot.png";
    press({"alt+f", "i"});
    const std::string png_chooser = dialog("Save screenshot file");
    ASSERT_FALSE(png_chooser.empty());
    e2e_enter_path(png_chooser, screenshot, false);
    expect_status(" Info: Project exported to PNG");
    GError *error = nullptr;
    const PixbufHolder image(gdk_pixbuf_new_from_file(screenshot.c_str(), &error));
    ASSERT_TRUE(image) << error->message;
    EXPECT_EQ(gdk_pixbuf_get_width(image.get()), 384);
    EXPECT_EQ(gdk_pixbuf_get_height(image.get()), 272);
    // The bar on the picture's first line in row 35, left of the picture at (32, 35); no
    // selection marker in a screenshot.
    EXPECT_TRUE(e2e_area_is(image.get(), 0, 35, 32, 1, c64_color(red)));
    EXPECT_TRUE(e2e_area_is(image.get(), 0, 36, 32, 1, c64_color(base)));
    EXPECT_TRUE(e2e_area_is(image.get(), 0, 0, 384, 35, c64_color(base)));
    EXPECT_TRUE(e2e_area_is(image.get(), 352, 35, 32, 200, c64_color(base)));
    PixbufHolder picture(gdk_pixbuf_new_subpixbuf(image.get(), 32, 35, 320, 200));
    GdkPixbuf *expected = nullptr;
    ASSERT_TRUE(hiresdecoder_decode_hires_screen_file(picture_.c_str(), 0, options_palette, &expected, nullptr,
                                                      nullptr));
    const PixbufHolder expected_holder(expected);
    bool same = true;
    for (int y = 0; y < 200 && same; ++y)
        for (int x = 0; x < 320 && same; ++x)
            same = test_pixel(picture.get(), x, y) == test_pixel(expected, x, y);
    EXPECT_TRUE(same) << "the screenshot's picture differs from the picture";

    // File, Export to executable: written, then crunched by the stand-in beside the program.
    const std::string prg = work_ + "/sunset.prg";
    press({"alt+f", "e"});
    const std::string prg_chooser = dialog("Save executable file");
    ASSERT_FALSE(prg_chooser.empty());
    e2e_enter_path(prg_chooser, prg, false);
    expect_status(" Info: Successfully exported to executable PRG");
    const std::string uncrunched = fixture_read_file(program_folder_ + "/" + stand_in_input_file);
    ASSERT_GT(uncrunched.size(), 0x0D00u - 0x0801u + 2);
    EXPECT_EQ(fixture_read_file(prg), uncrunched.substr(0, stand_in_kept_bytes) + stand_in_marker);
    // Load address $0801, the left colours at $0B01, the right ones at $0C01, the base
    // colour at $0D00.
    auto byte_at = [&](unsigned address) {
        return static_cast<unsigned char>(uncrunched[address - 0x0801 + 2]);
    };
    EXPECT_EQ(static_cast<unsigned char>(uncrunched[0]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(uncrunched[1]), 0x08);
    EXPECT_EQ(byte_at(0x0B01), red);
    for (unsigned line = 1; line < 200; ++line)
        EXPECT_EQ(byte_at(0x0B01 + line), base) << "left line " << line;
    for (unsigned line = 0; line < 200; ++line)
        EXPECT_EQ(byte_at(0x0C01 + line), base) << "right line " << line;
    EXPECT_EQ(byte_at(0x0D00), base);

    // The work was never saved, so Ctrl+Q asks whether to save it. Escape keeps the editor;
    // Close without Saving ends it, with the settings file written.
    press({"ctrl+q"});
    const std::string question = dialog("Unsaved changes");
    ASSERT_FALSE(question.empty());
    e2e_keys(question, {"Escape"});
    EXPECT_TRUE(run_until([&] { return !program_->shows("^Unsaved changes$"); }));
    EXPECT_TRUE(program_->running());
    g_remove((config_home_ + "/velmora/user.ini").c_str());
    press({"ctrl+q"});
    const std::string again = dialog("Unsaved changes");
    ASSERT_FALSE(again.empty());
    e2e_keys(again, {"alt+w"});
    int status = 0;
    ASSERT_TRUE(program_->wait_for_exit(&status)) << "the program is still running";
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fixture_has_line(settings(), "input_mode=1")) << settings();
}

}  // namespace
