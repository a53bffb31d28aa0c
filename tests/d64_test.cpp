// SPDX-License-Identifier: GPL-2.0-or-later
// The D64 writer read back by the tests' own reader: the BAM against the sectors in use,
// the directory entries and every file's chain, for files of every awkward length, a
// directory longer than one sector and a full disk; the names in PETSCII and the disk id.
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/d64.h"
#include "support/core/d64_reader.h"

namespace {

// Builds disk images in memory with d64_build and has d64_read, a separate reader, judge them, so
// the writer is not measured by its own code. counting_bytes makes file contents that differ by
// file and position, which exposes swapped or repeated sectors. faults_of joins the reader's
// complaints into one text, empty for a faultless image. One test damages good images on purpose
// to show that the reader notices, and the last two check the names and the id without building a
// disk.
std::vector<guint8> counting_bytes(std::size_t size, int seed)
{
    std::vector<guint8> bytes(size);
    // The product alone would repeat every 256 bytes; the last term breaks that. With seed 0, byte
    // 0 is 0 but byte 256 is 1. The seed shifts the whole sequence, so file 1 begins with 13.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = guint8(i * 7 + std::size_t(seed) * 13 + i / 251);
    return bytes;
}

std::string faults_of(const D64Read &read)
{
    std::string text;
    for (const std::string &fault : read.faults)
        text += fault + "\n";
    return text;
}

// The end of the last sector is the size of the image: 683 sectors of 256 bytes are 174848. Track
// 18 begins after 17 tracks of 21 sectors, 357 * 256 = 0x16500.
TEST(D64Layout, TracksAndSectorsMakeTheStandardImage)
{
    EXPECT_EQ(d64_sector_offset(d64_tracks, d64_sectors_of_track(d64_tracks) - 1) +
                  d64_sector_size,
              174848u);
    EXPECT_EQ(d64_sector_offset(18, 0), 0x16500u);
    // The directory's track is left out because files may not use it: 683 sectors less its 19
    // leave 664.
    int free = 0;
    for (int track = 1; track <= d64_tracks; ++track)
        if (track != d64_directory_track)
            free += d64_sectors_of_track(track);
    EXPECT_EQ(free, int(d64_free_blocks));
}

// Each case: the sizes of the files written in this order.
struct DiskCase {
    const char *name;
    std::vector<std::size_t> sizes;
};

TEST(D64Build, FilesReadBackWithABamThatAgreesWithTheirSectors)
{
    // A directory sector holds 8 entries, so 20 files need three sectors, and 144 files fill all
    // 18.
    std::vector<std::size_t> many(20, 300);
    std::vector<std::size_t> full_directory(144, 2);
    // A sector carries 254 bytes of a file, since its first two link to the next one. Hence the
    // sizes around 254 and 508, and 600 + 64 = 664 blocks for a full disk.
    const DiskCase cases[] = {
        {"program of one sector", {100}},
        {"exactly one sector", {254}},
        {"one byte more", {255}},
        {"exactly two sectors", {508}},
        {"the largest exported picture", {16146}},
        {"over several tracks, both halves", {60000}},
        {"a directory of three sectors", many},
        {"a full directory", full_directory},
        {"a full disk", {d64_free_blocks * 254}},
        {"two files filling the disk", {254 * 600, 254 * 64}},
    };
    for (const DiskCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<guint8>> contents;
        std::vector<D64File> files;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            contents.push_back(counting_bytes(c.sizes[i], int(i)));
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            files.push_back({"FILE " + std::to_string(i), contents[i]});
        std::vector<guint8> image;
        GError *error = nullptr;
        ASSERT_TRUE(d64_build("MY DISK", "7Q", files, image, &error))
            << (error ? error->message : "");

        const D64Read read = d64_read(image);
        EXPECT_EQ(faults_of(read), "");
        EXPECT_EQ(read.disk_name, "MY DISK");
        EXPECT_EQ(read.disk_id, "7Q");
        EXPECT_EQ(read.dos_type, "2A");
        // The loop below indexes the files read by the number written, so a differing count must
        // stop the test here.
        ASSERT_EQ(read.files.size(), files.size());
        int blocks = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(read.files[i].type, 0x82) << "a closed PRG";
            EXPECT_EQ(read.files[i].name, files[i].name);
            EXPECT_TRUE(read.files[i].bytes == contents[i]) << files[i].name;
            // Rounds up to whole blocks: 254 bytes give 507 / 254 = 1, and 255 bytes give 508 /
            // 254 = 2.
            EXPECT_EQ(read.files[i].blocks, int((c.sizes[i] + 253) / 254));
            blocks += read.files[i].blocks;
        }
        EXPECT_EQ(read.free_blocks, int(d64_free_blocks) - blocks);
        // The first file starts next to the directory, where the drive's head finds it soon.
        EXPECT_EQ(read.files[0].start, std::make_pair(17, 0));
    }
}

