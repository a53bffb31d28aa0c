// SPDX-License-Identifier: GPL-2.0-or-later
// The PSID reader on any bytes: it takes a tune or refuses it with a message, never
// reads beyond the file, and a tune it takes lies within the C64's memory with its init
// and play addresses inside its data and a default sub-tune it has. Such a tune is then
// checked against each kind of picture; one that fits goes into the image at its load
// address and the image holds it whole.
#include <cstdint>
#include <span>
#include <vector>

#include "core/sid_tune.h"
#include "export/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SidTune tune;
    GError *error = nullptr;
    if (!sid_tune_parse(std::span(data, size), tune, &error)) {
        fuzz_check(error != nullptr && error->message[0] != '\0', "a refusal says why");
        g_error_free(error);
        return 0;
    }
    fuzz_check(!tune.data.empty() && sid_tune_end(tune) <= 0x10000,
               "a tune's data lie within the C64's memory");
    fuzz_check(tune.init >= tune.load && tune.init < sid_tune_end(tune) &&
                   tune.play >= tune.load && tune.play < sid_tune_end(tune),
               "init and play lie inside the data");
    fuzz_check(tune.songs >= 1 && tune.songs <= 256 && tune.start_song >= 1 &&
                   tune.start_song <= tune.songs,
               "the default sub-tune is one of the tune's");
    int song = 0;
    if (!sid_tune_choose_song(tune, 0, song, &error)) {
        g_error_free(error);
        return 0;
    }
    static const PictureData picture{};
    static const ExportTable table{};
    for (ExportKind kind : {ExportKind::hires, ExportKind::multicolour, ExportKind::petscii}) {
        if (!export_check_tune(kind, tune, &error)) {
            g_clear_error(&error);
            continue;
        }
        ExportSource source{picture, table, table, 0, false};
        source.tune = &tune;
        source.song = song;
        const std::vector<guint8> image = export_build_image(kind, source);
        const std::size_t offset = tune.load - 0x0801 + 2;
        fuzz_check(image.size() >= offset + tune.data.size() &&
                       std::equal(tune.data.begin(), tune.data.end(), image.begin() + offset),
                   "a tune that fits lies whole at its load address");
    }
    return 0;
}
