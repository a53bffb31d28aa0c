// SPDX-License-Identifier: GPL-2.0-or-later
// A colour ramp made with the built program as a person makes one, through the X server's
// keyboard and mouse only: the lines selected in the compact mode, the dialog opened with
// Ctrl+G and worked with its mnemonics and arrow keys while the border shows each choice,
// confirmed, undone and redone; then a change cancelled with Escape, which leaves the ramp
// as it was; and in the extended mode a ramp over the selected bar, which becomes bars.
// Each step is judged by what a person sees: the window's pixels and its status bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/geometry.h"
#include "picture/palette.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/e2e.h"

namespace {

// C64 colours as the editor draws them in the Pepto palette, 0xRRGGBB.
guint32 c64_color(int color)
{
    const auto &rgb = palette_rgb[static_cast<std::size_t>(color)];
    return (guint32(rgb[0]) << 16) | (guint32(rgb[1]) << 8) | rgb[2];
}

constexpr int black = 0;  // the base colour: a Koala picture brings none

// The lines 100..139 as colour bands (count, colour), top to bottom.
std::vector<int> bands(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> colors;
    for (const auto &[count, color] : runs)
        colors.insert(colors.end(), std::size_t(count), color);
    return colors;
}

// The blue copper bar over 40 lines, and the red ramp one way.
const std::vector<int> blue_copper_bar =
    bands({{5, 6}, {5, 14}, {5, 3}, {10, 1}, {5, 3}, {5, 14}, {5, 6}});
const std::vector<int> red_copper_bar =
    bands({{5, 9}, {5, 2}, {5, 10}, {10, 1}, {5, 10}, {5, 2}, {5, 9}});
const std::vector<int> no_bars(40, black);

constexpr int first_line = 100;

class RampEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        picture_ = folder_.write("scene.kla", fixture_picture_bytes(fixture_format(7), 0x2E));
        program_ = std::make_unique<E2eProgram>(folder_.subfolder("config"), folder_.path(),
                                                std::vector<std::string>{picture_});
        ASSERT_TRUE(program_->started());
        window_ = program_->window("^\\*?Velmora");
        ASSERT_FALSE(window_.empty()) << "the editor showed no window";
    }

    void press(const std::vector<std::string> &keys) { e2e_keys(window_, keys); }

    // The shown dialog titled `title`, once it is there.
    std::string dialog(const std::string &title) { return program_->window("^" + title + "$"); }

    // TRUE when the left border's bars show `colors` from line 100 on.
    bool left_border_shows(GdkPixbuf *pixels, const std::vector<int> &colors)
    {
        const E2eGeometry strip = map_.place("drawingarea_left_border");
        for (std::size_t i = 0; i < colors.size(); i++) {
            const int y = strip.y + first_line + int(i) - first_strip_line;
            if (!e2e_area_is(pixels, strip.x + gutter_width, y, bar_width, 1,
                             c64_color(colors[i])))
                return false;
        }
        return true;
    }

    bool wait_for_left(const std::vector<int> &colors, const std::string &what,
                       std::source_location where = std::source_location::current())
    {
        return e2e_wait_for_pixels(
            window_, [&](GdkPixbuf *p) { return left_border_shows(p, colors); }, what, where);
    }

    void expect_status(const std::string &text,
                       std::source_location where = std::source_location::current())
    {
        e2e_wait_for_pixels(
            window_, [&](GdkPixbuf *p) { return e2e_statusbar_shows(p, map_, text); },
            "the status bar text \"" + text + "\"", where);
    }

    // Waits until the dialog titled `title` is gone.
    void expect_closed(const std::string &title)
    {
        EXPECT_TRUE(run_until([&] { return !program_->shows("^" + title + "$"); },
                              "the dialog " + title + " to close"));
    }

    FixtureFolder folder_;
    std::string picture_;
    std::unique_ptr<E2eProgram> program_;
    std::string window_;
    E2eWindowMap map_;
};

