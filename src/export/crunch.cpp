// SPDX-License-Identifier: GPL-2.0-or-later
// The optimal parse: a dynamic programme over the input positions that keeps, for every
// position, the cheapest encoding of the bytes before it that ends with a literal run and
// the cheapest that ends with a match (the next item's flag bits depend on which). Matches
// are found once, through hash chains of byte pairs, and kept, so that the data can be
// parsed again at another price of an item; the cheapest path is then written out.
#include "export/crunch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace {

constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max() / 2;
// Candidates followed along one hash chain.
constexpr int chain_depth = 1000;
// A match at least this long is taken whole: the positions it covers start nothing.
constexpr std::size_t long_match = 256;
// Repeat matches are measured up to this length.
constexpr std::size_t repeat_limit = 255;

constexpr std::uint32_t gamma_bits(std::size_t value)
{
    return 2 * static_cast<std::uint32_t>(std::bit_width(value) - 1) + 1;
}

// The bits of a new offset: its high code and the seven bits of the raw byte that are not
// the length's.
constexpr std::size_t offset_low_bits = 7;
std::uint32_t offset_bits(std::size_t offset)
{
    return gamma_bits(((offset - 1) >> offset_low_bits) + 1) + offset_low_bits;
}

// Costs are counted in sixteenths of a bit, and every item costs `item` more (see
// crunch_parse_new).
constexpr std::uint32_t bit_cost = 16;

// A run of one item, at most crunch_max_piece bytes.
constexpr std::uint32_t piece_cost(std::size_t run, std::uint32_t item)
{
    return bit_cost * (1 + gamma_bits(run) + 8 * static_cast<std::uint32_t>(run)) + item;
}

// Any run: items of crunch_max_piece bytes, then the rest.
constexpr std::uint32_t literals_cost(std::size_t run, std::uint32_t item)
{
    const std::size_t full = run / crunch_max_piece, rest = run % crunch_max_piece;
    return static_cast<std::uint32_t>(full) * piece_cost(crunch_max_piece, item) +
           (rest > 0 ? piece_cost(rest, item) : 0);
}

// The code of a match's piece after its first: p bytes as gamma 256 - p, so that the
// longest piece, which the next one follows, costs a single bit.
constexpr std::size_t piece_code(std::size_t piece)
{
    return crunch_max_piece + 1 - piece;
}

// The pieces of a match `length` long (not a multiple of crunch_max_piece) after its first.
constexpr std::uint32_t continuation_bits(std::size_t length)
{
    if (length < crunch_max_piece)
        return 0;
    const std::size_t rest = length - crunch_max_piece;
    return static_cast<std::uint32_t>(rest / crunch_max_piece) *
               gamma_bits(piece_code(crunch_max_piece)) +
           gamma_bits(piece_code(rest % crunch_max_piece));
}

std::uint32_t match_cost(std::size_t offset, std::size_t length, std::uint32_t item)
{
    return bit_cost * (1 + offset_bits(offset) + gamma_bits(std::min(length, crunch_max_piece)) -
                       1 + continuation_bits(length)) +
           item;
}

constexpr std::uint32_t repeat_cost(std::size_t length, std::uint32_t item)
{
    return bit_cost * (1 + gamma_bits(std::min(length, crunch_max_piece)) +
                       continuation_bits(length)) +
           item;
}

enum class Step : std::uint8_t { none, literals, match, repeat };

// How one of the cheapest encodings of a position reaches it.
struct State {
    std::uint32_t cost = unreached;
    std::uint32_t from = 0;    // the position the last item starts at
    std::uint32_t offset = 0;  // the last offset after this state
    Step step = Step::none;
    bool from_literals = false;  // matches: the kind of state the match follows
    std::uint8_t from_slot = 0;  // the slot of the state the last item follows
};

