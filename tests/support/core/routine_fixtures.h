// SPDX-License-Identifier: GPL-2.0-or-later
// Judging an exported program in the C64 model: the four machine timings, the colours
// of one export, running to a raster position, and the border colour stores of each frame
// against the cycles the raster routine promises. Shared by the tests of the routine
// images and of the exported programs.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "c64/c64.h"
#include "export/raster_routine.h"

inline constexpr uint16_t routine_entry_point = 0x080D;  // SYS 2061
inline constexpr int routine_first_bar_line = 51;
inline constexpr int routine_last_bar_line = 250;
inline constexpr int routine_bar_lines = routine_last_bar_line - routine_first_bar_line + 1;
inline constexpr int routine_right_store_cycle = 56;

struct RoutineMachine {
    const char *name;
    C64Timing timing;
    int cycles_per_line;
    uint8_t delay_opcode;  // what the timing detection makes of the six delays
};

inline constexpr RoutineMachine routine_machines[] = {
    {"pal", C64Timing::pal, 63, 0xC5},
    {"ntsc", C64Timing::ntsc, 65, 0xD1},
    {"ntsc_old", C64Timing::ntsc_old, 64, 0xD5},
    {"pal_n", C64Timing::pal_n, 65, 0xD1},
};

using RoutineImage = std::array<guint8, raster_routine_size>;

// The three picture kinds, PETSCII twice for its two character sets: where the exporter
// puts the picture data and what the routine makes of it.
struct RoutineKind {
    const char *name;
    const RoutineImage &image;
    bool lowercase;          // PETSCII: the exporter's byte at $0988 selects the lower case
    uint16_t data_start;     // the picture data the exporter writes, [start, end)
    uint16_t data_end;
    uint16_t screen_source;  // copied to the screen matrix
    uint16_t color_source;   // copied to colour RAM; 0 for none
    uint16_t background;     // copied to $D021; 0 for none
    uint8_t d011, d018, d016;
};

inline const RoutineKind routine_kinds[] = {
    {"hires", code_raster_hires, false, 0x2000, 0x4328, 0x3F40, 0, 0, 0x3B, 0x18, 0xC8},
    {"multicolour", code_raster_mc, false, 0x2000, 0x4711, 0x3F40, 0x4328, 0x4710, 0x3B,
     0x18, 0xD8},
    {"petscii", code_raster_petscii, false, 0x1000, 0x17D1, 0x1000, 0x13E8, 0x17D0, 0x1B,
     0x15, 0xC8},
    {"petscii_lowercase", code_raster_petscii, true, 0x1000, 0x17D1, 0x1000, 0x13E8,
     0x17D0, 0x1B, 0x17, 0xC8},
};

// The colours of one export: table entry i is raster line 51 + i.
struct RoutineScene {
    std::array<uint8_t, routine_bar_lines> left{};
    std::array<uint8_t, routine_bar_lines> right{};
    uint8_t base = 0;
};

// A colour 0..15 for each line of both borders and a base colour, drawn from `random`.
RoutineScene routine_random_scene(std::mt19937 &random);

// Runs until the first frame in which the raster interrupt has run; returns its number.
uint64_t routine_run_start_up(C64 *m);

// Runs until the raster position `line`, `cycle` of `frame` is the next to run.
void routine_run_to(C64 *m, uint64_t frame, int line, int cycle);

// The $D020 stores of one frame: the left colour of line 51 in the last cycle of line 50,
// then for every line its right colour in cycle 56 and the next line's left colour (after
// line 250 the base colour) in its last cycle.
std::vector<C64BorderWrite> routine_expected_writes(uint64_t frame, const RoutineScene &scene,
                                                    int cycles);

std::vector<C64BorderWrite> routine_writes_in_frame(const C64 *m, uint64_t frame);

// Empty when both lists are equal, otherwise their first difference.
std::string routine_first_difference(const std::vector<C64BorderWrite> &actual,
                                     const std::vector<C64BorderWrite> &expected);

// Checks the stores of `frames` frames from `first` on, and that the border shows the base
// colour from the end of line 250 of each frame to the end of line 50 of the next.
void routine_expect_bar_frames(const C64 *m, const RoutineScene &scene, uint64_t first,
                               int frames);
