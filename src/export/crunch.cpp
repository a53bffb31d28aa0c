// The optimal parse: a dynamic programme over the input positions that keeps, for every
// position, the cheapest encoding of the bytes before it that ends with a literal run and
// the cheapest that ends with a match (the next item's flag bits depend on which). Matches
// are found through hash chains of byte pairs; the cheapest path is then written out.
#include "export/crunch.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max() / 2;
// Literal runs up to this length are priced exactly from every start; longer ones come
// from the start that is cheapest per byte.
constexpr std::size_t exact_run = 64;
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

std::uint32_t offset_bits(std::size_t offset)
{
    return gamma_bits(((offset - 1) >> 8) + 1) + 8;
}

// Costs are counted in sixteenths of a bit, and every item costs a little more: of two
// encodings of one size the one with fewer items, which unpacks faster, wins.
constexpr std::uint32_t bit_cost = 16;
constexpr std::uint32_t item_cost = 8;

constexpr std::uint32_t literals_cost(std::size_t run)
{
    return bit_cost * (1 + gamma_bits(run) + 8 * static_cast<std::uint32_t>(run)) + item_cost;
}

std::uint32_t match_cost(std::size_t offset, std::size_t length)
{
    return bit_cost * (1 + offset_bits(offset) + gamma_bits(length - 1)) + item_cost;
}

constexpr std::uint32_t repeat_cost(std::size_t length)
{
    return bit_cost * (1 + gamma_bits(length)) + item_cost;
}

enum class Step : std::uint8_t { none, literals, match, repeat };

// How the cheapest encoding of a state reaches it.
struct State {
    std::uint32_t cost = unreached;
    std::uint32_t from = 0;    // the position the last item starts at
    std::uint32_t offset = 0;  // the last offset after this state
    Step step = Step::none;
    bool from_literals = false;  // matches: the state the match follows
};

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

    void gamma(std::size_t value)
    {
        for (int i = std::bit_width(value) - 2; i >= 0; --i) {
            bit(1);
            bit(static_cast<unsigned>(value >> i));
        }
        bit(0);
    }

    void byte(std::uint8_t b) { out.push_back(b); }

private:
    std::size_t at_ = 0;
    int free_ = 0;
};

void relax(State &to, std::uint32_t cost, std::size_t from, std::size_t offset, Step step,
           bool from_literals)
{
    if (cost >= to.cost)
        return;
    to = {cost, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(offset), step,
          from_literals};
}

std::size_t match_length(std::span<const std::uint8_t> data, std::size_t at, std::size_t offset,
                         std::size_t limit)
{
    std::size_t length = 0;
    while (length < limit && data[at + length] == data[at + length - offset])
        ++length;
    return length;
}

}  // namespace

struct CrunchParse {
    std::vector<State> after_match, after_literals;
};

void CrunchParseFree::operator()(CrunchParse *parse) const
{
    delete parse;
}

CrunchParseHolder crunch_parse_new(std::span<const std::uint8_t> data)
{
    const std::size_t n = data.size();
    CrunchParseHolder parse(new CrunchParse{std::vector<State>(n + 1), std::vector<State>(n + 1)});
    std::vector<State> &after_match = parse->after_match, &after_literals = parse->after_literals;
    after_match[0].cost = 0;

    std::vector<std::int32_t> head(1 << 16, -1), previous(n, -1);
    std::size_t cheapest_start = 0;  // the start of long literal runs
    std::size_t covered_until = 0;

    for (std::size_t at = 0; at <= n; ++at) {
        State &lit = after_literals[at];
        const State &mat = after_match[at];
        if (at > 0 && after_match[cheapest_start].cost < unreached) {
            const std::size_t run = at - cheapest_start;
            relax(lit, after_match[cheapest_start].cost + literals_cost(run), cheapest_start, after_match[cheapest_start].offset, Step::literals, false);
        }
        if (mat.cost < unreached &&
            mat.cost + literals_cost(n - at) <
                after_match[cheapest_start].cost + literals_cost(n - cheapest_start))
            cheapest_start = at;
        if (at == n)
            break;

        const std::size_t left = n - at;
        if (mat.cost < unreached) {
            const std::size_t runs = std::min(left, exact_run);
            for (std::size_t run = 1; run <= runs; ++run)
                relax(after_literals[at + run], mat.cost + literals_cost(run), at, mat.offset,
                      Step::literals, false);
        }

        const std::size_t length_limit = std::min(left, crunch_max_length);
        if (lit.cost < unreached && lit.offset > 0 && lit.offset <= at) {
            const std::size_t length =
                match_length(data, at, lit.offset, std::min(length_limit, repeat_limit));
            for (std::size_t l = 1; l <= length; ++l)
                relax(after_match[at + l], lit.cost + repeat_cost(l), at, lit.offset,
                      Step::repeat, true);
        }

        if (left < 2)
            continue;
        const unsigned key = data[at] | data[at + 1] << 8;
        if (at >= covered_until) {
            const bool literals_cheaper = lit.cost < mat.cost;
            const std::uint32_t base = std::min(lit.cost, mat.cost);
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
                for (std::size_t l = longest + 1; l <= length; ++l)
                    relax(after_match[at + l], base + match_cost(offset, l), at, offset,
                          Step::match, literals_cheaper);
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
    return parse;
}

namespace {

// The cheapest items, in order; the last `final_literals` bytes or more in one literal run
// when that is not 0.
std::vector<Item> crunch_items(const CrunchParse &parse, std::size_t final_literals)
{
    const std::vector<State> &after_match = parse.after_match,
                             &after_literals = parse.after_literals;
    const std::size_t n = after_match.size() - 1;
    std::vector<Item> items;
    bool in_literals = after_literals[n].cost < after_match[n].cost;
    std::size_t at = n;
    if (final_literals > 0) {
        // The run starts after the match that makes the whole cheapest.
        std::size_t start = 0;
        for (std::size_t j = 0; j + final_literals <= n; ++j)
            if (after_match[j].cost < unreached &&
                after_match[j].cost + literals_cost(n - j) <
                    after_match[start].cost + literals_cost(n - start))
                start = j;
        items.push_back({Step::literals, n - start, after_match[start].offset});
        in_literals = false;
        at = start;
    }
    while (at > 0) {
        const State &state = in_literals ? after_literals[at] : after_match[at];
        items.push_back({state.step, at - state.from, state.offset});
        in_literals = state.step == Step::literals ? false : state.from_literals;
        at = state.from;
    }
    std::reverse(items.begin(), items.end());
    return items;
}

}  // namespace

std::vector<std::uint8_t> crunch_pack(std::span<const std::uint8_t> data,
                                      std::size_t final_literals)
{
    if (data.size() > crunch_max_input)
        return {};
    return crunch_write(*crunch_parse_new(data), data, final_literals);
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
            out.bit(0);
            out.gamma(item.length);
            for (std::size_t i = 0; i < item.length; ++i)
                out.byte(data[at + i]);
            break;
        case Step::match:
            out.bit(1);
            out.gamma(((item.offset - 1) >> 8) + 1);
            out.byte(static_cast<std::uint8_t>(item.offset - 1));
            out.gamma(item.length - 1);
            break;
        case Step::repeat:
            out.bit(0);
            out.gamma(item.length);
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
