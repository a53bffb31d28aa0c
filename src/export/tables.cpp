// SPDX-License-Identifier: GPL-2.0-or-later
// The raster tables in each format: binary as the program holds them, source in the syntax
// of each assembler and of C, all of one layout.
#include "export/tables.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/geometry.h"

namespace {

// Turns two per-line colour tables and a base colour into the text or bytes of one export file,
// and maps command-line names and file endings to formats. tables_build picks the writer: binary
// data is put together there, C has its own generator, and the assemblers share one generator that
// a Syntax record steers. Both text generators break the tables into rows of this many entries and
// read whole rows without a bounds check, so a table's size must be a multiple of it: 200 entries
// give 25 rows.
constexpr int entries_per_row = 8;

// The formats' names on the command line.
struct FormatInfo {
    TableFormat format;
    const char *name;
};

constexpr FormatInfo format_infos[] = {
    {TableFormat::binary, "bin"},      {TableFormat::acme, "acme"}, {TableFormat::tass64, "64tass"},
    {TableFormat::kickass, "kickass"}, {TableFormat::ca65, "ca65"}, {TableFormat::c, "c"},
};
// Catches a format added to one list but not the other; it compares the counts alone, not which
// formats they hold.
static_assert(std::size(format_infos) == std::size(table_formats));

// How one assembler writes the same source.
struct Syntax {
    const char *comment;   // starts a comment to the line's end
    const char *constant;  // before "raster_base = ..."
    const char *label_end; // after a label
    const char *bytes;     // the directive of a row of bytes
    const char *exports;   // a line that makes the names known to other modules, or none
};

constexpr Syntax acme_syntax = {";", "", "", "!byte", nullptr};
constexpr Syntax tass64_syntax = {";", "", "", ".byte", nullptr};
constexpr Syntax kickass_syntax = {"//", ".const ", ":", ".byte", nullptr};
constexpr Syntax ca65_syntax = {";", "", ":", ".byte",
                                ".export raster_left, raster_right, raster_base"};

// ACME is also the fallback for binary and C, which tables_build handles before it gets here. A
// new assembler needs its own case, or it is silently written in ACME's syntax.
const Syntax &syntax_of(TableFormat format)
{
    switch (format) {
    case TableFormat::tass64:
        return tass64_syntax;
    case TableFormat::kickass:
        return kickass_syntax;
    case TableFormat::ca65:
        return ca65_syntax;
    default:
        return acme_syntax;
    }
}

// Plain text without comment marks, since each generator adds its own. The C source puts the lines
// inside one block comment, so none may contain the mark that closes it.
constexpr const char *header_lines[] = {
    "Raster tables made by Velmora: the border colour of each raster line 51 to 250,",
    "left (raster_left) and right (raster_right) of the picture; a line without a bar",
    "has the base colour (raster_base).",
};

std::string row_lines(int first)
{
    char text[32];
    std::snprintf(text, sizeof text, "lines %d-%d", first_editable_line + first,
                  first_editable_line + first + entries_per_row - 1);
    return text;
}

// Keeps the low byte only and pads to two digits, so 14 with "$" becomes "$0e". The buffer leaves
// room for a prefix of up to five characters.
std::string hex(int value, const char *prefix)
{
    char text[8];
    std::snprintf(text, sizeof text, "%s%02x", prefix, value & 0xFF);
    return text;
}

std::string assembler_source(const Syntax &syntax, const ExportTable &left,
                             const ExportTable &right, int base_color)
{
    std::string text;
    for (const char *line : header_lines)
        text += std::string(syntax.comment) + " " + line + "\n";
    text += "\n";
    // Tested first because a std::string must not be built from a null pointer.
    if (syntax.exports)
        text += std::string(syntax.exports) + "\n\n";
    text += std::string(syntax.constant) + "raster_base = " + hex(base_color, "$") + "\n";
    const struct {
        const char *label;
        const ExportTable &table;
    } tables[] = {{"raster_left", left}, {"raster_right", right}};
    for (const auto &t : tables) {
        text += std::string("\n") + t.label + syntax.label_end + "\n";
        for (int row = 0; row < int(t.table.size()); row += entries_per_row) {
            text += std::string("\t") + syntax.bytes + " ";
            // The comma goes before each entry but the first, so that the directive's list does
            // not end in one.
            for (int i = row; i < row + entries_per_row; ++i)
                text += (i > row ? "," : "") + hex(t.table[i], "$");
            text += std::string("\t") + syntax.comment + " " + row_lines(row) + "\n";
        }
    }
    return text;
}

std::string c_source(const ExportTable &left, const ExportTable &right, int base_color)
{
    std::string text = "/*\n";
    for (const char *line : header_lines)
        text += std::string(" * ") + line + "\n";
    // An enumerator is a constant expression in C, so it can also serve in case labels and array
    // sizes.
    text += " */\n\nenum { raster_base = " + hex(base_color, "0x") + " };\n";
    const struct {
        const char *name;
        const ExportTable &table;
    } tables[] = {{"raster_left", left}, {"raster_right", right}};
    for (const auto &t : tables) {
        text += std::string("\nconst unsigned char ") + t.name + "[" +
                std::to_string(t.table.size()) + "] = {\n";
        for (int row = 0; row < int(t.table.size()); row += entries_per_row) {
            text += "\t";
            // A comma after the last entry is fine here, as C allows it in an initializer.
            for (int i = row; i < row + entries_per_row; ++i)
                text += hex(t.table[i], "0x") + ",";
            text += " /* " + row_lines(row) + " */\n";
        }
        text += "};\n";
    }
    return text;
}

}  // namespace

std::optional<TableFormat> tables_format_of_name(const char *name)
{
    // The match is exact and case-sensitive: "ACME" finds nothing. The name must not be null.
    for (const FormatInfo &info : format_infos)
        if (g_str_equal(name, info.name))
            return info.format;
    return std::nullopt;
}

TableEnding tables_ending_of(const char *path)
{
    const struct {
        const char *ending;
        TableEnding kind;
    } endings[] = {{".bin", TableEnding::binary}, {".prg", TableEnding::program},
                   {".asm", TableEnding::source}, {".s", TableEnding::source},
                   {".a", TableEnding::source},   {".c", TableEnding::c},
                   {".h", TableEnding::c}};
    // Only the last dot counts, so "bars.c.bin" is binary. A dot before the last separator belongs
    // to a directory, which leaves "my.c/tables" without an ending.
    const char *dot = std::strrchr(path, '.');
    const char *slash = std::strrchr(path, G_DIR_SEPARATOR);
    if (!dot || (slash && dot < slash))
        return TableEnding::unknown;
    for (const auto &e : endings)
        if (g_ascii_strcasecmp(dot, e.ending) == 0)
            return e.kind;
    return TableEnding::unknown;
}

std::string tables_build(TableFormat format, const ExportTable &left, const ExportTable &right,
                         int base_color, std::optional<guint16> load_address)
{
    switch (format) {
    case TableFormat::binary: {
        std::string bytes;
        // Low byte first, as a PRG file has it: $C000 is written as 00 C0. The source formats
        // ignore the address.
        if (load_address) {
            bytes += char(*load_address & 0xFF);
            bytes += char(*load_address >> 8);
        }
        // No gap or base colour is stored, so with 200 entries each the right table starts 200
        // bytes after the left.
        bytes.append(left.begin(), left.end());
        bytes.append(right.begin(), right.end());
        return bytes;
    }
    case TableFormat::c:
        return c_source(left, right, base_color);
    default:
        return assembler_source(syntax_of(format), left, right, base_color);
    }
}
