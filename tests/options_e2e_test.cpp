// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file at the start of the real program, one run per case with its own
// configuration folder: no file, a file that is applied, values out of range, a malformed
// file, and a configuration folder that cannot be made.
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/app.h"
#include "support/e2e.h"
#include "support/picture_fixtures.h"

namespace {

class SettingsStartTest : public testing::Test {
protected:
    FixtureFolder folder_;
    std::string config_home() const { return folder_.path() + "/config"; }
    std::string settings_path() const { return config_home() + "/velmora/user.ini"; }
    void write_settings(const std::string &text) const
    {
        g_mkdir_with_parents((config_home() + "/velmora").c_str(), 0700);
        g_file_set_contents(settings_path().c_str(), text.data(),
                            static_cast<gssize>(text.size()), nullptr);
    }
};

TEST_F(SettingsStartTest, FirstStartWritesTheDefaultsIntoAPrivateFolder)
{
    g_mkdir(config_home().c_str(), 0755);
    E2eProgram run(config_home(), folder_.path());
    ASSERT_FALSE(run.window().empty());

    std::string text;
    ASSERT_TRUE(run_until([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, "reencode_graphics=false");
    })) << text;
    const std::vector<std::string> expected_start = {
        "# Velmora config file - do NOT edit", "", "[directories]", "picture_dir=(NULL)",
        "export_png_dir=(NULL)", "export_dir=(NULL)", "", "[interface]", "input_mode=1",
        "palette=0", "expansion=1", "", "[misc]", "reencode_graphics=false", "",
        "[application]"};
    std::string expected;
    for (const std::string &line : expected_start)
        expected += line + "\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.rfind("position=", expected.size()), expected.size()) << text;

    struct stat info = {};
    ASSERT_EQ(stat((config_home() + "/velmora").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(run.running());
}

TEST_F(SettingsStartTest, StoredSettingsAreAppliedAndTheWindowMoves)
{
    const std::string pictures = folder_.subfolder("pictures");
    char *uri = g_filename_to_uri(pictures.c_str(), nullptr, nullptr);
    const std::string picture_dir = std::string("picture_dir=") + uri;
    g_free(uri);
    write_settings("[directories]\n" + picture_dir +
                   "\n[interface]\ninput_mode=0\npalette=2\nexpansion=2\n"
                   "[misc]\nreencode_graphics=true\n[application]\nposition=100;60;\n");
    E2eProgram run(config_home(), folder_.path());
    const std::string window = run.window();
    ASSERT_FALSE(window.empty());

    // The window may be shown before it takes the stored zoom: wait for place and size.
    // Zoom 2 in compact mode: the framed screen of 832 pixels and no bar lists beside it.
    E2eGeometry geometry;
    EXPECT_TRUE(run_until([&] {
        geometry = e2e_geometry(window);
        return geometry.x == 100 && geometry.y == 60 && geometry.width >= 832 &&
               geometry.width < 900;
    })) << geometry.x << ", " << geometry.y << ", width " << geometry.width;

    std::string text;
    EXPECT_TRUE(run_until([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, picture_dir) && fixture_has_line(text, "input_mode=0") &&
               fixture_has_line(text, "palette=2") && fixture_has_line(text, "expansion=2") &&
               fixture_has_line(text, "reencode_graphics=true");
    })) << text;
}

TEST_F(SettingsStartTest, ValuesOutOfRangeAreReplacedAndWrittenBack)
{
    write_settings("[interface]\ninput_mode=2\npalette=-1\nexpansion=7\n"
                   "[misc]\nreencode_graphics=maybe\n[application]\nposition=10;20;30;\n");
    E2eProgram run(config_home(), folder_.path());
    const std::string window = run.window();
    ASSERT_FALSE(window.empty());

    std::string text;
    EXPECT_TRUE(run_until([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, "input_mode=1") && fixture_has_line(text, "palette=0") &&
               fixture_has_line(text, "expansion=1") &&
               fixture_has_line(text, "reencode_graphics=false");
    })) << text;
    // The three-element position was dropped: the window stays where it was centred.
    const E2eGeometry geometry = e2e_geometry(window);
    EXPECT_NE(geometry.x, 10);
    EXPECT_NE(geometry.y, 20);
}

TEST_F(SettingsStartTest, MalformedFileIsReplacedWithoutHarm)
{
    const char garbage[] = "\x7f" "ELF\x00\x00 [interface\nexpansion=3";
    write_settings(std::string(garbage, sizeof garbage - 1));
    E2eProgram run(config_home(), folder_.path());
    ASSERT_FALSE(run.window().empty());

    std::string text;
    EXPECT_TRUE(run_until([&] {
        text = fixture_read_file(settings_path());
        return text.rfind("# Velmora config file - do NOT edit\n", 0) == 0 &&
               fixture_has_line(text, "expansion=1");
    })) << text;
    EXPECT_TRUE(run.running());
}

TEST_F(SettingsStartTest, WorkingFolderHoldsTheFileWhenTheConfigFolderIsMissing)
{
    // The configuration folder itself is missing; only one level is ever created.
    const std::string work = folder_.subfolder("work");
    E2eProgram run(config_home() + "/deeper", work);
    ASSERT_FALSE(run.window().empty());

    EXPECT_TRUE(run_until([&] {
        return fixture_has_line(fixture_read_file(work + "/user.ini"), "expansion=1");
    }));
    EXPECT_FALSE(g_file_test(config_home().c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
