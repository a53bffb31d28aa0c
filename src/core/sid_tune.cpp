// SPDX-License-Identifier: GPL-2.0-or-later
// The PSID header: big-endian words at fixed offsets, three Latin-1 texts, and from
// version 2 on a word of flags; the C64 data follow at the header's data offset.
#include "core/sid_tune.h"

#include <algorithm>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

#include "core/holders.h"
#include "core/keyfiles.h"

namespace {

// The offsets below are used without bounds checks of their own. Those under header_v1 may be read
// once the file is known to hold 0x76 bytes; offset_flags lies just past that, so it needs the
// longer header of version 2 and later.
constexpr std::size_t offset_version = 0x04;
constexpr std::size_t offset_data = 0x06;
constexpr std::size_t offset_load = 0x08;
constexpr std::size_t offset_init = 0x0A;
constexpr std::size_t offset_play = 0x0C;
constexpr std::size_t offset_songs = 0x0E;
constexpr std::size_t offset_start_song = 0x10;
constexpr std::size_t offset_speed = 0x12;
constexpr std::size_t offset_name = 0x16;
constexpr std::size_t offset_author = 0x36;
constexpr std::size_t text_size = 32;
constexpr std::size_t offset_flags = 0x76;
// The header's size: version 1 ends before the flags, the later versions after 6 bytes.
constexpr std::size_t header_v1 = 0x76;
constexpr std::size_t header_v2 = 0x7C;
constexpr guint16 flag_mus_data = 0x0001;
// The sub-tune reaches init counted from 0 in the 8-bit register A, so 256 sub-tunes (0 to 255)
// are the most it can tell apart.
constexpr int most_songs = 256;
constexpr int speed_bits = 32;

// The caller must have checked that both bytes exist. The high byte comes first: 0x10 0x03 gives
// 0x1003.
guint16 word(std::span<const guint8> bytes, std::size_t offset)
{
    return static_cast<guint16>(bytes[offset] << 8 | bytes[offset + 1]);
}

// Stops at the first zero byte or after 32 bytes, so a field filled to its end without a
// terminator does not run on into the next one. A failed conversion gives an empty text and does
// not refuse the tune.
std::string text(std::span<const guint8> bytes, std::size_t offset)
{
    std::size_t length = 0;
    while (length < text_size && bytes[offset + length] != 0)
        ++length;
    const StringHolder utf8(g_convert(reinterpret_cast<const char *>(bytes.data() + offset),
                                      static_cast<gssize>(length), "UTF-8", "ISO-8859-1",
                                      nullptr, nullptr, nullptr));
    return utf8 ? utf8.get() : "";
}

gboolean refuse(GError **error, const char *message)
{
    g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL, message);
    return FALSE;
}

// An address the tune jumps to must hold its code.
bool inside(const SidTune &tune, guint16 address)
{
    // The end is exclusive and computed as unsigned, so it can be 0x10000 without wrapping to 0.
    // With load $1000 and 0x200 bytes, $1000 to $11FF pass and $1200 does not.
    return address >= tune.load && address < sid_tune_end(tune);
}

}  // namespace

