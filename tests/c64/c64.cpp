// SPDX-License-Identifier: GPL-2.0-or-later
// The machine as a whole: creation, start in the state a SYS leaves, the run loops and the
// queries of the public interface.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "c64/c64_machine.h"

namespace {

// Drives a simulated machine held in one C64 struct, which c64_new allocates and c64_free deletes.
// c64_start sets the raster geometry, resets the components and zeroes the counts; c64_new already
// calls it, so a new machine can run at once. The run loops step c64_machine_cycle and test their
// stop condition between cycles, and the queries read what those cycles left in the struct.
struct Geometry {
    int lines;
    int cycles_per_line;
};

// PAL leaves the switch and takes the final return, which also serves a value outside the
// enumerators.
constexpr Geometry geometry_of(C64Timing timing)
{
    switch (timing) {
    case C64Timing::ntsc: return {263, 65};
    case C64Timing::ntsc_old: return {262, 64};
    case C64Timing::pal_n: return {312, 65};
    case C64Timing::pal: break;
    }
    return {312, 63};
}

// How long the RESTORE key's pulse holds the NMI line.
constexpr int restore_pulse_cycles = 20;

// The KERNAL's RAM vectors for IRQ, BRK and NMI ($0314-$0319) after its initialisation.
constexpr uint8_t kernal_ram_vectors[] = {0x31, 0xEA, 0x66, 0xFE, 0x47, 0xFE};
constexpr uint16_t kernal_ram_vectors_address = 0x0314;

}  // namespace

C64 *c64_new(C64Timing timing)
{
    C64 *machine = new C64;
    machine->timing = timing;
    // Done here and not in c64_start, so vectors a program has changed survive a restart.
    std::copy(std::begin(kernal_ram_vectors), std::end(kernal_ram_vectors),
              machine->ram.begin() + kernal_ram_vectors_address);
    c64_start(machine, 0);
    return machine;
}

void c64_free(C64 *machine)
{
    delete machine;
}

void c64_load(C64 *machine, uint16_t address, std::span<const uint8_t> bytes)
{
    // The 16-bit address wraps: three bytes loaded at $FFFE land at $FFFE, $FFFF and $0000.
    for (uint8_t byte : bytes)
        machine->ram[address++] = byte;
}

uint8_t c64_peek_ram(const C64 *machine, uint16_t address)
{
    return machine->ram[address];
}

uint8_t c64_peek(const C64 *machine, uint16_t address)
{
    return c64mem_peek(*machine, address);
}

void c64_write(C64 *machine, uint16_t address, uint8_t value)
{
    c64_bus_write(*machine, address, value);
}

void c64_start(C64 *machine, uint16_t address, int line, int cycle)
{
    const Geometry geometry = geometry_of(machine->timing);
    if (line < 0 || line >= geometry.lines || cycle < 1 || cycle > geometry.cycles_per_line) {
        std::fprintf(stderr, "c64_start: no raster position line %d, cycle %d on this machine\n",
                     line, cycle);
        std::abort();
    }
    C64 &m = *machine;
    m.vic.lines = geometry.lines;
    m.vic.cycles_per_line = geometry.cycles_per_line;
    c64vic_reset(m, line, cycle);
    c64cia_reset(m.cia1);
    c64cia_reset(m.cia2);
    c64mem_reset(m);
    c64cpu_reset(m, address);
    m.restore_hold = 0;
    m.nmi_line = false;
    m.nmi_edge = false;
    m.cycles = 0;
    // Frame numbers start over, so old entries would break the ascending order that the search in
    // c64_border_color_at needs.
    m.border_writes.clear();
    m.io_stores = 0;
}

void c64_run_cycles(C64 *machine, uint64_t cycles)
{
    C64 &m = *machine;
    for (uint64_t i = 0; i < cycles; ++i)
        c64_machine_cycle(m);
}

void c64_run_frames(C64 *machine, uint64_t frames)
{
    C64 &m = *machine;
    const uint64_t target = m.vic.frame + frames;
    while (m.vic.frame < target)
        c64_machine_cycle(m);
}

