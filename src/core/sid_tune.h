// SPDX-License-Identifier: GPL-2.0-or-later
// SID tunes in the PSID file format, versions 1 to 4: the header read into addresses and
// sub-tunes, the C64 data that follows it, and the refusals of what an exported program
// cannot play, each with a message that says why.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <glib.h>

// A tune as an exported program plays it: its data loaded at `load`, `init` called once
// with the sub-tune (counted from 0) in A, `play` once a frame.
struct SidTune {
    guint16 load = 0;
    guint16 init = 0;
    guint16 play = 0;
    int songs = 1;       // sub-tunes 1..songs
    int start_song = 1;  // the one the file names as its default
    guint32 speed = 0;   // bit n - 1 set: sub-tune n timed by a CIA timer (bit 31 from 32 on)
    std::vector<guint8> data;
    std::string name;  // the header's texts, as UTF-8
    std::string author;
};

// The largest PSID file: its longest header and data up to the top of the C64's memory.
constexpr std::size_t sid_tune_max_file_size = 0x7C + 2 + 0x10000;

// Reads a PSID file's bytes into `tune`. FALSE with `error` set (G_FILE_ERROR_INVAL) for a
// file that is no PSID tune or one no exported program can play: an RSID file or one with
// MUS data, which bring their own player or interrupts; a tune without a play address,
// whose init installs its own interrupt; a tune whose data or addresses do not fit the
// C64's memory.
gboolean sid_tune_parse(std::span<const guint8> bytes, SidTune &tune, GError **error);

// Reads the PSID file at `path` (a regular file, at most sid_tune_max_file_size bytes) into
// `tune`; FALSE with `error` set when it cannot be read or is refused.
gboolean sid_tune_read(const char *path, SidTune &tune, GError **error);

// The sub-tune an exported program plays: `song` (from 1), or the tune's default for 0.
// FALSE with `error` set when the tune has no such sub-tune, or when it is timed by a CIA
// timer rather than by the frame, which would bring an interrupt of its own.
gboolean sid_tune_choose_song(const SidTune &tune, int song, int &chosen, GError **error);

// The address after the tune's last byte (up to $10000).
inline unsigned sid_tune_end(const SidTune &tune)
{
    return tune.load + static_cast<unsigned>(tune.data.size());
}
