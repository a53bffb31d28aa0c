// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading: every format through open_picture and through "Load picture..." with
// the real chooser, the border colour taken from the file, the failures and the state they
// leave, and "Reload picture".
#include <string>

#include <unistd.h>

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "picture/palette.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/state.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"

namespace {

// 0x2E is 46, so a base colour of 46 % 16 = 14 shows that the border was taken from the file and
// reduced.
constexpr guint8 stored_border = 0x2E;  // colour 14 once reduced modulo 16
// Differs from 14, so a base colour left alone can be told from one taken out of a file.
constexpr int base_before = 3;

std::string window_title() { return gtk_window_get_title(GTK_WINDOW(window_main)); }

// Packs a colour of the current palette as 0xRRGGBB, the form compared with a pixel read from the
// screen: parts 0x12, 0x34 and 0x56 give 0x123456.
guint32 palette_color(int index)
{
    guint8 rgb[3];
    palette_get_rgb_at_index(options_palette, index, rgb);
    return (guint32(rgb[0]) << 16) | (guint32(rgb[1]) << 8) | rgb[2];
}

// Shared set-up for the loading tests, which work on the program's global state and its one main
// window. The members are built before SetUp and destroyed after TearDown, so the guard and the
// folder exist for the whole of both.
class LoadingTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        // A null pointer is saved as an empty string, and TearDown turns an empty string back into
        // null.
        saved_picture_path_ = utf8_path_and_filename_picture ? utf8_path_and_filename_picture : "";
        saved_picture_dir_ = options_picture_dir_string ? options_picture_dir_string : "";
        state_set_base_color(base_before);
    }

    void TearDown() override
    {
        // Takes error dialogs until an empty text says that none is left, so that a test that
        // failed early does not hand its dialog to the next one.
        while (!take_error_dialog(0).empty()) {
        }
        // These globals own GLib memory: the old string goes through g_free, which accepts null,
        // and the new one must be a g_strdup copy because the saved std::string dies with the
        // fixture.
        g_free(utf8_path_and_filename_picture);
        utf8_path_and_filename_picture =
            saved_picture_path_.empty() ? nullptr : g_strdup(saved_picture_path_.c_str());
        g_free(options_picture_dir_string);
        options_picture_dir_string =
            saved_picture_dir_.empty() ? nullptr : g_strdup(saved_picture_dir_.c_str());
        controls_set_start_window_title(window_main);
    }

    // Writes the fixture of format `number` with the given border byte and returns its path. The
    // file name depends on the number alone, so a second call with the same number names the same
    // file.
    std::string write_picture(int number, guint8 border = stored_border)
    {
        const FixtureFormat &format = fixture_format(number);
        return folder_.write(format.file_name, fixture_picture_bytes(format, border));
    }

    // Runs "Load picture..." with the chooser answered by confirming `path`.
    void open_through_menu(const std::string &path)
    {
        // The answer is registered before the menu item is activated, because the chooser appears
        // as a result of the activation. The lambda copies the path, so it does not depend on the
        // caller's string, which may be a temporary.
        test_when_window("Select a picture file",
                         [path](GtkWindow *window) { confirm_file(window, path); });
        test_activate("menuitem_open_picture");
    }

    TestStateGuard state_;
    FixtureFolder folder_;
    std::string saved_picture_path_;
    std::string saved_picture_dir_;
};

class EachFormat : public LoadingTest, public testing::WithParamInterface<FixtureFormat> {};

TEST_P(EachFormat, OpensThroughOpenPicture)
{
    const FixtureFormat &format = GetParam();
    const std::string path = write_picture(format.number);

    ASSERT_EQ(open_picture(path.c_str(), 1), 1);

    EXPECT_EQ(picture_data.format, format.number);
    ASSERT_NE(pixbuf_picture, nullptr);
    // The size is the same for every format, however the file itself lays out its pixels.
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf_picture), 320);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf_picture), 200);
    // To open_picture itself a new picture is a change; the commands built on it tell
    // whether the work had anything to lose.
    EXPECT_EQ(window_title(), std::string("*Velmora - ") + format.file_name);
    EXPECT_STREQ(utf8_path_and_filename_picture, path.c_str());
    // Only a format that stores a border colour changes the base colour.
    EXPECT_EQ(border_color_index, format.border_offset >= 0 ? stored_border % 16 : base_before);

    // Without take_border the base colour stays whatever the file holds.
    state_set_base_color(base_before);
    // The same file is opened again with the second argument 0. The base colour was put back to 3
    // first, since the first open may have made it 14.
    ASSERT_EQ(open_picture(path.c_str(), 0), 1);
    EXPECT_EQ(border_color_index, base_before);
}

