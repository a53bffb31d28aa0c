// SPDX-License-Identifier: GPL-2.0-or-later
// The state of the C64 model shared by its parts (processor, VIC-II, CIAs, memory), and the
// per-cycle fast paths that every bus access takes. Internal to tests/c64.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "c64/c64.h"

// The processor's address map: the port at $00/$01, then RAM except where the port lines
// put the BASIC ROM, the I/O area (or the character ROM) and the KERNAL ROM.
constexpr uint16_t c64_port_end = 0x0002;
constexpr uint16_t c64_basic_start = 0xA000;
constexpr uint16_t c64_basic_end = 0xC000;
constexpr uint16_t c64_io_start = 0xD000;
constexpr uint16_t c64_kernal_start = 0xE000;

// The 6510 between two bus cycles: registers plus the micro-step it executes next.
struct C64Cpu {
    uint16_t pc = 0;
    uint8_t a = 0, x = 0, y = 0, s = 0, p = 0;
    uint8_t opcode = 0;
    uint8_t state = 0;         // micro-step of the next cycle (C64CpuState in c64_cpu.cpp)
    uint8_t access_state = 0;  // the operand access step the addressing steps lead to
    uint8_t data = 0;          // operand byte or value being modified
    uint8_t pointer = 0;       // zero-page pointer of the indirect modes
    uint16_t base = 0;         // address before indexing
    uint16_t address = 0;      // effective address
    uint16_t vector = 0;       // interrupt vector chosen by the entry sequence
    bool crossed = false;      // indexing carried into the high byte
    bool brk = false;          // the entry sequence belongs to BRK, not to IRQ/NMI
    // Interrupt samples taken after each executed cycle, newest in bit 0: the sample of an
    // instruction's penultimate cycle decides whether an interrupt follows it.
    uint8_t poll = 0;
    bool branch_delay = false;  // last instruction was a taken branch within its page
    bool jammed = false;
    uint64_t instructions = 0;
    uint64_t sequences = 0;  // instructions plus interrupt entries begun
    uint64_t irqs = 0;
    uint64_t nmis = 0;
};

struct C64Vic {
    int lines = 0;
    int cycles_per_line = 0;
    int line = 0;   // position of the cycle that runs next
    int cycle = 1;  // 1..cycles_per_line
    uint64_t frame = 0;
    std::array<uint8_t, 0x40> reg{};  // registers as last written
    uint16_t compare = 0;             // raster compare line, bit 8 from $D011
    uint8_t irq_latch = 0;            // $D019 bits 0-3
    uint8_t irq_mask = 0;             // $D01A bits 0-3
    bool bad_lines_allowed = false;   // DEN was set in some cycle of line $30 this frame
};

// One CIA 6526, timer A and the interrupt control register, and the lines of its two ports
// with what the keyboard and the joysticks do to them; the rest reads back as written.
struct C64Cia {
    std::array<uint8_t, 0x10> reg{};
    // CIA 1 only: the keys held down, the column bits of each row, and the port A and port B
    // lines that the joysticks in port 2 and port 1 pull low.
    std::array<uint8_t, 8> keys_down{};
    uint8_t joystick_a = 0;
    uint8_t joystick_b = 0;
    uint16_t counter = 0;
    uint16_t latch = 0;
    uint8_t control = 0;  // $xx0E without the force-load bit
    uint8_t icr_flags = 0;
    uint8_t icr_mask = 0;
    bool irq_out = false;  // the /IRQ output, held until the ICR is read
};

struct C64 {
    C64Timing timing = C64Timing::pal;
    C64Cpu cpu;
    C64Vic vic;
    C64Cia cia1;  // IRQ
    C64Cia cia2;  // NMI
    std::array<uint8_t, 0x10000> ram{};
    std::array<uint8_t, 0x400> color_ram{};  // low nibbles only
    uint8_t port_ddr = 0;                    // $00
    uint8_t port_data = 0;                   // $01
    bool io_visible = false;
    bool char_visible = false;
    bool basic_visible = false;
    bool kernal_visible = false;
    int restore_hold = 0;  // cycles the RESTORE key still pulls the NMI line
    bool nmi_line = false;
    bool nmi_edge = false;  // the NMI input saw an inactive-to-active transition
    uint64_t cycles = 0;
    uint8_t border_initial = 0;
    std::vector<C64BorderWrite> border_writes;
    uint64_t io_stores = 0;
};