TEST(D64Build, FilesThatDoNotFitAreRefused)
{
    // A single byte more than 664 full blocks, which takes a 665th.
    const std::vector<guint8> too_large = counting_bytes(d64_free_blocks * 254 + 1, 0);
    const std::vector<guint8> small = counting_bytes(10, 1);
    // These 145 files need just one block each, so only the directory's limit can be the reason
    // for the refusal.
    std::vector<D64File> too_many(145, D64File{"F", small});
    const struct {
        const char *name;
        std::vector<D64File> files;
        const char *message;
    } cases[] = {
        {"one block more than the disk", {{"BIG", too_large}},
         "The files need 665 blocks, but a disk has only 664"},
        {"one file more than the directory", too_many,
         "A disk's directory holds at most 144 files"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<guint8> image;
        GError *error = nullptr;
        EXPECT_FALSE(d64_build("DISK", "00", c.files, image, &error));
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error->message, c.message);
        // On failure the error belongs to the caller, and each case starts again with a null
        // pointer.
        g_error_free(error);
    }
}

// The reader is a judge only if it sees what a wrong image gets wrong.
TEST(D64Build, TheReaderSeesADamagedImage)
{
    // 1000 bytes make a chain of four blocks, the number the last case contradicts with 5.
    const std::vector<guint8> bytes = counting_bytes(1000, 0);
    const D64File file{"PROGRAM", bytes};
    std::vector<guint8> good;
    ASSERT_TRUE(d64_build("DISK", "00", std::span(&file, 1), good, nullptr));
    const std::size_t bam = d64_sector_offset(18, 0);
    const std::size_t first = d64_sector_offset(17, 0);
    // The BAM has four bytes per track, a free count and then the sector bits, and track t starts
    // at byte t * 4. So 17 * 4 + 1 covers sectors 0 to 7 of track 17, and 0xFF marks them all
    // free. Byte 1 of a file's sector is the sector number of its link: 0 there sends the chain
    // back to 17/0.
    const struct {
        const char *name;
        std::size_t offset;
        guint8 value;
        const char *fault;
    } cases[] = {
        {"a used sector marked free", bam + 17 * 4 + 1, 0xFF, "the BAM marks 17/0 free"},
        {"a free count that is off", bam + 20 * 4, 18,
         "the BAM counts 18 free sectors on track 20"},
        {"a chain into itself", first + 1, 0, "PROGRAM uses 17/0 a second time"},
        {"an entry with a block too many", d64_sector_offset(18, 1) + 30, 5,
         "PROGRAM: the entry gives 5 blocks, the chain has 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a new copy, so that faults do not add up.
        std::vector<guint8> image = good;
        image[c.offset] = c.value;
        // Looks for the expected fault among all those reported, because one wrong byte can cause
        // several.
        EXPECT_NE(faults_of(d64_read(image)).find(c.fault), std::string::npos)
            << faults_of(d64_read(image));
    }
}

TEST(D64Names, NamesArePetsciiInUpperCaseOfAtMostSixteenCharacters)
{
    // Changing to upper case does not count as a change; cutting, trimming or replacing a
    // character does. "fifteen letters x" is cut after its 16th character, a blank, which is then
    // dropped too. Each Japanese character becomes one dash, however many bytes it has, and a name
    // with nothing left takes the fallback.
    const struct {
        const char *text;
        const char *name;
        bool changed;
    } cases[] = {
        {"scene", "SCENE", false},
        {"Sunset Bars 2", "SUNSET BARS 2", false},
        {"exactly sixteen!", "EXACTLY SIXTEEN!", false},
        {"a project name of exactly forty letters!", "A PROJECT NAME O", true},
        {"name shortened at a blank ok", "NAME SHORTENED A", true},
        {"fifteen letters x", "FIFTEEN LETTERS", true},
        {"Übergänge", "UBERGANGE", true},
        {"my_scene~1", "MY-SCENE-1", true},
        {"a,b:c*d?e=f\"g@h", "A-B-C-D-E-F-G-H", true},
        {"日本", "--", true},
        {"  padded  ", "PADDED", true},
        {"", "VELMORA", true},
        {"   ", "VELMORA", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of what is expected, so the check passes only if the function
        // sets it.
        bool changed = !c.changed;
        const std::string name = d64_petscii_name(c.text, "VELMORA", changed);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(changed, c.changed);
        EXPECT_LE(name.size(), d64_name_length);
    }
}

TEST(D64Names, TheIdFollowsFromTheName)
{
    const std::string id = d64_disk_id("SCENE");
    ASSERT_EQ(id.size(), 2u);
    for (const char c : id)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << id;
    EXPECT_EQ(d64_disk_id("SCENE"), id);
    // Two characters out of 36 allow only 1296 ids, so different names can share one. What is
    // checked is that this pair, alike but for the last character, does not.
    EXPECT_NE(d64_disk_id("SCENE 1"), d64_disk_id("SCENE 2"));
}

}  // namespace
