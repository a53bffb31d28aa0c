// SPDX-License-Identifier: GPL-2.0-or-later
// What Run in emulator hands the emulator, without a window: the program written into its
// temporary folder, started in the C64 model as the emulator's autostart starts it (put at
// its load address, the BASIC pointers set as LOAD sets them, then RUN), unpacks the work's
// image and shows its picture and bars on the four machine timings. Also the emulator's
// arguments, where it is looked for, and the program's file name.
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/holders.h"
#include "export/emulator.h"
#include "export/executable.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"
#include "support/core/routine_fixtures.h"
#include "support/core/sfx_run.h"
#include "support/core/tmp_fixtures.h"

namespace {

constexpr uint16_t basic_start = 0x0801;
// The zero-page pointers LOAD leaves: start of BASIC, start and end of the variables and
// arrays (all the program's end), and the end of the loaded bytes.
constexpr uint16_t basic_start_pointer = 0x002B;
constexpr uint16_t basic_end_pointers[] = {0x002D, 0x002F, 0x0031, 0x00AE};
constexpr uint16_t screen_matrix = 0x0400;
constexpr char run_folder_prefix[] = "velmora-run-";

struct KindCase {
    const char *name;
    ExportKind kind;
    int format;  // a picture format of that kind
};

constexpr KindCase kind_cases[] = {
    {"hires", ExportKind::hires, 2},
    {"multicolour", ExportKind::multicolour, 7},
    {"petscii", ExportKind::petscii, 1},
};

struct AutostartCase {
    size_t kind;     // into kind_cases
    size_t machine;  // into routine_machines
};

std::vector<AutostartCase> autostart_cases()
{
    std::vector<AutostartCase> cases;
    for (size_t kind = 0; kind < std::size(kind_cases); ++kind)
        for (size_t machine = 0; machine < std::size(routine_machines); ++machine)
            cases.push_back({kind, machine});
    return cases;
}

std::string autostart_case_name(const testing::TestParamInfo<AutostartCase> &info)
{
    return std::string(kind_cases[info.param.kind].name) + "_" +
           routine_machines[info.param.machine].name;
}

// Bars in both borders on every line, in compact mode's line arrays, as random colours.
Bars random_line_bars(std::mt19937 &random, RoutineScene &scene)
{
    Bars bars = bars_new(BarForm::lines);
    for (int i = 0; i < routine_bar_lines; ++i) {
        scene.left[i] = static_cast<uint8_t>(random() & 15);
        scene.right[i] = static_cast<uint8_t>(random() & 15);
        bars.sides[side_left].lines[routine_first_bar_line + i] = scene.left[i];
        bars.sides[side_right].lines[routine_first_bar_line + i] = scene.right[i];
    }
    return bars;
}

// Puts `program` into memory as the emulator's autostart does and starts it as RUN does:
// through the SYS of its BASIC line.
void autostart(C64 *m, std::span<const uint8_t> program)
{
    const uint16_t load = static_cast<uint16_t>(program[0] | program[1] << 8);
    ASSERT_EQ(load, basic_start);
    const std::span<const uint8_t> body = program.subspan(2);
    c64_load(m, load, body);
    const uint16_t end = static_cast<uint16_t>(load + body.size());
    const uint8_t start_bytes[] = {uint8_t(basic_start), uint8_t(basic_start >> 8)};
    c64_load(m, basic_start_pointer, start_bytes);
    const uint8_t end_bytes[] = {uint8_t(end), uint8_t(end >> 8)};
    for (uint16_t pointer : basic_end_pointers)
        c64_load(m, pointer, end_bytes);
    const uint16_t sys = sfx_run_sys_address(program);
    ASSERT_NE(sys, 0) << "the program has no SYS line";
    c64_start(m, sys);
}

// Runs until the processor stands at the unpacked image's entry; false when it never does.
bool run_to_entry(C64 *m)
{
    for (int i = 0; i < 4000000 && !c64_jammed(m); ++i) {
        if (c64_pc(m) == sfx_run_entry)
            return true;
        c64_run_instructions(m, 1);
    }
    return false;
}

class AutostartedProgram : public testing::TestWithParam<AutostartCase> {};

TEST_P(AutostartedProgram, UnpacksAndShowsTheWorksBars)
{
    const KindCase &kind = kind_cases[GetParam().kind];
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    const unsigned seed = static_cast<unsigned>(GetParam().kind * 8 + GetParam().machine);
    std::mt19937 random(seed);
    PictureData picture = fixture_random_picture(seed);
    picture.format = kind.format;
    RoutineScene scene;
    const Bars bars = random_line_bars(random, scene);
    scene.base = static_cast<uint8_t>(random() & 15);
    const std::vector<guint8> image =
        export_build_work_image(kind.kind, picture, bars, scene.base, false);

    EmulatorProgram written;
    GError *error = nullptr;
    ASSERT_TRUE(emulator_write_program(image, "scene.prg", written, &error))
        << (error ? error->message : "");
    const std::string text = fixture_read_file(written.file);
    EXPECT_EQ(written.file, written.folder + "/scene.prg");
    EXPECT_EQ(tmp_entries(run_folder_prefix),
              std::vector<std::string>{written.folder.substr(written.folder.rfind('/') + 1)});
    emulator_remove_program(written);
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
    const std::vector<uint8_t> program(text.begin(), text.end());
    ASSERT_GT(program.size(), 8u);

    C64Holder m(c64_new(machine.timing));
    autostart(m.get(), program);
    ASSERT_TRUE(run_to_entry(m.get())) << "the program never entered the unpacked image";
    for (size_t i = 2; i < image.size(); ++i)
        ASSERT_EQ(c64_peek_ram(m.get(), static_cast<uint16_t>(basic_start + i - 2)), image[i])
            << "the unpacked image differs at offset " << i;
    const uint64_t first = routine_run_start_up(m.get());
    ASSERT_FALSE(c64_jammed(m.get()));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(c64_peek_ram(m.get(), static_cast<uint16_t>(screen_matrix + i)),
                  picture.screen_ram[i])
            << "the screen matrix differs at " << i;
    routine_run_to(m.get(), first + 3, 0, 1);
    routine_expect_bar_frames(m.get(), scene, first, 3);
}

INSTANTIATE_TEST_SUITE_P(KindsAndMachines, AutostartedProgram,
                         testing::ValuesIn(autostart_cases()), autostart_case_name);

// The emulator's option for each machine, after which come the autostart options and the
// file, last.
TEST(EmulatorArguments, NameTheMachineAndAutostartTheFile)
{
    const struct {
        EmulatorMachine machine;
        const char *option;
    } cases[] = {
        {EmulatorMachine::pal, "-pal"},
        {EmulatorMachine::ntsc, "-ntsc"},
        {EmulatorMachine::ntsc_old, "-ntscold"},
        {EmulatorMachine::pal_n, "-paln"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const std::vector<std::string> expected = {
            "/opt/vice/x64sc", c.option, "-autostartprgmode", "1", "-autostart",
            "/tmp/velmora-run-1/a b;c.prg"};
        EXPECT_EQ(emulator_arguments("/opt/vice/x64sc", c.machine, "/tmp/velmora-run-1/a b;c.prg"),
                  expected);
    }
}

TEST(EmulatorProgramName, IsThePlainStemOfTheWork)
{
    const struct {
        const char *source;
        const char *name;
    } cases[] = {
        {"/home/a/scene.kla", "scene.prg"},
        {"/home/a/raster bars.final.ini", "raster_bars_final.prg"},
        {"/home/a/demo:part 2;rm -rf.koa", "demo_part_2_rm_-rf.prg"},
        {"/home/a/b\xc3\xa4r.kla", "b_r.prg"},
        {"/home/a/\xc3\xa4.kla", "work.prg"},
        {"/home/a/.hidden", "hidden.prg"},
        {"/home/a/noext", "noext.prg"},
        {nullptr, "work.prg"},
        {"", "work.prg"},
        {"/home/a/0123456789012345678901234567890123456789xyz.kla",
         "0123456789012345678901234567890123456789.prg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source ? c.source : "(none)");
        EXPECT_EQ(emulator_program_name(c.source), c.name);
    }
}


std::string found_program(const char *chosen, std::string *message = nullptr)
{
    GError *error = nullptr;
    const StringHolder found(emulator_find_program(chosen, &error));
    if (message)
        *message = error ? error->message : "";
    g_clear_error(&error);
    return found ? found.get() : "";
}

TEST(EmulatorProgram, IsTheChosenOneElseX64scThenX64OnThePath)
{
    FixtureFolder first, second;
    const std::string x64_first = first.write_text("x64", "#!/bin/sh\n");
    const std::string x64sc_second = second.write_text("x64sc", "#!/bin/sh\n");
    const std::string plain = second.write_text("plain", "not a program");
    for (const std::string &file : {x64_first, x64sc_second})
        ASSERT_EQ(g_chmod(file.c_str(), 0755), 0);
    const PathGuard path(first.path() + ":" + second.path());

    // x64sc wins wherever it is on the PATH; without it, x64.
    EXPECT_EQ(found_program(nullptr), x64sc_second);
    EXPECT_EQ(found_program(""), x64sc_second);
    g_remove(x64sc_second.c_str());
    EXPECT_EQ(found_program(nullptr), x64_first);
    // A chosen program is taken as it is; starting it tells whether it can run.
    EXPECT_EQ(found_program(plain.c_str()), plain);

    std::string message;
    EXPECT_EQ(found_program(first.file("gone").c_str(), &message), "");
    EXPECT_EQ(message, "The emulator program \"" + first.file("gone") +
                           "\" chosen in the preferences does not exist");
    g_remove(x64_first.c_str());
    EXPECT_EQ(found_program(nullptr, &message), "");
    EXPECT_EQ(message, "No emulator was found: neither \"x64sc\" nor \"x64\" is in a folder of "
                       "the PATH, \"" + first.path() + ":" + second.path() + "\"");
}

// The image of a hires picture without bars.
std::vector<guint8> plain_image()
{
    return export_build_work_image(ExportKind::hires, fixture_random_picture(1),
                                   bars_new(BarForm::lists), 0, false);
}

// Whatever the emulator left in the folder goes with it; a link is removed, not followed.
TEST(EmulatorProgram, RemovingItTakesTheWholeFolder)
{
    FixtureFolder outside;
    const std::string kept = outside.write_text("kept", "the user's");
    EmulatorProgram written;
    ASSERT_TRUE(emulator_write_program(plain_image(), "work.prg", written, nullptr));
    ASSERT_EQ(g_mkdir((written.folder + "/snapshots").c_str(), 0700), 0);
    const std::string snapshot = written.folder + "/snapshots/1.vsf";
    ASSERT_TRUE(g_file_set_contents(snapshot.c_str(), "x", 1, nullptr));
    ASSERT_EQ(symlink(outside.path().c_str(), (written.folder + "/link").c_str()), 0);
    emulator_remove_program(written);
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
    EXPECT_EQ(fixture_read_file(kept), "the user's");
}

TEST(EmulatorProgram, AFailedWriteLeavesNoFolder)
{
    ASSERT_NE(std::string(g_get_tmp_dir()).find("/velmora-tmp-"), std::string::npos)
        << "the test's temporary folder is not its own";
    EmulatorProgram written;
    GError *error = nullptr;
    // A name under a missing folder cannot be written.
    EXPECT_FALSE(emulator_write_program(plain_image(), "missing/scene.prg", written, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, G_FILE_ERROR) << error->message;
    g_error_free(error);
    EXPECT_EQ(written.folder, "");
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
}

}  // namespace
