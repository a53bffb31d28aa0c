// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher: edge inputs and random inputs survive packing and the reference
// decoder unchanged, the decoder refuses broken streams, and the self-extracting program
// keeps the stream clear of every byte that unpacking writes.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/holders.h"
#include "export/crunch.h"
#include "export/sfx.h"
#include "export/uncrunch.h"
#include "support/core/crunch_anchor.h"
#include "support/core/crunch_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes random_bytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t &b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Random bytes whose second half repeats the first `distance` bytes back: one match at
// exactly that offset.
Bytes repeat_at(size_t distance, size_t length)
{
    Bytes bytes = random_bytes(distance, static_cast<unsigned>(distance));
    for (size_t i = 0; i < length; ++i)
        bytes.push_back(bytes[bytes.size() - distance]);
    return bytes;
}

struct EdgeCase {
    const char *name;
    Bytes data;
};

std::vector<EdgeCase> edge_cases()
{
    std::vector<EdgeCase> cases = {
        {"empty", {}},
        {"one_byte", {0x42}},
        {"two_equal_bytes", {7, 7}},
        {"all_zeros", Bytes(16144, 0)},
        {"all_ff", Bytes(5000, 0xFF)},
        {"longest_input_one_match", Bytes(crunch_max_input, 0xA5)},
        {"incompressible", random_bytes(16144, 1)},
        {"incompressible_short", random_bytes(300, 2)},
        {"picture_image", crunch_fixture_image(CrunchScene::photo, ExportKind::multicolour)},
    };
    // Offsets at each boundary of the offset's high code, of its raw byte and of 256-byte
    // windows, up to the farthest and beyond.
    for (size_t offset : {1, 2, 127, 128, 129, 255, 256, 257, 384, 385, 511, 512, 513, 767, 768,
                          769, 896, 897, 1023, 1024, 1025, 1920, 1921, 2048, 2049, 4096, 4097,
                          8192, 8193, 16384, 16385, 32640, 32641, 32768, 32769, 65279, 65280})
        cases.push_back({nullptr, repeat_at(offset, offset > 60000 ? 200 : 300)});
    // Literal runs and match lengths at the gamma code's boundaries.
    for (size_t length : {1, 2, 3, 4, 7, 8, 255, 256, 257, 511, 512, 513, 32767}) {
        Bytes bytes = random_bytes(length, static_cast<unsigned>(length) + 7);
        bytes.insert(bytes.end(), bytes.begin(), bytes.end());
        cases.push_back({nullptr, bytes});
    }
    return cases;
}

TEST(Crunch, EdgeInputsSurviveTheRoundTrip)
{
    for (const EdgeCase &c : edge_cases()) {
        const std::string name = c.name ? c.name : "size " + std::to_string(c.data.size());
        const Bytes packed = crunch_stream(c.data);
        Bytes unpacked;
        EXPECT_TRUE(uncrunch_unpack(packed, unpacked, c.data.size())) << name;
        EXPECT_TRUE(unpacked == c.data) << name;
    }
}

TEST(Crunch, RandomInputsSurviveTheRoundTrip)
{
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        // Few symbols and short periods give the parse many overlapping choices.
        const size_t size = random() % 4000;
        const unsigned symbols = 1 + random() % 256, period = 1 + random() % 50;
        Bytes data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = random() % 4 ? static_cast<uint8_t>(random() % symbols)
                                   : (i >= period ? data[i - period] : 0);
        const Bytes packed = crunch_stream(data);
        Bytes unpacked;
        ASSERT_TRUE(uncrunch_unpack(packed, unpacked, data.size())) << "round " << round;
        ASSERT_TRUE(unpacked == data) << "round " << round;
    }
}

// Parsing again at another item cost, with the matches kept, gives what a fresh parse at
// that cost gives, and fewer items for a higher cost.
TEST(Crunch, ParsingAgainAtAnotherItemCostForgetsTheLastParse)
{
    const Bytes data = crunch_fixture_image(CrunchScene::detail, ExportKind::multicolour);
    CrunchParseHolder again = crunch_parse_new(data);
    size_t items = crunch_item_count(*again);
    for (unsigned cost : {64u, 200u, crunch_item_cost}) {
        SCOPED_TRACE(cost);
        crunch_parse_reprice(*again, data, cost);
        const CrunchParseHolder fresh = crunch_parse_new(data, cost);
        EXPECT_TRUE(crunch_write(*again, data, 100) == crunch_write(*fresh, data, 100));
        if (cost != crunch_item_cost) {
            EXPECT_LT(crunch_item_count(*again), items);
        }
        items = crunch_item_count(*again);
    }
}

