// SPDX-License-Identifier: GPL-2.0-or-later
// A D64 image made as a 1541 formats a disk and saves programs on it: the BAM and the
// directory on track 18, each file a chain of sectors that carry 254 bytes of it.
#include "core/d64.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <glib/gi18n.h>

#include "core/holders.h"

namespace {

constexpr int directory_first_sector = 1;
constexpr int file_interleave = 10;
constexpr int directory_interleave = 3;
constexpr std::size_t sector_data = d64_sector_size - 2;  // after the link to the next
constexpr std::size_t entries_per_sector = 8;
constexpr std::size_t entry_size = 32;
constexpr guint8 type_closed_prg = 0x82;
constexpr guint8 dos_version = 'A';
constexpr char dos_type[] = "2A";

// Where the BAM sector keeps what.
constexpr std::size_t bam_tracks = 4;  // 4 bytes per track from track 1: free count, bitmap
constexpr std::size_t bam_disk_name = 0x90;
constexpr std::size_t bam_disk_id = 0xA2;
constexpr std::size_t bam_dos_type = 0xA5;
constexpr std::size_t bam_padding_end = 0xAB;

// Where a directory entry keeps what, from its start.
constexpr std::size_t entry_type = 2;
constexpr std::size_t entry_start = 3;
constexpr std::size_t entry_name = 5;
constexpr std::size_t entry_blocks = 30;

struct Sector {
    int track;
    int sector;
};

// The image under construction with its allocation map.
struct Disk {
    std::vector<guint8> &image;
    std::array<std::array<bool, 21>, d64_tracks + 1> used{};

    guint8 *at(Sector s) { return image.data() + d64_sector_offset(s.track, s.sector); }

    void take(Sector s) { used[s.track][s.sector] = true; }

    // The first free sector of `track` from `sector` on, wrapping round; -1 when it is full.
    int free_from(int track, int sector) const
    {
        const int count = d64_sectors_of_track(track);
        for (int i = 0; i < count; ++i) {
            const int candidate = (sector + i) % count;
            if (!used[track][candidate])
                return candidate;
        }
        return -1;
    }
};

// The track after `track` when it is full: further from the directory track on the same
// half of the disk, then the other half from the directory track outwards.
int next_track(int track)
{
    if (track < d64_directory_track)
        return track > 1 ? track - 1 : d64_directory_track + 1;
    return track < d64_tracks ? track + 1 : d64_directory_track - 1;
}

// The next sector for a file's data after `previous` (none for its first), as the DOS picks
// it: the interleave further on the same track, else the next track with room.
bool allocate_file_sector(Disk &disk, const Sector *previous, Sector &next)
{
    int track = previous ? previous->track : d64_directory_track - 1;
    int sector = previous ? previous->sector + file_interleave : 0;
    for (int tried = 0; tried < d64_tracks; ++tried) {
        const int found = disk.free_from(track, sector);
        if (found >= 0) {
            next = {track, found};
            disk.take(next);
            return true;
        }
        do
            track = next_track(track);
        while (track == d64_directory_track);
        sector = 0;
    }
    return false;
}

void copy_name(guint8 *to, const std::string &name, std::size_t length)
{
    std::memset(to, d64_name_padding, length);
    std::memcpy(to, name.data(), std::min(name.size(), length));
}

// Characters a name shows as they are besides letters and digits: those the DOS reads
// inside a name as nothing but themselves, with the same glyph in PETSCII.
constexpr char name_punctuation[] = " !#$%&'()+-./;<>[]";
constexpr char name_replacement = '-';

void write_bam(Disk &disk, const std::string &disk_name, const std::string &disk_id)
{
    guint8 *bam = disk.at({d64_directory_track, 0});
    bam[0] = d64_directory_track;
    bam[1] = directory_first_sector;
    bam[2] = dos_version;
    for (int track = 1; track <= d64_tracks; ++track) {
        guint8 *entry = bam + bam_tracks * track;
        for (int sector = 0; sector < d64_sectors_of_track(track); ++sector)
            if (!disk.used[track][sector]) {
                ++entry[0];
                entry[1 + sector / 8] |= guint8(1 << sector % 8);
            }
    }
    std::memset(bam + bam_disk_name, d64_name_padding, bam_padding_end - bam_disk_name);
    copy_name(bam + bam_disk_name, disk_name, d64_name_length);
    std::memcpy(bam + bam_disk_id, disk_id.data(), std::min<std::size_t>(disk_id.size(), 2));
    std::memcpy(bam + bam_dos_type, dos_type, 2);
}

}  // namespace

