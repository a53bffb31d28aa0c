// SPDX-License-Identifier: GPL-2.0-or-later
// The stand-in for the emulator that the tests of Run in emulator install, under the name
// the editor looks for or one of their own choosing, in a folder of their own. It records
// its argument vector and a copy of the file it was given there, says so on its standard
// error, leaves a file of its own beside the file it was given, as an emulator may, waits
// while its folder asks it to, and ends.
#pragma once

// Every argument, the program path first, each ended by a NUL byte.
inline constexpr char emulator_stand_in_arguments_file[] = "emulator.arguments";
// The line the stand-in writes on its standard error once it recorded its run.
inline constexpr char emulator_stand_in_greeting[] = "emulator stand-in: running";
// A copy of the file named by the last argument, as the stand-in found it.
inline constexpr char emulator_stand_in_program_file[] = "emulator.program";
// While present, after recording, the stand-in waits (30 seconds at most), so that a test
// can use the editor while the emulator runs.
inline constexpr char emulator_stand_in_hold_file[] = "emulator.hold";
// What the stand-in leaves beside the file it was given.
inline constexpr char emulator_stand_in_leftover_file[] = "emulator.state";
