// The VIC-II as far as timing goes: raster position, raster compare interrupt, the
// interrupt registers, the bad-line condition's DEN latch and the log of border writes.
#include "c64/c64_machine.h"

namespace {

constexpr uint8_t reg_control1 = 0x11;  // $D011
constexpr uint8_t reg_raster = 0x12;    // $D012
constexpr uint8_t reg_irq_latch = 0x19; // $D019
constexpr uint8_t reg_irq_mask = 0x1A;  // $D01A
constexpr uint8_t reg_border = 0x20;    // $D020
constexpr uint8_t den_bit = 0x10;
constexpr int den_line = 0x30;
constexpr uint8_t irq_raster = 0x01;

// Register bits that do not exist read as 1, indexed by register.
constexpr std::array<uint8_t, 0x40> unused_bits = [] {
    std::array<uint8_t, 0x40> bits{};
    bits[0x16] = 0xC0;
    bits[0x18] = 0x01;
    bits[0x19] = 0x70;
    bits[0x1A] = 0xF0;
    for (int r = 0x20; r <= 0x2E; ++r)
        bits[r] = 0xF0;
    for (int r = 0x2F; r <= 0x3F; ++r)
        bits[r] = 0xFF;
    return bits;
}();

void latch_den(C64Vic &vic)
{
    if (vic.line == den_line && (vic.reg[reg_control1] & den_bit))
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
    vic.reg.fill(0);
    vic.reg[reg_control1] = 0x1B;
    vic.reg[0x16] = 0xC8;
    vic.reg[0x18] = 0x14;
    vic.reg[reg_border] = 0x0E;
    vic.reg[0x21] = 0x06;
    vic.compare = 0;
    vic.irq_latch = 0;
    vic.irq_mask = 0;
    vic.frame = 0;
    vic.line = line;
    vic.cycle = cycle;
    // The screen has been on since before this frame's line $30.
    vic.bad_lines_allowed = line >= den_line;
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
    const int r = address & 0x3F;
    switch (r) {
    case reg_control1:
        return static_cast<uint8_t>((vic.reg[r] & 0x7F) | ((vic.line & 0x100) >> 1));
    case reg_raster:
        return static_cast<uint8_t>(vic.line);
    case 0x13: case 0x14:  // light pen
    case 0x1E: case 0x1F:  // sprite collisions: there are no sprites
        return 0;
    case reg_irq_latch:
        return static_cast<uint8_t>(unused_bits[r] | vic.irq_latch |
                                    ((vic.irq_latch & vic.irq_mask) ? 0x80 : 0));
    case reg_irq_mask:
        return unused_bits[r] | vic.irq_mask;
    default:
        return vic.reg[r] | unused_bits[r];
    }
}

void c64vic_write(C64 &m, uint16_t address, uint8_t value)
{
    C64Vic &vic = m.vic;
    const int r = address & 0x3F;
    switch (r) {
    case reg_control1:
        vic.reg[r] = value;
        latch_den(vic);
        set_compare(m, static_cast<uint16_t>((vic.compare & 0xFF) | ((value & 0x80) << 1)));
        break;
    case reg_raster:
        set_compare(m, static_cast<uint16_t>((vic.compare & 0x100) | value));
        break;
    case reg_irq_latch:
        vic.irq_latch &= static_cast<uint8_t>(~value & 0x0F);
        break;
    case reg_irq_mask:
        vic.irq_mask = value & 0x0F;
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
