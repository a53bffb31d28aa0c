// SPDX-License-Identifier: GPL-2.0-or-later
// The raster tables in every format against the exported program's own tables: each
// assembler source assembled by its real assembler, the C array compiled and run, the
// binary read as it is; KickAssembler, which is not packaged, against a hand-checked
// fixture. The C array also compiles for the C64 with cc65. Also which format a file's name
// and a format's name stand for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/holders.h"
#include "export/executable.h"
#include "export/tables.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"

namespace {

constexpr int base_color = 6;
// Where the exported program keeps what the tables hold.
constexpr std::size_t image_left = 770, image_right = 1026, image_base = 1281;
// Where the test's own programs put the tables; after them come the base colour and the
// labels' addresses.
constexpr int origin = 0x1000;

Bars scene_bars()
{
    Bars bars = bars_new(BarForm::lists);
    bars.sides[side_left].list = {{51, 1, 2}, {100, 20, 7}, {110, 3, 1}, {250, 1, 14}};
    bars.sides[side_right].list = {{60, 5, 9}, {245, 10, 15}};
    return bars;
}

// What the exported program holds: its left and right table, then the base colour and the
// addresses the labels have when the tables start at `origin`.
std::string expected_from_program()
{
    const PictureData picture = fixture_random_picture(5);
    const std::vector<guint8> image = export_build_work_image(ExportKind::hires, picture,
                                                              scene_bars(), base_color, false);
    std::string expected(image.begin() + image_left, image.begin() + image_left + 200);
    expected.append(image.begin() + image_right, image.begin() + image_right + 200);
    const int right = origin + 200;
    expected += {char(image[image_base]), char(origin & 0xFF), char(origin >> 8),
                 char(right & 0xFF), char(right >> 8)};
    return expected;
}

std::string tables_of(TableFormat format, std::optional<guint16> load_address = std::nullopt)
{
    ExportTable left, right;
    export_get_tables(scene_bars(), base_color, left, right);
    return tables_build(format, left, right, base_color, load_address);
}

// Runs `argv` in `folder`; its standard output, or a failure naming what it said.
std::string run(const std::string &folder, std::vector<std::string> argv)
{
    const StringHolder program(g_find_program_in_path(argv[0].c_str()));
    if (!program) {
        ADD_FAILURE() << argv[0] << " is not installed; setup.sh's test packages bring it";
        return "";
    }
    std::vector<char *> args;
    for (std::string &arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    char *out = nullptr, *err = nullptr;
    int status = 0;
    GError *error = nullptr;
    if (!g_spawn_sync(folder.c_str(), args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                      nullptr, &out, &err, &status, &error)) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return "";
    }
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << argv[0] << ": " << err;
    std::string output(out);
    g_free(out);
    g_free(err);
    return output;
}

// Each assembler with a program of its syntax that includes the tables at `origin` and
// adds the base colour and the addresses of both labels.
struct AssemblerCase {
    TableFormat format;
    const char *tables;
    const char *main_name;
    const char *main;
    std::vector<std::vector<std::string>> commands;  // the last one writes out.bin
};

const AssemblerCase assembler_cases[] = {
    {TableFormat::acme, "tables.a", "main.a",
     "* = $1000\n!source \"tables.a\"\n"
     "!byte raster_base, <raster_left, >raster_left, <raster_right, >raster_right\n",
     {{"acme", "-f", "plain", "-o", "out.bin", "main.a"}}},
    {TableFormat::tass64, "tables.asm", "main.asm",
     "* = $1000\n.include \"tables.asm\"\n"
     ".byte raster_base, <raster_left, >raster_left, <raster_right, >raster_right\n",
     {{"64tass", "--nostart", "-Wall", "-o", "out.bin", "main.asm"}}},
    {TableFormat::ca65, "tables.s", "main.s",
     ".include \"tables.s\"\n"
     ".byte raster_base, <raster_left, >raster_left, <raster_right, >raster_right\n",
     {{"ca65", "main.s", "-o", "main.o"}, {"ld65", "-C", "main.cfg", "main.o", "-o", "out.bin"}}},
};

TEST(RasterTables, EachAssemblerMakesTheProgramsTables)
{
    const std::string expected = expected_from_program();
    for (const AssemblerCase &c : assembler_cases) {
        SCOPED_TRACE(c.commands.front().front());
        const FixtureFolder folder;
        folder.write_text(c.tables, tables_of(c.format));
        folder.write_text(c.main_name, c.main);
        folder.write_text("main.cfg", "MEMORY { RAM: start = $1000, size = $1000, file = %O; }\n"
                                      "SEGMENTS { CODE: load = RAM, type = ro; }\n");
        for (const std::vector<std::string> &command : c.commands)
            run(folder.path(), command);
        EXPECT_EQ(fixture_read_file(folder.file("out.bin")), expected);
    }
}

// The C array compiled strictly, as a source file and as a header, and run: it writes what
// the program holds, with the base colour after the tables.
TEST(RasterTables, TheCArrayCompilesToTheProgramsTables)
{
    const std::string expected = expected_from_program().substr(0, 401);
    for (const char *name : {"tables.c", "tables.h"}) {
        SCOPED_TRACE(name);
        const FixtureFolder folder;
        folder.write_text(name, tables_of(TableFormat::c));
        folder.write_text("main.c",
                          std::string("#include <stdio.h>\n#include \"") + name +
                              "\"\nint main(void)\n{\n"
                              "    fwrite(raster_left, 1, sizeof raster_left, stdout);\n"
                              "    fwrite(raster_right, 1, sizeof raster_right, stdout);\n"
                              "    putchar(raster_base);\n    return 0;\n}\n");
        run(folder.path(), {"cc", "-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror",
                            "-o", "tables", "main.c"});
        EXPECT_EQ(run(folder.path(), {folder.file("tables")}), expected);
    }
}

// cc65, the C compiler of C64 programs, puts both arrays, in their order, into the read-only
// data of the program.
TEST(RasterTables, TheCArrayCompilesForTheC64)
{
    const FixtureFolder folder;
    folder.write_text("tables.c", tables_of(TableFormat::c));
    folder.write_text("rodata.cfg",
                      "MEMORY { RAM: start = $1000, size = $1000, file = %O; }\n"
                      "SEGMENTS { RODATA: load = RAM, type = ro;\n"
                      "    CODE: load = RAM, type = ro, optional = yes;\n"
                      "    DATA: load = RAM, type = rw, optional = yes;\n"
                      "    BSS: load = RAM, type = bss, optional = yes; }\n");
    run(folder.path(), {"cc65", "-O", "tables.c", "-o", "tables.s"});
    run(folder.path(), {"ca65", "tables.s", "-o", "tables.o"});
    run(folder.path(), {"ld65", "-C", "rodata.cfg", "tables.o", "-o", "out.bin"});
    EXPECT_EQ(fixture_read_file(folder.file("out.bin")), expected_from_program().substr(0, 400));
}

TEST(RasterTables, BinaryIsTheProgramsTablesWithAnOptionalLoadAddress)
{
    const std::string tables = expected_from_program().substr(0, 400);
    EXPECT_EQ(tables_of(TableFormat::binary), tables);
    EXPECT_EQ(tables_of(TableFormat::binary, 0xC000), std::string("\x00\xC0", 2) + tables);
    EXPECT_EQ(tables_of(TableFormat::binary, 0x0801), std::string("\x01\x08", 2) + tables);
}

// KickAssembler is no Debian package: its source is compared with one checked by hand
// against its manual (labels end in ":", constants are ".const", comments "//").
TEST(RasterTables, KickAssemblerSourceIsTheCheckedOne)
{
    const char *source_dir = g_getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(source_dir, nullptr);
    ExportTable left, right;
    left.fill(0);
    right.fill(0);
    left[0] = 2;
    left[199] = 14;
    for (int i = 9; i < 17; ++i)
        right[i] = 11;
    EXPECT_EQ(tables_build(TableFormat::kickass, left, right, 0, std::nullopt),
              fixture_read_file(std::string(source_dir) + "/tests/fixtures/tables_kickass.asm"));
}

TEST(RasterTables, NamesAndEndingsTellTheFormat)
{
    const struct {
        const char *name;
        TableFormat format;
    } names[] = {{"bin", TableFormat::binary}, {"acme", TableFormat::acme},
                 {"64tass", TableFormat::tass64}, {"kickass", TableFormat::kickass},
                 {"ca65", TableFormat::ca65},    {"c", TableFormat::c}};
    static_assert(std::size(names) == std::size(table_formats));
    for (const auto &[name, format] : names)
        EXPECT_EQ(tables_format_of_name(name), format) << name;
    for (const char *unknown : {"", "BIN", "kick", "asm", "tass"})
        EXPECT_EQ(tables_format_of_name(unknown), std::nullopt) << unknown;

    const struct {
        const char *path;
        TableEnding ending;
    } endings[] = {
        {"bars.bin", TableEnding::binary},  {"BARS.PRG", TableEnding::program},
        {"bars.prg", TableEnding::program}, {"bars.asm", TableEnding::source},
        {"bars.s", TableEnding::source},    {"bars.a", TableEnding::source},
        {"bars.c", TableEnding::c},         {"bars.h", TableEnding::c},
        {"bars", TableEnding::unknown},     {"bars.txt", TableEnding::unknown},
        {"x.s/bars", TableEnding::unknown}, {"bars.c.txt", TableEnding::unknown},
    };
    for (const auto &e : endings)
        EXPECT_EQ(tables_ending_of(e.path), e.ending) << e.path;
}

}  // namespace
