// SPDX-License-Identifier: GPL-2.0-or-later
// Putting the self-extracting program together: the image past its BASIC line is packed
// backwards, and the final literal run made long enough that unpacking in place never
// overwrites a stream byte it has still to read.
#include "export/sfx.h"

#include <algorithm>
#include <string>

#include <glib/gi18n.h>

#include "export/crunch.h"
#include "export/uncrunch.h"

namespace {

void put_word(std::vector<guint8> &program, std::size_t at, guint32 word)
{
    program[at] = static_cast<guint8>(word);
    program[at + 1] = static_cast<guint8>(word >> 8);
}

// The decruncher's time for n image bytes in `items` items and a stream of `stream` bytes,
// as fitted to runs in the C64 model with the display on (within 3%): about 15.3 cycles a
// byte, 175 an item and 25 a stream byte.
std::size_t decrunch_cycles(std::size_t n, std::size_t items, std::size_t stream)
{
    return (1531 * n + 17490 * items + 2500 * stream) / 100;
}

// The time the decruncher may take for n image bytes from a stream of `stream` bytes: 20
// cycles an image byte and 101 a stream byte, at most 57 an image byte (about 920,000
// cycles for a multicolour picture with bars). The decruncher's time grows with its items
// rather than with its stream; the stream's part keeps a picture of many short items from
// taking much longer for each stream byte than other pictures do.
std::size_t decrunch_budget(std::size_t n, std::size_t stream)
{
    return std::min(57 * n, 20 * n + 101 * stream);
}

// Where the cheapest parse would be slower, the data is parsed again at a higher item
// cost, which takes out the items that save the least. The first step goes about as far as
// the time is over the budget; later steps grow, so that an image that stays slow is
// parsed a few times only.
constexpr unsigned item_cost_step = 8;
constexpr unsigned max_item_cost = 512;

// The stream of `reversed` (the image past its BASIC line, last byte first) that the
// decruncher unpacks in place, ending in the image's first bytes raw (see
// uncrunch_unpack_in_place). Its output byte i lands at the stream's bottom + n - 1 - i;
// that must lie above every stream byte still unread, which fill the bottom up to the
// number of stream bytes not yet taken. Where it would not, more of the image stays raw.
// Images that would unpack slowly are parsed for fewer items.
std::vector<guint8> sfx_stream(std::span<const guint8> reversed)
{
    const std::size_t n = reversed.size();
    CrunchParseHolder parse = crunch_parse_new(reversed);
    for (unsigned item_cost = crunch_item_cost; item_cost < max_item_cost;) {
        const std::size_t stream = crunch_write(*parse, reversed, 0).size();
        const std::size_t budget = decrunch_budget(n, stream);
        const std::size_t cycles = decrunch_cycles(n, crunch_item_count(*parse), stream);
        if (cycles <= budget)
            break;
        const std::size_t over = (cycles - budget) * 100 / budget + 1;
        item_cost += item_cost == crunch_item_cost
                         ? static_cast<unsigned>(over) * item_cost_step * 2 / 3
                         : std::max(item_cost_step, item_cost / 4);
        crunch_parse_reprice(*parse, reversed, item_cost);
    }
    std::vector<guint8> unpacked;
    std::vector<std::size_t> consumed;
    for (std::size_t raw = 0;;) {
        std::vector<guint8> stream;
        if (raw < n) {
            // The items before the raw bytes need the stream up to what the last of their
            // output bytes took; the bit bytes and the end code after it are never read.
            const std::vector<guint8> packed = crunch_write(*parse, reversed, raw);
            if (!uncrunch_unpack(packed, unpacked, n, &consumed))
                return {};
            stream.assign(packed.begin(), packed.begin() + consumed[n - raw - 1]);
        }
        stream.insert(stream.end(), reversed.end() - raw, reversed.end());
        if (!uncrunch_unpack_in_place(stream, n, unpacked, consumed))
            return {};
        // Unsafe too: where the output would go wrong because the bytes still to come
        // happen to number the stream bytes unread before an item that is not raw.
        std::size_t unsafe = std::mismatch(unpacked.begin(), unpacked.end(), reversed.begin()).first -
                             unpacked.begin();
        for (std::size_t i = 0; i < unsafe; ++i)
            if (stream.size() - consumed[i] > n - 1 - i)
                unsafe = i;
        if (unsafe == n)
            return stream;
        raw = std::max(raw + 1, n - unsafe);
    }
}

}  // namespace

gboolean sfx_build(std::span<const guint8> image, std::vector<guint8> &program, GError **error)
{
    program.clear();
    if (image.size() < 2 + sfx_basic_size + 1 || (image[0] | image[1] << 8) != sfx_load_address ||
        sfx_load_address + image.size() - 2 > sfx_image_end_limit) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("The built-in cruncher takes only programs that load at $0801 "
                              "and end by $A000"));
        return FALSE;
    }
    const std::span<const guint8> body = image.subspan(2);
    std::vector<guint8> reversed(body.begin() + sfx_basic_size, body.end());
    std::reverse(reversed.begin(), reversed.end());
    std::vector<guint8> stream = sfx_stream(reversed);
    // A stream of at least one image byte is never empty.
    if (stream.empty()) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_FAILED,
                            _("The built-in cruncher could not pack this program"));
        return FALSE;
    }
    if (sfx_stream_address + stream.size() + code_decruncher_head.size() - sfx_basic_size >
        sfx_image_end_limit) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("The crunched program would reach past $A000"));
        return FALSE;
    }
    std::reverse(stream.begin(), stream.end());

    const auto head = code_decruncher_head.begin();
    program = {static_cast<guint8>(sfx_load_address), sfx_load_address >> 8};
    program.insert(program.end(), head, head + sfx_basic_size);
    program.insert(program.end(), stream.begin(), stream.end());
    const std::size_t mover_at = program.size();  // in the program, the load address included
    program.insert(program.end(), head + sfx_basic_size, code_decruncher_head.end());

    const guint32 mover = sfx_stream_address + static_cast<guint32>(stream.size());
    const std::string digits = std::to_string(100000 + mover).substr(1);
    std::copy(digits.begin(), digits.end(), program.begin() + 2 + (sfx_sys_digits - sfx_load_address));
    const guint32 decruncher = mover + sfx_mover_size;
    put_word(program, mover_at + sfx_mover_source, decruncher - 1);
    // Offsets of the decruncher's operands in the program.
    const auto at = [&](guint16 address) {
        return mover_at + sfx_mover_size + (address - sfx_decruncher_address);
    };
    program[at(sfx_decruncher_stream_end_low)] = static_cast<guint8>(mover - 1);
    program[at(sfx_decruncher_stream_end_high)] = static_cast<guint8>((mover - 1) >> 8);
    put_word(program, at(sfx_decruncher_image_end),
             sfx_load_address + static_cast<guint32>(body.size()) - 1);
    std::copy(body.begin(), body.begin() + sfx_basic_size, program.begin() + at(sfx_decruncher_head));
    return TRUE;
}