// Memory configuration, ROMs and I/O dispatch (c64_memory.cpp).
void c64mem_reset(C64 &m);
uint8_t c64mem_read_slow(C64 &m, uint16_t address);
void c64mem_write_slow(C64 &m, uint16_t address, uint8_t value);
uint8_t c64mem_peek(const C64 &m, uint16_t address);

// VIC-II registers and raster (c64_vic.cpp).
void c64vic_reset(C64 &m, int line, int cycle);
uint8_t c64vic_read(const C64 &m, uint16_t address);
void c64vic_write(C64 &m, uint16_t address, uint8_t value);
void c64vic_new_line(C64 &m);
void c64vic_compare(C64 &m);

// CIA registers (c64_cia.cpp); a peek reads without acknowledging anything.
void c64cia_reset(C64Cia &cia);
uint8_t c64cia_read(C64Cia &cia, uint16_t address);
uint8_t c64cia_peek(const C64Cia &cia, uint16_t address);
void c64cia_write(C64Cia &cia, uint16_t address, uint8_t value);
void c64cia_underflow(C64Cia &cia);
// Recomputes the combined NMI line (CIA 2 and RESTORE) and latches its falling edge.
void c64_update_nmi(C64 &m);

// The processor (c64_cpu.cpp).
void c64cpu_reset(C64 &m, uint16_t address);
void c64cpu_cycle(C64 &m);
bool c64cpu_at_boundary(const C64 &m);
bool c64cpu_next_cycle_writes(const C64 &m);

// The fast paths: inline, since every cycle takes them.

constexpr uint8_t c64cia_control_start = 0x01;  // $xx0E bit 0: timer A counts

// The processor's IRQ input: the VIC-II's enabled sources and CIA 1's output.
inline bool c64_irq_line(const C64 &m)
{
    return (m.vic.irq_latch & m.vic.irq_mask) != 0 || m.cia1.irq_out;
}

constexpr int c64vic_reg_control1 = 0x11;  // $D011: YSCROLL in bits 0-2, DEN in bit 4
constexpr int c64vic_first_bad_line = 0x30;
constexpr int c64vic_last_bad_line = 0xF7;

// A bad line: lines $30-$F7 whose low three bits equal YSCROLL, in a frame whose line $30
// had the display enabled.
inline bool c64vic_bad_line(const C64Vic &vic)
{
    return vic.bad_lines_allowed && vic.line >= c64vic_first_bad_line &&
           vic.line <= c64vic_last_bad_line &&
           (vic.line & 7) == (vic.reg[c64vic_reg_control1] & 7);
}

inline uint8_t c64_bus_read(C64 &m, uint16_t address)
{
    if (address >= c64_port_end && address < c64_basic_start)
        return m.ram[address];
    return c64mem_read_slow(m, address);
}

inline void c64_bus_write(C64 &m, uint16_t address, uint8_t value)
{
    if (address >= c64_port_end && (address < c64_io_start || address >= c64_kernal_start))
        m.ram[address] = value;
    else
        c64mem_write_slow(m, address, value);
}

// One cycle of the whole machine: CIA timers, then the processor's bus cycle unless the
// VIC-II holds the bus, then the raster position moves on.
inline void c64_machine_cycle(C64 &m)
{
    // Both timers written out: this loop sets the model's speed, and a shared helper
    // measured slower.
    if (m.cia1.control & c64cia_control_start) {
        if (m.cia1.counter == 0)
            c64cia_underflow(m.cia1);
        else
            --m.cia1.counter;
    }
    if (m.cia2.control & c64cia_control_start) {
        if (m.cia2.counter == 0) {
            c64cia_underflow(m.cia2);
            if (m.cia2.irq_out != m.nmi_line)
                c64_update_nmi(m);
        } else {
            --m.cia2.counter;
        }
    }
    if (m.restore_hold != 0 && --m.restore_hold == 0)
        c64_update_nmi(m);

    // BA goes low in cycle 12 of a bad line: reads wait, up to three writes still pass
    // until the character fetches take the bus from cycle 15 to 54.
    const int cycle = m.vic.cycle;
    const bool halted = cycle >= 12 && cycle <= 54 && c64vic_bad_line(m.vic) &&
                        (cycle >= 15 || !c64cpu_next_cycle_writes(m));
    if (!halted)
        c64cpu_cycle(m);

    ++m.cycles;
    if (++m.vic.cycle > m.vic.cycles_per_line)
        c64vic_new_line(m);
    else if (m.vic.cycle == 2 && m.vic.line == 0)
        c64vic_compare(m);
}
