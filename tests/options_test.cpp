// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: its exact text, the validation of every key read back, the file
// written at start when there is none, damaged files read line by line and kept, failed
// writes, a settings folder that cannot be made, and the settings applied to the real main
// window.
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "support/core/fifo_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"

namespace {

// The lines of a text, without the end of the last one.
std::vector<std::string> split_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string real_settings_path()
{
    return test_config_home() + "/velmora/user.ini";
}

void replace_string(char **slot, const char *value)
{
    g_free(*slot);
    *slot = value ? g_strdup(value) : nullptr;
}

// The three remembered folders, each a path or none.
void set_folders(const char *pictures, const char *png, const char *exports)
{
    replace_string(&options_picture_dir_string, pictures);
    replace_string(&options_export_png_dir_string, png);
    replace_string(&options_export_dir_string, exports);
}

// The numbered settings; (1, 0, 1, 0) are the defaults.
void set_values(int input_mode, int palette, int expansion, int reencode)
{
    options_input_mode = input_mode;
    options_palette = palette;
    options_expansion = expansion;
    options_reencode_graphics = reencode;
}

// Sets the remembered window position to (x, y).
void set_window_position(int x, int y)
{
    g_free(options_window_position);
    options_window_position = g_new(int, 2);
    options_window_position[0] = x;
    options_window_position[1] = y;
}

// The settings values, the settings path and the real settings file, saved and put back
// around a test. Saves made meanwhile go to a file of the test's own folder.
class SettingsGuard {
public:
    SettingsGuard()
        : picture_dir_(copy(options_picture_dir_string)),
          png_dir_(copy(options_export_png_dir_string)),
          export_dir_(copy(options_export_dir_string)),
          input_mode_(options_input_mode),
          palette_(options_palette),
          expansion_(options_expansion),
          reencode_(options_reencode_graphics),
          emulator_program_(copy(options_emulator_program)),
          emulator_machine_(options_emulator_machine),
          position_(options_window_position
                        ? std::optional(std::pair(options_window_position[0],
                                                  options_window_position[1]))
                        : std::nullopt),
          config_path_(utf8_path_configfile ? utf8_path_configfile : ""),
          real_file_(fixture_read_file(real_settings_path()))
    {
        replace_string(&utf8_path_configfile, folder_.file("user.ini").c_str());
    }

    ~SettingsGuard()
    {
        set_folders(opt(picture_dir_), opt(png_dir_), opt(export_dir_));
        set_values(input_mode_, palette_, expansion_, reencode_);
        replace_string(&options_emulator_program, opt(emulator_program_));
        options_emulator_machine = emulator_machine_;
        if (position_) {
            set_window_position(position_->first, position_->second);
        } else {
            g_free(options_window_position);
            options_window_position = nullptr;
        }
        replace_string(&utf8_path_configfile, config_path_.c_str());
        g_file_set_contents(real_settings_path().c_str(), real_file_.data(),
                            static_cast<gssize>(real_file_.size()), nullptr);
    }

    SettingsGuard(const SettingsGuard &) = delete;
    SettingsGuard &operator=(const SettingsGuard &) = delete;

