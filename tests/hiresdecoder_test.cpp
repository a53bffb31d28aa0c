// SPDX-License-Identifier: GPL-2.0-or-later
// The picture decoder: the ten formats with the fields each one writes, detection and the
// demanded-format checks with their messages, the reader's own errors, the glyph-set
// selection of PETSCII files, and the refusal of non-regular and oversized files.
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/holders.h"
#include "picture/c64pixbufs.h"
#include "picture/hiresdecoder.h"
#include "picture/pixbufs.h"
#include "support/core/picture_fixtures.h"

namespace {

// Marks a block or byte that a format does not store. It has to be tested before an offset is used
// as an index, because -1 would turn into a huge unsigned one.
constexpr int absent = -1;
// The decoder renders in the palette it is given; these tests look at the Pepto colours.
constexpr int pepto = 0;
// Expected whenever no particular format can be blamed: nothing detected, a demanded number above
// ten, a file too short to hold a load address, or a path that is not a regular file.
constexpr char unknown_format[] = "Unknown picture format";

// Each format's file, and the other files the decoder takes for one: a Doodle picture one
// byte shorter, and Koala Painter pictures at the other two addresses it is saved at.
struct FormatCase {
    std::string name;
    FixtureFormat format;
};

// Takes each row of the fixture table as it is, then adds variants made by copying a row and
// changing one value. A variant keeps the number and block offsets of its row, so the decoder must
// report the same format for it.
std::vector<FormatCase> format_cases()
{
    std::vector<FormatCase> cases;
    for (const FixtureFormat &format : fixture_formats)
        cases.push_back({format.name, format});
    // The offsets stay those of the 9218-byte file. Each block must therefore end within the first
    // 9217 bytes, or the tests would copy past the end of their buffer.
    FixtureFormat short_doodle = fixture_format(5);
    short_doodle.size = 9217;
    cases.push_back({"Doodle of 9217 bytes", short_doodle});
    for (const guint address : {0x2000u, 0x4000u}) {
        FixtureFormat koala = fixture_format(7);
        koala.address = address;
        cases.push_back({address == 0x2000 ? "Koala Painter at $2000" : "Koala Painter at $4000",
                         koala});
    }
    return cases;
}

// A file of `size` bytes behind the load address whose every byte depends on its offset,
// so a block read from a wrong offset or stored in the wrong field shows.
std::vector<guint8> picture_bytes(guint address, gsize size)
{
    std::vector<guint8> bytes(size);
    // The product wraps at 32 bits and its top byte is kept: offset 2 gives 0x3C, offset 3 gives
    // 0xDA, offset 4 gives 0x78. The lowest byte would repeat every 256 offsets and hide a block
    // read 256 bytes off.
    for (gsize i = 2; i < size; i++)
        bytes[i] = static_cast<guint8>((static_cast<guint32>(i) * 2654435761u) >> 24);
    // The load address is stored low byte first, so 0x1928 becomes 0x28, 0x19. The two size checks
    // let the error cases ask for an empty file or for one that ends after the low byte.
    if (size > 0)
        bytes[0] = static_cast<guint8>(address & 0xff);
    if (size > 1)
        bytes[1] = static_cast<guint8>(address >> 8);
    return bytes;
}

// A record whose every field holds a value no decoder writes by chance.
PictureData sentinel_record()
{
    PictureData record;
    record.bitmap.fill(0xA5);
    record.screen_ram.fill(0x5A);
    record.color_ram.fill(0xC3);
    record.background_color = 0x3C;
    record.lowercase_charset = 0x96;
    // Wider than a byte, so no single byte copied from a file can produce it.
    record.border_color = 0x7E57;
    record.format = 99;
    return record;
}

// Uses non-fatal checks throughout, so one run reports every field that differs.
void expect_record_eq(const PictureData &actual, const PictureData &expected)
{
    // The arrays are compared inside EXPECT_TRUE so that a failure prints the field's name instead
    // of array contents.
    EXPECT_TRUE(actual.bitmap == expected.bitmap) << "bitmap";
    EXPECT_TRUE(actual.screen_ram == expected.screen_ram) << "screen_ram";
    EXPECT_TRUE(actual.color_ram == expected.color_ram) << "color_ram";
    EXPECT_EQ(actual.background_color, expected.background_color) << "background_color";
    EXPECT_EQ(actual.lowercase_charset, expected.lowercase_charset) << "lowercase_charset";
    EXPECT_EQ(actual.border_color, expected.border_color) << "border_color";
    EXPECT_EQ(actual.format, expected.format) << "format";
}

// Lets unique_ptr own a GError. unique_ptr skips the deleter for a null pointer, which
// g_error_free does not accept.
struct ErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// Compares size and pixel bytes, alpha included. Two pictures without an alpha channel count as
// different even when they match, because the row length below assumes four bytes a pixel.
bool pixels_equal(GdkPixbuf *a, GdkPixbuf *b)
{
    const int width = gdk_pixbuf_get_width(a);
    const int height = gdk_pixbuf_get_height(a);
    if (width != gdk_pixbuf_get_width(b) || height != gdk_pixbuf_get_height(b) ||
        gdk_pixbuf_get_n_channels(a) != 4 || gdk_pixbuf_get_n_channels(b) != 4)
        return false;
    // Goes row by row over 4 * width bytes, since a row may be followed by padding up to the
    // rowstride, and the padding's content means nothing.
    for (int y = 0; y < height; y++)
        if (!std::equal(gdk_pixbuf_get_pixels(a) + y * gdk_pixbuf_get_rowstride(a),
                        gdk_pixbuf_get_pixels(a) + y * gdk_pixbuf_get_rowstride(a) + 4 * width,
                        gdk_pixbuf_get_pixels(b) + y * gdk_pixbuf_get_rowstride(b)))
            return false;
    return true;
}

// Code 1 is a capital A in the upper-case set only; the lower-case set has a small a there.
bool uppercase_selected()
{
    // One byte per row, leftmost pixel in the highest bit: 0x18 is the two-pixel tip, 0x7E the
    // crossbar.
    constexpr C64GlyphRows capital_a = {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};
    // Reads the glyph through the module's current selection, which is how the tests observe that
    // shared state. A null result counts as not upper case.
    const C64GlyphRows *rows = c64pixbufs_get_char_rows_at_index(1);
    return rows != nullptr && *rows == capital_a;
}

// One decoder call with the slot primed to something other than none.
struct Decoded {
    gboolean result;
    PixbufHolder pixbuf;
    Error error;
};

// Runs the decoder in the Pepto palette and hands the picture and the error to owners, so callers
// free nothing.
Decoded decode(const std::string &path, guint format, PictureData *record)
{
    // The slot's own address serves as a non-null value that is not dereferenced. A decoder that
    // fails without clearing the slot is caught by the check below.
    GdkPixbuf *slot = reinterpret_cast<GdkPixbuf *>(&slot);
    GError *error = nullptr;
    const gboolean result =
        hiresdecoder_decode_hires_screen_file(path.c_str(), format, pepto, &slot,
                                              record, &error);
    // After a failure the slot must be null before it reaches the holder. Otherwise a leftover
    // priming value would be released as if it were a pixel buffer.
    if (!result) {
        EXPECT_EQ(slot, nullptr) << "the pixel-buffer slot after a failure";
        slot = nullptr;
    }
    return {result, PixbufHolder(slot), Error(error)};
}

// The glyph-set selection is global and outlives a test, so it is put back to upper case both
// before and after each one. The argument 1 selects the upper-case set and 0 the lower-case set.
class HiresDecoderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { c64pixbufs_module_init(); }

    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty()) << "no temporary folder";
        c64pixbuf_set_case(1);
    }

    void TearDown() override { c64pixbuf_set_case(1); }

    // Replaces an existing file of that name, so loops can reuse one name. The length is passed
    // explicitly because the contents hold zero bytes. A failed write is reported, but the path is
    // still returned.
    std::string write_file(const char *name, const std::vector<guint8> &bytes)
    {
        const std::string path = folder.file(name);
        GError *error = nullptr;
        EXPECT_TRUE(g_file_set_contents(path.c_str(), reinterpret_cast<const char *>(bytes.data()),
                                        static_cast<gssize>(bytes.size()), &error));
        if (error)
            g_error_free(error);
        return path;
    }

    // Decodes a file the caller expects to be refused, and checks that nothing changed.
    void expect_refused(const std::string &path, guint format, const char *message)
    {
        PictureData record = sentinel_record();
        // Read before the call rather than assumed, so the helper works with either glyph set
        // selected.
        const bool uppercase = uppercase_selected();
        const Decoded decoded = decode(path, format, &record);
        EXPECT_FALSE(decoded.result);
        // Ends this helper alone, before the error is dereferenced; the calling test carries on
        // with its next case.
        ASSERT_TRUE(decoded.error);
        EXPECT_EQ(decoded.error->domain, G_FILE_ERROR);
        EXPECT_EQ(decoded.error->code, 24);
        EXPECT_STREQ(decoded.error->message, message);
        expect_record_eq(record, sentinel_record());
        EXPECT_EQ(uppercase_selected(), uppercase);
    }

    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files.
    const FixtureFolder folder;
};

