// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's exports run as a build runs them: the built program with DISPLAY unset
// and a settings folder of its own, compared byte for byte with what the editor's own
// export commands write for the same project, and every way they can fail.
#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/d64.h"
#include "core/holders.h"
#include "export/executable.h"
#include "export/image.h"
#include "export/raster_routine.h"
#include "export/screenshot.h"
#include "export/sfx.h"
#include "export/tables.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/window_work.h"
#include "support/core/d64_reader.h"
#include "support/core/fifo_fixtures.h"
#include "support/core/outside_cruncher_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not end normally
    std::string errors;
};

// The settings a user's last session might have left: they must not reach an export.
constexpr char stored_settings[] =
    "[Settings]\npalette=3\nreencode_graphics=true\ninput_mode=0\nexpansion=4\n";

// The input modes as the window's menu and the command line name them.
struct InputModeCase {
    const char *menu_item;
    const char *option;
};
constexpr InputModeCase input_modes[] = {{"menuitem_interface_extended", "extended"},
                                         {"menuitem_interface_compact", "compact"}};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        const char *binary = g_getenv("VELMORA_BINARY");
        ASSERT_NE(binary, nullptr) << "VELMORA_BINARY names the program under test";
        binary_ = binary;
        config_ = folder_.subfolder("config");
        g_mkdir((config_ + "/velmora").c_str(), 0700);
        settings_ = folder_.write_text("config/velmora/user.ini", stored_settings);
        saved_palette_ = options_palette;
        saved_reencode_ = options_reencode_graphics;
    }

    void TearDown() override
    {
        test_choose_radio_item("menuitem_interface_extended");
        raster_clear_bars();
        options_palette = saved_palette_;
        options_reencode_graphics = saved_reencode_;
        state_drop_picture();
        state_name_project(nullptr);
    }

    // The argument vector of the program (the built one unless `binary` names a copy) with
    // `arguments`, pointing into them.
    std::vector<char *> argument_vector(const std::vector<std::string> &arguments,
                                        const std::string &binary)
    {
        std::vector<char *> argv{const_cast<char *>(binary.empty() ? binary_.c_str()
                                                                   : binary.c_str())};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        return argv;
    }

    // The environment of a build: no display, and the settings folder of the test.
    char **environment() const
    {
        char **env = g_environ_unsetenv(g_get_environ(), "DISPLAY");
        return g_environ_setenv(env, "XDG_CONFIG_HOME", config_.c_str(), TRUE);
    }

    // Runs the program (the built one unless `binary` names a copy) with `arguments`.
    ProgramRun velmora(const std::vector<std::string> &arguments, const std::string &binary = "")
    {
        std::vector<char *> argv = argument_vector(arguments, binary);
        char **env = environment();
        ProgramRun run;
        char *errors = nullptr;
        int wait_status = 0;
        GError *error = nullptr;
        const gboolean ran = g_spawn_sync(folder_.path().c_str(), argv.data(), env,
                                          G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr,
                                          &errors, &wait_status, &error);
        g_strfreev(env);
        if (!ran) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return run;
        }
        if (WIFEXITED(wait_status))
            run.status = WEXITSTATUS(wait_status);
        run.errors = errors ? errors : "";
        g_free(errors);
        return run;
    }

    // A project of `format`'s picture with bars on both sides, base colour 5.
    std::string write_project(int format)
    {
        const FixtureFormat &picture = fixture_format(format);
        const std::string picture_path =
            folder_.write(picture.file_name, fixture_picture_bytes(picture, 3));
        const StringHolder uri(g_filename_to_uri(picture_path.c_str(), nullptr, nullptr));
        return folder_.write_text(
            "work.ini", "# Velmora 1.4.2 project file - do NOT edit\n\n[image]\nfile=" +
                            std::string(uri.get()) +
                            "\n\n[colors]\nbase=5\n\n[left]\nstart=51;60;200;\n"
                            "height=5;20;51;\ncolor=2;7;14;\n\n[right]\nstart=70;250;\n"
                            "height=100;1;\ncolor=9;1;\n");
    }

    // Opens `project` in the window in `mode`, exports the program and the screenshot there
    // and on the command line in the same mode, and expects the same bytes. The program the
    // window made.
    std::string expect_menu_exports_equal(const std::string &project, const InputModeCase &mode,
                                          int palette, bool reencode,
                                          const std::vector<std::string> &more)
    {
        test_choose_radio_item(mode.menu_item);
        options_palette = palette;
        options_reencode_graphics = reencode;
        EXPECT_TRUE(project_open_file(project.c_str(), nullptr));
        const std::vector<guint8> image =
            window_work_build_export_image(export_kind_of_format(picture_data.format));
        const std::string menu_png = folder_.file("menu.png");
        EXPECT_TRUE(window_work_write_png(menu_png.c_str(), nullptr));

        std::vector<std::string> arguments{"--export-prg", "out.prg",   "--export-png",
                                           "out.png",      "--project", project,
                                           "--input-mode", mode.option, "--cruncher",
                                           "none"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        if (reencode)
            arguments.push_back("--reencode");
        const ProgramRun run = velmora(arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const std::string program(image.begin(), image.end());
        EXPECT_EQ(fixture_read_file(folder_.file("out.prg")), program);
        EXPECT_EQ(fixture_read_file(folder_.file("out.png")), fixture_read_file(menu_png));
        return program;
    }

    // Starts the program as velmora() does, without waiting for it; the three signals that
    // end a session act as they do in a terminal, whatever the test was started with (a
    // shell starts background programs with SIGINT ignored).
    GPid start_velmora(const std::vector<std::string> &arguments, const std::string &binary)
    {
        std::vector<char *> argv = argument_vector(arguments, binary);
        char **env = environment();
        GPid pid = 0;
        GError *error = nullptr;
        const auto restore_signals = [](gpointer) {
            for (int signal_number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(signal_number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
        };
        const gboolean started = g_spawn_async(
            folder_.path().c_str(), argv.data(), env,
            GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                        G_SPAWN_STDERR_TO_DEV_NULL),
            restore_signals, nullptr, &pid, &error);
        g_strfreev(env);
        if (!started) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
        return pid;
    }

    // A copy of the program in `folder`, which is then its program folder: the kernel names
    // the copy as the running program, where a symbolic link would name the original.
    std::string copy_program_into(const std::string &folder)
    {
        const std::string copy = folder + "/velmora";
        const std::string bytes = fixture_read_file(binary_);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(
            g_file_set_contents(copy.c_str(), bytes.data(), gssize(bytes.size()), nullptr));
        EXPECT_EQ(g_chmod(copy.c_str(), 0755), 0);
        return copy;
    }

    // No settings were written, and those stored are as they were.
    void expect_settings_untouched()
    {
        EXPECT_EQ(fixture_read_file(settings_), stored_settings);
    }

    FixtureFolder folder_;
    std::string binary_, config_, settings_;
    int saved_palette_ = 0, saved_reencode_ = 0;
};

// The editor's own exports of the project opened in the window in either input mode, and
// the command line's exports of the same file in that mode, agree byte for byte.
TEST_F(CommandLineTest, ExportsEqualTheMenuExportsInBothInputModesForEveryKind)
{
    const struct {
        int format;
        bool reencode;
        int palette;
        const char *palette_name;
    } cases[] = {
        {1, false, 0, "pepto"},  {2, false, 1, "high-contrast"}, {7, false, 2, "pixcen"},
        {7, true, 3, "ccs64"},   {9, true, 0, "pepto"},         {9, false, 4, "colodore"},
    };
    for (const auto &c : cases) {
        for (const InputModeCase &mode : input_modes) {
            SCOPED_TRACE(std::to_string(c.format) + " " + mode.option);
            const std::string project = write_project(c.format);
            expect_menu_exports_equal(project, mode, c.palette, c.reencode,
                                      {"--palette", c.palette_name});
        }
    }
    expect_settings_untouched();
}

// A hand-edited project whose bars overlap and are out of order reads as the window reads it
// in each input mode: the bar lists go by start line, so the later bar (70) wins on lines
// 70..74; the line arrays paint in the file's order, so the bar at 60 paints over it. Without
// --input-mode the command line reads as a fresh editor does, in extended mode.
TEST_F(CommandLineTest, OverlappingBarsReadAsTheWindowReadsThemInEachInputMode)
{
    const FixtureFormat &picture = fixture_format(7);
    const std::string picture_path =
        folder_.write(picture.file_name, fixture_picture_bytes(picture, 3));
    const StringHolder uri(g_filename_to_uri(picture_path.c_str(), nullptr, nullptr));
    const std::string project = folder_.write_text(
        "overlap.ini", "# Velmora 1.4.2 project file - do NOT edit\n\n[image]\nfile=" +
                           std::string(uri.get()) +
                           "\n\n[colors]\nbase=0\n\n[left]\nstart=70;60;\nheight=5;20;\n"
                           "color=7;2;\n\n[right]\nstart=\nheight=\ncolor=\n");
    const struct {
        InputModeCase mode;
        int colour_of_line_70;
    } cases[] = {{input_modes[0], 7}, {input_modes[1], 2}};
    // The file offset of raster line `line` in the left table at $0B01 (line 51 first).
    const auto left_entry = [](int line) { return std::size_t(2 + 0x0B01 - 0x0801 + line - 51); };
    std::string extended_program;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode.option);
        const std::string program = expect_menu_exports_equal(project, c.mode, 0, false, {});
        ASSERT_GT(program.size(), left_entry(79));
        EXPECT_EQ(program[left_entry(70)], c.colour_of_line_70);
        EXPECT_EQ(program[left_entry(60)], 2);
        EXPECT_EQ(program[left_entry(79)], 2);
        if (c.mode.option == input_modes[0].option)
            extended_program = program;
    }
    const ProgramRun run =
        velmora({"--export-prg", "default.prg", "--project", project, "--cruncher", "none"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(fixture_read_file(folder_.file("default.prg")), extended_program);
    expect_settings_untouched();
}

// A picture without a project: no bars, the base colour given, else the picture's own.
TEST_F(CommandLineTest, PictureExportHasNoBarsAndTheGivenBaseColour)
{
    const FixtureFormat &art = fixture_format(2);  // stores border colour 3
    const std::string picture = folder_.write(art.file_name, fixture_picture_bytes(art, 3));
    for (const char *base : {static_cast<const char *>("11"), static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(base ? base : "none");
        std::vector<std::string> arguments{"--export-prg", "out.prg", "--picture", picture,
                                           "--cruncher", "none"};
        if (base)
            arguments.insert(arguments.end(), {"--base", base});
        const ProgramRun run = velmora(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string image = fixture_read_file(folder_.file("out.prg"));
        ASSERT_EQ(image.size(), export_hires_image_size);
        const char expected = base ? 11 : 3;
        EXPECT_EQ(image.substr(770, 200), std::string(200, expected));
        EXPECT_EQ(image.substr(1026, 200), std::string(200, expected));
        EXPECT_EQ(image[1281], expected);
    }
    expect_settings_untouched();
}

// The project's tune, sub-tune and way out go into the program, the PRG file's and the disk
// image's alike; --music and --song take the place of the project's.
TEST_F(CommandLineTest, MusicAndTheWayOutGoIntoTheProgram)
{
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100, 3)));
    const StringHolder uri(g_filename_to_uri(tune.c_str(), nullptr, nullptr));
    const std::string project = write_project(7);
    const std::string with_extras = folder_.write_text(
        "extras.ini", fixture_read_file(project) + "\n[music]\nfile=" + uri.get() +
                          "\nsong=3\n\n[program]\nexit_on_space=true\n");
    const auto at = [](const std::string &image, unsigned address) {
        return static_cast<guint8>(image.at(address - raster_routine_address + 2));
    };
    const struct {
        std::vector<std::string> arguments;
        int song;
        bool exit_on_space;
    } cases[] = {
        {{"--project", with_extras}, 3, true},
        {{"--project", with_extras, "--song", "1"}, 1, true},
        {{"--project", project, "--music", tune}, 1, false},
        {{"--project", project, "--music", tune, "--song", "2"}, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> arguments{"--export-prg", "out.prg", "--export-d64", "out.d64",
                                           "--cruncher", "none"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun run = velmora(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string image = fixture_read_file(folder_.file("out.prg"));
        const std::string disk = fixture_read_file(folder_.file("out.d64"));
        const D64Read read = d64_read(std::vector<uint8_t>(disk.begin(), disk.end()));
        ASSERT_EQ(read.files.size(), 1u);
        EXPECT_TRUE(std::string(read.files[0].bytes.begin(), read.files[0].bytes.end()) == image)
            << "the disk holds another program";
        ASSERT_EQ(image.size(), export_mc_image_size);
        EXPECT_EQ(at(image, raster_routine_music_song), c.song - 1);
        EXPECT_EQ(at(image, raster_routine_music_init), raster_routine_opcode_jsr);
        EXPECT_EQ(at(image, raster_routine_music_play + 1), fixture_player_play & 0xFF);
        EXPECT_EQ(at(image, raster_routine_exit_call),
                  c.exit_on_space ? raster_routine_opcode_lda_immediate : 0x40);
        EXPECT_EQ(at(image, fixture_player_play), 0xEE) << "the tune at its load address";
    }
}

// The raster tables of a project in each format, named by the option or by the target's
// ending, are those of the window's work in the same input mode; a PRG file loads at the
// address given or at $C000.
TEST_F(CommandLineTest, TablesAreTheWindowsInEachFormat)
{
    const std::string project = write_project(7);
    const struct {
        const char *target;
        std::vector<std::string> options;
        TableFormat format;
        std::optional<guint16> load_address;
    } cases[] = {
        {"t.bin", {}, TableFormat::binary, std::nullopt},
        {"t.prg", {}, TableFormat::binary, 0xC000},
        {"t.prg", {"--load-address", "$0b01"}, TableFormat::binary, 0x0B01},
        {"t.PRG", {"--load-address", "0x2000"}, TableFormat::binary, 0x2000},
        {"t.bin", {"--load-address", "49152"}, TableFormat::binary, 0xC000},
        {"t.raw", {"--table-format", "bin"}, TableFormat::binary, std::nullopt},
        {"t.a", {"--table-format", "acme"}, TableFormat::acme, std::nullopt},
        {"t.asm", {"--table-format", "64tass"}, TableFormat::tass64, std::nullopt},
        {"t.asm", {"--table-format", "kickass"}, TableFormat::kickass, std::nullopt},
        {"t.s", {"--table-format", "ca65"}, TableFormat::ca65, std::nullopt},
        {"t.c", {}, TableFormat::c, std::nullopt},
        {"t.h", {}, TableFormat::c, std::nullopt},
    };
    for (const InputModeCase &mode : input_modes) {
        test_choose_radio_item(mode.menu_item);
        ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
        ExportTable left, right;
        export_get_tables(window_work_bars(), border_color_index, left, right);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(mode.option) + " " + c.target);
            std::vector<std::string> arguments{"--export-tables", c.target, "--project", project,
                                               "--input-mode", mode.option};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const ProgramRun run = velmora(arguments);
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(fixture_read_file(folder_.file(c.target)),
                      tables_build(c.format, left, right, border_color_index, c.load_address));
        }
    }
    expect_settings_untouched();
}

// The disk image holds the window's program, crunched by the built-in cruncher unless
// another is named, under the project's name; a name longer than a disk's or with
// characters PETSCII lacks gives the disk a name it can hold, and says so.
TEST_F(CommandLineTest, DiskImageHoldsTheProgramUnderTheProjectsName)
{
    const std::string project = write_project(9);
    ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
    const std::vector<guint8> image =
        window_work_build_export_image(export_kind_of_format(picture_data.format));
    std::vector<guint8> crunched;
    ASSERT_TRUE(sfx_build(image, crunched));
    const std::string long_name = folder_.file("a project name of exactly forty letters!.ini");
    const std::string odd_name = folder_.file("Grüße_Ω.ini");
    for (const std::string &copy : {long_name, odd_name})
        folder_.write_text(copy.substr(folder_.path().size() + 1), fixture_read_file(project));
    const struct {
        const char *name;
        std::string project;
        std::vector<std::string> options;
        const std::vector<guint8> &program;
        const char *disk_name;
        bool noted;
    } cases[] = {
        {"built-in by default", project, {}, crunched, "WORK", false},
        {"built-in named", project, {"--cruncher", "builtin"}, crunched, "WORK", false},
        {"uncrunched", project, {"--cruncher", "none"}, image, "WORK", false},
        {"forty characters", long_name, {}, crunched, "A PROJECT NAME O", true},
        {"characters PETSCII lacks", odd_name, {}, crunched, "GRUSSE--", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder_.file("out.d64");
        std::vector<std::string> arguments{"--export-d64", out, "--project", c.project};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = velmora(arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        if (c.noted) {
            EXPECT_EQ(run.errors, "velmora: " + out + ": The disk and its program are named \"" +
                                      c.disk_name +
                                      "\": a disk's name holds at most 16 characters, in upper "
                                      "case, of those PETSCII has\n");
        } else {
            EXPECT_EQ(run.errors, "");
        }
        const std::string disk = fixture_read_file(out);
        const D64Read read = d64_read(std::vector<uint8_t>(disk.begin(), disk.end()));
        EXPECT_TRUE(read.faults.empty()) << read.faults.front();
        EXPECT_EQ(read.disk_name, c.disk_name);
        ASSERT_EQ(read.files.size(), 1u);
        EXPECT_EQ(read.files[0].name, c.disk_name);
        EXPECT_TRUE(read.files[0].bytes == c.program) << "the disk holds another program";
    }
    expect_settings_untouched();
}

// A damaged project is exported with what could be read of it, each problem a warning on
// standard error: the base colour that is no number gives way to the picture's own, and
// the group that is missing gives no bars.
TEST_F(CommandLineTest, DamagedProjectIsExportedWithItsProblemsAsWarnings)
{
    const FixtureFormat &art = fixture_format(2);  // stores border colour 3
    const std::string picture = folder_.write(art.file_name, fixture_picture_bytes(art, 3));
    const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    const std::string project = folder_.write_text(
        "damaged.ini", "# Velmora 1.4.2 project file - do NOT edit\n\n[image]\nfile=" +
                           std::string(uri.get()) +
                           "\n\n[colors]\nbase=abc\n\n[left]\nstart=60;70;\nheight=5;\n"
                           "color=2;7;\n");

    const ProgramRun run =
        velmora({"--export-prg", "out.prg", "--project", project, "--cruncher", "none"});

    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string prefix = "velmora: " + project + ": ";
    EXPECT_EQ(run.errors,
              prefix + "The base colour \"abc\" is not a number\n" + prefix +
                  "The lists of the group [left] differ in length: start 2, height 1, color 2\n" +
                  prefix + "The group [right] is missing\n");
    const std::string image = fixture_read_file(folder_.file("out.prg"));
    ASSERT_EQ(image.size(), export_hires_image_size);
    std::string left(200, 3);
    left.replace(60 - 51, 5, 5, 2);
    EXPECT_EQ(image.substr(770, 200), left);
    EXPECT_EQ(image.substr(1026, 200), std::string(200, 3));
    EXPECT_EQ(image[1281], 3);
    expect_settings_untouched();
}

// With the cruncher in the program's folder the program is crunched by default, and the
// file appears at OUT only once the cruncher is done with it. The built-in cruncher, asked
// for, writes the self-extracting program of the plain one and starts no outside program.
// A hand-made project may name its picture by bytes that are no UTF-8: the export reads the
// name as the bytes it is; a picture missing there is named, not taken for none.
TEST_F(CommandLineTest, ProjectNamingItsPictureByBytesThatAreNoUtf8Exports)
{
    const std::string picture =
        folder_.write("caf\xe9.kla", fixture_picture_bytes(fixture_format(7)));
    const std::string bars = "[left]\nstart=60;\nheight=2;\ncolor=5;\n[right]\nstart=\nheight=\n"
                             "color=\n";
    const std::string project = folder_.write_text(
        "raw.ini", "[image]\nfile=file://" + picture + "\n[colors]\nbase=1\n" + bars);
    const ProgramRun run = velmora({"--export-png", "out.png", "--project", project});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(g_file_test(folder_.file("out.png").c_str(), G_FILE_TEST_IS_REGULAR));

    const std::string lost = folder_.write_text(
        "lost.ini", "[image]\nfile=file://" + folder_.file("gon\xe9.kla") + "\n[colors]\nbase=1\n" +
                        bars);
    const ProgramRun failed = velmora({"--export-png", "lost.png", "--project", lost});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.errors.find("gon"), std::string::npos) << failed.errors;
    EXPECT_EQ(failed.errors.find("names no picture"), std::string::npos) << failed.errors;
}

TEST_F(CommandLineTest, CruncherInTheProgramsFolderCrunchesByDefault)
{
    const std::string project = write_project(7);
    const CruncherFolder cruncher;
    cruncher.install_stand_in();
    const std::string copy = copy_program_into(cruncher.path());
    ProgramRun run = velmora({"--export-prg", "plain.prg", "--project", project, "--cruncher", "none"},
                      copy);
    ASSERT_EQ(run.status, 0) << run.errors;
    run = velmora({"--export-prg", "builtin.prg", "--project", project, "--cruncher", "builtin"},
                  copy);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(cruncher.ran());
    const std::string plain_image = fixture_read_file(folder_.file("plain.prg"));
    std::vector<guint8> program;
    ASSERT_TRUE(sfx_build(std::vector<guint8>(plain_image.begin(), plain_image.end()), program));
    EXPECT_EQ(fixture_read_file(folder_.file("builtin.prg")),
              std::string(program.begin(), program.end()));

    run = velmora({"--export-prg", "crunched.prg", "--project", project}, copy);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(cruncher.ran());
    const std::string plain = fixture_read_file(folder_.file("plain.prg"));
    EXPECT_EQ(cruncher.input(), plain);
    EXPECT_EQ(fixture_read_file(folder_.file("crunched.prg")),
              plain.substr(0, stand_in_kept_bytes) + stand_in_marker);
    const std::vector<std::string> arguments = cruncher.arguments();
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[0], cruncher.program());
    EXPECT_EQ(arguments[1], "sfx");
    EXPECT_EQ(arguments[2], "2061");
    EXPECT_EQ(arguments[3], arguments[5]);
    EXPECT_EQ(arguments[4], "-o");
    EXPECT_EQ(arguments[6], "-n");
}

struct Failure {
    const char *name;
    std::vector<std::string> arguments;  // "OUT" stands for the target, "PROJECT" for a project
    int status;
    const char *message;  // what standard error says after "velmora: "
};

// Every failure: its message, its exit status, and the target as it was before.
TEST_F(CommandLineTest, FailuresAreReportedAndLeaveTheTargetAsItWas)
{
    const std::string project = write_project(7);
    const std::string missing_picture = folder_.write_text(
        "lost.ini", "[image]\nfile=file:///nowhere/lost.kla\n[colors]\nbase=1\n");
    const std::string no_picture = folder_.write_text("none.ini", "[colors]\nbase=1\n");
    const std::string not_a_picture = folder_.write_text("text.kla", "not a picture\n");
    const std::string blocker = folder_.write_text("regular", "a file, not a folder\n");
    const std::string under_a_file = blocker + "/out.prg";
    const std::string out = folder_.file("out.prg");
    const std::string the_project = project;
    const FifoWatchdog fifo(folder_.file("fifo.ini"));
    const FixtureFormat &tessaline = fixture_format(1);
    const std::string petscii =
        folder_.write(tessaline.file_name, fixture_picture_bytes(tessaline, 3));
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100, 2)));
    FixtureSid rsid_fields = fixture_counting_player(100);
    rsid_fields.magic = "RSID";
    const std::string rsid = folder_.write("rsid.sid", fixture_sid_file(rsid_fields));

    const Failure failures[] = {
        {"missing project", {"--export-prg", "OUT", "--project", folder_.file("gone.ini")}, 1,
         "gone.ini: No such file or directory"},
        {"project whose picture is missing", {"--export-prg", "OUT", "--project", missing_picture},
         1, "lost.kla: "},
        {"project that is a FIFO", {"--export-prg", "OUT", "--project", fifo.path()}, 1,
         "fifo.ini: Not a regular file"},
        {"project naming no picture", {"--export-prg", "OUT", "--project", no_picture}, 1,
         "none.ini: The project names no picture"},
        {"unreadable picture", {"--export-png", "OUT", "--picture", not_a_picture}, 1,
         "text.kla: Unknown picture format"},
        {"unwritable second target",
         {"--export-prg", "OUT", "--export-png", under_a_file, "--project", the_project}, 1,
         "regular/out.prg: "},
        {"base out of range", {"--export-prg", "OUT", "--picture", not_a_picture, "--base", "16"},
         2, "--base takes a colour number from 0 to 15"},
        {"base not a number", {"--export-prg", "OUT", "--picture", not_a_picture, "--base", "1x"},
         2, "--base takes a colour number from 0 to 15"},
        {"base with a project", {"--export-prg", "OUT", "--project", the_project, "--base", "1"},
         2, "--base is for --picture"},
        {"unknown palette", {"--export-png", "OUT", "--project", the_project, "--palette", "vice"},
         2, "--palette takes pepto, high-contrast, pixcen, ccs64 or colodore"},
        {"unknown cruncher", {"--export-prg", "OUT", "--project", the_project, "--cruncher", "x"},
         2, "--cruncher takes exomizer, builtin or none"},
        {"unwritable target of the built-in cruncher",
         {"--export-prg", under_a_file, "--project", the_project, "--cruncher", "builtin"}, 1,
         "regular/out.prg: "},
        {"unknown option", {"--export-prg", "OUT", "--project", the_project, "--frobnicate"}, 2,
         "Unknown option --frobnicate"},
        {"project and picture",
         {"--export-prg", "OUT", "--project", the_project, "--picture", not_a_picture}, 2,
         "Give either --project FILE or --picture FILE to export"},
        {"nothing to export", {"--export-prg", "OUT"}, 2,
         "Give either --project FILE or --picture FILE to export"},
        {"export options without an export", {"--project", the_project}, 2,
         "These options need --export-prg, --export-png, --export-tables or --export-d64"},
        {"unknown table format",
         {"--export-tables", "OUT", "--project", the_project, "--table-format", "tasm"}, 2,
         "--table-format takes bin, acme, 64tass, kickass, ca65 or c"},
        {"assembler source of no named assembler",
         {"--export-tables", folder_.file("out.asm"), "--project", the_project}, 2,
         "Give --table-format acme, 64tass, kickass or ca65"},
        {"tables of an ending no format has",
         {"--export-tables", folder_.file("out.txt"), "--project", the_project}, 2,
         "Give --table-format: only the endings .bin, .prg, .c and .h tell"},
        {"load address of source",
         {"--export-tables", "OUT", "--project", the_project, "--table-format", "c",
          "--load-address", "$c000"},
         2, "--load-address is for the binary tables"},
        {"load address out of range",
         {"--export-tables", "OUT", "--project", the_project, "--load-address", "$10000"}, 2,
         "--load-address takes an address from 0 to 65535"},
        {"load address no number",
         {"--export-tables", "OUT", "--project", the_project, "--load-address", "-1"}, 2,
         "--load-address takes an address from 0 to 65535"},
        {"load address of a leading 0, hexadecimal without its $",
         {"--export-tables", "OUT", "--project", the_project, "--load-address", "0801"}, 2,
         "--load-address takes an address from 0 to 65535"},
        {"table format without tables",
         {"--export-prg", "OUT", "--project", the_project, "--table-format", "c"}, 2,
         "--table-format and --load-address are for --export-tables"},
        {"unwritable tables",
         {"--export-prg", "OUT", "--export-tables", blocker + "/t.bin", "--project",
          the_project, "--cruncher", "none"},
         1, "regular/t.bin: "},
        {"unwritable disk image",
         {"--export-prg", "OUT", "--export-d64", blocker + "/t.d64", "--project", the_project,
          "--cruncher", "none"},
         1, "regular/t.d64: "},
        {"export with a file to open", {"--export-prg", "OUT", "--project", the_project, "x.kla"},
         2, "An export opens no other file"},
        {"missing cruncher", {"--export-prg", "OUT", "--project", the_project, "--cruncher",
                              "exomizer"},
         1, "Failed to execute child process"},
        {"tune on a PETSCII picture's data",
         {"--export-prg", "OUT", "--picture", petscii, "--music", tune, "--cruncher", "none"}, 1,
         "tune.sid: The SID tune at $1000-$10FF overlaps the picture data at $1000-$17D0"},
        {"RSID tune", {"--export-prg", "OUT", "--project", the_project, "--music", rsid}, 1,
         "rsid.sid: This is an RSID tune"},
        {"missing tune", {"--export-prg", "OUT", "--project", the_project, "--music", "gone.sid"},
         1, "gone.sid: "},
        {"sub-tune the tune lacks",
         {"--export-prg", "OUT", "--project", the_project, "--music", tune, "--song", "3"}, 1,
         "The SID tune has no sub-tune 3: its sub-tunes are 1 to 2"},
        {"sub-tune not a number",
         {"--export-prg", "OUT", "--project", the_project, "--music", tune, "--song", "two"}, 2,
         "--song takes a sub-tune number from 1 to 256"},
        {"sub-tune without a tune",
         {"--export-prg", "OUT", "--picture", not_a_picture, "--song", "1"}, 2,
         "--song is for a tune"},
        {"sub-tune for a project without a tune",
         {"--export-prg", "OUT", "--project", the_project, "--song", "1"}, 1,
         "--song is for a tune, and the project has none"},
    };
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.name);
        folder_.write_text("out.prg", "precious");
        std::vector<std::string> arguments;
        for (const std::string &argument : failure.arguments)
            arguments.push_back(argument == "OUT" ? out : argument);
        const ProgramRun run = velmora(arguments);
        EXPECT_EQ(run.status, failure.status);
        EXPECT_EQ(run.errors.rfind("velmora: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(failure.message), std::string::npos) << run.errors;
        EXPECT_TRUE(fixture_read_file(out) == "precious") << "the target was changed";
    }
    // Nothing was left half written beside the targets.
    GDir *dir = g_dir_open(folder_.path().c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    while (const char *name = g_dir_read_name(dir))
        EXPECT_NE(name[0], '.') << name;
    g_dir_close(dir);
    expect_settings_untouched();
    EXPECT_FALSE(fifo.released_a_reader()) << "the export waited on the FIFO";
}

// A picture or a long text given as the project is named as no project, in one short line
// that quotes only the start of the line that no project holds, escaped.
TEST_F(CommandLineTest, FileThatIsNoProjectIsToldInOneShortLine)
{
    std::vector<guint8> koala(10003, '.');
    koala[0] = 0x00;
    koala[1] = 0x60;
    const std::string tail = "\", is neither a group, a key nor a comment\n";
    const struct {
        std::string path, message;
    } cases[] = {
        {folder_.write("scene.kla", koala),
         "\"scene.kla\" is not a Velmora project: its line 1, \"\\x00`" + std::string(38, '.') +
             "\u2026" + tail},
        {folder_.write_text("notes.txt", std::string(10000, 'x') + "\n"),
         "\"notes.txt\" is not a Velmora project: its line 1, \"" + std::string(40, 'x') +
             "\u2026" + tail},
    };
    const std::string out = folder_.write_text("out.prg", "precious");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramRun run = velmora({"--export-prg", out, "--project", c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.ends_with(c.message)) << run.errors;
        EXPECT_LT(run.errors.size(), c.path.size() + c.message.size() + 20) << run.errors;
        EXPECT_EQ(fixture_read_file(out), "precious");
    }
}

// A cruncher that fails leaves the target as it was and nothing beside it.
TEST_F(CommandLineTest, FailingCruncherLeavesTheTargetAsItWas)
{
    const std::string project = write_project(1);
    const CruncherFolder cruncher;
    cruncher.install_stand_in();
    cruncher.set_ending("3");
    const std::string copy = copy_program_into(cruncher.path());
    const std::string out = folder_.write_text("out.prg", "precious");

    const ProgramRun run = velmora({"--export-prg", out, "--project", project}, copy);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("velmora: " + out + ": The cruncher"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("exit status 3"), std::string::npos) << run.errors;
    ASSERT_TRUE(cruncher.ran());
    EXPECT_EQ(fixture_read_file(out), "precious");
    EXPECT_FALSE(g_file_test(cruncher.arguments()[3].c_str(), G_FILE_TEST_EXISTS));
}

// A cruncher in the program's folder that cannot be executed, or that ends with status 0
// but leaves no program, is named as the failure: the target stays as it was and the
// status is 1, never an uncrunched program written in silence.
TEST_F(CommandLineTest, CruncherThatCannotCrunchIsReported)
{
    const std::string project = write_project(1);
    const std::string out = folder_.file("out.prg");
    const struct {
        const char *name;
        std::function<void(const CruncherFolder &)> install;
        const char *message;
    } cases[] = {
        {"not_executable", [](const CruncherFolder &f) { f.install_not_executable(); },
         "(Permission denied)"},
        {"status_0_without_a_file",
         [](const CruncherFolder &f) { f.install_script("rm -f \"$3\"\nexit 0\n"); },
         "\" ended with exit status 0 but left no program"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CruncherFolder cruncher;
        c.install(cruncher);
        const std::string copy = copy_program_into(cruncher.path());
        folder_.write_text("out.prg", "precious");
        const ProgramRun run = velmora({"--export-prg", out, "--project", project}, copy);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("velmora: " + out + ": "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(cruncher.program()), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_TRUE(fixture_read_file(out) == "precious") << "the target was changed";
        EXPECT_EQ(fixture_names_in(folder_.path()).count("out.prg"), 1u);
        for (const std::string &name : fixture_names_in(folder_.path()))
            EXPECT_NE(name[0], '.') << name;
    }
}

// The names and contents of the files in `folder`, to see that nothing was written there.
std::vector<std::pair<std::string, std::string>> folder_files(const std::string &folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    GDir *dir = g_dir_open(folder.c_str(), 0, nullptr);
    EXPECT_NE(dir, nullptr);
    while (const char *name = dir ? g_dir_read_name(dir) : nullptr)
        files.emplace_back(name, fixture_read_file(folder + "/" + name));
    if (dir)
        g_dir_close(dir);
    std::sort(files.begin(), files.end());
    return files;
}

// An export never writes over the files of its work (the picture, the project, the tune
// --music names or else the project's, whichever export runs), nor both targets into one
// file, whatever path names them: refused before anything is written.
TEST_F(CommandLineTest, ATargetThatIsAnInputOrTheOtherTargetIsRefused)
{
    const std::string project = write_project(7);
    const std::string picture = folder_.file(fixture_format(7).file_name);
    folder_.subfolder("sub");
    const std::string link = folder_.file("link.prg");
    ASSERT_EQ(symlink(picture.c_str(), link.c_str()), 0);
    const std::string project_elsewhere = folder_.file("sub/../work.ini");
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100)));
    const std::string tune_link = folder_.file("tune-link.sid");
    ASSERT_EQ(symlink(tune.c_str(), tune_link.c_str()), 0);
    const StringHolder tune_uri(g_filename_to_uri(tune.c_str(), nullptr, nullptr));
    const std::string music_project = folder_.write_text(
        "music.ini", fixture_read_file(project) + "\n[music]\nfile=" + tune_uri.get() + "\n");
    constexpr char tune_message[] = "would replace the work's SID tune";
    const struct {
        const char *name;
        std::vector<std::string> arguments;
        std::string target;  // the file the message names
        const char *message;
    } cases[] = {
        {"png over the project", {"--export-png", project, "--project", project}, project,
         "would replace the project"},
        {"project by another path", {"--export-png", project_elsewhere, "--project", project},
         project_elsewhere, "would replace the project"},
        {"prg over the picture", {"--export-prg", picture, "--picture", picture}, picture,
         "would replace the picture"},
        {"prg over the project's picture", {"--export-prg", picture, "--project", project},
         picture, "would replace the picture"},
        {"picture through a link", {"--export-prg", link, "--picture", picture}, link,
         "would replace the picture"},
        {"png over the picture", {"--export-prg", "x", "--export-png", picture, "--picture",
                                  picture},
         picture, "would replace the picture"},
        {"one target for both", {"--export-prg", "x", "--export-png", "x", "--project", project},
         "x", "Both exports would write this file"},
        {"one target spelled apart",
         {"--export-prg", "x", "--export-png", "./sub/../x", "--project", project}, "x",
         "Both exports would write this file"},
        {"tables over the project", {"--export-tables", project, "--table-format", "c",
                                     "--project", project},
         project, "would replace the project"},
        {"tables over the picture", {"--export-tables", picture, "--table-format", "bin",
                                     "--picture", picture},
         picture, "would replace the picture"},
        {"disk image over the project", {"--export-d64", project, "--project", project}, project,
         "would replace the project"},
        {"disk image over the picture through a link",
         {"--export-d64", link, "--picture", picture}, link, "would replace the picture"},
        {"tables and disk image in one",
         {"--export-tables", "x.bin", "--export-d64", "./x.bin", "--project", project}, "x.bin",
         "Both exports would write this file"},
        {"prg over the tune", {"--export-prg", tune, "--project", project, "--music", tune},
         tune, tune_message},
        {"prg over the project's tune through a link",
         {"--export-prg", tune_link, "--project", music_project}, tune_link, tune_message},
        {"png over the tune", {"--export-png", tune, "--picture", picture, "--music", tune}, tune,
         tune_message},
        {"png over the project's tune", {"--export-png", tune, "--project", music_project}, tune,
         tune_message},
        {"tables over the tune through a link",
         {"--export-tables", tune_link, "--table-format", "bin", "--picture", picture, "--music",
          tune},
         tune_link, tune_message},
        {"tables over the project's tune",
         {"--export-tables", tune, "--table-format", "acme", "--project", music_project}, tune,
         tune_message},
        {"disk image over the tune", {"--export-d64", tune, "--picture", picture, "--music", tune},
         tune, tune_message},
        {"disk image over the project's tune through a link",
         {"--export-d64", tune_link, "--project", music_project}, tune_link, tune_message},
        {"png over the tune beside a program",
         {"--export-prg", "x", "--export-png", tune_link, "--project", music_project}, tune_link,
         tune_message},
    };
    const auto before = folder_files(folder_.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--cruncher", "none"});
        const ProgramRun run = velmora(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.rfind("velmora: " + c.target + ": ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_TRUE(folder_files(folder_.path()) == before) << "a file was written or changed";
    }
}

// An export ended by SIGTERM, SIGINT or SIGHUP while the cruncher works on the file beside
// the target leaves nothing there; the target keeps what it held, and the program ends by
// the signal, as it would without an export.
TEST_F(CommandLineTest, SignalDuringAnExportLeavesNothingBesideTheTarget)
{
    const std::string project = write_project(1);
    const CruncherFolder cruncher;
    cruncher.install_stand_in();
    const std::string copy = copy_program_into(cruncher.path());
    const FixtureFolder outputs;
    const std::string out = outputs.write_text("out.prg", "precious");
    const std::string arguments_file = cruncher.path() + "/" + stand_in_arguments_file;
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(g_strsignal(signal_number));
        g_remove(arguments_file.c_str());
        cruncher.hold();
        const GPid pid = start_velmora({"--export-prg", out, "--project", project}, copy);
        ASSERT_GT(pid, 0);
        // The stand-in has rewritten the file beside the target and holds.
        EXPECT_TRUE(run_until(
            [&] {
                const std::vector<std::string> arguments = cruncher.arguments();
                return arguments.size() == 7 &&
                       fixture_read_file(arguments[3]).ends_with(stand_in_marker);
            },
            "the cruncher holding"));
        EXPECT_EQ(kill(pid, signal_number), 0);
        int wait_status = 0;
        EXPECT_TRUE(run_until([&] { return waitpid(pid, &wait_status, WNOHANG) == pid; },
                              "the program ending"));
        cruncher.release();

        EXPECT_TRUE(WIFSIGNALED(wait_status)) << wait_status;
        EXPECT_EQ(WTERMSIG(wait_status), signal_number);
        EXPECT_EQ(fixture_read_file(out), "precious");
        GDir *dir = g_dir_open(outputs.path().c_str(), 0, nullptr);
        ASSERT_NE(dir, nullptr);
        while (const char *name = g_dir_read_name(dir))
            EXPECT_STREQ(name, "out.prg");
        g_dir_close(dir);
    }
}

// TRUE when a process of the process group `group` runs, one that has ended but was not yet
// reaped aside.
bool group_has_a_live_process(pid_t group)
{
    GDir *proc = g_dir_open("/proc", 0, nullptr);
    if (!proc)
        return false;
    bool found = false;
    while (const char *name = g_dir_read_name(proc)) {
        if (!g_ascii_isdigit(name[0]))
            continue;
        const std::string stat = fixture_read_file(std::string("/proc/") + name + "/stat");
        // After the command's name in parentheses: state, parent, group.
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        char state = 0;
        int parent = 0, its_group = 0;
        if (std::sscanf(stat.c_str() + end + 1, " %c %d %d", &state, &parent, &its_group) == 3 &&
            its_group == group && state != 'Z')
            found = true;
    }
    g_dir_close(proc);
    return found;
}

// The cruncher a signal interrupts is stopped, with its process group, and waited for
// before the file beside the target is removed: it cannot write that file again once the
// program has ended, however long it would have gone on.
TEST_F(CommandLineTest, SignalDuringAnExportStopsTheCruncherFirst)
{
    const std::string project = write_project(1);
    const CruncherFolder cruncher;
    const std::string hold = cruncher.path() + "/hold";
    const std::string pid_file = cruncher.path() + "/pid";
    // It rewrites the file, holds, and would write it once more when let go; a child of its
    // own, in its group, holds as well.
    cruncher.install_script("echo $$ > '" + pid_file + "'\n"
                            "printf crunched > \"$3\"\n"
                            "(while [ -e '" + hold + "' ]; do sleep 0.01; done) &\n"
                            "while [ -e '" + hold + "' ]; do sleep 0.01; done\n"
                            "printf again > \"$3\"\n");
    const std::string copy = copy_program_into(cruncher.path());
    const FixtureFolder outputs;
    const std::string out = outputs.write_text("out.prg", "precious");
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(g_strsignal(signal_number));
        g_remove(pid_file.c_str());
        ASSERT_TRUE(g_file_set_contents(hold.c_str(), "", 0, nullptr));
        const GPid pid = start_velmora({"--export-prg", out, "--project", project}, copy);
        ASSERT_GT(pid, 0);
        std::string cruncher_pid;
        EXPECT_TRUE(run_until(
            [&] {
                cruncher_pid = fixture_read_file(pid_file);
                return !cruncher_pid.empty() && cruncher_pid.back() == '\n';
            },
            "the cruncher starting"));
        const pid_t crunching = std::atoi(cruncher_pid.c_str());
        ASSERT_GT(crunching, 0);
        EXPECT_EQ(kill(pid, signal_number), 0);
        int wait_status = 0;
        EXPECT_TRUE(run_until([&] { return waitpid(pid, &wait_status, WNOHANG) == pid; },
                              "the program ending"));
        EXPECT_TRUE(WIFSIGNALED(wait_status)) << wait_status;
        EXPECT_EQ(WTERMSIG(wait_status), signal_number);
        // Waited for by the program: gone, not even left to be reaped.
        EXPECT_FALSE(g_file_test(("/proc/" + std::to_string(crunching)).c_str(),
                                 G_FILE_TEST_EXISTS));
        EXPECT_TRUE(run_until([&] { return !group_has_a_live_process(crunching); },
                              "the cruncher's group ending"));

        // Let go, a cruncher still running would write again.
        g_remove(hold.c_str());
        EXPECT_EQ(fixture_read_file(out), "precious");
        EXPECT_EQ(fixture_names_in(outputs.path()), std::set<std::string>{"out.prg"});
    }
}