// The cheapest encodings kept for a position and the kind of its last item, each with
// another last offset: the cheapest one may not leave the offset that repeats best.
constexpr std::size_t kept_offsets = 3;
using Slots = std::array<State, kept_offsets>;
// Literal runs from the dearer encodings of a position, kept for the offsets they may
// repeat, are tried up to this length: a longer run seldom ends in a repeat that pays.
constexpr std::size_t kept_offset_run = 48;

// The cheapest of some slots; `slot` gets its index.
const State &cheapest(const Slots &slots, std::size_t &slot)
{
    slot = 0;
    for (std::size_t i = 1; i < kept_offsets; ++i)
        if (slots[i].cost < slots[slot].cost)
            slot = i;
    return slots[slot];
}

struct Item {
    Step step;
    std::size_t length;
    std::size_t offset;
};

class BitWriter {
public:
    std::vector<std::uint8_t> out;

    void bit(unsigned b)
    {
        if (free_ == 0) {
            at_ = out.size();
            out.push_back(0);
            free_ = 8;
        }
        --free_;
        out[at_] |= static_cast<std::uint8_t>((b & 1) << free_);
    }

    void gamma(std::size_t value) { gamma_from(value, std::bit_width(value) - 2); }

    // The pairs of an interleaved gamma code from the one of bit `top` of `value` down.
    void gamma_from(std::size_t value, int top)
    {
        for (int i = top; i >= 0; --i) {
            bit(1);
            bit(static_cast<unsigned>(value >> i));
        }
        bit(0);
    }

    // The pieces of a match after its first (see continuation_bits).
    void continuations(std::size_t length)
    {
        for (std::size_t rest = length; rest >= crunch_max_piece;) {
            rest -= crunch_max_piece;
            gamma(piece_code(std::min(rest, crunch_max_piece)));
        }
    }

    void byte(std::uint8_t b) { out.push_back(b); }

private:
    std::size_t at_ = 0;
    int free_ = 0;
};

// Keeps an encoding among the slots of its position when it is cheaper than the one with
// its offset there, or than the dearest.
void relax(Slots &to, std::uint32_t cost, std::size_t from, std::size_t offset, Step step,
           bool from_literals, std::size_t from_slot)
{
    State *dearest = &to[0];
    for (State &state : to) {
        if (state.cost < unreached && state.offset == offset) {
            dearest = &state;
            break;
        }
        if (state.cost > dearest->cost)
            dearest = &state;
    }
    if (cost >= dearest->cost)
        return;
    *dearest = {cost, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(offset), step,
                from_literals, static_cast<std::uint8_t>(from_slot)};
}

std::size_t match_length(std::span<const std::uint8_t> data, std::size_t at, std::size_t offset,
                         std::size_t limit)
{
    std::size_t length = 0;
    while (length < limit && data[at + length] == data[at + length - offset])
        ++length;
    return length;
}

// A match found at a position: the nearest offset that gives this length.
struct Found {
    std::uint32_t offset, length;
};

// The matches of every position: for each, the lengths that grow with the offset.
struct Matches {
    std::vector<std::uint32_t> first;  // into found, per position, and one past the last
    std::vector<Found> found;
};

