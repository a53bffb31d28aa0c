// SPDX-License-Identifier: GPL-2.0-or-later
// Reading PSID files of versions 1 to 4 and the refusals, each with its reason: what is no
// SID tune, what brings its own interrupts or player, what does not fit the C64's memory,
// and the sub-tunes that cannot be played.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/sid_tune.h"
#include "support/core/files.h"
#include "support/core/sid_fixtures.h"

namespace {

// Builds the smallest tune whose addresses are consistent. Each data byte is 0x60, the 6502's RTS,
// so init at the first byte and play three bytes later both return at once. The size must be above
// 3 for play to lie inside the data: load 0x1000 with size 0x100 covers $1000-$10FF and puts play
// at $1003.
FixtureSid tune_at(uint16_t load, size_t size)
{
    FixtureSid sid;
    sid.load = load;
    sid.init = load;
    sid.play = static_cast<uint16_t>(load + 3);
    sid.data.assign(size, 0x60);
    return sid;
}

TEST(SidTune, ReadsEveryVersionWithEitherFormOfLoadAddress)
{
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        FixtureSid sid = fixture_counting_player(100, 5);
        sid.version = version;
        sid.start_song = 4;
        // Byte E9 is an e with an acute accent in Latin-1. The parsed name must hold the same
        // letter as UTF-8, the two bytes C3 A9.
        sid.name = "Tun\xE9";
        SidTune tune;
        GError *error = nullptr;
        ASSERT_TRUE(sid_tune_parse(fixture_sid_file(sid), tune, &error)) << error->message;
        EXPECT_EQ(tune.load, fixture_player_load);
        EXPECT_EQ(tune.init, fixture_player_init);
        EXPECT_EQ(tune.play, fixture_player_play);
        EXPECT_EQ(tune.songs, 5);
        EXPECT_EQ(tune.start_song, 4);
        EXPECT_EQ(tune.data.size(), 0x100u);
        EXPECT_EQ(tune.name, "Tun\xC3\xA9");
    }
    // The load address in the header, the data without theirs; init 0 means the load
    // address.
    FixtureSid sid = tune_at(0x2000, 16);
    sid.init = 0;
    SidTune tune;
    ASSERT_TRUE(sid_tune_parse(fixture_sid_file(sid), tune, nullptr));
    EXPECT_EQ(tune.load, 0x2000);
    EXPECT_EQ(tune.init, 0x2000);
    EXPECT_EQ(tune.data.size(), 16u);
}

TEST(SidTune, RefusesWhatAnExportedProgramCannotPlay)
{
    // Each edit starts from a fresh tune that is valid as it stands, so the one change made is
    // what the parser has to refuse.
    const auto change = [](auto edit) {
        FixtureSid sid = tune_at(0x1000, 0x100);
        edit(sid);
        return fixture_sid_file(sid);
    };
    // The addresses sit at the edges. The data ends at 0x1000 + 0x100 - 1 = $10FF, and init $0FFF
    // is one byte below its start. For "past the memory", 0xFFF0 + 0x100 passes 0x10000; init and
    // play move along with the load address, so they stay inside the data and cannot be the reason
    // for the refusal.
    const struct {
        const char *name;
        std::vector<uint8_t> file;
        const char *reason;  // a part of the message
    } cases[] = {
        {"rsid", change([](FixtureSid &s) { s.magic = "RSID"; }), "RSID tune"},
        {"no sid", std::vector<uint8_t>(200, 'x'), "no SID tune"},
        {"empty", {}, "no SID tune"},
        {"version 5", change([](FixtureSid &s) { s.version = 5; }), "unknown PSID version 5"},
        {"cut short", std::vector<uint8_t>{'P', 'S', 'I', 'D', 0, 2}, "header is damaged"},
        {"no sub-tunes", change([](FixtureSid &s) { s.songs = 0; }), "header is damaged"},
        {"mus data", change([](FixtureSid &s) { s.flags = 1; }), "MUS data"},
        {"no play address", change([](FixtureSid &s) { s.play = 0; }), "no play address"},
        {"play outside", change([](FixtureSid &s) { s.play = 0x2000; }),
         "play address $2000 lies outside its data at $1000-$10FF"},
        {"init outside", change([](FixtureSid &s) { s.init = 0x0FFF; }),
         "init address $0FFF lies outside"},
        {"no data", change([](FixtureSid &s) { s.data.clear(); }), "no C64 data"},
        {"past the memory", change([](FixtureSid &s) { s.load = 0xFFF0; s.init = s.play = 0xFFF0; }),
         "past the end of the C64's memory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SidTune tune;
        // GLib expects a null error on entry, so each case gets its own.
        GError *error = nullptr;
        EXPECT_FALSE(sid_tune_parse(c.file, tune, &error));
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error->message).find(c.reason), std::string::npos) << error->message;
        g_error_free(error);
    }
}

TEST(SidTune, ChoosesSubTunesTimedByTheFrame)
{
    FixtureSid sid = tune_at(0x1000, 0x100);
    sid.songs = 40;
    sid.start_song = 3;
    // Bit n - 1 belongs to sub-tune n up to 32, and the later ones share bit 31. Bit 1 thus
    // refuses 2, while 31 looks at bit 30, which is clear, and passes.
    sid.speed = 0x80000002;  // sub-tune 2 and every one from 32 on by a CIA timer
    SidTune tune;
    ASSERT_TRUE(sid_tune_parse(fixture_sid_file(sid), tune, nullptr));
    // Song 0 asks for the tune's own start song, here 3. A negative number gets no such default,
    // and 41 is the first past the end.
    const struct {
        int song;
        int chosen;          // 0: refused
        const char *reason;
    } cases[] = {
        {0, 3, nullptr},  {1, 1, nullptr},  {31, 31, nullptr},
        {2, 0, "Sub-tune 2 of the SID tune is timed by a CIA timer"},
        {32, 0, "timed by a CIA timer"},   {40, 0, "timed by a CIA timer"},
        {41, 0, "no sub-tune 41: its sub-tunes are 1 to 40"},
        {-1, 0, "no sub-tune -1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.song);
        // Reset for every case, so a number left by an earlier one cannot pass for this one's
        // result.
        int chosen = 0;
        GError *error = nullptr;
        EXPECT_EQ(sid_tune_choose_song(tune, c.song, chosen, &error), c.chosen != 0);
        if (c.chosen) {
            EXPECT_EQ(chosen, c.chosen);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_NE(std::string(error->message).find(c.reason), std::string::npos)
                << error->message;
        }
        // Accepted songs leave the error null, which g_clear_error allows.
        g_clear_error(&error);
    }
}

TEST(SidTune, ReadsFilesAndRefusesFoldersAndMissingFiles)
{
    const FixtureFolder folder;
    const std::string path = folder.write("counter.sid", fixture_sid_file(fixture_counting_player(100)));
    SidTune tune;
    GError *error = nullptr;
    EXPECT_TRUE(sid_tune_read(path.c_str(), tune, &error));
    EXPECT_EQ(tune.play, fixture_player_play);
    // A path that exists but is a folder gets the same reason as a file with foreign content,
    // whereas a missing file reports the file error's code.
    EXPECT_FALSE(sid_tune_read(folder.path().c_str(), tune, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error->message).find("no SID tune"), std::string::npos);
    // Sets the pointer back to null as well as freeing the error, which the next call needs.
    g_clear_error(&error);
    EXPECT_FALSE(sid_tune_read(folder.file("missing.sid").c_str(), tune, &error));
    EXPECT_EQ(error->code, G_FILE_ERROR_NOENT);
    g_clear_error(&error);
}

}  // namespace