TEST_F(RampEndToEnd, ACopperBarFromTheDialog)
{
    // Preferences, Input mode, Compact; the left border has the keys. A click on line 100
    // and Shift with Down select the 40 lines to line 139.
    press({"alt+p", "i", "c"});
    map_.lay_out(1, false);
    EXPECT_TRUE(run_until([&] {
        const E2eGeometry size = e2e_geometry(window_);
        return size.width == map_.size().width && size.height == map_.size().height;
    }, "the window to take the compact layout"));
    const E2eGeometry strip = map_.place("drawingarea_left_border");
    e2e_click(window_, strip.x + 24, strip.y + first_line - first_strip_line);
    press(std::vector<std::string>(39, "shift+Down"));

    // Ctrl+G opens the dialog for those lines. Alt+P reaches the presets, Right picks the
    // blue one after the grey, Alt+B the shape there and back; the border shows each.
    press({"ctrl+g"});
    std::string ramp = dialog("Fill with ramp");
    ASSERT_FALSE(ramp.empty());
    wait_for_left(bands({{8, 0}, {8, 11}, {8, 12}, {8, 15}, {8, 1}}),
                  "the grey ramp previewed on the left border");
    e2e_keys(ramp, {"alt+p", "Right", "alt+b"});
    wait_for_left(blue_copper_bar, "the blue copper bar previewed on the left border");

    // OK with Alt+O: the ramp stays, one step of the history.
    e2e_keys(ramp, {"alt+o"});
    expect_closed("Fill with ramp");
    expect_status(" Info: Lines 100 to 139 of the left border filled with a ramp");
    wait_for_left(blue_copper_bar, "the blue copper bar on the left border");
    press({"ctrl+z"});
    wait_for_left(no_bars, "the lines without bars after Ctrl+Z");
    press({"shift+ctrl+z"});
    wait_for_left(blue_copper_bar, "the blue copper bar again after Shift+Ctrl+Z");

    // Again, the next preset previewed, and Escape: the copper bar is left as it was.
    press({"ctrl+g"});
    ramp = dialog("Fill with ramp");
    ASSERT_FALSE(ramp.empty());
    e2e_keys(ramp, {"alt+p", "Right"});
    wait_for_left(red_copper_bar, "the red copper bar previewed on the left border");
    e2e_keys(ramp, {"Escape"});
    expect_closed("Fill with ramp");
    wait_for_left(blue_copper_bar, "the blue copper bar after Escape");
}

// In the extended mode the selected bar's lines take the ramp as bars of their own.
TEST_F(RampEndToEnd, ARampOverTheSelectedBarInTheExtendedMode)
{
    map_.lay_out(1, true);
    const E2eGeometry add = map_.place("toolbutton_add_bar_left");
    e2e_click(window_, add.x + add.width / 2, add.y + add.height / 2);
    // The new white bar on line 51, selected by a click on it.
    const E2eGeometry strip = map_.place("drawingarea_left_border");
    e2e_wait_for_pixels(
        window_,
        [&](GdkPixbuf *p) {
            return e2e_area_is(p, strip.x + gutter_width, strip.y + 48, bar_width, 1,
                               c64_color(1));
        },
        "the new bar on line 51");
    e2e_click(window_, strip.x + 24, strip.y + 48);

    // Its one line becomes the first of the ramp. Alt+M for the ramp from colour black to
    // white, which is every colour; Alt+L and the last line typed over its field make it 16
    // lines, and Return takes the number and confirms the dialog.
    press({"ctrl+g"});
    const std::string ramp = dialog("Fill with ramp");
    ASSERT_FALSE(ramp.empty());
    e2e_keys(ramp, {"alt+m", "alt+l", "ctrl+a", "6", "6", "Return"});
    expect_closed("Fill with ramp");
    const std::vector<int> all = {0, 6, 9, 11, 2, 8, 4, 12, 14, 10, 5, 15, 3, 13, 7, 1};
    e2e_wait_for_pixels(
        window_,
        [&](GdkPixbuf *p) {
            for (int line = 51; line <= 66; line++)
                if (!e2e_area_is(p, strip.x + gutter_width, strip.y + line - first_strip_line,
                                 bar_width, 1, c64_color(all[std::size_t(line - 51)])))
                    return false;
            return true;
        },
        "every colour from dark to light on lines 51 to 66");
    expect_status(" Info: Lines 51 to 66 of the left border filled with a ramp");
}

}  // namespace
