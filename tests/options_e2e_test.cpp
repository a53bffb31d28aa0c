// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file at the start of the real program, one run per case with its own
// configuration folder: no file, a file that is applied, values out of range, a damaged
// file read for its valid values and kept, and a configuration folder that cannot be made.
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/e2e.h"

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

// A file GLib refuses as a whole gives its valid lines and is kept as user.ini.bak before
// the start writes the settings over it.
TEST_F(SettingsStartTest, DamagedFileGivesItsValidValuesAndIsKeptBesideIt)
{
    const struct {
        const char *name;
        std::string text;
        std::vector<std::string> lines;  // what the settings written at start hold
    } cases[] = {
        {"garbage", std::string("\x7f" "ELF\x00\x00 [interface\nexpansion=3", 29),
         {"expansion=1", "palette=0"}},
        {"cut and scribbled over",
         "[interface]\ninput_mode=0\npalette=2\n\xc3\x28\nexpansion=2\n[misc\n"
         "reencode_graphics=true\n",
         {"input_mode=0", "palette=2", "expansion=2", "reencode_graphics=false"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_settings(c.text);
        const std::string backup = settings_path() + ".bak";
        g_remove(backup.c_str());
        E2eProgram run(config_home(), folder_.path());
        ASSERT_FALSE(run.window().empty());

        std::string text;
        EXPECT_TRUE(run_until([&] {
            text = fixture_read_file(settings_path());
            if (text.rfind("# Velmora config file - do NOT edit\n", 0) != 0)
                return false;
            for (const std::string &line : c.lines)
                if (!fixture_has_line(text, line))
                    return false;
            return true;
        })) << text;
        EXPECT_EQ(fixture_read_file(backup), c.text);
        EXPECT_TRUE(run.running());
    }
}

// Without a settings folder the settings are kept in memory only: nothing is written into
// the working folder, and standard error says once why they could not be saved, naming the
// folder and why it could not be made, never a temporary file.
TEST_F(SettingsStartTest, NothingIsWrittenWhenTheConfigFolderIsMissing)
{
    const struct {
        const char *name;
        std::string config;  // the configuration folder, in which only one level is made
        const char *reason;
    } cases[] = {
        {"missing", config_home() + "/deeper", "No such file or directory"},
        {"regular_file", folder_.write_text("plain", "in the way"), "Not a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = folder_.subfolder(std::string("work-") + c.name);
        const std::string errors = folder_.file(std::string("errors-") + c.name + ".txt");
        {
            E2eProgram run(c.config, work, {}, "", {}, errors);
            const std::string window = run.window();
            ASSERT_FALSE(window.empty());
            // Quitting saves the settings once more, after the saves of the start.
            ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(run, window));
        }

        const std::string told = "velmora: The settings could not be saved: ";
        std::size_t count = 0;
        std::string said = fixture_read_file(errors);
        for (std::size_t at = said.find(told); at != std::string::npos;
             at = said.find(told, at + 1))
            count++;
        EXPECT_EQ(count, 1u) << said;
        EXPECT_NE(said.find(told + "The folder \"" + c.config + "/velmora\" could not be made: " +
                            c.reason + "\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("user.ini"), std::string::npos) << said;
        EXPECT_FALSE(g_file_test((work + "/user.ini").c_str(), G_FILE_TEST_EXISTS));
    }
    EXPECT_FALSE(g_file_test(config_home().c_str(), G_FILE_TEST_EXISTS));
    EXPECT_EQ(fixture_read_file(folder_.file("plain")), "in the way");
}

}  // namespace
