// SPDX-License-Identifier: GPL-2.0-or-later
// The self-extracting C64 program of the built-in cruncher: the BASIC line, the stream of a
// program image and the mover and decruncher assembled from decruncher.asm, which unpacks
// the image in place and starts it at $080D.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glib.h>

// The BASIC line, the mover and the decruncher as decruncher.asm assembles them; sfx_build
// puts the stream after the BASIC line and sets their operands. The build checks every
// address below that the assembler source has a label for against its symbol list.
constexpr std::size_t sfx_head_size = 257;
extern const std::array<guint8, sfx_head_size> code_decruncher_head;

constexpr guint16 sfx_load_address = 0x0801;
// The BASIC line 10 SYS 0nnnn, its five digits at sfx_sys_digits; the stream follows it.
constexpr std::size_t sfx_basic_size = 13;
constexpr guint16 sfx_sys_digits = 0x0806;
constexpr guint16 sfx_stream_address = sfx_load_address + sfx_basic_size;
// The mover, at the stream's end, and its source operand (the decruncher's place in the
// file, less 1).
constexpr std::size_t sfx_mover_size = 14;
constexpr std::size_t sfx_mover_source = 3;
// The decruncher runs here; what it carries and the operands sfx_build sets.
constexpr guint16 sfx_decruncher_address = 0xCE00;
constexpr guint16 sfx_decruncher_stream_end_high = 0xCE0A;
constexpr guint16 sfx_decruncher_stream_end_low = 0xCE0E;
constexpr guint16 sfx_decruncher_image_end = 0xCE7D;  // the image's last address
constexpr guint16 sfx_decruncher_head = 0xCED9;       // the image's first 13 bytes
// The image, and the whole program while it unpacks, must end by this address: the
// decruncher runs with the BASIC ROM banked in, which hides the RAM above it from reads.
constexpr guint16 sfx_image_end_limit = 0xA000;

// The self-extracting program of `image` (a program file: a load address of $0801 and at
// least sfx_basic_size + 1 bytes to load there), its own load address included. FALSE with
// an empty `program`, and *error set when given, when the image does not load at $0801, is
// shorter, or it or its program does not end by sfx_image_end_limit.
gboolean sfx_build(std::span<const guint8> image, std::vector<guint8> &program,
                   GError **error = nullptr);
