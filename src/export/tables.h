// SPDX-License-Identifier: GPL-2.0-or-later
// The raster tables for a coder's own program: the two per-line colour tables of the
// exported program, left then right, as binary data or as source for ACME, 64tass,
// KickAssembler, ca65 or a C compiler, and which format a file's name asks for.
#pragma once

#include <optional>
#include <string>

#include <glib.h>

#include "export/image.h"

enum class TableFormat { binary, acme, tass64, kickass, ca65, c };

inline constexpr TableFormat table_formats[] = {TableFormat::binary, TableFormat::acme,
                                                TableFormat::tass64, TableFormat::kickass,
                                                TableFormat::ca65,   TableFormat::c};

// Where a binary file loads when it is a PRG file and no other address is given: $C000,
// the free 4 KB a program's data usually goes to.
inline constexpr guint16 tables_default_load_address = 0xC000;

// The format of a command-line name (bin, acme, 64tass, kickass, ca65, c); none for a name
// no format has.
std::optional<TableFormat> tables_format_of_name(const char *name);

// What the ending of a file's name tells of its format.
enum class TableEnding {
    unknown,  // no ending a format uses
    binary,   // .bin
    program,  // .prg: binary with a load address
    source,   // .asm, .s, .a: assembler source, whose assembler the name does not tell
    c,        // .c, .h
};
TableEnding tables_ending_of(const char *path);

// The file of `format`: the left table, then the right, each 200 colours for raster lines
// 51 to 250 as the exported program has them. Binary data is preceded by `load_address`
// when one is given, as a PRG file is; source gives the tables the labels raster_left and
// raster_right, each row of 8 entries a comment with its raster lines, and the base colour
// the name raster_base.
std::string tables_build(TableFormat format, const ExportTable &left, const ExportTable &right,
                         int base_color, std::optional<guint16> load_address);