// A repeat from the farthest offset the code holds costs a few bytes; one byte farther it
// is packed as literals.
TEST(Crunch, MatchesReachTheFarthestOffset)
{
    for (size_t distance : {crunch_max_offset, crunch_max_offset + 1}) {
        SCOPED_TRACE(distance);
        const Bytes data = repeat_at(distance, 300);
        const size_t first_half = crunch_stream(Bytes(data.begin(), data.begin() + distance)).size();
        const bool reached = crunch_stream(data).size() < first_half + 10;
        EXPECT_EQ(reached, distance <= crunch_max_offset);
    }
}

TEST(Crunch, LongerInputsThanTheDecruncherTakesAreRefused)
{
    EXPECT_TRUE(crunch_stream(Bytes(crunch_max_input + 1, 0)).empty());
}

TEST(Uncrunch, BrokenStreamsAreRefused)
{
    const Bytes data = crunch_fixture_image(CrunchScene::tiles, ExportKind::petscii);
    const Bytes packed = crunch_stream(data);
    Bytes unpacked;
    // Cut short anywhere, the stream ends before its end code.
    for (size_t cut : {size_t{0}, size_t{1}, packed.size() / 2, packed.size() - 1})
        EXPECT_FALSE(uncrunch_unpack(std::span(packed).first(cut), unpacked, 65536)) << cut;
    // More output than allowed.
    EXPECT_FALSE(uncrunch_unpack(packed, unpacked, data.size() - 1));

    // A first item that is a match refers to bytes before the start: "1" flag, high code
    // 1 ("0"), the raw byte 0 (offset 1, the length's second bit 0), the length's closing
    // "0" (length 2).
    const Bytes match_first = {0b10000000, 0x00};
    EXPECT_FALSE(uncrunch_unpack(match_first, unpacked, 65536));
    // A high code above the end code: 511 is eight "1 1" pairs and a "0".
    const Bytes too_high = {0b11111111, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_FALSE(uncrunch_unpack(too_high, unpacked, 65536));
    // A literal run longer than the decruncher copies at once, otherwise whole: "0" flag,
    // 256 as eight "1 0" pairs and a "0", its 256 bytes, then the end ("1" flag, 256).
    Bytes run_too_long = {0b01010101, 0b01010101, 0b00110101};
    run_too_long.insert(run_too_long.end(), 256, 0x42);
    run_too_long.insert(run_too_long.end(), {0b01010101, 0b01000000});
    EXPECT_FALSE(uncrunch_unpack(run_too_long, unpacked, 65536));
    // A run of 255 bytes ("0", 255 as seven "1 1" pairs and a "0") is followed by another
    // run ("0", 1 as "0"), as after a match, then the end.
    Bytes two_runs = {0b01111111, 0b11111110};
    two_runs.insert(two_runs.end(), 255, 0x42);
    two_runs.insert(two_runs.end(), {0b00110101, 0x43, 0b01010101, 0b01000000});
    ASSERT_TRUE(uncrunch_unpack(two_runs, unpacked, 65536));
    Bytes expected(255, 0x42);
    expected.push_back(0x43);
    EXPECT_TRUE(unpacked == expected);
}

// A program image of `body` bytes at $0801.
Bytes program_image(const Bytes &body)
{
    Bytes image;
    image.reserve(2 + body.size());
    image.push_back(sfx_load_address & 0xFF);
    image.push_back(sfx_load_address >> 8);
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

Bytes concatenated(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// In-place unpacking simulated byte by byte in C64 memory: the stream read downwards from
// the mover, each output byte written from the image's end downwards, never onto a stream
// byte still unread; at the end the image is whole.
TEST(Sfx, UnpackingInPlaceNeverOverwritesAStreamByteStillUnread)
{
    // Incompressible, and as long as still leaves room below the limit for the program.
    const Bytes largest_incompressible =
        random_bytes(sfx_image_end_limit - sfx_load_address - sfx_head_size - 256, 5);
    const Bytes picture = crunch_fixture_image(CrunchScene::detail, ExportKind::multicolour);
    const Bytes flat = crunch_fixture_image(CrunchScene::flat, ExportKind::multicolour);
    const struct {
        const char *name;
        Bytes body;
    } cases[] = {
        {"picture", Bytes(picture.begin() + 2, picture.end())},
        {"largest incompressible", largest_incompressible},
        {"zeros", Bytes(16144, 0)},
        // Packed well at its end, not at all at its start: the stream's unread part is
        // closest to the output there.
        {"incompressible start", concatenated({random_bytes(3000, 6), Bytes(8000, 0)})},
        {"incompressible end", concatenated({Bytes(8000, 0), random_bytes(3000, 7)})},
        {"shortest", random_bytes(sfx_basic_size + 1, 8)},
        {"flat", Bytes(flat.begin() + 2, flat.end())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes program;
        ASSERT_TRUE(sfx_build(program_image(c.body), program));
        Bytes memory(65536, 0);
        std::copy(program.begin() + 2, program.end(), memory.begin() + sfx_load_address);

        const size_t mover = std::stoul(std::string(
            memory.begin() + sfx_sys_digits, memory.begin() + sfx_sys_digits + 5));
        const size_t size = mover - sfx_stream_address;
        const Bytes stream(memory.rend() - mover, memory.rend() - sfx_stream_address);
        const size_t n = c.body.size() - sfx_basic_size;
        const size_t end = sfx_load_address + c.body.size();
        Bytes out;
        std::vector<size_t> consumed;
        ASSERT_TRUE(uncrunch_unpack_in_place(stream, n, out, consumed));
        ASSERT_EQ(out.size(), n);
        EXPECT_EQ(consumed.back(), size);
        for (size_t i = 0; i < n; ++i) {
            const size_t address = end - 1 - i;
            ASSERT_GE(address, sfx_stream_address + size - consumed[i])
                << "output byte " << i << " lands on the unread stream";
            memory[address] = out[i];
        }
        EXPECT_TRUE(Bytes(memory.begin() + sfx_stream_address, memory.begin() + end) ==
                    Bytes(c.body.begin() + sfx_basic_size, c.body.end()));
    }
}

TEST(Sfx, ImagesItCannotHoldAreRefused)
{
    Bytes program;
    Bytes elsewhere = {0x00, 0x10, 1, 2, 3};
    EXPECT_FALSE(sfx_build(elsewhere, program));
    EXPECT_TRUE(program.empty());
    EXPECT_FALSE(sfx_build(program_image(Bytes(sfx_image_end_limit - sfx_load_address + 1, 0)),
                           program));
    // An image that ends by the limit, but whose program, no smaller, would not.
    EXPECT_FALSE(sfx_build(program_image(random_bytes(sfx_image_end_limit - sfx_load_address, 5)),
                           program));
    EXPECT_TRUE(program.empty());
    EXPECT_FALSE(sfx_build(program_image(Bytes(sfx_basic_size, 0)), program));
    EXPECT_FALSE(sfx_build(Bytes{}, program));
}

}  // namespace

// The benchmark compares the built-in cruncher with the outside one on these images; a
// change to the fixtures or to what the anchor keeps of the old images would make that
// comparison meaningless without anyone noticing.
TEST(Sfx, TheAnchorImagesAreThoseTheOutsideCruncherWasMeasuredOn)
{
    // SHA-256 of each image with its load address, the first 16 digits, by scene in the
    // order of crunch_scenes: multicolour, then hires.
    static constexpr const char *digests[][2] = {
        {"a91900ea113047d0", "288c1c00ca414a16"},  // gradient
        {"f3d71276a6cdb65c", "807cfcdf60c2516d"},  // flat
        {"41edc7278452a5a7", "8deee4b5c22eda8d"},  // tiles
        {"f10f797a4212b058", "59fb639a2da2ab5f"},  // photo
        {"a6c131ab18902f03", "ef2075fef7ae7a39"},  // detail
        {"af1679013992c065", "40c9647f0ca644fd"},  // dithered
        {"02dd003805e14db2", "b739c8f7c14e1f8d"},  // characters
        {"6609fa9f85a3a3ff", "ef01f4db8c63cd74"},  // logo
    };
    static_assert(std::size(digests) == std::size(crunch_scenes));
    for (std::size_t scene = 0; scene < std::size(crunch_scenes); ++scene)
        for (const ExportKind kind : {ExportKind::multicolour, ExportKind::hires}) {
            const Bytes image = crunch_anchor_image(crunch_scenes[scene].scene, kind);
            const StringHolder digest(
                g_compute_checksum_for_data(G_CHECKSUM_SHA256, image.data(), image.size()));
            EXPECT_EQ(std::string(digest.get()).substr(0, 16),
                      digests[scene][kind == ExportKind::hires ? 1 : 0])
                << crunch_scenes[scene].name << (kind == ExportKind::hires ? "-hires" : "");
        }
}
