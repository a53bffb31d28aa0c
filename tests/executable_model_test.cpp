// SPDX-License-Identifier: GPL-2.0-or-later
// Exported programs of each kind run in the C64 model as RUN starts them, on the four
// machine timings: the picture data where the display reads them, the display registers,
// and every border colour store of the tables in its cycle. Once more for a multicolour
// program with re-encoded picture data, which must show the same picture.
#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "c64/c64.h"
#include "export/image.h"
#include "picture/reencode.h"
#include "support/core/picture_fixtures.h"
#include "support/core/routine_fixtures.h"

namespace {

constexpr uint16_t screen_matrix = 0x0400;
constexpr uint16_t color_ram = 0xD800;
constexpr uint16_t bitmap_address = 0x2000;

struct ProgramCase {
    size_t kind;  // index into routine_kinds
    bool reencode;
    size_t machine;
};

void PrintTo(const ProgramCase &c, std::ostream *out)
{
    *out << routine_kinds[c.kind].name << (c.reencode ? " re-encoded" : "") << " on "
         << routine_machines[c.machine].name;
}

std::string program_case_name(const testing::TestParamInfo<ProgramCase> &info)
{
    return std::string(routine_kinds[info.param.kind].name) +
           (info.param.reencode ? "_reencoded_" : "_") + routine_machines[info.param.machine].name;
}

std::vector<ProgramCase> program_cases()
{
    std::vector<ProgramCase> cases;
    for (size_t machine = 0; machine < std::size(routine_machines); ++machine) {
        for (size_t kind = 0; kind < std::size(routine_kinds); ++kind)
            cases.push_back({kind, false, machine});
        cases.push_back({1, true, machine});
    }
    return cases;
}

ExportKind export_kind_of(const RoutineKind &kind)
{
    if (&kind.image == &code_raster_hires)
        return ExportKind::hires;
    return &kind.image == &code_raster_mc ? ExportKind::multicolour : ExportKind::petscii;
}

// `count` bytes of C64 memory from `address`, RAM or colour RAM as the processor reads it,
// the latter by its low nibble.
std::vector<guint8> memory(const C64 *m, uint16_t address, int count)
{
    std::vector<guint8> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(address >= color_ram ? c64_peek(m, address + i) & 15
                                             : c64_peek_ram(m, address + i));
    return bytes;
}

template <typename Block>
std::vector<guint8> low_nibbles(const Block &block)
{
    std::vector<guint8> bytes;
    for (guint8 b : block)
        bytes.push_back(b & 15);
    return bytes;
}

template <typename Block>
std::vector<guint8> bytes_of(const Block &block)
{
    return std::vector<guint8>(block.begin(), block.end());
}

class ExportedProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(ExportedProgram, ShowsThePictureAndTheBarsInTheirCycles)
{
    const RoutineKind &kind = routine_kinds[GetParam().kind];
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    const unsigned seed = static_cast<unsigned>(GetParam().kind * 8 + GetParam().machine);
    std::mt19937 random(seed);
    PictureData picture = fixture_random_picture(seed);
    picture.lowercase_charset = kind.lowercase ? 1 : 0;
    const RoutineScene scene = routine_random_scene(random);
    const ExportKind export_kind = export_kind_of(kind);
    const std::vector<guint8> image = export_build_image(
        export_kind, {picture, scene.left, scene.right, scene.base, GetParam().reencode});

    // LOAD puts the bytes after the load address there; RUN's SYS 2061 starts the routine.
    ASSERT_EQ(image[0] | image[1] << 8, raster_routine_address);
    C64Holder m(c64_new(machine.timing));
    c64_load(m.get(), raster_routine_address, std::span(image).subspan(2));
    c64_start(m.get(), routine_entry_point);
    const uint64_t first = routine_run_start_up(m.get());
    ASSERT_FALSE(c64_jammed(m.get()));

    PictureData shown = picture;
    if (GetParam().reencode)
        reencode_process_picture_mc(picture, shown);
    EXPECT_EQ(memory(m.get(), screen_matrix, 1000), bytes_of(shown.screen_ram));
    if (export_kind != ExportKind::hires) {
        EXPECT_EQ(memory(m.get(), color_ram, 1000), low_nibbles(shown.color_ram));
        EXPECT_EQ(c64_peek(m.get(), 0xD021) & 15, shown.background_color & 15);
    }
    if (export_kind != ExportKind::petscii) {
        EXPECT_EQ(memory(m.get(), bitmap_address, 8000), bytes_of(shown.bitmap));
    }
    EXPECT_EQ(c64_peek(m.get(), 0xD011) & 0x7F, kind.d011);
    EXPECT_EQ(c64_peek(m.get(), 0xD018) & 0xFE, kind.d018 & 0xFE);
    EXPECT_EQ(c64_peek(m.get(), 0xD016) & 0x1F, kind.d016 & 0x1F);
    EXPECT_EQ(c64_peek(m.get(), 0xD015), 0);

    if (GetParam().reencode) {
        // Re-encoded data, read back from where the display takes it, shows the same
        // pixels as the picture the editor loaded.
        const std::vector<guint8> bitmap = memory(m.get(), bitmap_address, 8000);
        const std::vector<guint8> screen = memory(m.get(), screen_matrix, 1000);
        const std::vector<guint8> colour = memory(m.get(), color_ram, 1000);
        EXPECT_TRUE(fixture_rendered_multicolour(bitmap.data(), screen.data(), colour.data(),
                                                 c64_peek(m.get(), 0xD021) & 15) ==
                    fixture_rendered_multicolour(picture))
            << "the re-encoded picture shows other pixels";
    }

    routine_run_to(m.get(), first + 3, 0, 1);
    routine_expect_bar_frames(m.get(), scene, first, 3);
}

INSTANTIATE_TEST_SUITE_P(AllKindsAndMachines, ExportedProgram, testing::ValuesIn(program_cases()),
                         program_case_name);

}  // namespace