// Both exports through a chain of links write the file it ends in, which keeps its
// permissions; the links stay links.
TEST_F(CommandLineTest, ExportThroughALinkWritesTheFileItNames)
{
    const std::string project = write_project(7);
    const std::string real = folder_.subfolder("real");
    const struct {
        const char *option;
        const char *real_name;
        const char *starts;  // what the written file begins with
    } cases[] = {{"--export-prg", "work.prg", "\x01\x08"}, {"--export-png", "work.png", "\x89PNG"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const std::string target = folder_.write_text(std::string("real/") + c.real_name, "old");
        ASSERT_EQ(g_chmod(target.c_str(), 0640), 0);
        const std::string hop = folder_.file(std::string("hop-") + c.real_name);
        const std::string link = folder_.file(std::string("link-") + c.real_name);
        ASSERT_EQ(symlink((std::string("real/") + c.real_name).c_str(), hop.c_str()), 0);
        ASSERT_EQ(symlink(hop.c_str(), link.c_str()), 0);

        const ProgramRun run =
            velmora({c.option, link, "--project", project, "--cruncher", "none"});

        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(fixture_read_file(target).starts_with(c.starts));
        GStatBuf status;
        ASSERT_EQ(g_stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        for (const std::string &kept : {hop, link})
            EXPECT_TRUE(g_file_test(kept.c_str(), G_FILE_TEST_IS_SYMLINK)) << kept;
    }
}

TEST_F(CommandLineTest, VersionAndHelpEndAtOnce)
{
    ProgramRun run = velmora({"--version"});
    EXPECT_EQ(run.status, 0);
    run = velmora({"--help-all"});
    EXPECT_EQ(run.status, 0);
    expect_settings_untouched();
}

}  // namespace
