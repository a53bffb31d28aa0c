// SPDX-License-Identifier: GPL-2.0-or-later
// The reference decoder of the built-in cruncher's packed stream (the format is described
// in export/crunch.h): what the 6502 decruncher must reproduce, for tests and checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Unpacks `packed` into `out`. False, with `out` holding what was unpacked so far, when the
// stream ends early, refers to bytes before the output's start, would unpack to more than
// `max_output` bytes, or uses a repeat match before any offset. With `consumed`, entry i is
// the number of stream bytes taken (each only when it is needed) when output byte i is
// written.
bool uncrunch_unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t> &out,
                     std::size_t max_output, std::vector<std::size_t> *consumed = nullptr);

// Unpacks a stream that ends without an end code, as the self-extracting program unpacks
// it in place: before each item, once the bytes still to come number the stream bytes
// still unread, those are the output's last bytes, raw. `size` bytes in all; `consumed` as
// for uncrunch_unpack, a raw byte counting as taken when it is written. False as for
// uncrunch_unpack.
bool uncrunch_unpack_in_place(std::span<const std::uint8_t> packed, std::size_t size,
                              std::vector<std::uint8_t> &out, std::vector<std::size_t> &consumed);
