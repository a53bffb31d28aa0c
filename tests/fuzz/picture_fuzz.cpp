// SPDX-License-Identifier: GPL-2.0-or-later
// The picture decoder on any bytes as a file: detection, every format demanded, and
// format numbers past the last. A decode either fails with a message and no picture, or
// gives a 320 x 200 picture and a record naming the format; a detected format decodes to
// the same pixels when demanded, and a file some demanded format takes is detected.
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "core/holders.h"
#include "fuzz_support.h"
#include "picture/c64pixbufs.h"
#include "picture/hiresdecoder.h"

namespace {

constexpr guint format_count = 10;
// One past the last format, and one far beyond it.
constexpr guint formats_tried[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFFFFFFFFu};

// The input lives in an anonymous memory file, reached by its /proc path, so each run
// costs no disk write.
struct InputFile {
    int fd = -1;
    std::string path;
};

InputFile &input_file()
{
    static InputFile file;
    if (file.fd < 0) {
        file.fd = memfd_create("picture", 0);
        fuzz_check(file.fd >= 0, "memfd_create");
        file.path = "/proc/self/fd/" + std::to_string(file.fd);
    }
    return file;
}

struct Decoded {
    PixbufHolder pixbuf;
    PictureData record;
};

bool decode(guint format, Decoded &out)
{
    GdkPixbuf *pixbuf = reinterpret_cast<GdkPixbuf *>(1);
    GError *error = nullptr;
    out.record = {};
    const gboolean ok = hiresdecoder_decode_hires_screen_file(input_file().path.c_str(), format, 0,
                                                              &pixbuf, &out.record, &error);
    if (!ok) {
        fuzz_check(!pixbuf, "a failed decode leaves no picture");
        fuzz_check(error && error->message && *error->message, "a failed decode says why");
        g_error_free(error);
        return false;
    }
    fuzz_check(!error, "a decode that succeeds sets no error");
    out.pixbuf.reset(pixbuf);
    fuzz_check(pixbuf && gdk_pixbuf_get_width(pixbuf) == 320 &&
                   gdk_pixbuf_get_height(pixbuf) == 200,
               "a decoded picture is 320 x 200");
    fuzz_check(out.record.format >= 1 && out.record.format <= static_cast<gint32>(format_count),
               "the record names a format");
    fuzz_check(format == 0 || out.record.format == static_cast<gint32>(format),
               "the record names the demanded format");
    return true;
}

bool same_pixels(GdkPixbuf *a, GdkPixbuf *b)
{
    return gdk_pixbuf_get_byte_length(a) == gdk_pixbuf_get_byte_length(b) &&
           std::memcmp(gdk_pixbuf_get_pixels(a), gdk_pixbuf_get_pixels(b),
                       gdk_pixbuf_get_byte_length(a)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_make_glib_complaints_fatal();
    c64pixbufs_module_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const InputFile &file = input_file();
    fuzz_check(ftruncate(file.fd, 0) == 0, "ftruncate");
    if (size > 0)
        fuzz_check(pwrite(file.fd, data, size, 0) == static_cast<ssize_t>(size), "pwrite");

    Decoded detected;
    const bool was_detected = decode(0, detected);
    for (guint format : formats_tried) {
        if (format == 0)
            continue;
        Decoded demanded;
        const bool taken = decode(format, demanded);
        fuzz_check(!taken || was_detected, "a file a demanded format takes is detected");
        if (was_detected && format == static_cast<guint>(detected.record.format)) {
            fuzz_check(taken, "the detected format decodes when demanded");
            fuzz_check(same_pixels(detected.pixbuf.get(), demanded.pixbuf.get()),
                       "the detected format decodes the same when demanded");
        }
    }
    return 0;
}