void c64_run_instructions(C64 *machine, uint64_t count)
{
    C64 &m = *machine;
    const uint64_t target = m.cpu.sequences + count;
    // The jam test is needed because a jammed processor finishes no more sequences, so the target
    // might never be reached. With a count of 0 in mid-instruction, this still runs on to the
    // boundary.
    while (!m.cpu.jammed && !(m.cpu.sequences >= target && c64cpu_at_boundary(m)))
        c64_machine_cycle(m);
}

uint64_t c64_cycle_count(const C64 *machine)
{
    return machine->cycles;
}

uint64_t c64_frame(const C64 *machine)
{
    return machine->vic.frame;
}

int c64_raster_line(const C64 *machine)
{
    return machine->vic.line;
}

int c64_raster_cycle(const C64 *machine)
{
    return machine->vic.cycle;
}

int c64_lines_per_frame(const C64 *machine)
{
    return machine->vic.lines;
}

int c64_cycles_per_line(const C64 *machine)
{
    return machine->vic.cycles_per_line;
}

uint64_t c64_io_store_count(const C64 *machine)
{
    return machine->io_stores;
}

// The reference is to the live log: running adds to it and c64_start empties it, so copy it to
// keep a result.
const std::vector<C64BorderWrite> &c64_border_writes(const C64 *machine)
{
    return machine->border_writes;
}

uint8_t c64_border_color_at(const C64 *machine, uint64_t frame, int line, int cycle)
{
    const auto &writes = machine->border_writes;
    // The log is in time order; find the first write at or after the asked cycle.
    const auto later = std::lower_bound(
        writes.begin(), writes.end(), std::make_tuple(frame, line, cycle),
        [](const C64BorderWrite &write, const std::tuple<uint64_t, int, int> &when) {
            return std::make_tuple(write.frame, write.line, write.cycle) < when;
        });
    // With writes at cycles 5 and 20 of a line, asking for cycle 20 gives the value from cycle 5,
    // and cycle 21 the newer one. Before the first write, the initial colour counts.
    const uint8_t value = later == writes.begin() ? machine->border_initial : (later - 1)->value;
    return value & 0x0F;
}

void c64_set_key(C64 *machine, int row, int column, bool down)
{
    // A set bit means held, so keys of one row combine: row 7, column 4 sets 0x10 in entry 7.
    uint8_t &columns = machine->cia1.keys_down.at(static_cast<size_t>(row));
    const uint8_t bit = static_cast<uint8_t>(1 << column);
    columns = static_cast<uint8_t>(down ? (columns | bit) : (columns & ~bit));
}

void c64_set_joystick_2(C64 *machine, uint8_t lines)
{
    // Replaces the whole joystick state, so 0 releases everything.
    machine->cia1.joystick_a = lines & 0x1F;
}

uint16_t c64_vic_bank(const C64 *machine)
{
    const C64Cia &cia = machine->cia2;
    // Output bits come from the data register and input bits read as 1. Direction 0x03 with data
    // 0x02 gives 0xFE, whose low bits are 2, hence bank $4000.
    const unsigned lines = (cia.reg[0x0] & cia.reg[0x2]) | (~cia.reg[0x2] & 0xFF);
    return static_cast<uint16_t>((3 - (lines & 3)) * 0x4000);
}

void c64_press_restore(C64 *machine)
{
    // Sets the count instead of adding to it, so pressing again during a pulse restarts the 20
    // cycles.
    machine->restore_hold = restore_pulse_cycles;
    c64_update_nmi(*machine);
}

uint64_t c64_instructions(const C64 *machine)
{
    return machine->cpu.instructions;
}

uint64_t c64_nmi_count(const C64 *machine)
{
    return machine->cpu.nmis;
}

uint64_t c64_irq_count(const C64 *machine)
{
    return machine->cpu.irqs;
}

uint16_t c64_pc(const C64 *machine)
{
    return machine->cpu.pc;
}

uint8_t c64_status(const C64 *machine)
{
    return machine->cpu.p;
}

bool c64_jammed(const C64 *machine)
{
    return machine->cpu.jammed;
}
