// SPDX-License-Identifier: GPL-2.0-or-later
// The CIAs as far as interrupts go: timer A (latch, start, one-shot, force load) and the
// interrupt control register whose /IRQ output stays active until the register is read.
// CIA 1 drives the processor's IRQ line, CIA 2 its NMI line together with RESTORE. The
// ports read their lines: an output line as written unless something pulls it low, an
// input line high unless a joystick or a key held down joins it to a low line.
#include "c64/c64_machine.h"

namespace {

constexpr int reg_port_a = 0x0;
constexpr int reg_port_b = 0x1;
constexpr int reg_ddr_a = 0x2;
constexpr int reg_ddr_b = 0x3;
constexpr int reg_timer_a_low = 0x4;
constexpr int reg_timer_a_high = 0x5;
constexpr int reg_icr = 0xD;
constexpr int reg_control_a = 0xE;
constexpr uint8_t control_one_shot = 0x08;
constexpr uint8_t control_force_load = 0x10;
constexpr uint8_t icr_timer_a = 0x01;
constexpr uint8_t icr_sources = 0x1F;
constexpr uint8_t icr_set = 0x80;

uint8_t driven(const C64Cia &cia, int port, int ddr)
{
    return static_cast<uint8_t>(cia.reg[port] | ~cia.reg[ddr]);
}

// A key held down joins its row line (port A) to its column line (port B): either pulls the
// other low. One pass suffices for the single keys the tests hold.
uint8_t port_a_lines(const C64Cia &cia)
{
    uint8_t lines = static_cast<uint8_t>(driven(cia, reg_port_a, reg_ddr_a) & ~cia.joystick_a);
    const uint8_t columns =
        static_cast<uint8_t>(driven(cia, reg_port_b, reg_ddr_b) & ~cia.joystick_b);
    for (int row = 0; row < 8; ++row)
        if (cia.keys_down[row] & ~columns)
            lines &= static_cast<uint8_t>(~(1 << row));
    return lines;
}

uint8_t port_b_lines(const C64Cia &cia)
{
    uint8_t lines = static_cast<uint8_t>(driven(cia, reg_port_b, reg_ddr_b) & ~cia.joystick_b);
    const uint8_t rows =
        static_cast<uint8_t>(driven(cia, reg_port_a, reg_ddr_a) & ~cia.joystick_a);
    for (int row = 0; row < 8; ++row)
        if (!(rows & (1 << row)))
            lines &= static_cast<uint8_t>(~cia.keys_down[row]);
    return lines;
}

}  // namespace

void c64cia_reset(C64Cia &cia)
{
    cia = C64Cia{};
    cia.reg[reg_port_a] = 0xFF;
    cia.reg[reg_port_b] = 0xFF;
    cia.counter = 0xFFFF;
    cia.latch = 0xFFFF;
}

// The flag is set even when the mask bars the interrupt, so a program can poll for it. A one-shot
// timer stops here with its counter reloaded; otherwise it keeps running from the latch.
void c64cia_underflow(C64Cia &cia)
{
    cia.counter = cia.latch;
    if (cia.control & control_one_shot)
        cia.control &= static_cast<uint8_t>(~c64cia_control_start);
    cia.icr_flags |= icr_timer_a;
    if (cia.icr_mask & icr_timer_a)
        cia.irq_out = true;
}

uint8_t c64cia_peek(const C64Cia &cia, uint16_t address)
{
    switch (address & 0x0F) {
    case reg_port_a:
        return port_a_lines(cia);
    case reg_port_b:
        return port_b_lines(cia);
    case reg_timer_a_low:
        return static_cast<uint8_t>(cia.counter);
    case reg_timer_a_high:
        return static_cast<uint8_t>(cia.counter >> 8);
    case reg_icr:
        return static_cast<uint8_t>(cia.icr_flags | (cia.irq_out ? icr_set : 0));
    case reg_control_a:
        return cia.control;
    default:
        return cia.reg[address & 0x0F];
    }
}

uint8_t c64cia_read(C64Cia &cia, uint16_t address)
{
    // The value is taken before the clearing below, since reading the register acknowledges the
    // interrupt and would otherwise return zero.
    const uint8_t value = c64cia_peek(cia, address);
    if ((address & 0x0F) == reg_icr) {
        cia.icr_flags = 0;
        cia.irq_out = false;
    }
    return value;
}

void c64cia_write(C64Cia &cia, uint16_t address, uint8_t value)
{
    switch (address & 0x0F) {
    case reg_timer_a_low:
        cia.latch = static_cast<uint16_t>((cia.latch & 0xFF00) | value);
        break;
    case reg_timer_a_high:
        cia.latch = static_cast<uint16_t>((cia.latch & 0x00FF) | (value << 8));
        // A stopped timer takes the new latch at once, so writing $34 low and then $12 high leaves
        // the counter at $1234. A running one keeps counting until an underflow or a force load.
        if (!(cia.control & c64cia_control_start))
            cia.counter = cia.latch;
        break;
    case reg_icr:
        // Bit 7 chooses between setting and clearing the sources whose bits are 1; the others keep
        // their state. $81 enables timer A, $7F disables all five sources.
        if (value & icr_set)
            cia.icr_mask |= value & icr_sources;
        else
            cia.icr_mask &= static_cast<uint8_t>(~value & icr_sources);
        // Enabling a source whose flag is already set raises the output at once. Disabling it does
        // not lower the output; that takes a read or a reset.
        if (cia.icr_flags & cia.icr_mask)
            cia.irq_out = true;
        break;
    case reg_control_a:
        // Force load acts once and is not stored: writing $19 loads the counter and reads back as
        // $09.
        cia.control = value & static_cast<uint8_t>(~control_force_load);
        if (value & control_force_load)
            cia.counter = cia.latch;
        break;
    default:
        cia.reg[address & 0x0F] = value;
        break;
    }
}

void c64_update_nmi(C64 &m)
{
    // Both sources share one line and only its change to active makes an edge. While CIA 2's
    // output stays unacknowledged, RESTORE therefore causes no further NMI. Releasing the line
    // leaves an edge already noted in place.
    const bool line = m.cia2.irq_out || m.restore_hold > 0;
    if (line && !m.nmi_line)
        m.nmi_edge = true;
    m.nmi_line = line;
}
