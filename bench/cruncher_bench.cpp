// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher on the cruncher fixtures, multicolour and hires images with bars:
// crunch time, the size of the self-extracting program and the cycles the C64 needs from
// RUN to the image's entry, each beside the outside cruncher's program of the same image
// (its figures measured in the same C64 model, PAL, display on, from SYS to the jump to
// $080D). Targets: at most 200 ms a crunch; programs totalling at most 0.99 times the
// outside cruncher's, none of photo, detail and dithered larger than its; at most 0.65
// times its cycles on every fixture; the decruncher with its BASIC line and mover (`head`)
// within 300 bytes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "c64/c64.h"
#include "export/sfx.h"
#include "support/core/crunch_fixtures.h"
#include "support/core/sfx_run.h"

namespace {

struct OutsideFigures {
    double bytes, cycles;
};

// The outside cruncher's programs of the fixtures' images, by scene in the order of
// crunch_scenes: multicolour, then hires.
constexpr OutsideFigures outside_figures[][2] = {
    {{1005, 520886}, {958, 490722}},     // gradient
    {{1229, 565825}, {1185, 532718}},    // flat
    {{862, 498481}, {825, 464805}},      // tiles
    {{3221, 967625}, {3052, 927882}},    // photo
    {{5869, 1512390}, {5219, 1332380}},  // detail
    {{4325, 1165379}, {4096, 1083468}},  // dithered
    {{1756, 669442}, {1560, 595411}},    // characters
    {{895, 501952}, {872, 474626}},      // logo
};
static_assert(std::size(outside_figures) == std::size(crunch_scenes));

// The whole crunch, as the export runs it: the self-extracting program of the image.
void BM_crunch_image(benchmark::State &state, std::size_t scene, bool hires)
{
    const std::vector<guint8> image = crunch_fixture_image(
        crunch_scenes[scene].scene, hires ? ExportKind::hires : ExportKind::multicolour);
    std::vector<guint8> program;
    for (auto _ : state) {
        sfx_build(image, program);
        benchmark::DoNotOptimize(program.data());
    }
    C64Holder m(c64_new(C64Timing::pal));
    const double cycles = static_cast<double>(sfx_run_to_entry(m.get(), program));
    const OutsideFigures outside = outside_figures[scene][hires ? 1 : 0];
    state.counters["program"] = static_cast<double>(program.size());
    state.counters["outside"] = outside.bytes;
    state.counters["vs_outside"] = static_cast<double>(program.size()) / outside.bytes;
    state.counters["cycles"] = cycles;
    state.counters["cycles_vs_outside"] = cycles / outside.cycles;
    // The load address, the BASIC line, the mover and the decruncher, less the image's
    // first bytes it carries.
    state.counters["head"] = static_cast<double>(2 + sfx_head_size - sfx_basic_size);
}

void register_crunch_benchmarks()
{
    for (std::size_t scene = 0; scene < std::size(crunch_scenes); ++scene)
        for (bool hires : {false, true})
            benchmark::RegisterBenchmark((std::string("BM_crunch_image/") +
                                          crunch_scenes[scene].name + (hires ? "-hires" : ""))
                                             .c_str(),
                                         BM_crunch_image, scene, hires)
                ->Unit(benchmark::kMillisecond);
}

const int registered = (register_crunch_benchmarks(), 0);

}  // namespace
