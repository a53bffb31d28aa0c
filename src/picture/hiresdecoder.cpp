// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder of the ten C64 picture formats. Every format is a memory image behind a
// two-byte load address and is recognised by that address and the exact file size alone.
#include "picture/hiresdecoder.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <glib/gi18n.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "picture/c64pixbufs.h"
#include "picture/pixbufs.h"

namespace {

constexpr int absent = -1;

// One format: where its blocks and single bytes lie in the file (offsets count the load
// address bytes), or `absent` where the format has none.
struct PictureFormat {
    guint load_address;  // the address the wrong-address message names
    gsize min_size;      // sizes min_size..size are accepted
    gsize size;          // the size the wrong-size message names
    int bitmap;
    int screen;
    int color;
    int background;
    int border;
    int charset;
};

// Indexed by format number - 1.
constexpr std::array<PictureFormat, 10> formats = {{
    // addr  min    size   bitmap  screen color   backgr  border  charset
    {0x1928, 2005,  2005,  absent, 5,     1005,   3,      2,      4},  // 1 Tessaline
    {0x2000, 9009,  9009,  2,      8002,  absent, absent, 9002,   absent},  // 2 Art Studio 1.x
    {0x4000, 9002,  9002,  2,      8002,  absent, absent, absent, absent},  // 3 Interpaint
    {0x4000, 9194,  9194,  2,      8194,  absent, absent, absent, absent},  // 4 Image System
    {0x5C00, 9217,  9218,  1026,   2,     absent, absent, absent, absent},  // 5 Doodle
    {0x5800, 10050, 10050, 2050,   1026,  2,      2026,   absent, absent},  // 6 Vidcom 64
    {0x6000, 10003, 10003, 2,      8002,  9002,   10002,  absent, absent},  // 7 Koala Painter 2
    {0x4000, 10242, 10242, 2,      8194,  9218,   10241,  absent, absent},  // 8 Wigmore Artist
    {0x2000, 10018, 10018, 2,      8002,  9018,   9003,   9002,   absent},  // 9 Art Studio 2.0
    {0xA000, 10242, 10242, 2,      8194,  9218,   8066,   absent, absent},  // 10 Blazing Paddles
}};

constexpr guint format_koala = 7;
constexpr int columns = 40;
constexpr int rows = 25;
constexpr gsize bitmap_size = std::tuple_size_v<decltype(PictureData::bitmap)>;
constexpr gsize cell_block_size = std::tuple_size_v<decltype(PictureData::screen_ram)>;

constexpr gsize largest_format_size =
    std::ranges::max(formats, {}, &PictureFormat::size).size;

// Every block lies inside the smallest file its format accepts, so an accepted file
// never makes the decoder read past its end.
constexpr bool formats_fit()
{
    const auto fits = [](int offset, gsize length, gsize size) {
        return offset == absent || offset + length <= size;
    };
    return std::ranges::all_of(formats, [&](const PictureFormat &f) {
        return fits(f.bitmap, bitmap_size, f.min_size) &&
               fits(f.screen, cell_block_size, f.min_size) &&
               fits(f.color, cell_block_size, f.min_size) &&
               fits(f.background, 1, f.min_size) && fits(f.border, 1, f.min_size) &&
               fits(f.charset, 1, f.min_size);
    });
}
static_assert(formats_fit());

// The part of a file the decoder looks at: never more than one byte past the largest
// format, so a larger file is known to be no picture without being read whole.
struct FileBytes {
    std::array<guint8, largest_format_size + 1> bytes;
    gsize length;  // bytes read
    gsize size;    // the file's size
};

// Closes the file on every way out of the reader.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    const int fd;
};

// GLib's own catalogue, so that a reader's error reads in the user's language exactly as
// GLib's whole-file reader would put it.
constexpr char glib_domain[] = "glib20";

// Reports a failed system call in the words GLib's whole-file reader uses.
void hiresdecoder_set_file_error(GError **error, const char *filename,
                                 const char *format_string, int saved_errno)
{
    char *display_name = g_filename_display_name(filename);
    g_set_error(error, G_FILE_ERROR, g_file_error_from_errno(saved_errno), format_string,
                display_name, g_strerror(saved_errno));
    g_free(display_name);
}

void hiresdecoder_set_unknown_format(GError **error)
{
    g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, _("Unknown picture format"));
}

