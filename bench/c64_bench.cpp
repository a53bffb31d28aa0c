// SPDX-License-Identifier: GPL-2.0-or-later
// How many emulated C64 cycles per second the model runs, on a load like the exported
// raster routine's: indexed table reads, colour-register stores, delay loops, a raster
// interrupt every frame and the bad lines of a text screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "c64/c64.h"

namespace {

constexpr uint16_t main_loop = 0x1000;
constexpr uint16_t irq_handler = 0x1100;

// Main: CLI, then forever: LDX #$C8; loop: LDA $0B00,X; STA $D020; LDA $0C00,X;
// STA $D021; CMP $03; LDY #$02; delay: DEY; BNE delay; DEX; BNE loop; JMP main.
// IRQ at line 47: INC $D019 (acknowledge); INC $02; RTI.
C64Holder raster_load_machine(C64Timing timing)
{
    C64Holder holder(c64_new(timing));
    C64 *machine = holder.get();
    const std::vector<uint8_t> code = {
        0x58, 0xA2, 0xC8, 0xBD, 0x00, 0x0B, 0x8D, 0x20, 0xD0, 0xBD, 0x00, 0x0C, 0x8D, 0x21,
        0xD0, 0xC5, 0x03, 0xA0, 0x02, 0x88, 0xD0, 0xFD, 0xCA, 0xD0, 0xEA, 0x4C, 0x01, 0x10};
    const std::vector<uint8_t> irq = {0xEE, 0x19, 0xD0, 0xE6, 0x02, 0x40};
    // NMI and IRQ vectors, both to the handler.
    const uint8_t low = irq_handler & 0xFF, high = irq_handler >> 8;
    const std::vector<uint8_t> vectors = {low, high, 0x00, 0x00, low, high};
    c64_load(machine, main_loop, code);
    c64_load(machine, irq_handler, irq);
    c64_load(machine, 0xFFFA, vectors);
    c64_start(machine, main_loop, 0, 1);
    c64_write(machine, 0x0001, 0x35);
    c64_write(machine, 0xD012, 0x2F);
    c64_write(machine, 0xD01A, 0x01);
    return holder;
}

void run_frames(benchmark::State &state, C64Timing timing)
{
    uint64_t cycles = 0;
    for (auto _ : state) {
        // A fresh machine every 50 frames keeps the border log as short as in a test.
        state.PauseTiming();
        C64Holder machine = raster_load_machine(timing);
        state.ResumeTiming();
        c64_run_frames(machine.get(), 50);
        cycles += c64_cycle_count(machine.get());
        state.PauseTiming();
        const bool ran = !c64_jammed(machine.get()) && c64_irq_count(machine.get()) == 50;
        machine.reset();
        state.ResumeTiming();
        if (!ran) {
            state.SkipWithError("the load program did not run as written");
            break;
        }
    }
    state.counters["cycles_per_second"] =
        benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}

void BM_c64_cycles_pal(benchmark::State &state)
{
    run_frames(state, C64Timing::pal);
}

void BM_c64_cycles_ntsc(benchmark::State &state)
{
    run_frames(state, C64Timing::ntsc);
}

}  // namespace

BENCHMARK(BM_c64_cycles_pal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_c64_cycles_ntsc)->Unit(benchmark::kMillisecond);
