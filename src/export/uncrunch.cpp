// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding the packed stream: a bit reader over the interleaved sequence and the three
// kinds of item.
#include "export/uncrunch.h"

#include "export/crunch.h"

namespace {

struct Reader {
    std::span<const std::uint8_t> packed;
    std::size_t next = 0;
    unsigned bits = 0;  // of the current bit byte, in its top `count` bits
    int count = 0;
    bool overrun = false;

    std::uint8_t byte()
    {
        if (next >= packed.size()) {
            overrun = true;
            return 0;
        }
        return packed[next++];
    }

    unsigned bit()
    {
        // Fetched only when a bit is needed, so `next` never runs ahead of what the output so far
        // required.
        if (count == 0) {
            bits = byte();
            count = 8;
        }
        --count;
        return (bits >> count) & 1;
    }

    // An interleaved gamma code, or its rest after the bits `value` holds; values beyond
    // the end code count as an overrun.
    unsigned gamma(unsigned value = 1)
    {
        while (bit() && !overrun) {
            value = value << 1 | bit();
            if (value > crunch_end_code) {
                overrun = true;
                break;
            }
        }
        return value;
    }
};

// Both decoders: `in_place` stops where the rest is raw; `consumed` may be null.
bool unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t> &out,
            std::size_t max_output, bool in_place, std::vector<std::size_t> *consumed)
{
    Reader in{packed};
    out.clear();
    if (consumed)
        consumed->clear();
    const auto put = [&](std::uint8_t b) {
        out.push_back(b);
        if (consumed)
            consumed->push_back(in.next);
    };
    bool after_match = true;
    std::size_t last_offset = 0;
    for (;;) {
        if (in_place && max_output - out.size() == packed.size() - in.next) {
            while (in.next < packed.size())
                put(packed[in.next++]);
            return true;
        }
        const unsigned flag = in.bit();
        if (in.overrun)
            return false;
        std::size_t offset = 0, length = 0;
        if (after_match && flag == 0) {
            const std::size_t run = in.gamma();
            if (in.overrun || run > crunch_max_piece || out.size() + run > max_output)
                return false;
            for (std::size_t i = 0; i < run; ++i)
                put(in.byte());
            if (in.overrun)
                return false;
            after_match = run == crunch_max_piece;
            continue;
        }
        if (flag == 1) {
            const unsigned high = in.gamma();
            if (in.overrun || high > crunch_end_code)
                return false;
            if (high == crunch_end_code)
                return true;
            const unsigned low = in.byte();
            offset = (high - 1) * 128 + (low >> 1) + 1;
            // The length's gamma code, its first pair implied but for its second bit.
            length = in.gamma(2 | (low & 1));
            last_offset = offset;
        } else {
            offset = last_offset;
            length = in.gamma();
        }
        // The match's pieces: each of crunch_max_piece bytes is followed by another.
        for (;;) {
            if (in.overrun || offset == 0 || offset > out.size() || length > crunch_max_piece ||
                out.size() + length > max_output)
                return false;
            for (std::size_t i = 0; i < length; ++i)
                put(out[out.size() - offset]);
            if (length < crunch_max_piece)
                break;
            const unsigned code = in.gamma();
            if (code > crunch_max_piece)
                return false;
            length = crunch_max_piece + 1 - code;
        }
        after_match = true;
    }
}

}  // namespace

bool uncrunch_unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t> &out,
                     std::size_t max_output, std::vector<std::size_t> *consumed)
{
    return unpack(packed, out, max_output, false, consumed);
}

bool uncrunch_unpack_in_place(std::span<const std::uint8_t> packed, std::size_t size,
                              std::vector<std::uint8_t> &out, std::vector<std::size_t> &consumed)
{
    // An end code also stops this mode, perhaps early, hence the size check.
    return unpack(packed, out, size, true, &consumed) && out.size() == size;
}