// The decoder reads regular files only: the chooser's preview decodes every file its
// cursor touches, and opening or reading a FIFO or device must neither block the
// editor nor wake the device. A non-regular file is answered as no picture.
gboolean hiresdecoder_read_file(const char *filename, FileBytes &file, GError **error)
{
    GStatBuf status;
    if (g_stat(filename, &status) == 0 && !S_ISREG(status.st_mode)) {
        hiresdecoder_set_unknown_format(error);
        return FALSE;
    }
    // A failed stat is left to open, which reports it as the whole-file reader would.
    const FileDescriptor file_descriptor(
        g_open(filename, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (file_descriptor.fd < 0) {
        const int saved_errno = errno;
        hiresdecoder_set_file_error(error, filename,
                                    g_dgettext(glib_domain, "Failed to open file “%s”: %s"),
                                    saved_errno);
        return FALSE;
    }
    // The path may have been replaced since the stat; only what was opened counts.
    if (fstat(file_descriptor.fd, &status) != 0) {
        const int saved_errno = errno;
        hiresdecoder_set_file_error(
            error, filename,
            g_dgettext(glib_domain, "Failed to get attributes of file “%s”: fstat() failed: %s"),
            saved_errno);
        return FALSE;
    }
    if (!S_ISREG(status.st_mode)) {
        hiresdecoder_set_unknown_format(error);
        return FALSE;
    }
    file.length = 0;
    while (file.length < file.bytes.size()) {
        const ssize_t count = read(file_descriptor.fd, file.bytes.data() + file.length,
                                   file.bytes.size() - file.length);
        if (count == 0)
            break;
        if (count < 0) {
            const int saved_errno = errno;
            if (saved_errno == EINTR)
                continue;
            hiresdecoder_set_file_error(
                error, filename, g_dgettext(glib_domain, "Failed to read from file “%s”: %s"),
                saved_errno);
            return FALSE;
        }
        file.length += static_cast<gsize>(count);
    }
    // Only a file larger than every format has unread bytes; its messages name its size.
    file.size = file.length < file.bytes.size()
                    ? file.length
                    : std::max(file.length, static_cast<gsize>(status.st_size));
    return TRUE;
}

// Koala Painter files are found saved from $6000, $2000 and $4000.
bool hiresdecoder_address_fits(guint number, guint load_address)
{
    if (number == format_koala)
        return (load_address & ~0x4000u) == 0x2000 || load_address == 0x4000;
    return load_address == formats[number - 1].load_address;
}

bool hiresdecoder_size_fits(guint number, gsize size)
{
    const PictureFormat &format = formats[number - 1];
    return size >= format.min_size && size <= format.size;
}

// The format number of the one row that takes this address and size; 0 for none.
guint hiresdecoder_detect(guint load_address, gsize size)
{
    for (guint number = 1; number <= formats.size(); number++)
        if (hiresdecoder_address_fits(number, load_address) && hiresdecoder_size_fits(number, size))
            return number;
    return 0;
}

// A demanded format checks the load address first, then the size.
gboolean hiresdecoder_check(guint number, guint load_address, gsize size, GError **error)
{
    const PictureFormat &format = formats[number - 1];
    if (!hiresdecoder_address_fits(number, load_address)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED,
                    _("Wrong load address\nExpected: $%04X\nActual: $%04X"), format.load_address,
                    load_address);
        return FALSE;
    }
    if (!hiresdecoder_size_fits(number, size)) {
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_FAILED,
                    _("Wrong file size\nExpected: %lu\nActual: %lu"),
                    static_cast<unsigned long>(format.size), static_cast<unsigned long>(size));
        return FALSE;
    }
    return TRUE;
}

// Writes only the fields the format carries, and the format number.
void hiresdecoder_fill_record(const PictureFormat &format, guint number, const FileBytes &file,
                              PictureData &record)
{
    const auto copy_block = [&](int offset, auto &field) {
        if (offset != absent)
            std::copy_n(file.bytes.begin() + offset, field.size(), field.begin());
    };
    copy_block(format.bitmap, record.bitmap);
    copy_block(format.screen, record.screen_ram);
    copy_block(format.color, record.color_ram);
    if (format.background != absent)
        record.background_color = file.bytes[format.background];
    if (format.charset != absent)
        record.lowercase_charset = file.bytes[format.charset];
    if (format.border != absent)
        record.border_color = file.bytes[format.border];
    record.format = static_cast<gint32>(number);
}

// Reads the file and tells its format: the number of the format row it fits.
gboolean hiresdecoder_recognise(const char *filename, guint format, FileBytes &file,
                                guint &number, GError **error)
{
    if (!hiresdecoder_read_file(filename, file, error))
        return FALSE;
    if (file.length < 2) {
        hiresdecoder_set_unknown_format(error);
        return FALSE;
    }
    const guint load_address = file.bytes[0] + 256u * file.bytes[1];
    number = format;
    if (format == 0) {
        number = hiresdecoder_detect(load_address, file.size);
        if (number == 0) {
            hiresdecoder_set_unknown_format(error);
            return FALSE;
        }
    } else if (format > formats.size()) {
        hiresdecoder_set_unknown_format(error);
        return FALSE;
    } else if (!hiresdecoder_check(number, load_address, file.size, error)) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

GdkPixbuf *hiresdecoder_render_picture(const PictureData &record, int palette, GError **error)
{
    if (record.format < 1 || record.format > gint32(formats.size())) {
        hiresdecoder_set_unknown_format(error);
        return nullptr;
    }
    const PictureFormat &format = formats[record.format - 1];
    // The renderer draws PETSCII in the selected glyph set, so the record selects it.
    if (format.charset != absent)
        c64pixbuf_set_case(record.lowercase_charset == 0 ? 1 : 0);
    const auto block = [](int offset, const auto &field) {
        return offset == absent ? nullptr : field.data();
    };
    const guint8 background = format.background == absent ? 0 : record.background_color;
    GdkPixbuf *pixbuf = pixbufs_new_from_hires_opaque(
        block(format.bitmap, record.bitmap), block(format.screen, record.screen_ram),
        block(format.color, record.color_ram), background, columns, rows, palette);
    if (!pixbuf)
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_FAILED, _("Could not create pixbuf"));
    return pixbuf;
}

gboolean hiresdecoder_decode_hires_screen_file(const char *filename, guint format, int palette,
                                               GdkPixbuf **pixbuf, PictureData *record,
                                               GError **error)
{
    *pixbuf = nullptr;
    FileBytes file;
    guint number = 0;
    if (!hiresdecoder_recognise(filename, format, file, number, error))
        return FALSE;
    // The preview asks for no record; the rendering needs one all the same.
    PictureData own = {};
    PictureData &filled = record ? *record : own;
    hiresdecoder_fill_record(formats[number - 1], number, file, filled);
    *pixbuf = hiresdecoder_render_picture(filled, palette, error);
    return *pixbuf != nullptr;
}
