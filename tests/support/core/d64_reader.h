// SPDX-License-Identifier: GPL-2.0-or-later
// A reader of D64 images written for the tests, apart from the writer it checks: it reads
// the directory and every file's chain of sectors as a 1541 reads them and names each fault
// it meets, a BAM that disagrees with the sectors in use among them.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The entry is kept even when its chain is faulty, so the fields may describe a file that was read
// only in part.
struct D64ReadFile {
    // The raw byte of the directory entry, flag bits included; never 0, as such entries are
    // skipped.
    uint8_t type = 0;
    std::string name;  // without its padding
    int blocks = 0;    // as the directory entry gives them
    // The contents without the two link bytes that open each sector; after a broken chain, what
    // was read up to the break.
    std::vector<uint8_t> bytes;
    std::pair<int, int> start;  // its first track and sector
};

struct D64Read {
    std::string disk_name, disk_id, dos_type;
    std::vector<D64ReadFile> files;
    int free_blocks = 0;  // the BAM's count, track 18 left out as a listing does
    // In the order they were met; empty when every check passed.
    std::vector<std::string> faults;
};

// Does no range check of its own: a track below 1 gives 21 and one above 35 gives 17, so callers
// check the track first.
inline int d64_read_sectors(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

// Faults are collected rather than thrown, and reading goes on where it can. Only a wrong image
// size ends it at once, with all other fields left empty.
inline D64Read d64_read(std::span<const uint8_t> image)
{
    D64Read read;
    // 35 tracks hold 17 * 21 + 7 * 19 + 6 * 18 + 5 * 17 = 683 sectors of 256 bytes. An image with
    // anything appended is refused too.
    constexpr size_t image_size = 174848;
    if (image.size() != image_size) {
        read.faults.push_back("the image has " + std::to_string(image.size()) + " bytes");
        return read;
    }
    const auto valid = [](int t, int s) {
        return t >= 1 && t <= 35 && s >= 0 && s < d64_read_sectors(t);
    };
    // Sectors lie in track order without gaps: 18/1 follows 357 sectors of tracks 1 to 17 and one
    // of its own track, so it starts at 358 * 256 = 91648. The position must have passed valid()
    // first.
    const auto sector = [&](int t, int s) {
        size_t offset = 0;
        for (int i = 1; i < t; ++i)
            offset += size_t(d64_read_sectors(i)) * 256;
        return image.subspan(offset + size_t(s) * 256, 256);
    };
    // Strips 0xA0 from the end only; one inside a name stays.
    const auto padded = [](std::span<const uint8_t> bytes) {
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && uint8_t(text.back()) == 0xA0)
            text.pop_back();
        return text;
    };
    // Every sector reached from the directory, compared with the BAM at the end. The BAM's own
    // sector is in it from the start, as no chain leads there.
    std::set<std::pair<int, int>> in_use = {{18, 0}};
    const auto claim = [&](int t, int s, const std::string &by) {
        if (!in_use.insert({t, s}).second)
            read.faults.push_back(by + " uses " + std::to_string(t) + "/" + std::to_string(s) +
                                  " a second time");
    };

    const std::span<const uint8_t> bam = sector(18, 0);
    if (bam[0] != 18 || bam[1] != 1)
        read.faults.push_back("the BAM does not link to 18/1");
    read.disk_name = padded(bam.subspan(0x90, 16));
    read.disk_id = std::string(bam.begin() + 0xA2, bam.begin() + 0xA4);
    read.dos_type = std::string(bam.begin() + 0xA5, bam.begin() + 0xA7);

    // Starts at 18/1 whatever the BAM's link says, so a wrong link there is reported without
    // hiding the files.
    int t = 18, s = 1;
    while (t != 0) {
        if (!valid(t, s) || t != 18) {
            read.faults.push_back("the directory links to " + std::to_string(t) + "/" +
                                  std::to_string(s));
            break;
        }
        // claim() reports only through the fault list, so a longer list means the sector was seen
        // before. Stopping then ends a chain that loops back on itself.
        const size_t before = read.faults.size();
        claim(t, s, "the directory");
        if (read.faults.size() != before)
            break;
        const std::span<const uint8_t> dir = sector(t, s);
        for (int e = 0; e < 8; ++e) {
            const std::span<const uint8_t> entry = dir.subspan(size_t(e) * 32, 32);
            if (entry[2] == 0)
                continue;
            D64ReadFile file;
            file.type = entry[2];
            file.name = padded(entry.subspan(5, 16));
            // Low byte first: 0x2C, 0x01 is 300 blocks.
            file.blocks = entry[30] | entry[31] << 8;
            file.start = {entry[3], entry[4]};
            int ft = entry[3], fs = entry[4], chain = 0;
            while (true) {
                // Checked before claim(), so that in_use holds only sectors that exist. Track 18
                // belongs to the directory, and a file reaching into it is a fault. The sectors
                // behind a break stay unclaimed, so the BAM check may report them as well.
                if (!valid(ft, fs) || ft == 18) {
                    read.faults.push_back(file.name + " links to " + std::to_string(ft) + "/" +
                                          std::to_string(fs));
                    break;
                }
                const size_t before = read.faults.size();
                claim(ft, fs, file.name);
                if (read.faults.size() != before)
                    break;
                ++chain;
                const std::span<const uint8_t> data = sector(ft, fs);
                // Track 0 marks the last sector, and the second byte is then the offset of its
                // last used byte: 11 gives the ten bytes at 2 to 11.
                if (data[0] == 0) {
                    if (data[1] < 1)
                        read.faults.push_back(file.name + " ends at offset 0");
                    file.bytes.insert(file.bytes.end(), data.begin() + 2,
                                      data.begin() + data[1] + 1);
                    break;
                }
                file.bytes.insert(file.bytes.end(), data.begin() + 2, data.end());
                ft = data[0];
                fs = data[1];
            }
            if (chain != file.blocks)
                read.faults.push_back(file.name + ": the entry gives " +
                                      std::to_string(file.blocks) + " blocks, the chain has " +
                                      std::to_string(chain));
            read.files.push_back(std::move(file));
        }
        // The link shares its sector with the first entry, which leaves its bytes 0 and 1 unused
        // for that.
        t = dir[0];
        s = dir[1];
    }

    // Four bytes a track from offset 4: the free count, then 24 bits, lowest first, set for a free
    // sector. Sector 10 is bit 2 of the entry's third byte.
    for (int track = 1; track <= 35; ++track) {
        const std::span<const uint8_t> entry = bam.subspan(size_t(track) * 4, 4);
        int free = 0;
        for (int sec = 0; sec < 24; ++sec) {
            const bool marked_free = entry[1 + sec / 8] >> (sec % 8) & 1;
            const bool used = in_use.count({track, sec}) > 0;
            if (sec >= d64_read_sectors(track)) {
                if (marked_free)
                    read.faults.push_back("the BAM frees the missing sector " +
                                          std::to_string(track) + "/" + std::to_string(sec));
                continue;
            }
            // Equal values are the contradiction: free yet in use, or neither free nor in use.
            if (marked_free == used)
                read.faults.push_back("the BAM marks " + std::to_string(track) + "/" +
                                      std::to_string(sec) + (used ? " free, but it is in use"
                                                                  : " used, but nothing uses it"));
            free += marked_free;
        }
        if (entry[0] != free)
            read.faults.push_back("the BAM counts " + std::to_string(entry[0]) +
                                  " free sectors on track " + std::to_string(track) + ", not " +
                                  std::to_string(free));
        // Adds the stored count, even if the bits disagree with it; an empty disk gives 683 - 19 =
        // 664.
        if (track != 18)
            read.free_blocks += entry[0];
    }
    return read;
}
