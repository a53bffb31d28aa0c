// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher on realistic multicolour images with bars (16146 bytes each):
// crunch time, the packed stream (with the bytes left raw) against gzip -9's output of the
// same image, the size of the decruncher with its BASIC line and mover, and the cycles the
// C64 needs from RUN to the image's entry. Targets: at most 100 ms a crunch, a stream at
// most 93% of gzip's on the busy pictures (photo, detail; gzip's size counts its 18 bytes
// of header and trailer), a head of at most 400 bytes, at most 900,000 cycles.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include "c64/c64.h"
#include "export/sfx.h"
#include "support/crunch_fixtures.h"
#include "support/sfx_run.h"

namespace {

// The size of gzip -9's output of `bytes` (without a stored name); 0 when gzip could not
// be run.
double gzip_size(const std::vector<guint8> &bytes)
{
    char *path = nullptr;
    const int fd = g_file_open_tmp("velmora-bench-XXXXXX", &path, nullptr);
    if (fd < 0)
        return 0;
    close(fd);
    g_file_set_contents(path, reinterpret_cast<const char *>(bytes.data()),
                        static_cast<gssize>(bytes.size()), nullptr);
    const char *argv[] = {"gzip", "-9", "-n", "-f", path, nullptr};
    int status = 0;
    const std::string packed = std::string(path) + ".gz";
    GStatBuf info;
    double size = 0;
    if (g_spawn_sync(nullptr, const_cast<char **>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                     nullptr, nullptr, nullptr, &status, nullptr) &&
        status == 0 && g_stat(packed.c_str(), &info) == 0)
        size = static_cast<double>(info.st_size);
    g_unlink(packed.c_str());
    g_unlink(path);
    g_free(path);
    return size;
}

// The whole crunch, as the export runs it: the self-extracting program of the image.
void BM_crunch_mc_image(benchmark::State &state, CrunchScene scene)
{
    const std::vector<guint8> image = crunch_fixture_image(scene, ExportKind::multicolour);
    std::vector<guint8> program;
    for (auto _ : state) {
        sfx_build(image, program);
        benchmark::DoNotOptimize(program.data());
    }
    C64Holder m(c64_new(C64Timing::pal));
    const double gzip = gzip_size(image);
    const double stream = static_cast<double>(program.size() - 2 - sfx_head_size);
    state.counters["stream"] = stream;
    state.counters["gzip"] = gzip;
    state.counters["vs_gzip"] = gzip > 0 ? stream / gzip : 0;
    state.counters["program"] = static_cast<double>(program.size());
    // The BASIC line, the mover and the decruncher, less the image's first bytes it carries.
    state.counters["head"] = static_cast<double>(sfx_head_size - sfx_basic_size);
    state.counters["cycles"] = static_cast<double>(sfx_run_to_entry(m.get(), program));
}

}  // namespace

BENCHMARK_CAPTURE(BM_crunch_mc_image, gradient, CrunchScene::gradient)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, flat, CrunchScene::flat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, tiles, CrunchScene::tiles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, photo, CrunchScene::photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, detail, CrunchScene::detail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, dithered, CrunchScene::dithered)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, characters, CrunchScene::characters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_crunch_mc_image, logo, CrunchScene::logo)->Unit(benchmark::kMillisecond);
