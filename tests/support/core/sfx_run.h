// SPDX-License-Identifier: GPL-2.0-or-later
// Running a self-extracting program of the built-in cruncher in the C64 model: loaded at
// $0801 and started as RUN starts it, until it jumps to the unpacked image's entry.
// Free of gtest, for the tests, the benchmarks and the fuzz target alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "c64/c64.h"

inline constexpr uint16_t sfx_run_entry = 0x080D;

// The address that the SYS of a program's first BASIC line starts (program[6] is the SYS
// token, after the load address, the link and the line number); 0 when there is none.
inline uint16_t sfx_run_sys_address(std::span<const uint8_t> program)
{
    constexpr uint8_t sys_token = 0x9E;
    if (program.size() < 8 || program[6] != sys_token)
        return 0;
    std::string digits;
    for (size_t i = 7; i < program.size() && program[i] >= '0' && program[i] <= '9'; ++i)
        digits += static_cast<char>(program[i]);
    return digits.empty() || digits.size() > 5 ? 0 : static_cast<uint16_t>(std::stoul(digits));
}

// Loads `program` (its load address first), starts it as RUN does, at the address its SYS
// names, and runs it until the processor stands at $080D. The cycles that took; 0 when the
// processor jammed or did not get there within `instruction_limit` instructions.
inline uint64_t sfx_run_to_entry(C64 *m, std::span<const uint8_t> program,
                                 uint64_t instruction_limit = 2000000)
{
    c64_load(m, static_cast<uint16_t>(program[0] | program[1] << 8), program.subspan(2));
    c64_start(m, sfx_run_sys_address(program));
    for (uint64_t i = 0; i < instruction_limit && !c64_jammed(m); ++i) {
        if (c64_pc(m) == sfx_run_entry)
            return c64_cycle_count(m);
        c64_run_instructions(m, 1);
    }
    return 0;
}