    const FixtureFolder &folder() const { return folder_; }

private:
    static std::optional<std::string> copy(const char *value)
    {
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static const char *opt(const std::optional<std::string> &value)
    {
        return value ? value->c_str() : nullptr;
    }

    FixtureFolder folder_;
    std::optional<std::string> picture_dir_, png_dir_, export_dir_;
    int input_mode_, palette_, expansion_, reencode_;
    std::optional<std::string> emulator_program_;
    int emulator_machine_;
    std::optional<std::pair<int, int>> position_;
    std::string config_path_;
    std::string real_file_;
};

void apply_settings_text(const std::string &text)
{
    GKeyFile *key_file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(key_file, text.c_str(), text.size(),
                                          G_KEY_FILE_KEEP_COMMENTS, nullptr))
        << text;
    set_options_from_config(key_file);
    g_key_file_free(key_file);
}

std::string folder_uri(const std::string &folder)
{
    char *uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
    std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { test_app_start(); }
};

TEST_F(SettingsTest, WrittenTextIsTheWorkedExampleLineByLine)
{
    SettingsGuard guard;
    set_folders("/home/user/pictures", nullptr, nullptr);
    set_values(1, 0, 1, 0);
    gtk_window_move(GTK_WINDOW(window_main), 120, 80);
    test_process_events();

    ASSERT_EQ(options_save_to_file(), 1);

    const std::string text = fixture_read_file(utf8_path_configfile);
    const std::vector<std::string> expected = {
        "# Velmora config file - do NOT edit",
        "",
        "[directories]",
        "picture_dir=file:///home/user/pictures",
        "export_png_dir=(NULL)",
        "export_dir=(NULL)",
        "",
        "[interface]",
        "input_mode=1",
        "palette=0",
        "expansion=1",
        "",
        "[misc]",
        "reencode_graphics=false",
        "",
        "[application]",
        "position=120;80;",
        "",
        "[emulator]",
        "program=(NULL)",
        "machine=0",
    };
    EXPECT_EQ(split_lines(text), expected);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(SettingsTest, EveryValueSurvivesAWriteAndARead)
{
    SettingsGuard guard;
    // Blanks, a hash, a semicolon and a non-ASCII letter must all come back unchanged.
    const std::string pictures = guard.folder().subfolder("my pictures #1; \xc3\xa4");
    const std::string png = guard.folder().subfolder("png");
    const std::string exports = guard.folder().subfolder("exports");
    set_folders(pictures.c_str(), png.c_str(), exports.c_str());
    set_values(0, 4, 4, 1);
    const std::string emulator = pictures + "/x64sc";
    replace_string(&options_emulator_program, emulator.c_str());
    options_emulator_machine = 3;
    ASSERT_EQ(options_save_to_file(), 1);

    const std::string text = fixture_read_file(utf8_path_configfile);
    EXPECT_NE(text.find("reencode_graphics=true\n"), std::string::npos) << text;
    EXPECT_NE(text.find("machine=3\n"), std::string::npos) << text;
    set_folders(nullptr, nullptr, nullptr);
    set_values(1, 0, 1, 0);
    replace_string(&options_emulator_program, nullptr);
    options_emulator_machine = 0;
    apply_settings_text(text);

    ASSERT_NE(options_emulator_program, nullptr);
    EXPECT_EQ(std::string(options_emulator_program), emulator);
    EXPECT_EQ(options_emulator_machine, 3);

    ASSERT_NE(options_picture_dir_string, nullptr);
    EXPECT_EQ(std::string(options_picture_dir_string), pictures);
    ASSERT_NE(options_export_png_dir_string, nullptr);
    EXPECT_EQ(std::string(options_export_png_dir_string), png);
    ASSERT_NE(options_export_dir_string, nullptr);
    EXPECT_EQ(std::string(options_export_dir_string), exports);
    EXPECT_EQ(options_input_mode, 0);
    EXPECT_EQ(options_palette, 4);
    EXPECT_EQ(options_expansion, 4);
    EXPECT_EQ(options_reencode_graphics, 1);
}

TEST_F(SettingsTest, NumbersAndFlagsAreValidatedWhenRead)
{
    struct Case {
        const char *text;
        int input_mode, palette, expansion, reencode;
    };
    const Case cases[] = {
        {"", 1, 0, 1, 0},
        {"[interface]\n[misc]\n", 1, 0, 1, 0},
        {"[interface]\ninput_mode=0\npalette=3\nexpansion=4\n[misc]\nreencode_graphics=true\n",
         0, 3, 4, 1},
        {"[interface]\nexpansion=0\n", 1, 0, 1, 0},
        {"[interface]\nexpansion=5\n", 1, 0, 1, 0},
        {"[interface]\nexpansion=two\n", 1, 0, 1, 0},
        {"[interface]\nexpansion=2\n", 1, 0, 2, 0},
        {"[interface]\npalette=4\n", 1, 4, 1, 0},
        {"[interface]\npalette=5\n", 1, 0, 1, 0},
        {"[interface]\npalette=-1\n", 1, 0, 1, 0},
        {"[interface]\npalette=2x\n", 1, 0, 1, 0},
        {"[interface]\npalette=1\n", 1, 1, 1, 0},
        {"[interface]\ninput_mode=2\n", 1, 0, 1, 0},
        {"[interface]\ninput_mode=-3\n", 1, 0, 1, 0},
        // Not a number counts as 0, which is a valid mode: compact.
        {"[interface]\ninput_mode=compact\n", 0, 0, 1, 0},
        {"[interface]\ninput_mode=\n", 0, 0, 1, 0},
        {"[misc]\nreencode_graphics=1\n", 1, 0, 1, 1},
        {"[misc]\nreencode_graphics=0\n", 1, 0, 1, 0},
        {"[misc]\nreencode_graphics=false\n", 1, 0, 1, 0},
        {"[misc]\nreencode_graphics=yes\n", 1, 0, 1, 0},
        {"[misc]\nreencode_graphics=2\n", 1, 0, 1, 0},
    };
    SettingsGuard guard;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Values unlike every default, so that a missing key is seen to reset its value.
        set_values(0, 2, 3, 1);
        apply_settings_text(c.text);
        EXPECT_EQ(options_input_mode, c.input_mode);
        EXPECT_EQ(options_palette, c.palette);
        EXPECT_EQ(options_expansion, c.expansion);
        EXPECT_EQ(options_reencode_graphics, c.reencode);
    }
}

// The emulator's program is any absolute path, existing or not, so that a program gone is
// named when it is missed; anything else looks on the PATH, as a missing key does. A machine
// out of range is PAL.
TEST_F(SettingsTest, EmulatorSettingsAreValidatedWhenRead)
{
    struct Case {
        const char *text;
        const char *program;  // none: looked for on the PATH
        int machine;  // a missing one is PAL
    };
    const Case cases[] = {
        {"", nullptr, 0},
        {"[emulator]\nprogram=file:///opt/vice/bin/x64sc\nmachine=1\n", "/opt/vice/bin/x64sc", 1},
        {"[emulator]\nprogram=file:///gone/x%20 64\n", "/gone/x  64", 0},
        {"[emulator]\nprogram=(NULL)\nmachine=2\n", nullptr, 2},
        {"[emulator]\nprogram=/usr/bin/x64sc\n", nullptr, 0},
        {"[emulator]\nprogram=x64sc\n", nullptr, 0},
        {"[emulator]\nprogram=http://example.org/x64sc\n", nullptr, 0},
        {"[emulator]\nprogram=\n", nullptr, 0},
        {"[emulator]\nmachine=3\n", nullptr, 3},
        {"[emulator]\nmachine=4\n", nullptr, 0},
        {"[emulator]\nmachine=-1\n", nullptr, 0},
        {"[emulator]\nmachine=ntsc\n", nullptr, 0},
        {"[interface]\nmachine=2\n", nullptr, 0},
    };
    SettingsGuard guard;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        replace_string(&options_emulator_program, "/before/x64");
        options_emulator_machine = 2;
        apply_settings_text(c.text);
        EXPECT_EQ(options_emulator_program ? std::optional<std::string>(options_emulator_program)
                                           : std::nullopt,
                  c.program ? std::optional<std::string>(c.program) : std::nullopt);
        EXPECT_EQ(options_emulator_machine, c.machine);
    }
}