TEST_P(EachFormat, OpensThroughTheMenuWithTheChooser)
{
    const FixtureFormat &format = GetParam();
    const std::string path = write_picture(format.number);
    // With no picture at the start, the loaded state checked below can only come from the menu
    // command.
    state_drop_picture();
    interface_extended = 1;
    // The file need not exist: only the name is set, to see that opening a picture keeps it.
    state_name_project("/some/project.ini");

    open_through_menu(path);

    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(picture_data.format, format.number);
    // The project keeps its path, and the title names the picture beside it.
    EXPECT_EQ(window_title(), std::string("*Velmora - project.ini (") + format.file_name + ")");
    for (GtkWidget *area : {drawingarea_upper_border, drawingarea_lower_border,
                            drawingarea_left_border, drawingarea_right_border,
                            drawingarea_picture, drawingarea_border_color})
        EXPECT_TRUE(test_redraw_pending(area)) << gtk_widget_get_name(area);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture opened");
    EXPECT_STREQ(utf8_path_and_filename_project, "/some/project.ini");
    EXPECT_EQ(interface_extended, 1);
    EXPECT_EQ(take_error_dialog(0), "");

    // The chooser remembered the folder, and the settings file has it already.
    EXPECT_STREQ(options_picture_dir_string, folder_.path().c_str());
    // The settings file holds the folder as a file URI, so the path is converted before the
    // search. The line end in the searched text keeps a longer path from matching.
    char *uri = g_filename_to_uri(folder_.path().c_str(), nullptr, nullptr);
    const std::string settings = fixture_read_file(utf8_path_configfile);
    EXPECT_NE(settings.find(std::string("picture_dir=") + uri + "\n"), std::string::npos);
    g_free(uri);
    // TearDown itself puts back only the picture's path and folder, so the project name is cleared
    // here.
    state_name_project(nullptr);
}