int d64_sectors_of_track(int track)
{
    if (track <= 17)
        return 21;
    if (track <= 24)
        return 19;
    return track <= 30 ? 18 : 17;
}

std::size_t d64_sector_offset(int track, int sector)
{
    std::size_t sectors = 0;
    for (int t = 1; t < track; ++t)
        sectors += std::size_t(d64_sectors_of_track(t));
    return (sectors + std::size_t(sector)) * d64_sector_size;
}

std::string d64_petscii_name(const char *text, const char *fallback, bool &changed)
{
    const StringHolder upper(g_utf8_strup(text, -1));
    const StringHolder ascii(g_str_to_ascii(upper.get(), "C"));
    std::string name;
    for (const char *c = ascii.get(); *c; ++c) {
        const bool kept = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                          std::strchr(name_punctuation, *c);
        name += kept ? *c : name_replacement;
    }
    const auto blank = [](char c) { return c == ' '; };
    while (!name.empty() && blank(name.front()))
        name.erase(name.begin());
    if (name.size() > d64_name_length)
        name.resize(d64_name_length);
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    if (name.empty())
        name = fallback;
    changed = name != upper.get();
    return name;
}

std::string d64_disk_id(const std::string &disk_name)
{
    constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr guint32 radix = sizeof digits - 1;
    guint32 hash = 2166136261u;  // FNV-1a
    for (const char c : disk_name)
        hash = (hash ^ guint8(c)) * 16777619u;
    return {digits[hash % radix], digits[hash / radix % radix]};
}

gboolean d64_build(const std::string &disk_name, const std::string &disk_id,
                   std::span<const D64File> files, std::vector<guint8> &image, GError **error)
{
    const std::size_t directory_sectors =
        std::size_t(d64_sectors_of_track(d64_directory_track)) - 1;
    if (files.size() > directory_sectors * entries_per_sector) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_NOSPC,
                    _("A disk's directory holds at most %d files"),
                    int(directory_sectors * entries_per_sector));
        return FALSE;
    }
    std::size_t blocks = 0;
    for (const D64File &file : files)
        blocks += std::max<std::size_t>(1, (file.bytes.size() + sector_data - 1) / sector_data);
    if (blocks > d64_free_blocks) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_NOSPC,
                    _("The files need %d blocks, but a disk has only %d"), int(blocks),
                    int(d64_free_blocks));
        return FALSE;
    }

    image.assign(d64_image_size, 0);
    Disk disk{image};
    disk.take({d64_directory_track, 0});
    Sector directory = {d64_directory_track, directory_first_sector};
    disk.take(directory);
    guint8 *entries = disk.at(directory);
    entries[1] = 0xFF;  // the last directory sector: its end is unused

    for (std::size_t f = 0; f < files.size(); ++f) {
        if (f > 0 && f % entries_per_sector == 0) {
            const Sector previous = directory;
            directory.sector = disk.free_from(d64_directory_track,
                                              previous.sector + directory_interleave);
            disk.take(directory);
            entries[0] = guint8(directory.track);
            entries[1] = guint8(directory.sector);
            entries = disk.at(directory);
            entries[1] = 0xFF;
        }
        const D64File &file = files[f];
        guint8 *entry = entries + f % entries_per_sector * entry_size;

        Sector sector{};
        allocate_file_sector(disk, nullptr, sector);
        entry[entry_type] = type_closed_prg;
        entry[entry_start] = guint8(sector.track);
        entry[entry_start + 1] = guint8(sector.sector);
        copy_name(entry + entry_name, file.name, d64_name_length);

        std::size_t done = 0, file_blocks = 0;
        for (;;) {
            guint8 *data = disk.at(sector);
            const std::size_t part = std::min(sector_data, file.bytes.size() - done);
            std::memcpy(data + 2, file.bytes.data() + done, part);
            done += part;
            ++file_blocks;
            if (done == file.bytes.size()) {
                data[0] = 0;
                data[1] = guint8(part + 1);  // the offset of the last byte used
                break;
            }
            const Sector previous = sector;
            allocate_file_sector(disk, &previous, sector);
            data[0] = guint8(sector.track);
            data[1] = guint8(sector.sector);
        }
        entry[entry_blocks] = guint8(file_blocks & 0xFF);
        entry[entry_blocks + 1] = guint8(file_blocks >> 8);
    }
    write_bam(disk, disk_name, disk_id);
    return TRUE;
}
