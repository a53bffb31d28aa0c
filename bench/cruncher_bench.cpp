// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in cruncher on the images the outside cruncher was measured on (the cruncher
// fixtures' multicolour and hires images with bars, see crunch_anchor.h): crunch time, the
// size of the self-extracting program and the cycles the C64 needs from RUN to the image's
// entry, each beside the outside cruncher's program of the same image (its figures measured
// in the same C64 model, PAL, display on, from SYS to the jump to $080D). Targets: at most
// 200 ms a crunch; programs totalling at most 0.99 times the outside cruncher's, none of
// photo, detail and dithered larger than its; at most 0.65 times its cycles on every
// fixture; the decruncher with its BASIC line and mover (`head`) within 300 bytes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "c64/c64.h"
#include "export/sfx.h"
#include "support/core/crunch_anchor.h"
#include "support/core/sfx_run.h"

namespace {

// The whole crunch, as the export runs it: the self-extracting program of the image.
void BM_crunch_image(benchmark::State &state, std::size_t scene, bool hires)
{
    const std::vector<guint8> image = crunch_anchor_image(
        crunch_scenes[scene].scene, hires ? ExportKind::hires : ExportKind::multicolour);
    std::vector<guint8> program;
    for (auto _ : state) {
        sfx_build(image, program);
        benchmark::DoNotOptimize(program.data());
    }
    C64Holder m(c64_new(C64Timing::pal));
    const double cycles = static_cast<double>(sfx_run_to_entry(m.get(), program));
    const CrunchAnchorFigures outside = crunch_anchor_figures[scene][hires ? 1 : 0];
    state.counters["program"] = static_cast<double>(program.size());
    state.counters["outside"] = static_cast<double>(outside.bytes);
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