// The format's name becomes the last part of the test name, so it must be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, testing::ValuesIn(fixture_formats),
                         [](const testing::TestParamInfo<FixtureFormat> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(LoadingTest, BorderColourOfTheFileIsReducedModulo16)
{
    // Values on both sides of the wrap: 15 stays 15, 16 becomes 0, 46 becomes 14 and 255 becomes
    // 15. None gives 3, so a border that was not taken is noticed.
    const int stored[] = {0, 15, 16, 46, 255};
    for (int border : stored) {
        SCOPED_TRACE(border);
        for (int number : {1, 2, 9}) {
            // Reset for every file, or the colour left by the previous format would hide one that
            // is not read.
            state_set_base_color(base_before);
            ASSERT_EQ(open_picture(write_picture(number, guint8(border)).c_str(), 1), 1);
            EXPECT_EQ(border_color_index, border % 16) << fixture_format(number).name;
        }
    }
}

TEST_F(LoadingTest, RelativePathIsRememberedAsAnAbsoluteOne)
{
    write_picture(7);
    char *old_cwd = g_get_current_dir();
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    // Asked of GLib after the change of folder, so the expected path uses GLib's own spelling of
    // the current folder.
    char *cwd = g_get_current_dir();
    const int opened = open_picture(fixture_format(7).file_name, 1);
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked.
    EXPECT_EQ(chdir(old_cwd), 0);

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(std::string(utf8_path_and_filename_picture),
              std::string(cwd) + "/" + fixture_format(7).file_name);
    EXPECT_EQ(window_title(), std::string("*Velmora - ") + fixture_format(7).file_name);
    g_free(cwd);
    g_free(old_cwd);
}

TEST_F(LoadingTest, TitleIsUtf8WhateverTheFileNameEncoding)
{
    // "bär.art" with the umlaut in Latin-1, as an old file system may hold it.
    const std::string path = folder_.write("b\xe4r.art", fixture_picture_bytes(fixture_format(2)));
    ASSERT_EQ(open_picture(path.c_str(), 1), 1);
    const std::string title = window_title();
    EXPECT_TRUE(g_utf8_validate(title.c_str(), -1, nullptr)) << title;
    // rfind from position 0 tests for a prefix. It stops before the umlaut, so the test does not
    // fix what stands in its place.
    EXPECT_EQ(title.rfind("*Velmora - b", 0), 0u);
}

// Each case first opens a good picture and then a bad file through the menu, so there is a
// picture, a title and a path that the failure could wrongly keep or replace.
TEST_F(LoadingTest, FailedOpenLeavesNoPictureAndTheOldTitleAndPath)
{
    const FixtureFormat &koala = fixture_format(7);
    std::vector<guint8> long_koala = fixture_picture_bytes(koala);
    // One byte too many: the content is still a valid picture, so only the length can cause the
    // refusal.
    long_koala.push_back(0);
    std::vector<guint8> koala_at_e000 = fixture_picture_bytes(koala);
    // A Koala file starts with its load address, low byte first, so this changes the high byte.
    // The length stays right and only the address is wrong.
    koala_at_e000[1] = 0xE0;
    struct Case {
        const char *name;
        std::vector<guint8> bytes;
    };
    const Case cases[] = {
        {"empty.kla", {}},
        {"one.kla", {0x00}},
        {"notes.kla", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"long.kla", long_koala},
        {"high.kla", koala_at_e000},
    };
    const std::string good = write_picture(7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open_through_menu(good);
        ASSERT_EQ(picture_loaded, 1);
        // Lets the redraw caused by the good picture finish; otherwise the pending redraw checked
        // below could be left over from it.
        test_process_events();
        const std::string title = window_title();

        open_through_menu(folder_.write(c.name, c.bytes));

        // The old picture must leave the screen.
        EXPECT_TRUE(test_redraw_pending(drawingarea_picture));
        EXPECT_EQ(picture_loaded, 0);
        EXPECT_EQ(pixbuf_picture, nullptr);
        EXPECT_EQ(picture_data.format, 0);
        EXPECT_EQ(window_title(), title);
        // The path still names the last picture that opened, not the file that was refused.
        EXPECT_STREQ(utf8_path_and_filename_picture, good.c_str());
        EXPECT_EQ(test_statusbar_text(), " Error: Unknown picture format");
        EXPECT_EQ(take_error_dialog(0), "Unknown picture format");

        // No picture is shown any more: the area shows the empty screen's colour 6. (The
        // window is raised above whatever other test programs show on the same screen.)
        gdk_window_raise(gtk_widget_get_window(window_main));
        // The pixels are read from the widget itself, because the cleared state alone would not
        // show that the old picture has gone. The caller owns the returned pixbuf and must unref
        // it.
        GdkPixbuf *drawn = test_read_widget_pixels(drawingarea_picture);
        EXPECT_EQ(test_pixel(drawn, 10, 10), palette_color(6));
        g_object_unref(drawn);

        // Every command that needs a picture now refuses.
        g_signal_emit_by_name(test_widget("toolbutton_add_bar_left"), "clicked");
        // This message replaces the load error in the status bar, which is why the error text is
        // checked earlier.
        EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    }
}

TEST_F(LoadingTest, MissingFileReportsTheReadersError)
{
    const std::string missing = folder_.file("gone.kla");
    EXPECT_EQ(open_picture(missing.c_str(), 1), 0);
    const std::string status = test_statusbar_text();
    const std::string message = take_error_dialog(0);
    // The rest of the wording comes from the reader, so only the file name is looked for, and the
    // status bar must repeat the same message after its prefix.
    EXPECT_NE(message.find("gone.kla"), std::string::npos) << message;
    EXPECT_EQ(status, " Error: " + message);
    EXPECT_EQ(pixbuf_picture, nullptr);
}

TEST_F(LoadingTest, CancelledChooserChangesNothing)
{
    const std::string good = write_picture(2);
    ASSERT_EQ(open_picture(good.c_str(), 1), 1);
    // Kept to compare the pointer: the very same pixbuf must still be in place, not an equal one
    // loaded again.
    GdkPixbuf *const shown = pixbuf_picture;
    // A marker text no command writes, so any message from the cancelled command would show.
    controls_update_main_statusbar("before");

    test_when_window("Select a picture file", cancel_chooser);
    test_activate("menuitem_open_picture");

    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(pixbuf_picture, shown);
    EXPECT_EQ(test_statusbar_text(), "before");
    EXPECT_EQ(take_error_dialog(0), "");
}

TEST_F(LoadingTest, ReloadRestoresTheBorderColourOfTheFile)
{
    const std::string art_studio = write_picture(2);
    open_through_menu(art_studio);
    ASSERT_EQ(picture_loaded, 1);
    EXPECT_EQ(border_color_index, stored_border % 16);
    // Neither the initial 3 nor the file's 14, so a reload that skips the border colour would
    // leave 5 behind.
    state_set_base_color(5);  // as the base-colour picker sets it

    test_activate("menuitem_reload_picture");

    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(border_color_index, stored_border % 16);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture reloaded");
    EXPECT_NE(pixbuf_picture, nullptr);

    // A format without a border colour leaves the base colour alone on reload.
    open_through_menu(write_picture(7));
    // Set after the open, so the 5 has only the reload to survive.
    state_set_base_color(5);
    test_activate("menuitem_reload_picture");
    EXPECT_EQ(border_color_index, 5);
}

TEST_F(LoadingTest, ReloadWithoutAPictureDoesNothing)
{
    state_drop_picture();
    controls_update_main_statusbar("before");
    const std::string title = window_title();

    test_activate("menuitem_reload_picture");

    EXPECT_EQ(picture_loaded, 0);
    EXPECT_EQ(test_statusbar_text(), "before");
    EXPECT_EQ(window_title(), title);
    EXPECT_EQ(take_error_dialog(0), "");
}

TEST_F(LoadingTest, ReloadOfADeletedFileLeavesNoPicture)
{
    const std::string path = write_picture(7);
    open_through_menu(path);
    ASSERT_EQ(picture_loaded, 1);
    // Deleted after a successful open, so the remembered path is valid but reading it again must
    // fail.
    g_remove(path.c_str());

    // Clears the redraw left from opening, so the one found after the reload belongs to the
    // failure.
    test_process_events();
    test_activate("menuitem_reload_picture");

    EXPECT_TRUE(test_redraw_pending(drawingarea_picture)) << "the old picture stays on screen";
    EXPECT_EQ(picture_loaded, 0);
    EXPECT_EQ(pixbuf_picture, nullptr);
    const std::string message = take_error_dialog(0);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    // A failed reload drops the picture but not its path.
    EXPECT_STREQ(utf8_path_and_filename_picture, path.c_str());
}

}  // namespace