Matches find_matches(std::span<const std::uint8_t> data)
{
    const std::size_t n = data.size();
    Matches matches;
    matches.first.assign(n + 1, 0);
    std::vector<std::int32_t> head(1 << 16, -1), previous(n, -1);
    std::size_t covered_until = 0;
    for (std::size_t at = 0; at < n; ++at) {
        matches.first[at] = static_cast<std::uint32_t>(matches.found.size());
        if (n - at < 2)
            continue;
        const std::size_t length_limit = std::min(n - at, crunch_max_length);
        const unsigned key = data[at] | data[at + 1] << 8;
        if (at >= covered_until) {
            std::size_t longest = 1;
            int depth = chain_depth;
            for (std::int32_t candidate = head[key]; candidate >= 0 && depth-- > 0;
                 candidate = previous[candidate]) {
                const std::size_t offset = at - static_cast<std::size_t>(candidate);
                if (offset > crunch_max_offset)
                    break;
                if (data[candidate + longest] != data[at + longest])
                    continue;
                const std::size_t length = match_length(data, at, offset, length_limit);
                if (length <= longest)
                    continue;
                matches.found.push_back(
                    {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
                longest = length;
                if (longest == length_limit)
                    break;
            }
            if (longest >= long_match)
                covered_until = at + longest;
        }
        previous[at] = head[key];
        head[key] = static_cast<std::int32_t>(at);
    }
    matches.first[n] = static_cast<std::uint32_t>(matches.found.size());
    return matches;
}

}  // namespace

struct CrunchParse {
    Matches matches;
    std::vector<Slots> after_match, after_literals;
    std::uint32_t item;
};

void CrunchParseFree::operator()(CrunchParse *parse) const
{
    delete parse;
}

CrunchParseHolder crunch_parse_new(std::span<const std::uint8_t> data, unsigned item_cost)
{
    CrunchParseHolder parse(new CrunchParse{find_matches(data), {}, {}, item_cost});
    crunch_parse_reprice(*parse, data, item_cost);
    return parse;
}

void crunch_parse_reprice(CrunchParse &parse, std::span<const std::uint8_t> data,
                          unsigned item_cost)
{
    const std::size_t n = data.size();
    parse.item = item_cost;
    std::vector<Slots> &after_match = parse.after_match, &after_literals = parse.after_literals;
    after_match.assign(n + 1, Slots{});
    after_literals.assign(n + 1, Slots{});
    after_match[0][0].cost = 0;
    const Matches &matches = parse.matches;

    for (std::size_t at = 0; at < n; ++at) {
        const std::size_t left = n - at;
        // A run of the longest length leaves the decoder as after a match, so that another
        // run may follow it.
        std::size_t cheapest_slot = 0;
        cheapest(after_match[at], cheapest_slot);
        for (std::size_t slot = 0; slot < kept_offsets; ++slot) {
            const State &mat = after_match[at][slot];
            const std::size_t runs =
                std::min(left, slot == cheapest_slot ? crunch_max_piece : kept_offset_run);
            if (mat.cost < unreached)
                for (std::size_t run = 1; run <= runs; ++run)
                    relax(run == crunch_max_piece ? after_match[at + run]
                                                  : after_literals[at + run],
                          mat.cost + piece_cost(run, item_cost), at, mat.offset, Step::literals,
                          false, slot);
        }

        const std::size_t length_limit = std::min(left, crunch_max_length);
        for (std::size_t slot = 0; slot < kept_offsets; ++slot) {
            const State &lit = after_literals[at][slot];
            if (lit.cost >= unreached || lit.offset == 0 || lit.offset > at)
                continue;
            const std::size_t length =
                match_length(data, at, lit.offset, std::min(length_limit, repeat_limit));
            for (std::size_t l = 1; l <= length; ++l)
                if (l % crunch_max_piece != 0)
                    relax(after_match[at + l], lit.cost + repeat_cost(l, item_cost), at,
                          lit.offset, Step::repeat, true, slot);
        }

        // A new offset follows the cheapest state of either kind.
        std::size_t lit_slot = 0, mat_slot = 0;
        const State &lit = cheapest(after_literals[at], lit_slot);
        const State &mat = cheapest(after_match[at], mat_slot);
        const bool literals_cheaper = lit.cost < mat.cost;
        const std::uint32_t base = std::min(lit.cost, mat.cost);
        const std::size_t base_slot = literals_cheaper ? lit_slot : mat_slot;
        if (base >= unreached)
            continue;
        std::size_t longest = 1;
        for (std::uint32_t f = matches.first[at]; f < matches.first[at + 1]; ++f) {
            const Found found = matches.found[f];
            for (std::size_t l = longest + 1; l <= found.length; ++l)
                if (l % crunch_max_piece != 0)
                    relax(after_match[at + l], base + match_cost(found.offset, l, item_cost), at,
                          found.offset, Step::match, literals_cheaper, base_slot);
            longest = found.length;
        }
    }
}

namespace {

// The cheapest items, in order; the last `final_literals` bytes or more in one literal run
// when that is not 0.
std::vector<Item> crunch_items(const CrunchParse &parse, std::size_t final_literals)
{
    const std::vector<Slots> &after_match = parse.after_match,
                             &after_literals = parse.after_literals;
    const std::size_t n = after_match.size() - 1;
    std::vector<Item> items;
    std::size_t lit_slot = 0, mat_slot = 0;
    bool in_literals = cheapest(after_literals[n], lit_slot).cost <
                       cheapest(after_match[n], mat_slot).cost;
    std::size_t slot = in_literals ? lit_slot : mat_slot;
    std::size_t at = n;
    if (final_literals > 0) {
        // The run starts after the match that makes the whole cheapest.
        std::size_t start = 0;
        std::uint32_t start_cost = literals_cost(n, parse.item);
        for (std::size_t j = 1; j + final_literals <= n; ++j) {
            std::size_t j_slot = 0;
            const State &state = cheapest(after_match[j], j_slot);
            if (state.cost < unreached &&
                state.cost + literals_cost(n - j, parse.item) < start_cost) {
                start = j;
                slot = j_slot;
                start_cost = state.cost + literals_cost(n - j, parse.item);
            }
        }
        if (start == 0)
            slot = 0;
        items.push_back({Step::literals, n - start, after_match[start][slot].offset});
        in_literals = false;
        at = start;
    }
    while (at > 0) {
        const State &state = (in_literals ? after_literals : after_match)[at][slot];
        items.push_back({state.step, at - state.from, state.offset});
        in_literals = state.step == Step::literals ? false : state.from_literals;
        slot = state.from_slot;
        at = state.from;
    }
    std::reverse(items.begin(), items.end());
    return items;
}

}  // namespace

std::size_t crunch_item_count(const CrunchParse &parse)
{
    return crunch_items(parse, 0).size();
}

std::vector<std::uint8_t> crunch_write(const CrunchParse &parse,
                                       std::span<const std::uint8_t> data,
                                       std::size_t final_literals)
{
    if (data.size() > crunch_max_input || final_literals > data.size() ||
        parse.after_match.size() != data.size() + 1)
        return {};
    // Each kind of item has one flag value where it may stand: a literal run only after a
    // match, a repeat only after a literal run.
    BitWriter out;
    std::size_t at = 0;
    for (const Item &item : crunch_items(parse, final_literals)) {
        switch (item.step) {
        case Step::literals:
            for (std::size_t done = 0; done < item.length; done += crunch_max_piece) {
                const std::size_t piece = std::min(item.length - done, crunch_max_piece);
                out.bit(0);
                out.gamma(piece);
                for (std::size_t i = 0; i < piece; ++i)
                    out.byte(data[at + done + i]);
            }
            break;
        case Step::match:
        {
            // The length's first pair is implied but for its second bit, which rides in
            // the offset's raw byte.
            const std::size_t piece = std::min(item.length, crunch_max_piece);
            const int top = std::bit_width(piece) - 2;
            out.bit(1);
            out.gamma(((item.offset - 1) >> offset_low_bits) + 1);
            out.byte(static_cast<std::uint8_t>((item.offset - 1) << 1 | ((piece >> top) & 1)));
            out.gamma_from(piece, top - 1);
            out.continuations(item.length);
            break;
        }
        case Step::repeat:
            out.bit(0);
            out.gamma(std::min(item.length, crunch_max_piece));
            out.continuations(item.length);
            break;
        case Step::none:
            break;
        }
        at += item.length;
    }
    out.bit(1);
    out.gamma(crunch_end_code);
    return std::move(out.out);
}
