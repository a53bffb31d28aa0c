// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher under random inputs: every input packs and unpacks through the
// reference decoder to itself; the input read as a packed stream never makes the reference
// decoder misbehave; and for a sample of inputs the self-extracting program of the input
// as an image, run in the C64 model, unpacks the very same bytes.
#include <cstdint>
#include <vector>

#include "c64/c64.h"
#include "export/crunch.h"
#include "export/sfx.h"
#include "export/uncrunch.h"
#include "fuzz_support.h"
#include "support/core/crunch_fixtures.h"
#include "support/core/sfx_run.h"

namespace {

// One input in this many is also run on the 6502, which is far slower.
constexpr unsigned model_sample = 16;
constexpr std::size_t model_max_size = 4096;

unsigned checksum(const uint8_t *data, size_t size)
{
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> input(data, data + size);

    std::vector<uint8_t> unpacked;
    uncrunch_unpack(input, unpacked, 65536);  // any stream: refused or unpacked, safely

    const std::vector<uint8_t> packed = crunch_stream(input);
    fuzz_check(uncrunch_unpack(packed, unpacked, input.size()), "the packed input unpacks");
    fuzz_check(unpacked == input, "the packed input unpacks to itself");

    if (size <= sfx_basic_size || size > model_max_size || checksum(data, size) % model_sample != 0)
        return 0;
    std::vector<uint8_t> image = {sfx_load_address & 0xFF, sfx_load_address >> 8};
    image.insert(image.end(), input.begin(), input.end());
    std::vector<uint8_t> program;
    fuzz_check(sfx_build(image, program), "the image becomes a self-extracting program");
    C64Holder m(c64_new(C64Timing::pal));
    fuzz_check(sfx_run_to_entry(m.get(), program) > 0, "the 6502 decruncher reaches the entry");
    for (size_t i = 0; i < size; ++i)
        fuzz_check(c64_peek_ram(m.get(), static_cast<uint16_t>(sfx_load_address + i)) == data[i],
                   "the 6502 decruncher unpacks the image");
    fuzz_check(c64_peek(m.get(), 0x0001) == 0x37, "the decruncher leaves $01 at $37");
    return 0;
}
