// The reference decoder of the built-in cruncher's packed stream (the format is described
// in export/crunch.h): what the 6502 decruncher must reproduce, for tests and checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Unpacks `packed` into `out`. False, with `out` holding what was unpacked so far, when the
// stream ends early, refers to bytes before the output's start, would unpack to more than
// `max_output` bytes, or uses a repeat match before any offset.
bool uncrunch_unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t> &out,
                     std::size_t max_output);
