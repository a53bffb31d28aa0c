// SPDX-License-Identifier: GPL-2.0-or-later
// SID tune files built in the test: a PSID header of any version around C64 data, and a
// tiny player of the test's own that counts its calls, dirties the zero page and the
// processor port as a careless player might, and takes a chosen number of cycles a frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The header's fields; the data follow it, after their own load address when `load` is 0.
struct FixtureSid {
    std::string magic = "PSID";
    int version = 2;
    uint16_t load = 0;  // 0: the data begin with their load address
    uint16_t init = 0;
    uint16_t play = 0;
    int songs = 1;
    int start_song = 1;
    uint32_t speed = 0;
    uint16_t flags = 0;
    std::string name = "Counter";
    std::vector<uint8_t> data;  // with their load address first when `load` is 0
};

inline std::vector<uint8_t> fixture_sid_file(const FixtureSid &sid)
{
    const size_t header = sid.version == 1 ? 0x76 : 0x7C;
    std::vector<uint8_t> file(header, 0);
    auto word = [&file](size_t offset, unsigned value) {
        file[offset] = static_cast<uint8_t>(value >> 8);
        file[offset + 1] = static_cast<uint8_t>(value);
    };
    for (size_t i = 0; i < 4 && i < sid.magic.size(); ++i)
        file[i] = static_cast<uint8_t>(sid.magic[i]);
    word(0x04, static_cast<unsigned>(sid.version));
    word(0x06, static_cast<unsigned>(header));
    word(0x08, sid.load);
    word(0x0A, sid.init);
    word(0x0C, sid.play);
    word(0x0E, static_cast<unsigned>(sid.songs));
    word(0x10, static_cast<unsigned>(sid.start_song));
    word(0x12, sid.speed >> 16);
    word(0x14, sid.speed & 0xFFFF);
    for (size_t i = 0; i < sid.name.size() && i < 32; ++i)
        file[0x16 + i] = static_cast<uint8_t>(sid.name[i]);
    if (sid.version > 1)
        word(0x76, sid.flags);
    file.insert(file.end(), sid.data.begin(), sid.data.end());
    return file;
}

// Code that takes exactly `cycles` cycles (never 1), for code placed where none of its
// branches crosses a page.
inline std::vector<uint8_t> fixture_delay_code(unsigned cycles)
{
    std::vector<uint8_t> code;
    auto loop = [&code](unsigned count) {  // ldx #count; dex; bne *-1: 5 * count + 1
        code.insert(code.end(), {0xA2, static_cast<uint8_t>(count), 0xCA, 0xD0, 0xFD});
    };
    while (cycles > 1276 + 7) {
        loop(255);
        cycles -= 1276;
    }
    if (cycles >= 8) {
        unsigned count = (cycles - 2) / 5;
        unsigned rest = cycles - (5 * count + 1);
        if (rest == 1) {
            --count;
            rest += 5;
        }
        loop(count);
        cycles = rest;
    }
    if (cycles % 2 == 1) {
        code.insert(code.end(), {0x24, 0xFF});  // bit $ff: 3 cycles
        cycles -= 3;
    }
    for (; cycles > 0; cycles -= 2)
        code.push_back(0xEA);  // nop
    return code;
}

// The counting player at $1000: init at $1000 counts its calls at $10F0 and keeps the
// sub-tune A brought at $10F1; play at $1010 counts its calls at $10F2, writes $DD into
// $02-$04 and $34 into $01, then waits so that it takes `play_cycles` cycles in all, its
// RTS included (at least 28).
inline constexpr uint16_t fixture_player_load = 0x1000;
inline constexpr uint16_t fixture_player_init = 0x1000;
inline constexpr uint16_t fixture_player_play = 0x1010;
inline constexpr uint16_t fixture_player_init_count = 0x10F0;
inline constexpr uint16_t fixture_player_song = 0x10F1;
inline constexpr uint16_t fixture_player_play_count = 0x10F2;
inline constexpr unsigned fixture_player_least_cycles = 28;

inline FixtureSid fixture_counting_player(unsigned play_cycles, int songs = 1)
{
    // The load address, then 256 bytes of code and counters.
    std::vector<uint8_t> data(2 + 0x100, 0);
    data[0] = fixture_player_load & 0xFF;
    data[1] = fixture_player_load >> 8;
    const auto code = data.begin() + 2;
    const std::vector<uint8_t> init = {
        0xEE, 0xF0, 0x10,  // inc init_count
        0x8D, 0xF1, 0x10,  // sta song
        0x60,              // rts
    };
    std::vector<uint8_t> play = {
        0xEE, 0xF2, 0x10,              // inc play_count     6
        0xA9, 0xDD,                    // lda #$dd           2
        0x85, 0x02, 0x85, 0x03,        // sta $02, sta $03   6
        0x85, 0x04,                    // sta $04            3
        0xA9, 0x34, 0x85, 0x01,        // lda #$34, sta $01  5
    };
    const std::vector<uint8_t> delay = fixture_delay_code(play_cycles - fixture_player_least_cycles);
    play.insert(play.end(), delay.begin(), delay.end());
    play.push_back(0x60);  // rts                           6
    std::copy(init.begin(), init.end(), code);
    std::copy(play.begin(), play.end(), code + (fixture_player_play - fixture_player_load));
    FixtureSid sid;
    sid.init = fixture_player_init;
    sid.play = fixture_player_play;
    sid.songs = songs;
    sid.data = std::move(data);
    return sid;
}
