// SPDX-License-Identifier: GPL-2.0-or-later
// The stand-in for the outside cruncher that the export tests install as "exomizer" in a
// folder of their own. It records its argument vector and its input there, rewrites the output file
// as a cruncher would (a shorter PRG) and ends as that folder asks.
#pragma once

// Every argument, the program path first, each ended by a NUL byte.
inline constexpr char stand_in_arguments_file[] = "exomizer.arguments";
// A copy of the file as the stand-in found it, before rewriting it.
inline constexpr char stand_in_input_file[] = "exomizer.input";
// While present, after the file was rewritten, the stand-in waits (10 seconds at most), so
// that a test can look at the editor while the cruncher runs.
inline constexpr char stand_in_hold_file[] = "exomizer.hold";
// When present: "N" ends with exit status N, "signal N" by signal N; otherwise status 0.
inline constexpr char stand_in_ending_file[] = "exomizer.ending";
// The crunched file: the input's load address and BASIC line, then this text.
inline constexpr char stand_in_marker[] = "CRUNCHED BY THE STAND-IN";
inline constexpr unsigned stand_in_kept_bytes = 14;