TEST_F(SettingsTest, PositionIsKeptOnlyAsAListOfTwo)
{
    struct Case {
        const char *text;
        std::optional<std::pair<int, int>> position;
    };
    const std::pair<int, int> stored = {5, 6};
    const Case cases[] = {
        {"[interface]\n", stored},  // no position key: the stored one stays
        {"[application]\nposition=10;20;\n", std::pair(10, 20)},
        {"[application]\nposition=-40;0;\n", std::pair(-40, 0)},
        {"[application]\nposition=10;20;30;\n", std::nullopt},
        {"[application]\nposition=10;\n", std::nullopt},
        {"[application]\nposition=\n", std::nullopt},
        {"[application]\nposition=left;top;\n", std::nullopt},
    };
    SettingsGuard guard;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        set_window_position(stored.first, stored.second);
        apply_settings_text(c.text);
        if (c.position) {
            ASSERT_NE(options_window_position, nullptr);
            EXPECT_EQ(options_window_position[0], c.position->first);
            EXPECT_EQ(options_window_position[1], c.position->second);
        } else {
            EXPECT_EQ(options_window_position, nullptr);
        }
    }
}

TEST_F(SettingsTest, FolderIsTakenOnlyWhenItExists)
{
    SettingsGuard guard;
    const std::string previous = guard.folder().subfolder("previous");
    const std::string pictures = guard.folder().subfolder("pictures");
    const std::string deleted = guard.folder().subfolder("deleted");
    g_rmdir(deleted.c_str());
    const std::string file = guard.folder().write_text("file.txt", "text");

    struct Case {
        std::string value;  // picture_dir as the file holds it
        const char *before;
        const char *after;
    };
    const Case cases[] = {
        {folder_uri(pictures), previous.c_str(), pictures.c_str()},
        {folder_uri(pictures), nullptr, pictures.c_str()},
        {folder_uri(deleted), previous.c_str(), previous.c_str()},
        {folder_uri(deleted), nullptr, nullptr},
        {"(NULL)", previous.c_str(), previous.c_str()},
        {"(NULL)", nullptr, nullptr},
        {pictures, previous.c_str(), previous.c_str()},  // a plain path is no file URI
        {folder_uri(file), previous.c_str(), previous.c_str()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value + (c.before ? " over a stored folder" : " over none"));
        set_folders(c.before, c.before, c.before);
        apply_settings_text("[directories]\npicture_dir=" + c.value + "\nexport_png_dir=" +
                            c.value + "\nexport_dir=" + c.value + "\n");
        for (char *value : {options_picture_dir_string, options_export_png_dir_string,
                            options_export_dir_string}) {
            if (c.after)
                EXPECT_STREQ(value, c.after);
            else
                EXPECT_EQ(value, nullptr);
        }
    }

    replace_string(&options_picture_dir_string, previous.c_str());
    apply_settings_text("[interface]\n");
    EXPECT_STREQ(options_picture_dir_string, previous.c_str()) << "a missing key keeps it";
}

