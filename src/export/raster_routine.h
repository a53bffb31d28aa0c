// SPDX-License-Identifier: GPL-2.0-or-later
// The raster display routine that every exported C64 program carries: one image of C64
// memory $0801-$0AFF per picture kind, assembled from raster_routine.asm at build time,
// and the addresses at which the routine finds its inputs; and each image once more with
// the extras, a tune and the way out on SPACE, with the places the exporter arms them at.
#pragma once

#include <array>
#include <cstddef>

#include <glib.h>

// The images: the BASIC line 10 SYS 2061 at $0801, then the routine.
constexpr guint16 raster_routine_address = 0x0801;
constexpr std::size_t raster_routine_size = 767;

// Inputs: the per-line colour tables (the entry of raster line L at table + L - 50) and
// the base colour.
constexpr guint16 raster_routine_left_table = 0x0B00;
constexpr guint16 raster_routine_right_table = 0x0C00;
constexpr guint16 raster_routine_base_color = 0x0D00;

// Where the routine finds the picture data of each kind.
constexpr guint16 raster_routine_bitmap = 0x2000;
constexpr guint16 raster_routine_bitmap_screen = 0x3F40;
constexpr guint16 raster_routine_bitmap_color = 0x4328;       // multicolour only
constexpr guint16 raster_routine_bitmap_background = 0x4710;  // multicolour only
constexpr guint16 raster_routine_petscii_screen = 0x1000;
constexpr guint16 raster_routine_petscii_color = 0x13E8;
constexpr guint16 raster_routine_petscii_background = 0x17D0;

// PETSCII: the operand of the load that sets the VIC-II memory pointer. The image holds
// $15 (upper-case and graphics set); $17 selects the lower-case set.
constexpr guint16 raster_routine_charset_operand = 0x0988;
constexpr guint8 raster_routine_charset_lowercase = 0x17;

extern const std::array<guint8, raster_routine_size> code_raster_hires;
extern const std::array<guint8, raster_routine_size> code_raster_mc;
extern const std::array<guint8, raster_routine_size> code_raster_petscii;

// The images with the extras. As assembled they do what the images without do; the
// exporter arms the tune by turning the "bit" at the init and play calls into "jsr" with
// the tune's addresses and setting the sub-tune (counted from 0), and the way out by
// turning the "rti" that begins its check into "lda #".
extern const std::array<guint8, raster_routine_size> code_raster_extras_hires;
extern const std::array<guint8, raster_routine_size> code_raster_extras_mc;
extern const std::array<guint8, raster_routine_size> code_raster_extras_petscii;

constexpr guint16 raster_routine_music_song = 0x082F;  // operand of "lda #"
constexpr guint16 raster_routine_music_init = 0x0830;  // called once before the display
constexpr guint16 raster_routine_music_play = 0x0ACE;  // called once a frame after line 250
constexpr guint16 raster_routine_exit_call = 0x0ADD;
constexpr guint8 raster_routine_opcode_jsr = 0x20;
constexpr guint8 raster_routine_opcode_lda_immediate = 0xA9;
