// SPDX-License-Identifier: GPL-2.0-or-later
// The VIC-II as far as timing goes: raster position, raster compare interrupt, the
// interrupt registers, the bad-line condition's DEN latch and the log of border writes.
#include <array>

#include "c64/c64_machine.h"

namespace {

constexpr int reg_raster = 0x12;      // $D012
constexpr int reg_light_pen_x = 0x13;
constexpr int reg_light_pen_y = 0x14;
constexpr int reg_control2 = 0x16;    // $D016
constexpr int reg_memory = 0x18;      // $D018
constexpr int reg_irq_latch = 0x19;   // $D019
constexpr int reg_irq_mask = 0x1A;    // $D01A
constexpr int reg_sprite_collision = 0x1E;
constexpr int reg_sprite_background_collision = 0x1F;
constexpr int reg_border = 0x20;      // $D020
constexpr int reg_background = 0x21;  // $D021
constexpr int reg_last_color = 0x2E;  // $D020-$D02E hold colours
// The registers repeat every 64 bytes.
constexpr int reg_count = std::tuple_size_v<decltype(C64Vic::reg)>;

constexpr uint8_t den_bit = 0x10;       // $D011 bit 4: display enabled
constexpr uint8_t raster_bit_8 = 0x80;  // $D011 bit 7: bit 8 of the raster and compare lines
constexpr uint8_t irq_raster = 0x01;
constexpr uint8_t irq_sources = 0x0F;
constexpr uint8_t irq_any = 0x80;  // $D019 bit 7: a latched source is enabled

// Register bits that do not exist read as 1, indexed by register.
constexpr std::array<uint8_t, reg_count> unused_bits = [] {
    std::array<uint8_t, reg_count> bits{};
    bits[reg_control2] = 0xC0;
    bits[reg_memory] = 0x01;
    bits[reg_irq_latch] = 0x70;
    bits[reg_irq_mask] = 0xF0;
    for (int r = reg_border; r <= reg_last_color; ++r)
        bits[r] = 0xF0;
    for (int r = reg_last_color + 1; r < reg_count; ++r)
        bits[r] = 0xFF;
    return bits;
}();

void latch_den(C64Vic &vic)
{
    if (vic.line == c64vic_first_bad_line && (vic.reg[c64vic_reg_control1] & den_bit))
        vic.bad_lines_allowed = true;
}

// Writing the compare value of the current line raises the interrupt at once.
void set_compare(C64 &m, uint16_t compare)
{
    const bool was_matching = m.vic.compare == m.vic.line;
    m.vic.compare = compare;
    if (!was_matching && compare == m.vic.line)
        m.vic.irq_latch |= irq_raster;
}

}  // namespace

void c64vic_reset(C64 &m, int line, int cycle)
{
    C64Vic &vic = m.vic;
    // The KERNAL's text screen: display on, 25 rows, 40 columns, the upper-case set,
    // light blue border on blue.
    vic.reg.fill(0);
    vic.reg[c64vic_reg_control1] = 0x1B;
    vic.reg[reg_control2] = 0xC8;
    vic.reg[reg_memory] = 0x14;
    vic.reg[reg_border] = 0x0E;
    vic.reg[reg_background] = 0x06;
    vic.compare = 0;
    vic.irq_latch = 0;
    vic.irq_mask = 0;
    vic.frame = 0;
    vic.line = line;
    vic.cycle = cycle;
    // The screen has been on since before this frame's line $30.
    vic.bad_lines_allowed = line >= c64vic_first_bad_line;
    m.border_initial = vic.reg[reg_border];
}

void c64vic_compare(C64 &m)
{
    if (m.vic.line == m.vic.compare)
        m.vic.irq_latch |= irq_raster;
}

// Cycle 1: the raster counter advances; the compare for line 0 waits for cycle 2.
void c64vic_new_line(C64 &m)
{
    C64Vic &vic = m.vic;
    vic.cycle = 1;
    if (++vic.line == vic.lines) {
        vic.line = 0;
        ++vic.frame;
        vic.bad_lines_allowed = false;
        return;
    }
    latch_den(vic);
    c64vic_compare(m);
}

uint8_t c64vic_read(const C64 &m, uint16_t address)
{
    const C64Vic &vic = m.vic;
    const int r = address % reg_count;
    switch (r) {
    case c64vic_reg_control1:
        return static_cast<uint8_t>((vic.reg[r] & ~raster_bit_8) |
                                    ((vic.line & 0x100) ? raster_bit_8 : 0));
    case reg_raster:
        return static_cast<uint8_t>(vic.line);
    case reg_light_pen_x:
    case reg_light_pen_y:
    case reg_sprite_collision:  // there are no sprites
    case reg_sprite_background_collision:
        return 0;
    case reg_irq_latch:
        return static_cast<uint8_t>(unused_bits[r] | vic.irq_latch |
                                    ((vic.irq_latch & vic.irq_mask) ? irq_any : 0));
    case reg_irq_mask:
        return unused_bits[r] | vic.irq_mask;
    default:
        return vic.reg[r] | unused_bits[r];
    }
}

void c64vic_write(C64 &m, uint16_t address, uint8_t value)
{
    C64Vic &vic = m.vic;
    const int r = address % reg_count;
    switch (r) {
    case c64vic_reg_control1:
        vic.reg[r] = value;
        latch_den(vic);
        set_compare(m, static_cast<uint16_t>((vic.compare & 0xFF) |
                                             ((value & raster_bit_8) ? 0x100 : 0)));
        break;
    case reg_raster:
        set_compare(m, static_cast<uint16_t>((vic.compare & 0x100) | value));
        break;
    case reg_irq_latch:
        vic.irq_latch &= static_cast<uint8_t>(~value & irq_sources);
        break;
    case reg_irq_mask:
        vic.irq_mask = value & irq_sources;
        break;
    case reg_border:
        vic.reg[r] = value;
        m.border_writes.push_back({vic.frame, vic.line, vic.cycle, value});
        break;
    default:
        vic.reg[r] = value;
        break;
    }
}