TEST_F(SettingsTest, StartWithoutAFileWritesTheDefaultsIntoAPrivateFolder)
{
    const std::string folder = test_config_home() + "/velmora";
    EXPECT_STREQ(utf8_path_configfile, real_settings_path().c_str());
    struct stat info = {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    GKeyFile *key_file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(key_file, real_settings_path().c_str(),
                                          G_KEY_FILE_NONE, nullptr));
    for (const char *key : {"picture_dir", "export_png_dir", "export_dir"}) {
        char *value = g_key_file_get_string(key_file, "directories", key, nullptr);
        EXPECT_STREQ(value, "(NULL)") << key;
        g_free(value);
    }
    EXPECT_EQ(g_key_file_get_integer(key_file, "interface", "input_mode", nullptr), 1);
    EXPECT_EQ(g_key_file_get_integer(key_file, "interface", "palette", nullptr), 0);
    EXPECT_EQ(g_key_file_get_integer(key_file, "interface", "expansion", nullptr), 1);
    char *reencode = g_key_file_get_value(key_file, "misc", "reencode_graphics", nullptr);
    EXPECT_STREQ(reencode, "false");
    g_free(reencode);
    gsize length = 0;
    int *position =
        g_key_file_get_integer_list(key_file, "application", "position", &length, nullptr);
    EXPECT_EQ(length, 2u);
    g_free(position);
    g_key_file_free(key_file);
}

