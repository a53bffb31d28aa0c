// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding and rendering one picture of each kind, beside a memset of the same 320 x 200
// RGBA output as the floor of what writing the picture can cost. Target: every kind at
// most 10 times that floor. Each decoding measures the floor of its own run just before
// and reports it beside its figure: floor_us, the floor; x_floor, the figure's multiple of
// it; target_x, the multiple allowed.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glib/gstdio.h>

#include "picture/c64pixbufs.h"
#include "picture/hiresdecoder.h"
#include "support/core/picture_fixtures.h"

namespace {

constexpr gsize picture_bytes = 320 * 200 * 4;
constexpr double target_multiple = 10;

// One file of each kind in a temporary folder that lives as long as the program.
class PictureFiles {
public:
    PictureFiles()
    {
        // Without a folder the files stay unwritten and the benchmarks report the error.
        char *dir = g_dir_make_tmp("velmora-bench-XXXXXX", nullptr);
        if (!dir)
            return;
        folder = dir;
        g_free(dir);
        hires = write("hires.aas", fixture_format(2));
        multicolour = write("multicolour.kla", fixture_format(7));
        petscii = write("petscii.pet", fixture_format(1));
    }
    ~PictureFiles()
    {
        if (folder.empty())
            return;
        for (const std::string &path : {hires, multicolour, petscii})
            g_remove(path.c_str());
        g_rmdir(folder.c_str());
    }

    std::string folder;
    std::string hires;
    std::string multicolour;
    std::string petscii;

private:
    // Varied bytes, so that every cell has its own colours and pattern.
    std::string write(const char *name, const FixtureFormat &format)
    {
        const guint address = format.address;
        const gsize size = format.size;
        std::vector<char> bytes(size);
        for (gsize i = 2; i < size; i++)
            bytes[i] = static_cast<char>((static_cast<guint32>(i) * 2654435761u) >> 24);
        bytes[0] = static_cast<char>(address & 0xff);
        bytes[1] = static_cast<char>(address >> 8);
        const std::string path = folder + "/" + name;
        g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(size), nullptr);
        return path;
    }
};

const PictureFiles &picture_files()
{
    static const PictureFiles files;
    return files;
}

// One memset of the output, the median of batches timed on the clock.
double picture_memset_seconds()
{
    constexpr int batches = 21;
    constexpr int per_batch = 200;
    std::vector<guint8> buffer(picture_bytes);
    std::array<double, batches> seconds;
    for (int batch = 0; batch < batches; batch++) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < per_batch; i++) {
            std::memset(buffer.data(), batch + i, buffer.size());
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds[batch] = took.count() / per_batch;
    }
    std::ranges::nth_element(seconds, seconds.begin() + batches / 2);
    return seconds[batches / 2];
}

void picture_decode(benchmark::State &state, const std::string &path)
{
    c64pixbufs_module_init();
    const double floor = picture_memset_seconds();
    PictureData record{};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        GdkPixbuf *pixbuf = nullptr;
        if (!hiresdecoder_decode_hires_screen_file(path.c_str(), 0, 0, &pixbuf, &record, nullptr)) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        benchmark::DoNotOptimize(pixbuf);
        g_object_unref(pixbuf);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["x_floor"] = took.count() / static_cast<double>(state.iterations()) / floor;
    state.counters["target_x"] = target_multiple;
}

void BM_picture_memset_320x200x4(benchmark::State &state)
{
    std::vector<guint8> buffer(picture_bytes);
    guint8 value = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), value++, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void BM_picture_decode_hires(benchmark::State &state)
{
    picture_decode(state, picture_files().hires);
}

void BM_picture_decode_multicolour(benchmark::State &state)
{
    picture_decode(state, picture_files().multicolour);
}

void BM_picture_decode_petscii(benchmark::State &state)
{
    picture_decode(state, picture_files().petscii);
}

}  // namespace

BENCHMARK(BM_picture_memset_320x200x4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_decode_hires)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_decode_multicolour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_decode_petscii)->Unit(benchmark::kMicrosecond);
