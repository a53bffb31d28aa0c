// The C64 memory map as the processor sees it: the $00/$01 processor port choosing between
// RAM, the ROMs and I/O, the I/O area's chips and the 4-bit colour RAM.
#include <array>

#include "c64/c64_machine.h"

namespace {

constexpr uint16_t kernal_base = 0xE000;
constexpr uint16_t color_ram_base = 0xD800;
// Port lines that read high when they are inputs: the three memory lines are pulled up,
// the cassette sense line reads "no button pressed".
constexpr uint8_t port_inputs_high = 0x17;

// A stand-in KERNAL: zeros except the interrupt paths a program started by SYS relies on,
// at the addresses and with the instructions of the real one, so that NMIs and IRQs taken
// while the ROM is in go through the RAM vectors at $0314-$0319.
std::array<uint8_t, 0x2000> kernal_build()
{
    std::array<uint8_t, 0x2000> rom{};
    auto put = [&rom](uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t byte : bytes)
            rom[address++ - kernal_base] = byte;
    };
    put(0xEA31, {0x4C, 0x81, 0xEA});  // default IRQ handler: JMP $EA81
    put(0xEA81, {0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40});  // PLA TAY PLA TAX PLA RTI
    put(0xFE43, {0x78, 0x6C, 0x18, 0x03});              // NMI entry: SEI, JMP ($0318)
    put(0xFE47, {0x40});                                // default NMI handler: RTI
    put(0xFE66, {0x4C, 0x81, 0xEA});                    // default BRK handler
    // IRQ/BRK entry: save A, X, Y, then JMP ($0316) for BRK, JMP ($0314) for IRQ.
    put(0xFF48, {0x48, 0x8A, 0x48, 0x98, 0x48, 0xBA, 0xBD, 0x04, 0x01, 0x29, 0x10, 0xF0,
                 0x03, 0x6C, 0x16, 0x03, 0x6C, 0x14, 0x03});
    put(0xFFFA, {0x43, 0xFE, 0xE2, 0xFC, 0x48, 0xFF});  // NMI, RESET, IRQ vectors
    return rom;
}

const std::array<uint8_t, 0x2000> kernal_rom = kernal_build();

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

// Colour RAM keeps 4 bits; the high nibble of a read is whatever the data bus held. It
// varies with the clock here so that code which forgets to mask it shows.
uint8_t color_ram_read(const C64 &m, uint16_t address)
{
    return static_cast<uint8_t>(((m.cycles & 0x0F) << 4) |
                                m.color_ram[(address - color_ram_base) & 0x3FF]);
}

// The I/O area without side effects; a peek through it changes nothing.
uint8_t io_peek(const C64 &m, uint16_t address)
{
    switch (address >> 8) {
    case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        return c64vic_read(m, address);
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:
        return color_ram_read(m, address);
    case 0xDC:
        return c64cia_peek(m.cia1, address);
    case 0xDD:
        return c64cia_peek(m.cia2, address);
    default:  // SID and the expansion port's I/O areas: nothing attached
        return 0;
    }
}

// Reading a CIA's interrupt control register acknowledges it; everything else in the I/O
// area reads as it peeks.
uint8_t io_read(C64 &m, uint16_t address)
{
    switch (address >> 8) {
    case 0xDC:
        return c64cia_read(m.cia1, address);
    case 0xDD: {
        const uint8_t value = c64cia_read(m.cia2, address);
        c64_update_nmi(m);
        return value;
    }
    default:
        return io_peek(m, address);
    }
}

// What the processor's address selects through the port lines, except the I/O area.
enum class Source { ram, port, zero_rom, kernal, io };

Source source_of(const C64 &m, uint16_t address)
{
    if (address < 2)
        return Source::port;
    if (address >= 0xA000 && address < 0xC000 && m.basic_visible)
        return Source::zero_rom;
    if (address >= 0xD000 && address < 0xE000) {
        if (m.io_visible)
            return Source::io;
        if (m.char_visible)
            return Source::zero_rom;
    }
    if (address >= kernal_base && m.kernal_visible)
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
        return kernal_rom[address - kernal_base];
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

void c64mem_write_slow(C64 &m, uint16_t address, uint8_t value)
{
    if (address < 2) {
        (address == 0 ? m.port_ddr : m.port_data) = value;
        port_apply(m);
        m.ram[address] = value;
        return;
    }
    if (address < 0xD000 || address >= 0xE000 || !m.io_visible) {
        m.ram[address] = value;
        return;
    }
    switch (address >> 8) {
    case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        c64vic_write(m, address, value);
        break;
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:
        m.color_ram[(address - color_ram_base) & 0x3FF] = value & 0x0F;
        break;
    case 0xDC:
        c64cia_write(m.cia1, address, value);
        break;
    case 0xDD:
        c64cia_write(m.cia2, address, value);
        c64_update_nmi(m);
        break;
    default:
        break;
    }
}