// A file GLib refuses as a whole still gives every valid line of its groups, and is kept
// beside it as user.ini.bak before the next write replaces it.
TEST_F(SettingsTest, DamagedFileGivesItsValidValuesAndIsKeptBesideIt)
{
    struct Case {
        std::string text;
        int input_mode, palette, expansion, reencode;
    };
    const std::string hand_edited = "# hand-edited\n[interface]\ninput_mode=0\npalette=2\n"
                                    "no key here\nexpansion=4\n[misc]\nreencode_graphics=true\n";
    const Case cases[] = {
        {"expansion=3\n", 1, 0, 1, 0},              // a key before any group
        {"[interface\nexpansion=3\n", 1, 0, 1, 0},  // an unclosed group
        {"[interface]\nexpansion=3\n\xc3\x28\n", 1, 0, 3, 0},  // a line not UTF-8
        // The keys under an unclosed group belong to none, not to the group before it.
        {"[interface]\nexpansion=3\n[misc\nreencode_graphics=true\n", 1, 0, 3, 0},
        {hand_edited, 0, 2, 4, 1},
        {hand_edited + std::string("x\0y\n", 4), 0, 2, 4, 1},
    };
    SettingsGuard guard;
    const std::string backup = real_settings_path() + ".bak";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        g_remove(backup.c_str());
        set_values(0, 3, 3, 1);
        g_file_set_contents(real_settings_path().c_str(), c.text.data(),
                            static_cast<gssize>(c.text.size()), nullptr);
        options_module_init();
        EXPECT_STREQ(utf8_path_configfile, real_settings_path().c_str());
        EXPECT_EQ(options_input_mode, c.input_mode);
        EXPECT_EQ(options_palette, c.palette);
        EXPECT_EQ(options_expansion, c.expansion);
        EXPECT_EQ(options_reencode_graphics, c.reencode);
        EXPECT_EQ(fixture_read_file(backup), c.text);
        EXPECT_EQ(fixture_read_file(real_settings_path()), c.text) << "reading writes no settings";

        ASSERT_EQ(options_save_to_file(), 1);
        GKeyFile *key_file = g_key_file_new();
        EXPECT_TRUE(g_key_file_load_from_file(key_file, real_settings_path().c_str(),
                                              G_KEY_FILE_NONE, nullptr));
        EXPECT_EQ(g_key_file_get_integer(key_file, "interface", "expansion", nullptr),
                  c.expansion);
        g_key_file_free(key_file);
        EXPECT_EQ(fixture_read_file(backup), c.text) << "the write keeps the damaged file";
    }
    // A file GLib reads is no damaged one, whatever it holds.
    const std::string read_by_glib[] = {"[interface]\nexpansion=7\n",
                                        std::string("\x00\x01\x02\xff\xfe binary", 13)};
    for (const std::string &text : read_by_glib) {
        SCOPED_TRACE(testing::PrintToString(text));
        g_remove(backup.c_str());
        g_file_set_contents(real_settings_path().c_str(), text.data(), gssize(text.size()),
                            nullptr);
        options_module_init();
        EXPECT_EQ(options_expansion, 1);
        EXPECT_FALSE(g_file_test(backup.c_str(), G_FILE_TEST_EXISTS));
    }
}

// A value ending in a lone escape character after a bad escape sequence makes GLib log a
// warning of its own; hand-edited settings must read quietly, and as GLib reads them.
TEST_F(SettingsTest, ValueEndingInALoneEscapeReadsWithoutAWarning)
{
    SettingsGuard guard;
    const std::string kept = guard.folder().subfolder("kept");
    const std::string named = guard.folder().subfolder("named");
    set_folders(kept.c_str(), kept.c_str(), kept.c_str());
    set_window_position(5, 6);
    TestLogCatcher log;
    apply_settings_text("[directories]\npicture_dir=\\x\\\nexport_png_dir=file://" + named +
                        "\\\nexport_dir=\\x\\\\\n[application]\nposition=1;\\x;\\\n");
    EXPECT_TRUE(log.messages().empty()) << testing::PrintToString(log.messages());
    EXPECT_STREQ(options_picture_dir_string, kept.c_str());
    EXPECT_STREQ(options_export_png_dir_string, named.c_str()) << "read as the text before it";
    EXPECT_STREQ(options_export_dir_string, kept.c_str());
    EXPECT_EQ(options_window_position, nullptr) << "no list of two";
}

