// SPDX-License-Identifier: GPL-2.0-or-later
// Running the work in a C64 emulator, without a window: which program is started, the
// argument vector for a machine, and the built-in cruncher's program of the work written
// into a temporary folder of its own. Nothing here shows anything or starts anything; every
// failure comes back as a GError for the caller to show.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glib.h>

// The emulators looked for on the PATH, in this order, when none was chosen.
inline constexpr const char *emulator_path_programs[] = {"x64sc", "x64"};

// The machines the emulator can be started as, in the order of the settings file's numbers.
enum class EmulatorMachine { pal, ntsc, ntsc_old, pal_n };
inline constexpr int emulator_machine_count = 4;

// The emulator's option that selects `machine`: "-pal", "-ntsc", "-ntscold" or "-paln".
const char *emulator_machine_option(EmulatorMachine machine);

// The emulator to start: `chosen` when set, which must then exist, else the first of
// emulator_path_programs found on the PATH. A newly allocated path; none with `error` set,
// which says where the emulator was looked for, when there is none.
char *emulator_find_program(const char *chosen, GError **error);

// The argument vector that starts `program` as `machine` and runs `file` at once: its bytes
// are put into memory as a program loaded at its load address and started with RUN, without
// any disk drive.
std::vector<std::string> emulator_arguments(const char *program, EmulatorMachine machine,
                                            const char *file);

// The file name the work's program gets in its folder: the stem of `source` (the project or
// the picture; "work" for none) with ".prg", in ASCII letters, digits, "-" and "_" alone,
// each run of other characters made one "_". The emulator reads a name with ":" or blanks
// as more than a file name, so nothing else is kept.
std::string emulator_program_name(const char *source);

// A program written for the emulator: the temporary folder made for it and the file in it.
struct EmulatorProgram {
    std::string folder;
    std::string file;
};

// Makes a new temporary folder and writes into it, named `name`, the program of `image` (a
// program file loading at $0801) crunched by the built-in cruncher, exactly as the export
// with the built-in cruncher writes it. FALSE with `error` set, and no folder left behind,
// when it could not.
gboolean emulator_write_program(std::span<const guint8> image, const std::string &name,
                                EmulatorProgram &program, GError **error);

// Removes the program's folder with the program and whatever else is in it; what is gone
// already is no failure.
void emulator_remove_program(const EmulatorProgram &program);
