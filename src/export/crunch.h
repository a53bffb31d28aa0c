// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's own cruncher: it packs bytes into the stream that the built-in 6502
// decruncher unpacks, choosing the shortest encoding by an optimal parse.
//
// The packed stream. Bytes and bits are interleaved in one byte sequence: whenever the
// decoder needs a bit and has none left, it takes the next byte of the sequence as eight
// bits, most significant first. Raw bytes (literals, offset low bytes) are taken from the
// sequence in the order the decoder meets them, between the bit bytes.
//
// Numbers are interleaved Elias gamma codes of a value v >= 1: for every bit of v below its
// leading one, from the highest down, a 1 and then that bit; then a 0. So 1 is "0", 2 is
// "1 0 0", 3 is "1 1 0", 4 is "1 0 1 0 0"; v takes 2 * floor(log2 v) + 1 bits.
//
// The decoder knows whether the last item was a literal run or a match; at the start it
// counts as after a match, with no last offset.
//   after a match:        bit 0: a literal run;  bit 1: a new-offset match.
//   after a literal run:  bit 0: a repeat match; bit 1: a new-offset match.
//   literal run:       gamma n, then n raw bytes, copied to the output. A run of
//                      crunch_max_piece bytes leaves the decoder as after a match, so
//                      that longer runs are written as several.
//   new-offset match:  gamma h; h = 256 ends the stream. Else a raw byte b, the offset
//                      (h - 1) * 128 + (b >> 1) + 1, and the length m (at least 2): its
//                      interleaved gamma code less the first pair, whose second bit is
//                      b's lowest. That many bytes are copied one by one from offset bytes
//                      back in the output (they may overlap what they write). This offset
//                      becomes the last offset.
//   repeat match:      gamma m, the length m, copied from the last offset back.
// The length a match's code gives is its first piece. A piece of crunch_max_piece bytes is
// followed by another, gamma c: 256 - c more bytes from the same offset. A match is the sum
// of its pieces, so none is a multiple of crunch_max_piece long.
// Offsets never exceed crunch_max_offset, lengths crunch_max_length, every gamma code but
// the end crunch_max_piece: they fit in 8 bits. A stream that is unpacked in place may end
// without the end code, where the output still to come is as long as the stream still
// unread: those bytes are the output's last ones, raw (see uncrunch_unpack_in_place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

inline constexpr std::size_t crunch_max_offset = 255 * 128;
inline constexpr unsigned crunch_end_code = 256;
inline constexpr std::size_t crunch_max_piece = 255;
inline constexpr std::size_t crunch_max_length = 65535;
inline constexpr std::size_t crunch_max_input = 65535;

// The cheapest encodings of every prefix of some data, from which crunch_write writes the
// streams of that data with any final literal run without parsing it again.
struct CrunchParse;
struct CrunchParseFree {
    void operator()(CrunchParse *parse) const;
};
using CrunchParseHolder = std::unique_ptr<CrunchParse, CrunchParseFree>;

// What each item costs in the parse on top of its bits, in sixteenths of a bit: 3/4 bit, so
// that of two encodings of nearly one size the one with fewer items, which unpacks faster,
// wins. More trades size for speed.
inline constexpr unsigned crunch_item_cost = 12;

// The parse of `data` (at most crunch_max_input bytes).
CrunchParseHolder crunch_parse_new(std::span<const std::uint8_t> data,
                                   unsigned item_cost = crunch_item_cost);
// Parses the same data again at another item cost, with the matches found before.
void crunch_parse_reprice(CrunchParse &parse, std::span<const std::uint8_t> data,
                          unsigned item_cost);
// The number of items in the cheapest encoding.
std::size_t crunch_item_count(const CrunchParse &parse);
// The packed stream of `data` from its parse; empty data gives a stream holding the end
// alone, data longer than crunch_max_input an empty vector. With `final_literals` (at most
// the data's size) the last item is a literal run of at least that many bytes, so that the
// stream's last bytes before the end code are the data's last bytes, raw.
std::vector<std::uint8_t> crunch_write(const CrunchParse &parse,
                                       std::span<const std::uint8_t> data,
                                       std::size_t final_literals);
