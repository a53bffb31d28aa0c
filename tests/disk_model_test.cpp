// SPDX-License-Identifier: GPL-2.0-or-later
// The exported program on a disk image, read back by the tests' own D64 reader and run in
// the C64 model as LOAD"*",8,1 and RUN start it: the disk and its first file named after
// the work, the file exactly as the chosen cruncher makes it, and the bars in their cycles
// as the exported program shows them. The outside cruncher's file reaches the disk as it
// left it, and the target stays as it was when the program cannot be made.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/d64.h"
#include "export/disk.h"
#include "export/sfx.h"
#include "support/core/d64_reader.h"
#include "support/core/files.h"
#include "support/core/outside_cruncher_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/core/routine_fixtures.h"
#include "support/core/sfx_run.h"

namespace {

struct DiskCase {
    const char *name;
    ExportKind kind;
    ExportCruncher cruncher;
};

constexpr DiskCase disk_cases[] = {
    {"hires_builtin", ExportKind::hires, ExportCruncher::builtin},
    {"multicolour_builtin", ExportKind::multicolour, ExportCruncher::builtin},
    {"petscii_builtin", ExportKind::petscii, ExportCruncher::builtin},
    {"multicolour_uncrunched", ExportKind::multicolour, ExportCruncher::none},
    {"petscii_uncrunched", ExportKind::petscii, ExportCruncher::none},
};

RoutineScene random_scene(unsigned seed)
{
    // A fixed seed gives the same mt19937 sequence on every run, so a failing scene can be
    // repeated.
    std::mt19937 random(seed);
    return routine_random_scene(random);
}

std::vector<guint8> read_bytes(const std::string &path)
{
    const std::string text = fixture_read_file(path);
    // Bytes from 0x80 up may be negative as char; the conversion to guint8 wraps them back to the
    // same byte.
    return std::vector<guint8>(text.begin(), text.end());
}

class ExportedDisk : public testing::TestWithParam<DiskCase> {};

TEST_P(ExportedDisk, HoldsTheProgramThatRunsTheBars)
{
    const DiskCase &c = GetParam();
    // Both seeds depend on the kind alone, so the builtin and uncrunched cases of one kind share
    // picture and scene and differ only in the cruncher.
    const PictureData picture = fixture_random_picture(unsigned(c.kind) + 3);
    const RoutineScene scene = random_scene(unsigned(c.kind));
    const std::vector<guint8> image =
        export_build_image(c.kind, {picture, scene.left, scene.right, scene.base, false});
    // Without a cruncher the file must equal the image itself; the builtin cruncher replaces this
    // copy. disk_write_image below still gets the plain image and has to do its own crunching.
    std::vector<guint8> program = image;
    if (c.cruncher == ExportCruncher::builtin) {
        ASSERT_TRUE(sfx_build(image, program));
    }

    const FixtureFolder folder;
    const std::string target = folder.file("scene.d64");
    GError *error = nullptr;
    ASSERT_TRUE(disk_write_image(target.c_str(), image, "SUNSET", c.cruncher, nullptr, &error))
        << error->message;

    const std::vector<guint8> disk = read_bytes(target);
    ASSERT_EQ(disk.size(), d64_image_size);
    const D64Read read = d64_read(disk);
    // ADD_FAILURE does not end the test, so the reader's faults are all reported.
    for (const std::string &fault : read.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(read.disk_name, "SUNSET");
    EXPECT_EQ(read.disk_id, d64_disk_id("SUNSET"));
    EXPECT_EQ(read.dos_type, "2A");
    ASSERT_EQ(read.files.size(), 1u);
    const D64ReadFile &file = read.files[0];
    // Bit 7 marks the file as properly closed and the low bits hold type 2, PRG: 0x80 | 0x02 =
    // 0x82.
    EXPECT_EQ(file.type, 0x82) << "a closed PRG";
    EXPECT_EQ(file.name, "SUNSET");
    EXPECT_TRUE(file.bytes == program) << "the file is not the program the cruncher made";
    EXPECT_EQ(read.free_blocks, int(d64_free_blocks) - file.blocks);

    // LOAD"*",8,1 loads the first file where its first two bytes say; RUN starts its SYS.
    ASSERT_GE(file.bytes.size(), 2u);
    // The load address is stored low byte first: 0x01 | 0x08 << 8 = 0x0801.
    EXPECT_EQ(file.bytes[0] | file.bytes[1] << 8, 0x0801);
    C64Holder m(c64_new(C64Timing::pal));
    if (c.cruncher == ExportCruncher::builtin) {
        ASSERT_GT(sfx_run_to_entry(m.get(), file.bytes), 0u) << "it never entered the image";
    } else {
        // The two address bytes are not part of the program in memory, so they are skipped before
        // the rest goes to 0x0801.
        c64_load(m.get(), 0x0801, std::span(file.bytes).subspan(2));
        c64_start(m.get(), sfx_run_sys_address(file.bytes));
    }
    const uint64_t first = routine_run_start_up(m.get());
    // A jammed processor executes nothing more, so running on to the bars would be pointless.
    ASSERT_FALSE(c64_jammed(m.get()));
    routine_run_to(m.get(), first + 3, 0, 1);
    routine_expect_bar_frames(m.get(), scene, first, 3);
}

INSTANTIATE_TEST_SUITE_P(KindsAndCrunchers, ExportedDisk, testing::ValuesIn(disk_cases),
                         [](const testing::TestParamInfo<DiskCase> &info) {
                             // GoogleTest takes only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(info.param.name);
                         });

TEST(ExportedDiskCruncher, TheOutsideCrunchersFileIsTheDisksAndAFailureKeepsTheTarget)
{
    const PictureData picture = fixture_random_picture(9);
    const RoutineScene scene = random_scene(9);
    const std::vector<guint8> image = export_build_image(
        ExportKind::hires, {picture, scene.left, scene.right, scene.base, false});
    const CruncherFolder cruncher;
    cruncher.install_stand_in();
    const FixtureFolder folder;
    const std::string target = folder.file("scene.d64");
    GError *error = nullptr;
    ASSERT_TRUE(disk_write_image(target.c_str(), image, "SCENE", ExportCruncher::outside,
                                 cruncher.path().c_str(), &error))
        << error->message;
    const D64Read read = d64_read(read_bytes(target));
    EXPECT_TRUE(read.faults.empty());
    ASSERT_EQ(read.files.size(), 1u);
    const std::string on_disk(read.files[0].bytes.begin(), read.files[0].bytes.end());
    EXPECT_TRUE(on_disk == std::string(image.begin(), image.begin() + stand_in_kept_bytes) +
                               stand_in_marker)
        << "the disk does not hold what the cruncher left";

    // This overwrites the disk just written at the same path, so that any write by the failing
    // export shows.
    folder.write_text("scene.d64", "precious");
    cruncher.set_ending("3");
    EXPECT_FALSE(disk_write_image(target.c_str(), image, "SCENE", ExportCruncher::outside,
                                  cruncher.path().c_str(), &error));
    // The error was still null after the first, successful call, so it can be passed again; once
    // set, it belongs to the caller.
    ASSERT_NE(error, nullptr);
    g_error_free(error);
    EXPECT_EQ(fixture_read_file(target), "precious");
}

TEST(ExportedDiskName, TheDiskIsNamedAfterTheWorksFile)
{
    // Upper case and a dropped extension do not count as a change; cutting to 16 characters or
    // replacing characters does. Only the last extension goes, and a leading dot does not start
    // one, so ".ini" stays whole.
    const struct {
        const char *path;
        const char *name;
        bool changed;
    } cases[] = {
        {"/work/a.b/sunset.ini", "SUNSET", false},
        {"/work/a.b/sunset", "SUNSET", false},
        {"archive.tar.kla", "ARCHIVE.TAR", false},
        {"/work/a project name of exactly forty letters.ini", "A PROJECT NAME O", true},
        {"/work/Grüße_2.ini", "GRUSSE-2", true},
        {"/work/.ini", ".INI", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Starts as the opposite of the expected value, so the check fails if disk_name_of leaves
        // it unwritten.
        bool changed = !c.changed;
        EXPECT_EQ(disk_name_of(c.path, changed), c.name);
        EXPECT_EQ(changed, c.changed);
    }
}

}  // namespace
