// SPDX-License-Identifier: GPL-2.0-or-later
// The exported images byte for byte: the choice of kind by format, the common part at
// every named offset, the picture blocks of each kind, the PETSCII case byte, and the
// re-encoded multicolour image; and the rules for the proposed name and the suffix.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/executable.h"
#include "export/image.h"
#include "export/raster_routine.h"
#include "picture/reencode.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"

namespace {

// Builds export images from seeded random pictures and compares them with images assembled
// independently from offsets and blocks. The usual path runs from random_work through Work::source
// into export_build_image, while common_stretches plus the blocks of one kind go through laid_out
// to give the expected bytes. first_difference then reduces the two vectors to a string, and an
// empty string is the pass. Other tests check the mapping from format to kind and size, the
// acceptance or refusal of tunes by address range, and that re-encoded data render to the same
// picture.
TEST(ExportKind, FollowsTheFormatNumber)
{
    // The rows sit on the edges of the ranges: 5 is still hires and 6 already multicolour, 10 is
    // the last multicolour format and 11 has no kind. Formats without a kind must report size 0.
    const struct {
        int format;
        ExportKind kind;
        std::size_t size;
    } cases[] = {
        {-1, ExportKind::none, 0},           {0, ExportKind::none, 0},
        {1, ExportKind::petscii, 4050},      {2, ExportKind::hires, 15145},
        {5, ExportKind::hires, 15145},       {6, ExportKind::multicolour, 16146},
        {10, ExportKind::multicolour, 16146}, {11, ExportKind::none, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(export_kind_of_format(c.format), c.kind);
        EXPECT_EQ(export_image_size(c.kind), c.size);
    }
}

ExportTable random_table(std::mt19937 &random)
{
    ExportTable table;
    // The mask keeps each entry in 0 to 15. One generator step is spent per byte, so what is drawn
    // next from the same generator depends on the table's length.
    for (guint8 &b : table)
        b = static_cast<guint8>(random() & 15);
    return table;
}

// Holds the input of one export, so that the image under test and the expected layout are both
// derived from the same values.
struct Work {
    PictureData picture;
    ExportTable left, right;
    int base_color;

    ExportSource source(bool reencode = false) const
    {
        // Sets only the first five members; exit_on_space, tune and song are assigned afterwards
        // by the test that needs them.
        return {picture, left, right, base_color, reencode};
    }
};

Work random_work(unsigned seed)
{
    std::mt19937 random(seed);
    // A braced list is evaluated from left to right, so the left table is always drawn before the
    // right one and a seed gives the same work each time. The base colour 0x10E is wider than a
    // byte on purpose of the check: only its low byte, 0x0E, may reach the image.
    Work work{fixture_random_picture(seed), random_table(random), random_table(random), 0x10E};
    return work;
}

// One named stretch of an image: file offset and bytes.
struct Stretch {
    // Counted from the start of the file, so it includes the two bytes of the load address.
    std::size_t offset;
    std::vector<guint8> bytes;
};

template <typename Block>
Stretch stretch(std::size_t offset, const Block &block)
{
    // Copies the block, so the stretch stays valid whatever happens to the source afterwards.
    return {offset, std::vector<guint8>(block.begin(), block.end())};
}

// The image as its layout describes it: zeros except the named stretches.
std::vector<guint8> laid_out(std::size_t size, const std::vector<Stretch> &stretches)
{
    std::vector<guint8> image(size, 0);
    // Stretches are written in list order and a later one overwrites an earlier one, which is how
    // single patched bytes are laid over the routine. Each must end within size, since the copy
    // has no bounds check.
    for (const Stretch &s : stretches)
        std::copy(s.bytes.begin(), s.bytes.end(), image.begin() + s.offset);
    return image;
}

// The routine is a parameter because it differs by kind and by extras, while the offsets of the
// tables and the base colour stay the same.
std::vector<Stretch> common_stretches(const Work &work,
                                      const std::array<guint8, raster_routine_size> &routine)
{
    return {
        {0, {0x01, 0x08}},
        stretch(2, routine),
        stretch(770, work.left),
        stretch(1026, work.right),
        {1281, {static_cast<guint8>(work.base_color & 0xFF)}},
    };
}

// Empty when equal, else the first differing offset.
std::string first_difference(const std::vector<guint8> &actual, const std::vector<guint8> &expected)
{
    // The sizes must agree first: the three-iterator std::mismatch below reads as many expected
    // bytes as there are actual ones and would run past a shorter vector.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + " instead of " +
               std::to_string(expected.size());
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (a == actual.end())
        return "";
    // std::to_string promotes the bytes to int, so they appear as decimal numbers and not as
    // characters.
    return "offset " + std::to_string(a - actual.begin()) + ": " + std::to_string(*a) +
           " instead of " + std::to_string(*e);
}

TEST(ExportImage, HiresHoldsBitmapAndScreenAfterTheCommonPart)
{
    const Work work = random_work(1);
    std::vector<Stretch> layout = common_stretches(work, code_raster_hires);
    layout.push_back(stretch(6145, work.picture.bitmap));
    // The last block of this kind: 14145 plus 1000 screen bytes gives the full size of 15145.
    layout.push_back(stretch(14145, work.picture.screen_ram));
    EXPECT_EQ(first_difference(export_build_image(ExportKind::hires, work.source()),
                               laid_out(15145, layout)),
              "");
}

TEST(ExportImage, MulticolourAddsColourAndBackground)
{
    const Work work = random_work(2);
    std::vector<Stretch> layout = common_stretches(work, code_raster_mc);
    layout.push_back(stretch(6145, work.picture.bitmap));
    layout.push_back(stretch(14145, work.picture.screen_ram));
    layout.push_back(stretch(15145, work.picture.color_ram));
    // Only the low nibble of the background colour is expected, in the single byte that brings the
    // size to 16146.
    layout.push_back({16145, {static_cast<guint8>(work.picture.background_color & 15)}});
    EXPECT_EQ(first_difference(export_build_image(ExportKind::multicolour, work.source()),
                               laid_out(16146, layout)),
              "");
}

TEST(ExportImage, PetsciiHoldsScreenColourBackgroundAndTheCaseByte)
{
    // The value 0x80 shows that any nonzero flag selects lowercase, not just one with bit 0 set.
    for (guint8 lowercase : {0, 1, 0x80}) {
        SCOPED_TRACE(static_cast<int>(lowercase));
        Work work = random_work(3);
        work.picture.lowercase_charset = lowercase;
        std::vector<Stretch> layout = common_stretches(work, code_raster_petscii);
        // Added after the common part so that it takes precedence over the routine's own byte at
        // this offset.
        layout.push_back({393, {static_cast<guint8>(lowercase ? 23 : 21)}});
        layout.push_back(stretch(2049, work.picture.screen_ram));
        layout.push_back(stretch(3049, work.picture.color_ram));
        layout.push_back({4049, {static_cast<guint8>(work.picture.background_color & 15)}});
        EXPECT_EQ(first_difference(export_build_image(ExportKind::petscii, work.source()),
                                   laid_out(4050, layout)),
                  "");
    }
}

// The way out alone takes the routine with extras, its check armed, and changes nothing
// else; a tune arms the init and play calls with its addresses and sub-tune and lies at its
// load address, the image grown to hold it.
TEST(ExportImage, ExtrasTakeTheRoutineWithExtrasArmed)
{
    const Work work = random_work(5);
    // Turns a C64 address into a file offset: the routine's address is file offset 2, behind the
    // load address. With the routine at $0801, $2000 becomes 8192 - 2049 + 2 = 6145, the bitmap's
    // offset.
    const auto at = [](unsigned address) { return address - raster_routine_address + 2; };
    ExportSource source = work.source();
    source.exit_on_space = true;
    std::vector<Stretch> layout = common_stretches(work, code_raster_extras_hires);
    layout.push_back(stretch(6145, work.picture.bitmap));
    layout.push_back(stretch(14145, work.picture.screen_ram));
    layout.push_back({at(raster_routine_exit_call), {raster_routine_opcode_lda_immediate}});
    EXPECT_EQ(first_difference(export_build_image(ExportKind::hires, source),
                               laid_out(15145, layout)),
              "");

    SidTune tune;
    tune.load = 0x5000;
    tune.init = 0x5003;
    tune.play = 0x5100;
    tune.data.assign(0x200, 0x77);
    // With the exit switched off again, the expected layout has no patch at the exit call, so that
    // byte must keep the routine's own value.
    source.exit_on_space = false;
    // The source keeps a pointer, so the tune must outlive it, and the later change of tune.load
    // is seen without assigning it again.
    source.tune = &tune;
    source.song = 3;
    layout = common_stretches(work, code_raster_extras_hires);
    layout.push_back(stretch(6145, work.picture.bitmap));
    layout.push_back(stretch(14145, work.picture.screen_ram));
    // Sub-tunes are counted from 1 in the source but from 0 in the routine, so song 3 is stored as
    // 2.
    layout.push_back({at(raster_routine_music_song), {2}});
    // The operand of JSR is stored low byte first, so $5003 becomes 03 50.
    layout.push_back({at(raster_routine_music_init), {raster_routine_opcode_jsr, 0x03, 0x50}});
    layout.push_back({at(raster_routine_music_play), {raster_routine_opcode_jsr, 0x00, 0x51}});
    // The tune fills $5000-$51FF, so the image ends at at(0x5200) = 18945 bytes, and the gap
    // between the screen data and the tune must be zero.
    layout.push_back(stretch(at(0x5000), tune.data));
    EXPECT_EQ(first_difference(export_build_image(ExportKind::hires, source),
                               laid_out(at(0x5200), layout)),
              "");

    // A tune inside the image's own span leaves its size.
    tune.load = 0x1000;
    // The tune now covers $1000-$11FF, between the tables and the bitmap, well before the image's
    // last byte at $4710.
    EXPECT_EQ(export_build_image(ExportKind::multicolour, source).size(), 16146u);
}

// Where a tune fits beside each kind of picture, and what the refusals say.
TEST(ExportImage, TunesFitOnlyBesideWhatTheProgramUses)
{
    // Most rows touch a limit exactly. A tune of 0x12FF bytes from $0D01 ends at $1FFF, just below
    // the bitmap, while 0x101 bytes from $1F00 reach $2000 and are refused for that one byte.
    const struct {
        ExportKind kind;
        unsigned load;
        std::size_t size;
        const char *refusal;  // a part of the message; none when the tune fits
    } cases[] = {
        {ExportKind::hires, 0x1000, 0x1000, nullptr},
        {ExportKind::multicolour, 0x0D01, 0x12FF, nullptr},
        {ExportKind::multicolour, 0x4711, 0x9FFF - 0x4711 + 1, nullptr},
        {ExportKind::petscii, 0x17D1, 0x800, nullptr},
        {ExportKind::petscii, 0x0D01, 0x2FF, nullptr},
        {ExportKind::petscii, 0x1000, 0x100,
         "overlaps the picture data at $1000-$17D0. With this kind of picture a tune fits at "
         "$0D01-$0FFF (767 bytes) or $17D1-$9FFF (34863 bytes)."},
        {ExportKind::hires, 0x1F00, 0x101, "overlaps the picture data at $2000-$4327"},
        {ExportKind::multicolour, 0x4700, 0x100, "overlaps the picture data at $2000-$4710"},
        {ExportKind::hires, 0x0C00, 0x200,
         "overlaps the raster routine and its colour tables at $0801-$0D00"},
        {ExportKind::hires, 0x0400, 0x100, "at $0400-$04FF begins below $0801"},
        {ExportKind::hires, 0x9F00, 0x101, "at $9F00-$A000 reaches past $9FFF"},
        {ExportKind::hires, 0xE000, 0x100, "reaches past $9FFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.load << " " << c.size);
        SidTune tune;
        tune.load = static_cast<guint16>(c.load);
        tune.data.assign(c.size, 0);
        // GLib expects an error pointer to be null before the call, and it must be so again for
        // every row.
        GError *error = nullptr;
        EXPECT_EQ(export_check_tune(c.kind, tune, &error), c.refusal == nullptr);
        if (c.refusal) {
            // Stops the test here if no error was set, because the next check reads its message.
            ASSERT_NE(error, nullptr);
            EXPECT_NE(std::string(error->message).find(c.refusal), std::string::npos)
                << error->message;
        }
        // Does nothing when the tune was accepted and the error is still null.
        g_clear_error(&error);
    }
}

TEST(ExportImage, EveryKindStartsWithTheLoadAddressAndBasicLine)
{
    const std::vector<guint8> start = {0x01, 0x08, 0x0B, 0x08, 0x0A, 0x00, 0x9E,
                                       0x32, 0x30, 0x36, 0x31, 0x00, 0x00, 0x00};
    const Work work = random_work(4);
    for (ExportKind kind : {ExportKind::hires, ExportKind::multicolour, ExportKind::petscii}) {
        const std::vector<guint8> image = export_build_image(kind, work.source());
        EXPECT_TRUE(std::equal(start.begin(), start.end(), image.begin()));
    }
}

TEST(ExportImage, ReencodingChangesOnlyTheMulticolourPictureData)
{
    const Work work = random_work(5);
    const ExportKind kind = ExportKind::multicolour;
    const std::vector<guint8> plain = export_build_image(kind, work.source(false));
    const std::vector<guint8> reencoded = export_build_image(kind, work.source(true));
    // The comparisons and copies below use offsets in both images, so a difference in size has to
    // end the test.
    ASSERT_EQ(reencoded.size(), plain.size());
    // Everything before the bitmap, that is the routine, the tables and the base colour, must be
    // untouched.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 6145, reencoded.begin()));
    // Guards against an empty proof: if re-encoding left this picture as it was, the remaining
    // checks could pass without testing anything.
    EXPECT_NE(first_difference(reencoded, plain), "") << "re-encoding changed nothing";

    PictureData expected{};
    reencode_process_picture_mc(work.picture, expected);
    std::vector<Stretch> picture_data = {
        stretch(6145, expected.bitmap),
        stretch(14145, expected.screen_ram),
        stretch(15145, expected.color_ram),
        {16145, {expected.background_color}},
    };
    // Starting from the plain image means that any byte outside the four picture stretches must
    // still equal the plain export.
    std::vector<guint8> laid = plain;
    for (const Stretch &s : picture_data)
        std::copy(s.bytes.begin(), s.bytes.end(), laid.begin() + s.offset);
    EXPECT_EQ(first_difference(reencoded, laid), "");

    // Both images show the same picture.
    auto render = [](const std::vector<guint8> &image) {
        // The image must hold all 16146 bytes, since the last argument reads the background colour
        // at offset 16145.
        return fixture_rendered_multicolour(image.data() + 6145, image.data() + 14145,
                                            image.data() + 15145, image[16145]);
    };
    EXPECT_TRUE(render(reencoded) == render(plain));
}

TEST(ExportImage, ReencodingLeavesTheOtherKindsAlone)
{
    const Work work = random_work(6);
    // For these kinds the re-encode flag must have no effect, so both exports are compared over
    // their whole length.
    for (ExportKind kind : {ExportKind::hires, ExportKind::petscii})
        EXPECT_EQ(first_difference(export_build_image(kind, work.source(true)),
                                   export_build_image(kind, work.source(false))),
                  "");
}

}  // namespace
