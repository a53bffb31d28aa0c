// SPDX-License-Identifier: GPL-2.0-or-later
// The C64 memory map as the processor sees it: the $00/$01 processor port choosing between
// RAM, the ROMs and I/O, the I/O area's chips and the 4-bit colour RAM.
#include <array>

#include "c64/c64_machine.h"

namespace {

constexpr uint16_t color_ram_base = 0xD800;
// Port lines that read high when they are inputs: the three memory lines are pulled up,
// the cassette sense line reads "no button pressed".
constexpr uint8_t port_inputs_high = 0x17;

using KernalRom = std::array<uint8_t, 0x10000 - c64_kernal_start>;

// A stand-in KERNAL: zeros except the interrupt paths a program started by SYS relies on,
// at the addresses and with the instructions of the real one, so that NMIs and IRQs taken
// while the ROM is in go through the RAM vectors at $0314-$0319.
KernalRom kernal_build()
{
    KernalRom rom{};
    auto put = [&rom](uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t byte : bytes)
            rom[address++ - c64_kernal_start] = byte;
    };
    put(0xEA31, {0x4C, 0x81, 0xEA});  // default IRQ handler: JMP $EA81
    put(0xEA81, {0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40});  // PLA TAY PLA TAX PLA RTI
    put(0xFE43, {0x78, 0x6C, 0x18, 0x03});              // NMI entry: SEI, JMP ($0318)
    put(0xFE47, {0x40});                                // default NMI handler: RTI
    put(0xFE66, {0x4C, 0x81, 0xEA});                    // default BRK handler
    // IRQ/BRK entry: save A, X, Y, then JMP ($0316) for BRK, JMP ($0314) for IRQ.
    put(0xFF48, {0x48, 0x8A, 0x48, 0x98, 0x48, 0xBA, 0xBD, 0x04, 0x01, 0x29, 0x10, 0xF0,
                 0x03, 0x6C, 0x16, 0x03, 0x6C, 0x14, 0x03});
    put(c64_kernal_reset_address, {0x4C, c64_kernal_reset_address & 0xFF,
                                   c64_kernal_reset_address >> 8});  // reset: JMP *
    put(0xFFFA, {0x43, 0xFE, c64_kernal_reset_address & 0xFF, c64_kernal_reset_address >> 8,
                 0x48, 0xFF});  // NMI, RESET, IRQ vectors
    return rom;
}

const KernalRom kernal_rom = kernal_build();

uint8_t port_read(const C64 &m)
{
    return static_cast<uint8_t>((m.port_data & m.port_ddr) | (port_inputs_high & ~m.port_ddr));
}

void port_apply(C64 &m)
{
    const uint8_t lines = static_cast<uint8_t>((m.port_data | ~m.port_ddr) & 7);
    const bool loram = lines & 1, hiram = lines & 2, charen = lines & 4;
    m.basic_visible = loram && hiram;
    m.kernal_visible = hiram;
    m.io_visible = (loram || hiram) && charen;
    m.char_visible = (loram || hiram) && !charen;
}

// The chips of the I/O area by page; the SID's and the expansion port's pages have nothing
// attached.
enum class Chip { vic, color_ram, cia1, cia2, none };

Chip chip_of(uint16_t address)
{
    switch (address >> 8) {
    case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        return Chip::vic;
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:
        return Chip::color_ram;
    case 0xDC:
        return Chip::cia1;
    case 0xDD:
        return Chip::cia2;
    default:
        return Chip::none;
    }
}

size_t color_ram_index(const C64 &m, uint16_t address)
{
    return (address - color_ram_base) % m.color_ram.size();
}

// Colour RAM keeps 4 bits; the high nibble of a read is whatever the data bus held. It
// varies with the clock here so that code which forgets to mask it shows.
uint8_t color_ram_read(const C64 &m, uint16_t address)
{
    return static_cast<uint8_t>(((m.cycles & 0x0F) << 4) |
                                m.color_ram[color_ram_index(m, address)]);
}

// The I/O area without side effects; a peek through it changes nothing.
uint8_t io_peek(const C64 &m, uint16_t address)
{
    switch (chip_of(address)) {
    case Chip::vic:
        return c64vic_read(m, address);
    case Chip::color_ram:
        return color_ram_read(m, address);
    case Chip::cia1:
        return c64cia_peek(m.cia1, address);
    case Chip::cia2:
        return c64cia_peek(m.cia2, address);
    case Chip::none:
        break;
    }
    return 0;
}

// Reading a CIA's interrupt control register acknowledges it; everything else in the I/O
// area reads as it peeks.
uint8_t io_read(C64 &m, uint16_t address)
{
    switch (chip_of(address)) {
    case Chip::cia1:
        return c64cia_read(m.cia1, address);
    case Chip::cia2: {
        const uint8_t value = c64cia_read(m.cia2, address);
        c64_update_nmi(m);
        return value;
    }
    default:
        return io_peek(m, address);
    }
}

void io_write(C64 &m, uint16_t address, uint8_t value)
{
    switch (chip_of(address)) {
    case Chip::vic:
        c64vic_write(m, address, value);
        break;
    case Chip::color_ram:
        m.color_ram[color_ram_index(m, address)] = value & 0x0F;
        break;
    case Chip::cia1:
        c64cia_write(m.cia1, address, value);
        break;
    case Chip::cia2:
        c64cia_write(m.cia2, address, value);
        c64_update_nmi(m);
        break;
    case Chip::none:
        break;
    }
}

// What the processor's address selects through the port lines.
enum class Source { ram, port, zero_rom, kernal, io };

Source source_of(const C64 &m, uint16_t address)
{
    if (address < c64_port_end)
        return Source::port;
    if (address >= c64_basic_start && address < c64_basic_end && m.basic_visible)
        return Source::zero_rom;
    if (address >= c64_io_start && address < c64_kernal_start) {
        if (m.io_visible)
            return Source::io;
        if (m.char_visible)
            return Source::zero_rom;
    }
    if (address >= c64_kernal_start && m.kernal_visible)
        return Source::kernal;
    return Source::ram;
}

uint8_t read_plain(const C64 &m, Source source, uint16_t address)
{
    switch (source) {
    case Source::port:
        return address == 0 ? m.port_ddr : port_read(m);
    case Source::zero_rom:
        return 0;
    case Source::kernal:
        return kernal_rom[address - c64_kernal_start];
    case Source::io:
        return io_peek(m, address);
    case Source::ram:
        break;
    }
    return m.ram[address];
}

}  // namespace

void c64mem_reset(C64 &m)
{
    // As the KERNAL sets the port: the memory lines, cassette write and motor as outputs;
    // BASIC, KERNAL and I/O in.
    m.port_ddr = 0x2F;
    m.port_data = 0x37;
    port_apply(m);
}

uint8_t c64mem_read_slow(C64 &m, uint16_t address)
{
    const Source source = source_of(m, address);
    return source == Source::io ? io_read(m, address) : read_plain(m, source, address);
}

uint8_t c64mem_peek(const C64 &m, uint16_t address)
{
    return read_plain(m, source_of(m, address), address);
}

// Writes under the ROMs land in RAM; under the I/O area they reach the chips only.
void c64mem_write_slow(C64 &m, uint16_t address, uint8_t value)
{
    if (address < c64_port_end) {
        (address == 0 ? m.port_ddr : m.port_data) = value;
        port_apply(m);
        m.ram[address] = value;
        return;
    }
    if (source_of(m, address) == Source::io) {
        ++m.io_stores;
        io_write(m, address, value);
    } else
        m.ram[address] = value;
}