// A FIFO where the settings file belongs must not hold up the start.
TEST_F(SettingsTest, FifoInPlaceOfTheFileIsLeftUnread)
{
    SettingsGuard guard;
    ASSERT_EQ(g_unlink(real_settings_path().c_str()), 0);
    const FifoWatchdog fifo(real_settings_path());
    options_expansion = 3;
    options_module_init();
    EXPECT_FALSE(fifo.released_a_reader()) << "the start waited on the FIFO";
    EXPECT_EQ(options_expansion, 3) << "nothing was read";
}

// The settings file is written as projects are: a link to it (into a folder of dotfiles)
// stays a link and the file it names gets the settings, with its permissions, as does a
// plain file; and nothing is left beside either.
TEST_F(SettingsTest, WriteKeepsALinkAndThePermissions)
{
    SettingsGuard guard;
    const std::string dotfiles = guard.folder().subfolder("dotfiles");
    const struct {
        const char *name;
        bool link;
        unsigned mode;
    } cases[] = {{"link_0600", true, 0600}, {"link_0640", true, 0640}, {"plain_0600", false, 0600},
                 {"plain_0604", false, 0604}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = guard.folder().file(std::string(c.name) + ".ini");
        const std::string real = c.link ? dotfiles + "/" + c.name + ".ini" : settings;
        ASSERT_TRUE(g_file_set_contents(real.c_str(), "stale", -1, nullptr));
        ASSERT_EQ(g_chmod(real.c_str(), c.mode), 0);
        if (c.link) {
            ASSERT_EQ(symlink(real.c_str(), settings.c_str()), 0);
        }
        replace_string(&utf8_path_configfile, settings.c_str());
        options_palette = 3;

        EXPECT_EQ(options_save_to_file(), 1);

        EXPECT_EQ(g_file_test(settings.c_str(), G_FILE_TEST_IS_SYMLINK), c.link);
        EXPECT_TRUE(fixture_has_line(fixture_read_file(real), "palette=3"));
        GStatBuf status;
        ASSERT_EQ(g_stat(real.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    for (const std::string &folder : {dotfiles, guard.folder().path()})
        for (const std::string &name : fixture_names_in(folder))
            EXPECT_FALSE(name.starts_with(".velmora-")) << name;
}

// The window shows nothing of a failed write (standard error tells it; see
// options_e2e_test), and nothing is made on the way.
TEST_F(SettingsTest, FailedWriteShowsNothingInTheWindowAndCreatesNothing)
{
    SettingsGuard guard;
    const std::string regular = guard.folder().write_text("regular", "x");
    const std::string targets[] = {
        guard.folder().file("missing/user.ini"),
        regular + "/user.ini",
    };
    for (const std::string &target : targets) {
        SCOPED_TRACE(target);
        replace_string(&utf8_path_configfile, target.c_str());
        TestLogCatcher log;
        EXPECT_EQ(options_save_to_file(), 0);
        EXPECT_FALSE(g_file_test(target.c_str(), G_FILE_TEST_EXISTS));
        EXPECT_TRUE(log.messages().empty());
    }
    EXPECT_EQ(test_statusbar_text().find("Error"), std::string::npos);
}

// The settings belong in their own folder: when it cannot be made, nothing is written
// anywhere else, and the saves fail.
TEST_F(SettingsTest, NothingIsWrittenIntoTheWorkingFolderWhenTheFolderCannotBeMade)
{
    SettingsGuard guard;
    const std::string folder = test_config_home() + "/velmora";
    const std::string moved = test_config_home() + "/velmora.moved";
    ASSERT_EQ(g_rename(folder.c_str(), moved.c_str()), 0);
    // A regular file where the folder belongs makes the folder impossible to create.
    g_file_set_contents(folder.c_str(), "in the way", -1, nullptr);
    const std::string work = guard.folder().subfolder("work");
    char *old_cwd = g_get_current_dir();
    ASSERT_EQ(chdir(work.c_str()), 0);

    options_module_init();
    const std::string config_path = utf8_path_configfile;
    const int saved = options_save_to_file();
    const bool written = g_file_test((work + "/user.ini").c_str(), G_FILE_TEST_EXISTS);

    EXPECT_EQ(chdir(old_cwd), 0);
    g_free(old_cwd);
    g_remove(folder.c_str());
    g_rename(moved.c_str(), folder.c_str());
    EXPECT_EQ(config_path, folder + "/user.ini");
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(fixture_read_file(folder), "") << "the file in the way was left alone";
}

// The settings applied to the main window: the menu items are activated, their handlers
// size the areas and switch the mode, and the window moves.
class AdjustTest : public SettingsTest {
protected:
    void TearDown() override
    {
        set_values(1, 0, 1, 0);
        options_emulator_machine = 0;
        g_free(options_window_position);
        options_window_position = nullptr;
        controls_adjust_from_options();
        test_process_events();
    }

    static bool item_active(const char *name)
    {
        return gtk_check_menu_item_get_active(
            GTK_CHECK_MENU_ITEM(test_widget(name)));
    }
};

TEST_F(AdjustTest, MenuItemsFollowTheSettingsAndTheWindowMoves)
{
    SettingsGuard guard;
    TestStateGuard state;
    set_values(0, 2, 3, 1);
    options_emulator_machine = 2;
    set_window_position(100, 60);

    controls_adjust_from_options();
    test_process_events();

    EXPECT_TRUE(item_active("menuitem_zoom_3x"));
    EXPECT_TRUE(item_active("menuitem_interface_compact"));
    EXPECT_TRUE(item_active("menuitem_palette_pixcen"));
    EXPECT_TRUE(item_active("menuitem_reencode_graphics"));
    EXPECT_TRUE(item_active("menuitem_emulator_ntsc_old"));
    EXPECT_EQ(interface_extended, 0);
    EXPECT_FALSE(gtk_widget_get_visible(test_widget("hbox_controls")));
    GtkAllocation allocation;
    gtk_widget_get_allocation(drawingarea_picture, &allocation);
    EXPECT_EQ(allocation.width, 960);
    EXPECT_EQ(allocation.height, 600);
    int x = 0;
    int y = 0;
    gtk_window_get_position(GTK_WINDOW(window_main), &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);

    // The handlers recorded the settings they were run with.
    const std::string text = fixture_read_file(utf8_path_configfile);
    for (const char *line : {"input_mode=0\n", "palette=2\n", "expansion=3\n",
                             "reencode_graphics=true\n", "machine=2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(AdjustTest, ReencodeStaysOffWithoutTheSetting)
{
    SettingsGuard guard;
    options_reencode_graphics = 0;
    controls_adjust_from_options();
    EXPECT_FALSE(item_active("menuitem_reencode_graphics"));
    EXPECT_EQ(options_reencode_graphics, 0);
}

// The size the main window asks for at `zoom`, which it takes once the X server has it.
std::pair<int, int> window_size_at_zoom(int zoom)
{
    test_set_zoom(zoom);
    GtkRequisition size{};
    gtk_widget_size_request(window_main, &size);
    return {size.width, size.height};
}

// A remembered place on a 1280 x 1024 screen; `flush` stands for the place where the window
// ends at the right (or bottom) edge of the monitor it is brought onto.
constexpr int flush = INT_MIN;

struct PlaceCase {
    const char *name;
    int zoom;
    int x, y;
    int want_x, want_y;
};

const PlaceCase place_cases[] = {
    {"corner on screen, window past the right and bottom edges", 1, 900, 700, 900, 700},
    {"corner on screen, window wider than the screen", 4, 500, 500, 500, 500},
    {"top left corner of the screen", 1, 0, 0, 0, 0},
    {"last column and row of the screen", 4, 1279, 1023, 1279, 1023},
    {"corner left of the screen, title bar on it", 1, -200, 100, -200, 100},
    {"corner left of the screen, title bar on it at zoom 4", 4, -1000, 100, -1000, 100},
    {"corner above the screen", 1, 100, -20, 100, 0},
    {"far below and right", 1, 5000, 5000, flush, flush},
    {"far below and right at zoom 4", 4, 5000, 5000, 0, 0},
    {"far left and above", 2, -3000, -3000, 0, 0},
    {"largest numbers the file can hold", 1, INT_MAX, INT_MAX, flush, flush},
    {"smallest numbers the file can hold", 1, INT_MIN, INT_MIN, 0, 0},
};

class WindowPlaceTest : public SettingsTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowPlaceTest, OnlyAnUnreachablePlaceMoves)
{
    const PlaceCase &c = GetParam();
    TestStateGuard state;
    const auto [width, height] = window_size_at_zoom(c.zoom);
    const GdkRectangle screen{0, 0, 1280, 1024};
    const int want_x = c.want_x == flush ? screen.width - width : c.want_x;
    const int want_y = c.want_y == flush ? screen.height - height : c.want_y;
    EXPECT_EQ(controls_reachable_window_position(c.x, c.y, width, height, {&screen, 1}),
              std::pair(want_x, want_y))
        << "window " << width << " x " << height;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlaceTest, testing::ValuesIn(place_cases),
                         [](const testing::TestParamInfo<PlaceCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!g_ascii_isalnum(ch))
                                     ch = '_';
                             return name;
                         });

// Only a grip-sized piece of the title bar makes a window whose corner is off every
// monitor reachable; less than that on screen, and it is brought in.
TEST_F(SettingsTest, TitleBarNeedsAGripOnAMonitor)
{
    const GdkRectangle screen{0, 0, 1280, 1024};
    const int width = 600;
    const int height = 400;
    const auto place = [&](int x, int y) {
        return controls_reachable_window_position(x, y, width, height, {&screen, 1});
    };
    EXPECT_EQ(place(32 - width, 10), std::pair(32 - width, 10));
    EXPECT_EQ(place(31 - width, 10), std::pair(0, 10));
    EXPECT_EQ(place(-10, 1024 - 32), std::pair(-10, 1024 - 32));
    EXPECT_EQ(place(-10, 1024 - 31), std::pair(0, 1024 - height));
}

// Two monitors side by side, the right one shorter: a place on either stays; one in the
// corner below the short monitor goes onto the nearer one.
TEST_F(SettingsTest, EveryMonitorCounts)
{
    const GdkRectangle monitors[] = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
    const int width = 500;
    const int height = 300;
    const auto place = [&](int x, int y) {
        return controls_reachable_window_position(x, y, width, height, monitors);
    };
    EXPECT_EQ(place(2000, 700), std::pair(2000, 700));
    EXPECT_EQ(place(1100, 900), std::pair(1100, 900));
    EXPECT_EQ(place(1300, 1000), std::pair(1280 - width, 1024 - height));
    EXPECT_EQ(place(2200, 800), std::pair(2304 - width, 768 - height));
}

// The remembered place is kept exactly when the window, at the remembered zoom, runs past the
// screen's right and bottom edges with its corner on it.
TEST_F(AdjustTest, ReachablePlaceIsKeptAtTheRememberedZoom)
{
    SettingsGuard guard;
    TestStateGuard state;
    GdkScreen *screen = gtk_window_get_screen(GTK_WINDOW(window_main));
    const int x = gdk_screen_get_width(screen) - 100;
    const int y = gdk_screen_get_height(screen) - 100;
    set_values(1, 0, 4, 0);
    set_window_position(x, y);

    controls_adjust_from_options();

    int placed_x = 0;
    int placed_y = 0;
    EXPECT_TRUE(run_until([&] {
        gtk_window_get_position(GTK_WINDOW(window_main), &placed_x, &placed_y);
        return placed_x == x && placed_y == y;
    })) << "placed at " << placed_x << ", " << placed_y;
}

TEST_F(AdjustTest, PositionOffTheScreenIsBroughtBackOntoIt)
{
    SettingsGuard guard;
    set_window_position(-3000, 90000);

    controls_adjust_from_options();
    test_process_events();

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    gtk_window_get_position(GTK_WINDOW(window_main), &x, &y);
    gtk_window_get_size(GTK_WINDOW(window_main), &width, &height);
    GdkScreen *screen = gtk_window_get_screen(GTK_WINDOW(window_main));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, gdk_screen_get_height(screen) - height);
}

}  // namespace
