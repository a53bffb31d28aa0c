// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher's programs in the C64 model: started as RUN starts them, each
// unpacks the exact image without a store to the I/O area, leaves the display on and
// enters the image with the machine as RUN leaves it, after which the
// raster routine stores the border colours exactly as the uncrunched program does.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/sfx.h"
#include "support/core/crunch_fixtures.h"
#include "support/core/routine_fixtures.h"
#include "support/core/sfx_run.h"

namespace {

constexpr uint16_t processor_port = 0x0001;
constexpr uint16_t vic_control = 0xD011;
constexpr uint8_t display_on = 0x10;
constexpr uint8_t decimal_flag = 0x08;

struct KindCase {
    const char *name;
    ExportKind kind;
};

constexpr KindCase kind_cases[] = {
    {"hires", ExportKind::hires},
    {"multicolour", ExportKind::multicolour},
    {"petscii", ExportKind::petscii},
};

struct SfxCase {
    size_t scene;    // into crunch_scenes
    size_t kind;     // into kind_cases
    size_t machine;  // into routine_machines
};

std::string sfx_case_name(const testing::TestParamInfo<SfxCase> &info)
{
    return std::string(crunch_scenes[info.param.scene].name) + "_" +
           kind_cases[info.param.kind].name + "_" + routine_machines[info.param.machine].name;
}

std::vector<SfxCase> sfx_cases()
{
    std::vector<SfxCase> cases;
    for (size_t scene = 0; scene < std::size(crunch_scenes); ++scene)
        for (size_t kind = 0; kind < std::size(kind_cases); ++kind)
            for (size_t machine = 0; machine < std::size(routine_machines); ++machine)
                cases.push_back({scene, kind, machine});
    return cases;
}

// Empty when the RAM from $0801 holds `body`, else the first address that differs.
std::string image_difference(const C64 *m, const std::vector<uint8_t> &body)
{
    for (size_t i = 0; i < body.size(); ++i) {
        const uint16_t address = static_cast<uint16_t>(sfx_load_address + i);
        if (c64_peek_ram(m, address) != body[i])
            return "at " + std::to_string(address) + ": " +
                   std::to_string(c64_peek_ram(m, address)) + " instead of " +
                   std::to_string(body[i]);
    }
    return "";
}

// The border stores of three frames from the routine's first, their frames counted from it.
std::vector<C64BorderWrite> routine_frames(C64 *m)
{
    const uint64_t first = routine_run_start_up(m);
    routine_run_to(m, first + 3, 0, 1);
    std::vector<C64BorderWrite> writes;
    for (uint64_t frame = first; frame < first + 3; ++frame)
        for (C64BorderWrite write : routine_writes_in_frame(m, frame)) {
            write.frame -= first;
            writes.push_back(write);
        }
    return writes;
}

class CrunchedProgram : public testing::TestWithParam<SfxCase> {};

TEST_P(CrunchedProgram, UnpacksTheImageAndRunsItsBars)
{
    const std::vector<guint8> image =
        crunch_fixture_image(crunch_scenes[GetParam().scene].scene,
                             kind_cases[GetParam().kind].kind);
    std::vector<guint8> program;
    ASSERT_TRUE(sfx_build(image, program));
    const C64Timing timing = routine_machines[GetParam().machine].timing;

    C64Holder m(c64_new(timing));
    ASSERT_GT(sfx_run_to_entry(m.get(), program), 0u) << "the program never entered the image";
    EXPECT_EQ(c64_io_store_count(m.get()), 0u) << "the decruncher stored to the I/O area";
    const std::vector<uint8_t> body(image.begin() + 2, image.end());
    EXPECT_EQ(image_difference(m.get(), body), "");
    EXPECT_EQ(c64_peek(m.get(), processor_port), 0x37);
    EXPECT_EQ(c64_peek(m.get(), vic_control) & display_on, display_on);
    const std::vector<C64BorderWrite> crunched = routine_frames(m.get());
    ASSERT_FALSE(c64_jammed(m.get()));

    C64Holder plain(c64_new(timing));
    c64_load(plain.get(), sfx_load_address, body);
    c64_start(plain.get(), routine_entry_point);
    EXPECT_EQ(routine_first_difference(crunched, routine_frames(plain.get())), "");
}

INSTANTIATE_TEST_SUITE_P(ScenesKindsAndMachines, CrunchedProgram,
                         testing::ValuesIn(sfx_cases()), sfx_case_name);

// Loads `program` and runs it from a prelude that first sets decimal mode, as SYS does when
// the flags at $030F ask for it; the cycles to $080D, 0 when it never got there.
uint64_t run_in_decimal_mode(C64 *m, const std::vector<guint8> &program)
{
    constexpr uint16_t prelude = 0xC000;
    const uint16_t sys = sfx_run_sys_address(program);
    const std::vector<uint8_t> sed_jmp = {0xF8, 0x4C, static_cast<uint8_t>(sys),
                                          static_cast<uint8_t>(sys >> 8)};
    c64_load(m, static_cast<uint16_t>(program[0] | program[1] << 8),
             std::span(program).subspan(2));
    c64_load(m, prelude, sed_jmp);
    c64_start(m, prelude);
    for (int i = 0; i < 4000000 && !c64_jammed(m); ++i) {
        if (c64_pc(m) == sfx_run_entry)
            return c64_cycle_count(m);
        c64_run_instructions(m, 1);
    }
    return 0;
}

// Images the picture exports never make: large ones up to the limit, with matches from far
// back, and a program started with decimal mode set.
TEST(CrunchedImages, UnpackAtEveryDistanceAndWhateverTheDecimalFlag)
{
    std::mt19937 random(11);
    // Blocks of noise that come back, changed a little, from up to 30 KB before.
    std::vector<guint8> blocks[4];
    for (auto &block : blocks) {
        block.resize(2000);
        for (guint8 &b : block)
            b = static_cast<guint8>(random());
    }
    std::vector<guint8> large = {sfx_load_address & 0xFF, sfx_load_address >> 8};
    while (large.size() < 2 + (sfx_image_end_limit - sfx_load_address) - 2048) {
        std::vector<guint8> block = blocks[random() % 4];
        block[random() % block.size()] ^= 0x5A;
        large.insert(large.end(), block.begin(), block.end());
    }
    const std::vector<guint8> picture =
        crunch_fixture_image(CrunchScene::gradient, ExportKind::multicolour);
    const struct {
        const char *name;
        const std::vector<guint8> &image;
        bool decimal;
    } cases[] = {
        {"large, far matches", large, false},
        {"picture, decimal mode set", picture, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<guint8> program;
        ASSERT_TRUE(sfx_build(c.image, program));
        C64Holder m(c64_new(C64Timing::pal));
        const uint64_t cycles = c.decimal ? run_in_decimal_mode(m.get(), program)
                                          : sfx_run_to_entry(m.get(), program, 8000000);
        ASSERT_GT(cycles, 0u) << "the program never entered the image";
        EXPECT_EQ(c64_status(m.get()) & decimal_flag, 0) << "the image entered in decimal mode";
        const std::vector<uint8_t> body(c.image.begin() + 2, c.image.end());
        EXPECT_EQ(image_difference(m.get(), body), "");
    }
}

}  // namespace
