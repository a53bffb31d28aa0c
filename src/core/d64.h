// SPDX-License-Identifier: GPL-2.0-or-later
// The disk image of a 35-track 1541 floppy (D64): a formatted disk with a disk name and id
// and program files written into it as the drive's DOS writes them, and the names of the
// disk and its files in PETSCII as the directory shows them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <glib.h>

inline constexpr int d64_tracks = 35;
inline constexpr std::size_t d64_sector_size = 256;
inline constexpr std::size_t d64_sector_count = 683;
inline constexpr std::size_t d64_image_size = d64_sector_count * d64_sector_size;  // 174848
// The blocks a new disk has free for files: every sector but those of track 18.
inline constexpr std::size_t d64_free_blocks = 664;
// Directory track, with the BAM in its sector 0 and the directory from its sector 1.
inline constexpr int d64_directory_track = 18;
// A disk name, a file name: at most this many PETSCII characters.
inline constexpr std::size_t d64_name_length = 16;
// What the DOS pads a name with, and what a directory listing does not show.
inline constexpr guint8 d64_name_padding = 0xA0;

// The sectors of `track` (1..35): 21, 19, 18 or 17 by zone.
int d64_sectors_of_track(int track);
// Offset of the sector in the image.
std::size_t d64_sector_offset(int track, int sector);

// A program file for the disk: its name (PETSCII, at most 16 characters) and its bytes, the
// load address first.
struct D64File {
    std::string name;
    std::span<const guint8> bytes;
};

// The name `text` (UTF-8) as a disk or file name shows it: letters in upper case, letters
// with accents without them, and every character that a name cannot hold, or that the DOS
// reads as part of a command (",:*?=\"@" among them), as "-"; blanks at either end dropped,
// at most 16 characters. `changed` tells whether that is more than upper case; an empty
// result becomes `fallback`.
std::string d64_petscii_name(const char *text, const char *fallback, bool &changed);

// The disk's id: two characters that follow from its name, so that two disks of one name
// have one id and disks of other names most probably another.
std::string d64_disk_id(const std::string &disk_name);

// A new disk named `disk_name` with the id `disk_id` (PETSCII, 16 and 2 characters at most)
// holding `files` in their order, each a closed PRG file as the DOS writes it: its sectors
// on the tracks nearest the directory with the DOS's interleave of 10, the directory's with
// 3. FALSE with `error` set when the files do not fit on the disk or its directory.
gboolean d64_build(const std::string &disk_name, const std::string &disk_id,
                   std::span<const D64File> files, std::vector<guint8> &image, GError **error);