TEST_F(HiresDecoderTest, EveryFormatFillsExactlyItsFieldsAndRendersItsBlocks)
{
    for (const auto &[name, format] : format_cases()) {
        SCOPED_TRACE(name);
        const std::vector<guint8> bytes = picture_bytes(format.address, format.size);
        const std::string path = write_file("picture", bytes);

        // Starting from the sentinel and overlaying just the blocks the format has makes the
        // comparison check both directions: stored fields must be filled, the others left alone.
        PictureData expected = sentinel_record();
        const auto copy_block = [&](int offset, auto &field) {
            if (offset != absent)
                std::copy_n(bytes.begin() + offset, field.size(), field.begin());
        };
        copy_block(format.bitmap_offset, expected.bitmap);
        copy_block(format.screen_offset, expected.screen_ram);
        copy_block(format.color_offset, expected.color_ram);
        if (format.background_offset != absent)
            expected.background_color = bytes[format.background_offset];
        if (format.charset_offset != absent)
            expected.lowercase_charset = bytes[format.charset_offset];
        if (format.border_offset != absent)
            expected.border_color = bytes[format.border_offset];
        // The record names the format found, also when 0 was demanded.
        expected.format = static_cast<gint32>(format.number);

        // A case byte of 0 means upper case and any other value lower case. Tessaline's is at
        // offset 4, where picture_bytes puts 0x78, so the lower-case set is expected. Formats
        // without the byte get true, which matters for the priming below.
        const bool uppercase = format.charset_offset == absent || bytes[format.charset_offset] == 0;
        const auto block = [&](int offset) {
            return offset == absent ? nullptr : bytes.data() + offset;
        };
        // 0 asks the decoder to detect the format; the format's own number demands it. Both must
        // give the same record and picture.
        for (guint demanded : {0u, guint(format.number)}) {
            for (bool with_record : {true, false}) {
                SCOPED_TRACE(testing::Message() << "format " << demanded << " record "
                                                << with_record);
                // Selects the opposite of the expected set, so a decoder that forgets to switch is
                // caught. Bitmaps are primed with the lower-case set, hence the false expected for
                // them below.
                c64pixbuf_set_case(uppercase ? 0 : 1);
                PictureData record = sentinel_record();
                const Decoded decoded = decode(path, demanded, with_record ? &record : nullptr);
                ASSERT_TRUE(decoded.result) << decoded.error->message;
                ASSERT_TRUE(decoded.pixbuf);
                expect_record_eq(record, with_record ? expected : sentinel_record());
                // Bitmaps leave the selection as it was.
                EXPECT_EQ(uppercase_selected(), format.charset_offset != absent ? uppercase : false);

                // Must follow the decoding: no glyph set is passed here, so the reference picture
                // depends on the selection the decoder left behind.
                const PixbufHolder rendered(pixbufs_new_from_hires_opaque(
                    block(format.bitmap_offset), block(format.screen_offset), block(format.color_offset),
                    format.background_offset == absent ? 0 : bytes[format.background_offset], 40, 25,
                    pepto));
                ASSERT_TRUE(rendered);
                EXPECT_TRUE(pixels_equal(decoded.pixbuf.get(), rendered.get()));
            }
        }
    }
}