// Works on a local tune and moves it into `tune` after the last check, so a refused file leaves
// the caller's tune as it was.
gboolean sid_tune_parse(std::span<const guint8> bytes, SidTune &tune, GError **error)
{
    const auto magic = [&bytes](const char *name) {
        // The size is tested first, so that a file shorter than four bytes is refused without
        // reading past its end.
        return bytes.size() >= 4 && std::equal(name, name + 4, bytes.begin());
    };
    if (magic("RSID"))
        return refuse(error, _("This is an RSID tune, which brings interrupts of its own: an "
                               "exported program plays PSID tunes only"));
    if (!magic("PSID"))
        return refuse(error, _("This is no SID tune: a PSID file begins with \"PSID\""));
    if (bytes.size() < header_v1)
        return refuse(error, _("The SID tune's header is damaged"));
    const int version = word(bytes, offset_version);
    if (version < 1 || version > 4) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                    _("The SID tune has the unknown PSID version %d: versions 1 to 4 are "
                      "known"),
                    version);
        return FALSE;
    }
    const std::size_t data_offset = word(bytes, offset_data);
    // Only the exact header size of the version is accepted. Together with the length check this
    // makes the flags readable and keeps the subspan below within the file.
    if (data_offset != (version == 1 ? header_v1 : header_v2) || bytes.size() < data_offset)
        return refuse(error, _("The SID tune's header is damaged"));
    // In a version 1 file the C64 data start where the flags would be, so the version must be
    // tested before the word is read.
    if (version > 1 && (word(bytes, offset_flags) & flag_mus_data))
        return refuse(error, _("The SID tune holds MUS data, which needs a player of its own"));

    SidTune read;
    std::span<const guint8> data = bytes.subspan(data_offset);
    read.load = word(bytes, offset_load);
    // Load address 0: the data begin with it, as in a C64 program file.
    if (read.load == 0) {
        if (data.size() < 2)
            return refuse(error, _("The SID tune holds no C64 data"));
        // Low byte first, unlike the header's words: the bytes 00 10 give $1000. The two bytes are
        // then dropped, as they are not loaded themselves.
        read.load = static_cast<guint16>(data[0] | data[1] << 8);
        data = data.subspan(2);
    }
    // Also catches a file whose data were just the load address. The subtraction of 1 for `last`
    // below relies on there being at least one byte.
    if (data.empty())
        return refuse(error, _("The SID tune holds no C64 data"));
    // Data may end exactly at the top: 0x1000 bytes at $F000 fit, one more does not.
    if (read.load + data.size() > 0x10000)
        return refuse(error, _("The SID tune's data run past the end of the C64's memory"));
    read.data.assign(data.begin(), data.end());
    read.init = word(bytes, offset_init);
    // An init address of 0 stands for the load address, so this must follow the step that takes
    // the load address from the data.
    if (read.init == 0)
        read.init = read.load;
    read.play = word(bytes, offset_play);
    if (read.play == 0)
        return refuse(error, _("The SID tune has no play address: its init installs an "
                               "interrupt of its own, which an exported program cannot allow"));
    const unsigned last = sid_tune_end(read) - 1;
    if (!inside(read, read.init)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                    _("The SID tune's init address $%04X lies outside its data at "
                      "$%04X-$%04X"),
                    read.init, read.load, last);
        return FALSE;
    }
    if (!inside(read, read.play)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                    _("The SID tune's play address $%04X lies outside its data at "
                      "$%04X-$%04X"),
                    read.play, read.load, last);
        return FALSE;
    }
    read.songs = word(bytes, offset_songs);
    if (read.songs < 1 || read.songs > most_songs)
        return refuse(error, _("The SID tune's header is damaged"));
    read.start_song = word(bytes, offset_start_song);
    // The format's own default for a start song out of range.
    if (read.start_song < 1 || read.start_song > read.songs)
        read.start_song = 1;
    // Two big-endian words, the high one first, so that bit 0 of the result, for sub-tune 1, is
    // the lowest bit of the fourth byte.
    read.speed = static_cast<guint32>(word(bytes, offset_speed)) << 16 |
                 word(bytes, offset_speed + 2);
    read.name = text(bytes, offset_name);
    read.author = text(bytes, offset_author);
    tune = std::move(read);
    return TRUE;
}

gboolean sid_tune_read(const char *path, SidTune &tune, GError **error)
{
    // Tested before the file is opened, since reading a FIFO would wait for a writer.
    if (keyfiles_is_special_file(path))
        return refuse(error, _("This is no SID tune: a PSID file begins with \"PSID\""));
    GStatBuf status;
    // Refuses a huge file before it is loaded into memory. A failing g_stat is passed over here,
    // so that g_file_get_contents reports the reason.
    if (g_stat(path, &status) == 0 &&
        static_cast<std::size_t>(status.st_size) > sid_tune_max_file_size)
        return refuse(error, _("The file is too large for a SID tune"));
    gchar *contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path, &contents, &length, error))
        return FALSE;
    const StringHolder holder(contents);
    // The file may have grown since g_stat, so the length actually read is checked too.
    if (length > sid_tune_max_file_size)
        return refuse(error, _("The file is too large for a SID tune"));
    return sid_tune_parse({reinterpret_cast<const guint8 *>(contents), length}, tune, error);
}

gboolean sid_tune_choose_song(const SidTune &tune, int song, int &chosen, GError **error)
{
    // Only 0 selects the default; a negative number fails the range check that follows.
    const int wanted = song == 0 ? tune.start_song : song;
    if (wanted < 1 || wanted > tune.songs) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                    _("The SID tune has no sub-tune %d: its sub-tunes are 1 to %d"), wanted,
                    tune.songs);
        return FALSE;
    }
    // Sub-tune 5 tests bit 4, while sub-tunes 32 and up share bit 31: for 40, min(40, 32) - 1 is
    // 31. The range check above keeps the shift from going negative, and the limit keeps it within
    // 32 bits.
    const int bit = std::min(wanted, speed_bits) - 1;
    if (tune.speed & (guint32{1} << bit)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                    _("Sub-tune %d of the SID tune is timed by a CIA timer, which brings an "
                      "interrupt of its own: an exported program plays sub-tunes timed by "
                      "the frame only"),
                    wanted);
        return FALSE;
    }
    chosen = wanted;
    return TRUE;
}
