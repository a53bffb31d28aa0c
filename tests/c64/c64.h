// SPDX-License-Identifier: GPL-2.0-or-later
// A cycle-exact model of the parts of a Commodore 64 that the exported raster routine
// depends on: the 6510, the VIC-II's raster timing and bad lines, the two CIAs as far as
// interrupts, the VIC-II bank, the keyboard and joystick port 2 go, the $01 memory
// configuration, colour RAM, the RESTORE key and the KERNAL's reset vector.
// Test support only; it is not part of the editor.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Machines by raster geometry: lines per frame x cycles per line.
enum class C64Timing {
    pal,       // 312 x 63
    ntsc,      // 263 x 65
    ntsc_old,  // 262 x 64
    pal_n,     // 312 x 65
};

// One write to the border colour register $D020.
struct C64BorderWrite {
    uint64_t frame;  // frames since reset, counted at each wrap to raster line 0
    int line;        // raster line 0..lines-1
    int cycle;       // cycle of the line, 1..cycles per line
    uint8_t value;   // the byte written (the VIC-II uses its low nibble)
};

struct C64;  // the machine; one instance per test, created by c64_new

// A machine after power-on and the KERNAL's initialisation: RAM cleared except the KERNAL's
// RAM vectors at $0314-$0319. The ROMs are stand-ins: BASIC and the character set read as
// zeros, the KERNAL holds only its interrupt entry and exit paths, its vectors and, where
// the reset vector points, a jump to itself (c64_kernal_reset_address).
C64 *c64_new(C64Timing timing);
void c64_free(C64 *machine);

struct C64Free {
    void operator()(C64 *machine) const { c64_free(machine); }
};
// Owns a machine from c64_new and frees it at the end of its scope.
using C64Holder = std::unique_ptr<C64, C64Free>;

// RAM access that bypasses the memory configuration (loading programs, reading results).
void c64_load(C64 *machine, uint16_t address, std::span<const uint8_t> bytes);
uint8_t c64_peek_ram(const C64 *machine, uint16_t address);
// A read as the processor would see it now, through $01 and I/O (no side effects).
uint8_t c64_peek(const C64 *machine, uint16_t address);

// Starts the processor at `address` with the state the KERNAL leaves after RUN/SYS:
// interrupts disabled, stack pointer $F6, $01 = $37, the screen on (text mode, $D011 $1B),
// raster counter at line `line`, cycle `cycle` (the processor's first cycle). This is the
// reset point: cycle and frame counts, processor counts and the border log start at zero.
// RAM and colour RAM are kept.
void c64_start(C64 *machine, uint16_t address, int line = 0, int cycle = 1);

// Runs exactly `cycles` cycles, stopping inside an instruction if need be; the processor
// may be halted by bad lines meanwhile.
void c64_run_cycles(C64 *machine, uint64_t cycles);
// Runs until the raster counter has wrapped `frames` more times.
void c64_run_frames(C64 *machine, uint64_t frames);
// Runs until the processor has finished `count` more instructions (an interrupt entry counts
// as one) and stands before the next one; stops early if the processor jams.
void c64_run_instructions(C64 *machine, uint64_t count);

// A write as the processor would do it now, through $01 and I/O with all its effects, but
// taking no cycle (setting up a test).
void c64_write(C64 *machine, uint16_t address, uint8_t value);

uint64_t c64_cycle_count(const C64 *machine);
uint64_t c64_frame(const C64 *machine);
// The raster position of the cycle that runs next.
int c64_raster_line(const C64 *machine);
int c64_raster_cycle(const C64 *machine);
int c64_lines_per_frame(const C64 *machine);
int c64_cycles_per_line(const C64 *machine);

// The processor's stores that reached the I/O area ($D000-$DFFF while it is banked in)
// since reset.
uint64_t c64_io_store_count(const C64 *machine);
// Every $D020 write since reset, in order.
const std::vector<C64BorderWrite> &c64_border_writes(const C64 *machine);
// The colour (low nibble) the border shows in this frame, line and cycle: the value of the
// last $D020 write that landed before that cycle.
uint8_t c64_border_color_at(const C64 *machine, uint64_t frame, int line, int cycle);

// Where the KERNAL's reset vector $FFFC points; the stand-in's reset stands still there.
inline constexpr uint16_t c64_kernal_reset_address = 0xFCE2;

// Holds a key of the keyboard matrix down or lets it go: `row` is the CIA 1 port A line
// that selects it, `column` the port B line it pulls low. SPACE is row 7, column 4.
void c64_set_key(C64 *machine, int row, int column, bool down);
// The joystick in port 2: the CIA 1 port A lines it pulls low (bit 0 up, 1 down, 2 left,
// 3 right, 4 fire).
void c64_set_joystick_2(C64 *machine, uint8_t lines);

// The first address of the 16 KB bank the VIC-II sees, as CIA 2's port A selects it: its
// lines 0 and 1, inverted, the lines that are inputs pulled high.
uint16_t c64_vic_bank(const C64 *machine);

// Pulls the NMI line as the RESTORE key does (for a few cycles, then releases it).
void c64_press_restore(C64 *machine);

// Counts of what the processor has done, for tests of the model itself. An NMI that takes
// over an IRQ's entry counts as an NMI; BRK is an instruction, not an IRQ.
uint64_t c64_instructions(const C64 *machine);
uint64_t c64_nmi_count(const C64 *machine);
uint64_t c64_irq_count(const C64 *machine);
uint16_t c64_pc(const C64 *machine);
// The processor's status flags, NV-BDIZC.
uint8_t c64_status(const C64 *machine);
// True once the processor has met an undocumented opcode; it then does nothing more.
bool c64_jammed(const C64 *machine);
