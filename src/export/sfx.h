// The self-extracting C64 program of the built-in cruncher: the head assembled from
// decruncher.asm (BASIC line, copier, decruncher) and the packed stream of a program image,
// which unpacks the image in place and starts it at $080D.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glib.h>

// The head as decruncher.asm assembles it: loaded at $0801 and set up by sfx_build.
constexpr std::size_t sfx_head_size = 311;
extern const std::array<guint8, sfx_head_size> code_decruncher_head;

constexpr guint16 sfx_load_address = 0x0801;

// Offsets in the head of what the exporter tells the copier (decruncher.asm checks their
// addresses): the number of 256-byte windows, the top window of the source and of the
// destination and the same 128 bytes higher; and where the decruncher starts, which the
// copier moves.
constexpr std::size_t sfx_head_windows = 0x080E - sfx_load_address;
constexpr std::size_t sfx_head_source_low = 0x0812 - sfx_load_address;
constexpr std::size_t sfx_head_destination_low = 0x0815 - sfx_load_address;
constexpr std::size_t sfx_head_source_high = 0x0818 - sfx_load_address;
constexpr std::size_t sfx_head_destination_high = 0x081B - sfx_load_address;
constexpr std::size_t sfx_head_decruncher = 0x0832 - sfx_load_address;
// The decruncher runs here, the stream right after it; an image ends by
// sfx_image_end_limit, 256 bytes below, which the copier's last window may fill.
constexpr guint16 sfx_decruncher_address = 0x4A00;
constexpr guint16 sfx_image_end_limit = sfx_decruncher_address - 256;
// The first byte above the block that holds the decruncher and the stream.
constexpr guint32 sfx_block_end_limit = 0xD000;

// The self-extracting program of `image` (a program file: a load address of $0801 and the
// bytes to load there), its own load address included. FALSE with an empty `program`,
// and *error set when given, when the image does not load at $0801, does not end by
// sfx_image_end_limit, or packs too large to stay below sfx_block_end_limit.
gboolean sfx_build(std::span<const guint8> image, std::vector<guint8> &program,
                   GError **error = nullptr);

// The address at which the copier puts the packed stream.
guint32 sfx_stream_address();