// The record renders as its file decodes, in every palette, with no file read: PETSCII in
// the glyph set its record selects, whatever set was selected before.
TEST_F(HiresDecoderTest, RecordRendersAsItsFileDecodes)
{
    for (const auto &[name, format] : format_cases()) {
        std::vector<guint8> bytes = picture_bytes(format.address, format.size);
        // Covers both glyph sets where the format has a case byte. A bitmap skips the second pass,
        // as its file would be identical.
        for (const guint8 lowercase : {guint8(0), guint8(1)}) {
            if (format.charset_offset != absent)
                bytes[format.charset_offset] = lowercase;
            else if (lowercase)
                continue;
            const std::string path = write_file("picture", bytes);
            for (int palette = 0; palette < 4; palette++) {
                SCOPED_TRACE(testing::Message() << name << " lower case " << int(lowercase)
                                                << " palette " << palette);
                PictureData record = sentinel_record();
                GdkPixbuf *slot = nullptr;
                ASSERT_TRUE(hiresdecoder_decode_hires_screen_file(path.c_str(), 0, palette, &slot,
                                                                  &record, nullptr));
                const PixbufHolder decoded(slot);
                // With the file gone, rendering can draw on nothing but the record. It is written
                // again at the end of the loop for the next palette.
                ASSERT_EQ(g_remove(path.c_str()), 0);
                const bool uppercase = lowercase == 0;
                // Undoes the selection left by the decoding; otherwise rendering would pass
                // without selecting a set itself.
                c64pixbuf_set_case(uppercase ? 0 : 1);

                GError *error = nullptr;
                const PixbufHolder rendered(hiresdecoder_render_picture(record, palette, &error));

                ASSERT_TRUE(rendered) << error->message;
                EXPECT_TRUE(pixels_equal(rendered.get(), decoded.get()));
                if (format.charset_offset != absent) {
                    EXPECT_EQ(uppercase_selected(), uppercase);
                }
                write_file("picture", bytes);
            }
        }
    }
    PictureData none = sentinel_record();
    // The numbers just outside the valid range of 1 to 10.
    for (const gint32 number : {0, 11}) {
        none.format = number;
        GError *error = nullptr;
        EXPECT_EQ(hiresdecoder_render_picture(none, pepto, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error->message, unknown_format);
        g_error_free(error);
    }
}

struct ErrorCase {
    const char *what;
    guint address;
    gsize size;
    // The demanded format number, or 0 for detection.
    guint format;
    const char *message;
};

// The rows also fix the order of the checks. A number above ten is refused first, even for a valid
// file. With a valid number the address comes before the size: a 10003-byte Koala file demanded as
// Art Studio is wrong in both, and the address is named. A file too short for an address gets the
// general message.
const ErrorCase error_cases[] = {
    {"empty file", 0x6000, 0, 0, unknown_format},
    {"empty file as Koala", 0x6000, 0, 7, unknown_format},
    {"one-byte file", 0x1928, 1, 0, unknown_format},
    {"one-byte file as Tessaline", 0x1928, 1, 1, unknown_format},
    {"Koala size at $E000", 0xE000, 10003, 0, unknown_format},
    {"Koala address with 10004 bytes", 0x6000, 10004, 0, unknown_format},
    {"Art Studio size at $4000", 0x4000, 9009, 0, unknown_format},
    {"Doodle of 9216 bytes", 0x5C00, 9216, 0, unknown_format},
    {"one byte past the largest format", 0x4000, 10243, 0, unknown_format},
    {"1 MB at the Koala address", 0x6000, 1 << 20, 0, unknown_format},
    {"valid Koala as format 11", 0x6000, 10003, 11, unknown_format},
    {"valid Tessaline as the largest format number", 0x1928, 2005, G_MAXUINT, unknown_format},
    {"Koala of 10004 bytes as Koala", 0x6000, 10004, 7,
     "Wrong file size\nExpected: 10003\nActual: 10004"},
    {"Koala at $8000 as Koala", 0x8000, 10003, 7,
     "Wrong load address\nExpected: $6000\nActual: $8000"},
    {"Doodle of 9216 bytes as Doodle", 0x5C00, 9216, 5,
     "Wrong file size\nExpected: 9218\nActual: 9216"},
    {"Doodle at $ABCD as Doodle", 0xABCD, 9218, 5,
     "Wrong load address\nExpected: $5C00\nActual: $ABCD"},
    {"Koala as Art Studio: the address is checked first", 0x6000, 10003, 2,
     "Wrong load address\nExpected: $2000\nActual: $6000"},
    {"Blazing Paddles as Wigmore", 0xA000, 10242, 8,
     "Wrong load address\nExpected: $4000\nActual: $A000"},
    {"Tessaline of 2004 bytes as Tessaline", 0x1928, 2004, 1,
     "Wrong file size\nExpected: 2005\nActual: 2004"},
    {"one byte past the largest format as Wigmore", 0x4000, 10243, 8,
     "Wrong file size\nExpected: 10242\nActual: 10243"},
    {"1 MB as Koala names the whole size", 0x6000, 1 << 20, 7,
     "Wrong file size\nExpected: 10003\nActual: 1048576"},
};

// Each case runs with the upper-case and then the lower-case set selected. With one of them, a
// decoder that switched to that same set on failure would go unnoticed.
TEST_F(HiresDecoderTest, RefusedFilesNameTheFaultAndChangeNothing)
{
    for (const ErrorCase &error_case : error_cases) {
        SCOPED_TRACE(error_case.what);
        const std::string path =
            write_file("picture", picture_bytes(error_case.address, error_case.size));
        expect_refused(path, error_case.format, error_case.message);
        c64pixbuf_set_case(0);
        expect_refused(path, error_case.format, error_case.message);
        c64pixbuf_set_case(1);
    }
}

// A file that cannot be read answers exactly as GLib's whole-file reader would.
TEST_F(HiresDecoderTest, UnreadableFilesGiveTheReadersOwnError)
{
    const std::string regular = write_file("regular", picture_bytes(0x6000, 10003));
    const std::string missing = folder.file("missing.kla");
    // The second path treats a regular file as a folder, which fails for another reason than a
    // missing file.
    for (const std::string &path : {missing, regular + "/under-a-file.kla"}) {
        SCOPED_TRACE(path);
        char *contents = nullptr;
        GError *reader_error = nullptr;
        // GLib's error for the same path is taken on the spot, so the comparison holds whatever
        // language the messages are in.
        ASSERT_FALSE(g_file_get_contents(path.c_str(), &contents, nullptr, &reader_error));
        const Error expected(reader_error);

        PictureData record = sentinel_record();
        const Decoded decoded = decode(path, 0, &record);
        EXPECT_FALSE(decoded.result);
        ASSERT_TRUE(decoded.error);
        EXPECT_EQ(decoded.error->domain, expected->domain);
        EXPECT_EQ(decoded.error->code, expected->code);
        EXPECT_STREQ(decoded.error->message, expected->message);
        expect_record_eq(record, sentinel_record());
    }

    // A demanded format must not hide the read error, and a null record must be accepted on this
    // path too. The literal text below needs untranslated messages.
    const Decoded decoded = decode(missing, 7, nullptr);
    ASSERT_TRUE(decoded.error);
    EXPECT_EQ(decoded.error->domain, G_FILE_ERROR);
    EXPECT_EQ(decoded.error->code, G_FILE_ERROR_NOENT);
    EXPECT_EQ(decoded.error->message,
              "Failed to open file “" + missing + "”: No such file or directory");
}

// The chooser's preview decodes whatever its cursor touches: a FIFO must not block.
TEST_F(HiresDecoderTest, NonRegularFilesAreRefusedWithoutWaiting)
{
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, so the call gets its own thread and
    // the test can time it. The explicit launch policy matters: a deferred task would never become
    // ready in wait_for.
    auto refused = std::async(std::launch::async, [&] { expect_refused(fifo, 0, unknown_format); });
    if (refused.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Give a blocked reader its end of file so that the test can end.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open fails at once if nobody has the FIFO open for reading. Otherwise
        // closing this sole writer ends the blocked read.
        if (writer >= 0)
            close(writer);
        ADD_FAILURE() << "the decoder waited on a FIFO";
    }
    // Joins the task before the path and the fixture it refers to go away.
    refused.get();

    // A folder gets the general message with and without a demanded format, since there is no
    // address or size to compare.
    expect_refused(folder.path(), 0, unknown_format);
    expect_refused(folder.path(), 7, unknown_format);
}

TEST_F(HiresDecoderTest, TessalineStoresItsBorderByteUnchanged)
{
    std::vector<guint8> bytes = picture_bytes(0x1928, 2005);
    // Offset 2 holds the border. 255 lies beyond the 16 colours, so masking would show as 15 and
    // sign extension as -1.
    bytes[2] = 255;
    PictureData record = sentinel_record();
    const Decoded decoded = decode(write_file("border.pet", bytes), 0, &record);
    ASSERT_TRUE(decoded.result);
    EXPECT_EQ(record.border_color, 255);
}

TEST_F(HiresDecoderTest, TessalineCaseByteSelectsTheGlyphSetAlsoForThePreview)
{
    // 0x80 has its lowest bit clear, so it shows that the whole byte is tested and not just that
    // bit.
    const struct {
        guint8 case_byte;
        bool uppercase;
    } cases[] = {{0, true}, {1, false}, {0x80, false}};
    for (const auto &charset : cases) {
        for (bool with_record : {true, false}) {
            SCOPED_TRACE(testing::Message() << "case byte " << int(charset.case_byte)
                                            << " record " << with_record);
            std::vector<guint8> bytes = picture_bytes(0x1928, 2005);
            bytes[4] = charset.case_byte;
            // Primes the opposite set again, so the expected one can come only from the decoder,
            // with or without a record to fill.
            c64pixbuf_set_case(charset.uppercase ? 0 : 1);
            PictureData record = sentinel_record();
            const Decoded decoded =
                decode(write_file("case.pet", bytes), 1, with_record ? &record : nullptr);
            ASSERT_TRUE(decoded.result);
            EXPECT_EQ(uppercase_selected(), charset.uppercase);
            if (with_record) {
                EXPECT_EQ(record.lowercase_charset, charset.case_byte);
            }
        }
    }
}

}  // namespace
