// SPDX-License-Identifier: GPL-2.0-or-later
// The 6510 executed one bus cycle at a time: every documented opcode as a chain of micro-steps
// with the real bus accesses (dummy reads and the read-modify-write double write included),
// interrupt polling in the penultimate cycle, and the IRQ/NMI/BRK entry sequence.
// Undocumented opcodes jam the processor.
#include <array>

#include "c64/c64_machine.h"

namespace {

// Processor status flags.
constexpr uint8_t flag_c = 0x01;
constexpr uint8_t flag_z = 0x02;
constexpr uint8_t flag_i = 0x04;
constexpr uint8_t flag_d = 0x08;
// B exists only in pushed copies of the status: PHP and BRK set it there, while RTI and PLP strip
// it, so p itself keeps this bit clear.
constexpr uint8_t flag_b = 0x10;
// Bit 5 stays set in p from reset onwards; PLP and RTI force it back on whatever byte they pull.
constexpr uint8_t flag_u = 0x20;
constexpr uint8_t flag_v = 0x40;
constexpr uint8_t flag_n = 0x80;

constexpr uint16_t stack_page = 0x0100;
// Where the stack pointer stands when a program started by SYS begins.
constexpr uint8_t sys_stack_pointer = 0xF6;
constexpr uint16_t vector_nmi = 0xFFFA;
constexpr uint16_t vector_irq = 0xFFFE;

// Micro-steps; each is one bus cycle.
enum State : uint8_t {
    // As the first enumerator this is 0, the value C64Cpu::state has by default.
    s_fetch,
    s_implied,
    s_accumulator,
    s_immediate,
    s_zp,
    s_zp_x,
    s_zp_y,
    s_zp_add_x,
    s_zp_add_y,
    s_abs_low,
    s_abs_high,
    s_abs_x_low,
    s_abs_x_high,
    s_abs_y_low,
    s_abs_y_high,
    s_index_fix,  // read at the not yet carried address
    s_izx_pointer,
    s_izx_add,
    s_izx_low,
    s_izx_high,
    s_izy_pointer,
    s_izy_low,
    s_izy_high,
    s_read,
    s_write,
    s_modify,
    s_modify_write_old,
    s_modify_write_new,
    s_branch,
    s_branch_taken,
    s_branch_fix,
    s_jmp_low,
    s_jmp_high,
    s_jmpi_low,
    s_jmpi_high,
    s_jmpi_target_low,
    s_jmpi_target_high,
    s_jsr_low,
    s_jsr_stack,
    s_jsr_push_high,
    s_jsr_push_low,
    s_jsr_high,
    s_rts_dummy,
    s_rts_stack,
    s_rts_low,
    s_rts_high,
    s_rts_increment,
    s_rti_dummy,
    s_rti_stack,
    s_rti_status,
    s_rti_low,
    s_rti_high,
    s_push_dummy,
    s_push,
    s_pull_dummy,
    s_pull_stack,
    s_pull,
    s_brk_padding,
    s_int_dummy,
    s_int_push_high,
    s_int_push_low,
    s_int_push_status,
    s_int_vector_low,
    s_int_vector_high,
    s_jam,
    // Sizes state_writes, so it must stay last.
    s_count
};

// Marks the steps whose bus access is a write. c64_machine_cycle lets these run in cycles 12 to 14
// of a bad line while reads wait, so a new step that calls c64_bus_write or push has to be listed
// here or it is held up like a read.
constexpr std::array<bool, s_count> state_writes = [] {
    std::array<bool, s_count> writes{};
    for (State s : {s_write, s_modify_write_old, s_modify_write_new, s_jsr_push_high,
                    s_jsr_push_low, s_push, s_int_push_high, s_int_push_low, s_int_push_status})
        writes[s] = true;
    return writes;
}();

// The order matters: access_of tests the ranges op_sta to op_sty and op_asl to op_dec, so a new
// operation must go inside the group whose bus access it shares.
enum Op : uint8_t {
    // operand read
    op_lda, op_ldx, op_ldy, op_adc, op_sbc, op_and, op_ora, op_eor, op_cmp, op_cpx, op_cpy,
    op_bit,
    // operand written
    op_sta, op_stx, op_sty,
    // operand modified
    op_asl, op_lsr, op_rol, op_ror, op_inc, op_dec,
    // no operand
    op_clc, op_sec, op_cli, op_sei, op_cld, op_sed, op_clv, op_tax, op_tay, op_txa, op_tya,
    op_tsx, op_txs, op_inx, op_iny, op_dex, op_dey, op_nop,
    // branches
    op_bpl, op_bmi, op_bvc, op_bvs, op_bcc, op_bcs, op_bne, op_beq,
    // stack and flow
    op_pha, op_php, op_pla, op_plp, op_none,
};

enum class Mode : uint8_t { imp, acc, imm, zp, zpx, zpy, abs, abx, aby, izx, izy, rel };

struct Decode {
    // An opcode that the table never fills keeps this default and jams as soon as it has been
    // fetched.
    uint8_t state = s_jam;
    uint8_t access = s_read;  // where the addressing steps lead
    uint8_t op = op_none;
};

constexpr State first_state(Mode mode)
{
    switch (mode) {
    case Mode::imp: return s_implied;
    case Mode::acc: return s_accumulator;
    case Mode::imm: return s_immediate;
    case Mode::zp: return s_zp;
    case Mode::zpx: return s_zp_x;
    case Mode::zpy: return s_zp_y;
    case Mode::abs: return s_abs_low;
    case Mode::abx: return s_abs_x_low;
    case Mode::aby: return s_abs_y_low;
    case Mode::izx: return s_izx_pointer;
    case Mode::izy: return s_izy_pointer;
    case Mode::rel: return s_branch;
    }
    return s_jam;
}

// Picks the step that follows address calculation. Operations without a memory operand also get
// s_read, which has no effect because their steps never go to access_state.
constexpr State access_of(Op op)
{
    if (op >= op_sta && op <= op_sty)
        return s_write;
    if (op >= op_asl && op <= op_dec)
        return s_modify;
    return s_read;
}

// Built at compile time and indexed by opcode. For example $BD becomes {s_abs_x_low, s_read,
// op_lda}: the absolute,X steps form the address, s_read or s_index_fix then fetches the operand
// and execute_read loads A.
constexpr std::array<Decode, 256> decode_table = [] {
    std::array<Decode, 256> table{};
    auto ops = [&table](Op op, std::initializer_list<std::pair<int, Mode>> forms) {
        for (auto [opcode, mode] : forms)
            table[opcode] = {first_state(mode), access_of(op), op};
    };
    // For opcodes whose cycle pattern belongs to no addressing mode; the given state starts a
    // chain that finds its own way back to s_fetch.
    auto special = [&table](int opcode, State state, Op op) {
        table[opcode] = {state, s_read, op};
    };
    using enum Mode;
    ops(op_lda, {{0xA9, imm}, {0xA5, zp}, {0xB5, zpx}, {0xAD, abs}, {0xBD, abx}, {0xB9, aby},
                 {0xA1, izx}, {0xB1, izy}});
    ops(op_ldx, {{0xA2, imm}, {0xA6, zp}, {0xB6, zpy}, {0xAE, abs}, {0xBE, aby}});
    ops(op_ldy, {{0xA0, imm}, {0xA4, zp}, {0xB4, zpx}, {0xAC, abs}, {0xBC, abx}});
    ops(op_adc, {{0x69, imm}, {0x65, zp}, {0x75, zpx}, {0x6D, abs}, {0x7D, abx}, {0x79, aby},
                 {0x61, izx}, {0x71, izy}});
    ops(op_sbc, {{0xE9, imm}, {0xE5, zp}, {0xF5, zpx}, {0xED, abs}, {0xFD, abx}, {0xF9, aby},
                 {0xE1, izx}, {0xF1, izy}});
    ops(op_and, {{0x29, imm}, {0x25, zp}, {0x35, zpx}, {0x2D, abs}, {0x3D, abx}, {0x39, aby},
                 {0x21, izx}, {0x31, izy}});
    ops(op_ora, {{0x09, imm}, {0x05, zp}, {0x15, zpx}, {0x0D, abs}, {0x1D, abx}, {0x19, aby},
                 {0x01, izx}, {0x11, izy}});
    ops(op_eor, {{0x49, imm}, {0x45, zp}, {0x55, zpx}, {0x4D, abs}, {0x5D, abx}, {0x59, aby},
                 {0x41, izx}, {0x51, izy}});
    ops(op_cmp, {{0xC9, imm}, {0xC5, zp}, {0xD5, zpx}, {0xCD, abs}, {0xDD, abx}, {0xD9, aby},
                 {0xC1, izx}, {0xD1, izy}});
    ops(op_cpx, {{0xE0, imm}, {0xE4, zp}, {0xEC, abs}});
    ops(op_cpy, {{0xC0, imm}, {0xC4, zp}, {0xCC, abs}});
    ops(op_bit, {{0x24, zp}, {0x2C, abs}});
    ops(op_sta, {{0x85, zp}, {0x95, zpx}, {0x8D, abs}, {0x9D, abx}, {0x99, aby}, {0x81, izx},
                 {0x91, izy}});
    ops(op_stx, {{0x86, zp}, {0x96, zpy}, {0x8E, abs}});
    ops(op_sty, {{0x84, zp}, {0x94, zpx}, {0x8C, abs}});
    ops(op_asl, {{0x0A, acc}, {0x06, zp}, {0x16, zpx}, {0x0E, abs}, {0x1E, abx}});
    ops(op_lsr, {{0x4A, acc}, {0x46, zp}, {0x56, zpx}, {0x4E, abs}, {0x5E, abx}});
    ops(op_rol, {{0x2A, acc}, {0x26, zp}, {0x36, zpx}, {0x2E, abs}, {0x3E, abx}});
    ops(op_ror, {{0x6A, acc}, {0x66, zp}, {0x76, zpx}, {0x6E, abs}, {0x7E, abx}});
    ops(op_inc, {{0xE6, zp}, {0xF6, zpx}, {0xEE, abs}, {0xFE, abx}});
    ops(op_dec, {{0xC6, zp}, {0xD6, zpx}, {0xCE, abs}, {0xDE, abx}});
    const std::pair<int, Op> implied[] = {
        {0x18, op_clc}, {0x38, op_sec}, {0x58, op_cli}, {0x78, op_sei}, {0xD8, op_cld},
        {0xF8, op_sed}, {0xB8, op_clv}, {0xAA, op_tax}, {0xA8, op_tay}, {0x8A, op_txa},
        {0x98, op_tya}, {0xBA, op_tsx}, {0x9A, op_txs}, {0xE8, op_inx}, {0xC8, op_iny},
        {0xCA, op_dex}, {0x88, op_dey}, {0xEA, op_nop}};
    for (auto [opcode, op] : implied)
        ops(op, {{opcode, imp}});
    const std::pair<int, Op> branches[] = {
        {0x10, op_bpl}, {0x30, op_bmi}, {0x50, op_bvc}, {0x70, op_bvs},
        {0x90, op_bcc}, {0xB0, op_bcs}, {0xD0, op_bne}, {0xF0, op_beq}};
    for (auto [opcode, op] : branches)
        ops(op, {{opcode, rel}});
    special(0x4C, s_jmp_low, op_none);
    special(0x6C, s_jmpi_low, op_none);
    special(0x20, s_jsr_low, op_none);
    special(0x60, s_rts_dummy, op_none);
    special(0x40, s_rti_dummy, op_none);
    special(0x00, s_brk_padding, op_none);
    // The two pushes share one chain and the two pulls another; s_push and s_pull look at the
    // operation to choose between A and the status.
    special(0x48, s_push_dummy, op_pha);
    special(0x08, s_push_dummy, op_php);
    special(0x68, s_pull_dummy, op_pla);
    special(0x28, s_pull_dummy, op_plp);
    return table;
}();

void set_nz(C64Cpu &c, uint8_t value)
{
    c.p = static_cast<uint8_t>((c.p & ~(flag_n | flag_z)) | (value & flag_n) |
                               (value == 0 ? flag_z : 0));
}

void set_flag(C64Cpu &c, uint8_t flag, bool on)
{
    c.p = static_cast<uint8_t>(on ? (c.p | flag) : (c.p & ~flag));
}

// The NMOS decimal mode: Z follows the binary sum, N and V the sum after the low digit's
// adjustment.
void adc(C64Cpu &c, uint8_t value)
{
    // The carry has to be taken before any set_flag call below replaces it.
    const unsigned carry = c.p & flag_c;
    const unsigned binary = c.a + value + carry;
    if (!(c.p & flag_d)) {
        // Overflow means both operands have the same sign and the result has the other: $50 + $50
        // gives $A0, so V and N are set and C is clear.
        set_flag(c, flag_v, (~(c.a ^ value) & (c.a ^ binary) & 0x80) != 0);
        set_flag(c, flag_c, binary > 0xFF);
        c.a = static_cast<uint8_t>(binary);
        set_nz(c, c.a);
        return;
    }
    // Decimal example: $58 + $46 with carry. The low digits give 15, adjusted to $15, so sum is
    // $05 + $50 + $40 + $10 = $A5. N and V are taken from that value, then the high digit's
    // adjustment makes it $105, leaving A = $05 with C set.
    unsigned low = (c.a & 0x0F) + (value & 0x0F) + carry;
    if (low > 9)
        low += 6;
    unsigned sum = (low & 0x0F) + (c.a & 0xF0) + (value & 0xF0) + (low > 0x0F ? 0x10 : 0);
    // Z can disagree with the stored result: $99 + $01 is $9A in binary, so Z is clear although A
    // ends up as $00.
    set_flag(c, flag_z, (binary & 0xFF) == 0);
    set_flag(c, flag_n, (sum & 0x80) != 0);
    set_flag(c, flag_v, ((c.a ^ sum) & 0x80) && !((c.a ^ value) & 0x80));
    if ((sum & 0x1F0) > 0x90)
        sum += 0x60;
    set_flag(c, flag_c, (sum & 0xFF0) > 0xF0);
    c.a = static_cast<uint8_t>(sum);
}

// In decimal mode the flags follow the binary difference.
void sbc(C64Cpu &c, uint8_t value)
{
    // Carry works inverted for subtraction: a set C means that nothing is borrowed.
    const unsigned borrow = (c.p & flag_c) ? 0 : 1;
    const unsigned binary = c.a - value - borrow;
    set_flag(c, flag_v, ((c.a ^ binary) & 0x80) && ((c.a ^ value) & 0x80));
    // The unsigned difference wraps to a huge value when it goes below zero, so C stays set only
    // if no borrow was needed: $10 - $20 clears it.
    set_flag(c, flag_c, binary < 0x100);
    const uint8_t result = static_cast<uint8_t>(binary);
    if (c.p & flag_d) {
        // Bit 4 of the wrapped low difference shows a borrow between digits. For $42 - $15 with C
        // set, low is -3, which becomes digit 7 after subtracting 6, and high drops from $30 to
        // $20, giving $27.
        const unsigned low = (c.a & 0x0F) - (value & 0x0F) - borrow;
        const unsigned high = (c.a & 0xF0) - (value & 0xF0);
        unsigned decimal = (low & 0x10) ? (((low - 6) & 0x0F) | (high - 0x10))
                                        : ((low & 0x0F) | high);
        // Bit 8 is set when the high digit went below zero. $12 - $34 with C set reaches a low
        // byte of $D8 here, and subtracting $60 turns it into $78, which is -22 modulo 100.
        if (decimal & 0x100)
            decimal -= 0x60;
        set_nz(c, result);
        c.a = static_cast<uint8_t>(decimal);
        return;
    }
    c.a = result;
    set_nz(c, c.a);
}

// A subtraction that keeps only flags; V and the register are left alone, and the D flag plays no
// part. Comparing $10 with $20 clears C and sets N from the difference $F0.
void compare(C64Cpu &c, uint8_t reg, uint8_t value)
{
    set_flag(c, flag_c, reg >= value);
    set_nz(c, static_cast<uint8_t>(reg - value));
}

void execute_read(C64Cpu &c, uint8_t op, uint8_t value)
{
    switch (op) {
    case op_lda: c.a = value; set_nz(c, value); break;
    case op_ldx: c.x = value; set_nz(c, value); break;
    case op_ldy: c.y = value; set_nz(c, value); break;
    case op_adc: adc(c, value); break;
    case op_sbc: sbc(c, value); break;
    case op_and: c.a &= value; set_nz(c, c.a); break;
    case op_ora: c.a |= value; set_nz(c, c.a); break;
    case op_eor: c.a ^= value; set_nz(c, c.a); break;
    case op_cmp: compare(c, c.a, value); break;
    case op_cpx: compare(c, c.x, value); break;
    case op_cpy: compare(c, c.y, value); break;
    case op_bit:
        // Only Z depends on A. N and V are copied straight from bits 7 and 6 of the operand, and A
        // is unchanged.
        set_flag(c, flag_z, (c.a & value) == 0);
        c.p = static_cast<uint8_t>((c.p & ~(flag_n | flag_v)) |
                                   (value & (flag_n | flag_v)));
        break;
    default: break;
    }
}

// Only reached from s_write, which access_of assigns to STA, STX and STY alone, so the last branch
// can stand for STY.
uint8_t store_value(const C64Cpu &c, uint8_t op)
{
    return op == op_sta ? c.a : op == op_stx ? c.x : c.y;
}

// Serves both the accumulator forms and the memory forms: it returns the new value and leaves
// storing it to the caller. INC and DEC do not touch C.
uint8_t execute_modify(C64Cpu &c, uint8_t op, uint8_t value)
{
    uint8_t result = value;
    switch (op) {
    case op_asl:
        set_flag(c, flag_c, value & 0x80);
        result = static_cast<uint8_t>(value << 1);
        break;
    case op_lsr:
        set_flag(c, flag_c, value & 0x01);
        result = static_cast<uint8_t>(value >> 1);
        break;
    case op_rol:
        // The old carry goes into the result before the outgoing bit replaces it. Rotating $81
        // left with C set gives $03 and sets C again; swapping the two lines would feed bit 7 back
        // in instead.
        result = static_cast<uint8_t>((value << 1) | (c.p & flag_c));
        set_flag(c, flag_c, value & 0x80);
        break;
    case op_ror:
        result = static_cast<uint8_t>((value >> 1) | ((c.p & flag_c) << 7));
        set_flag(c, flag_c, value & 0x01);
        break;
    case op_inc: result = static_cast<uint8_t>(value + 1); break;
    case op_dec: result = static_cast<uint8_t>(value - 1); break;
    default: break;
    }
    set_nz(c, result);
    return result;
}

void execute_implied(C64Cpu &c, uint8_t op)
{
    switch (op) {
    case op_clc: c.p &= static_cast<uint8_t>(~flag_c); break;
    case op_sec: c.p |= flag_c; break;
    // This runs in the instruction's last cycle, while the interrupt decision uses the sample from
    // the cycle before. A waiting IRQ is therefore taken only after one more instruction follows
    // CLI, and one already sampled still gets in after SEI.
    case op_cli: c.p &= static_cast<uint8_t>(~flag_i); break;
    case op_sei: c.p |= flag_i; break;
    case op_cld: c.p &= static_cast<uint8_t>(~flag_d); break;
    case op_sed: c.p |= flag_d; break;
    case op_clv: c.p &= static_cast<uint8_t>(~flag_v); break;
    case op_tax: c.x = c.a; set_nz(c, c.x); break;
    case op_tay: c.y = c.a; set_nz(c, c.y); break;
    case op_txa: c.a = c.x; set_nz(c, c.a); break;
    case op_tya: c.a = c.y; set_nz(c, c.a); break;
    case op_tsx: c.x = c.s; set_nz(c, c.x); break;
    // Unlike the other transfers, TXS leaves N and Z as they are.
    case op_txs: c.s = c.x; break;
    case op_inx: ++c.x; set_nz(c, c.x); break;
    case op_iny: ++c.y; set_nz(c, c.y); break;
    case op_dex: --c.x; set_nz(c, c.x); break;
    case op_dey: --c.y; set_nz(c, c.y); break;
    default: break;
    }
}

bool branch_taken(const C64Cpu &c, uint8_t op)
{
    switch (op) {
    case op_bpl: return !(c.p & flag_n);
    case op_bmi: return c.p & flag_n;
    case op_bvc: return !(c.p & flag_v);
    case op_bvs: return c.p & flag_v;
    case op_bcc: return !(c.p & flag_c);
    case op_bcs: return c.p & flag_c;
    case op_bne: return !(c.p & flag_z);
    default: return c.p & flag_z;
    }
}

uint16_t stack(const C64Cpu &c)
{
    // The 8-bit stack pointer keeps the address within $0100-$01FF, wrapping from $00 to $FF.
    return static_cast<uint16_t>(stack_page | c.s);
}

// The pointer designates the next free slot, so the write comes before the decrement, and the pull
// sequences increment before they read.
void push(C64 &m, uint8_t value)
{
    c64_bus_write(m, stack(m.cpu), value);
    --m.cpu.s;
}

// The indexed modes: the sum of base and index, noting a carry into the high byte.
void add_index(C64Cpu &c, uint8_t by)
{
    // Base $12F0 plus $20 gives address $1310 with crossed set. The base is kept unchanged because
    // s_index_fix needs its high byte for the read at $1210.
    c.address = static_cast<uint16_t>(c.base + by);
    c.crossed = (c.address ^ c.base) & 0xFF00;
    c.state = s_index_fix;
}

}  // namespace

void c64cpu_reset(C64 &m, uint16_t address)
{
    C64Cpu &c = m.cpu;
    // Clears everything in the processor, including the counters, a jam and old interrupt samples,
    // so the first cycle after a reset fetches an opcode. A latched m.nmi_edge lies outside this
    // struct and survives.
    c = C64Cpu{};
    c.pc = address;
    c.s = sys_stack_pointer;
    c.p = flag_i | flag_u;
    c.state = s_fetch;
}

// True when the next cycle begins an instruction or an interrupt entry. A jammed processor stays
// in s_jam, so a caller that waits for a boundary has to watch jammed as well.
bool c64cpu_at_boundary(const C64 &m)
{
    return m.cpu.state == s_fetch;
}

bool c64cpu_next_cycle_writes(const C64 &m)
{
    return state_writes[m.cpu.state];
}

void c64cpu_cycle(C64 &m)
{
    C64Cpu &c = m.cpu;
    // During s_fetch this still refers to the previous opcode, which is why that step looks up the
    // new one separately.
    const Decode &decode = decode_table[c.opcode];
    switch (c.state) {
    case s_fetch: {
        // The sample of the last instruction's penultimate cycle decides; after a taken
        // branch that stayed in its page, the sample of the cycle before.
        const uint8_t sample = c.branch_delay ? c.poll >> 2 : c.poll >> 1;
        c.branch_delay = false;
        ++c.sequences;
        if (sample & 1) {
            // The opcode is read but discarded and pc does not advance, so the entry sequence
            // pushes the address of the instruction that was displaced. With this cycle and
            // s_int_dummy the entry takes seven cycles.
            c64_bus_read(m, c.pc);
            c.brk = false;
            c.state = s_int_dummy;
            break;
        }
        c.opcode = c64_bus_read(m, c.pc++);
        ++c.instructions;
        const Decode &next = decode_table[c.opcode];
        c.state = next.state;
        c.access_state = next.access;
        break;
    }
    case s_implied:
        c64_bus_read(m, c.pc);
        execute_implied(c, decode.op);
        c.state = s_fetch;
        break;
    case s_accumulator:
        c64_bus_read(m, c.pc);
        c.a = execute_modify(c, decode.op, c.a);
        c.state = s_fetch;
        break;
    case s_immediate:
        execute_read(c, decode.op, c64_bus_read(m, c.pc++));
        c.state = s_fetch;
        break;
    case s_zp:
        // Assigning rather than merging clears the high byte left over from an earlier address.
        c.address = c64_bus_read(m, c.pc++);
        c.state = c.access_state;
        break;
    case s_zp_x:
    case s_zp_y:
        c.address = c64_bus_read(m, c.pc++);
        c.state = c.state == s_zp_x ? s_zp_add_x : s_zp_add_y;
        break;
    case s_zp_add_x:
    case s_zp_add_y:
        // The indexing cycle reads the address before the index is added.
        c64_bus_read(m, c.address);
        // The cast keeps the sum in page zero: $F0 + $20 accesses $10, not $110.
        c.address = static_cast<uint8_t>(c.address + (c.state == s_zp_add_x ? c.x : c.y));
        c.state = c.access_state;
        break;
    case s_abs_low:
        c.address = c64_bus_read(m, c.pc++);
        c.state = s_abs_high;
        break;
    case s_abs_high:
        c.address = static_cast<uint16_t>(c.address | (c64_bus_read(m, c.pc++) << 8));
        c.state = c.access_state;
        break;
    case s_abs_x_low:
    case s_abs_y_low:
        c.base = c64_bus_read(m, c.pc++);
        c.state = c.state == s_abs_x_low ? s_abs_x_high : s_abs_y_high;
        break;
    case s_abs_x_high:
    case s_abs_y_high:
        c.base = static_cast<uint16_t>(c.base | (c64_bus_read(m, c.pc++) << 8));
        add_index(c, c.state == s_abs_x_high ? c.x : c.y);
        break;
    case s_index_fix:
        // A read that did not carry is complete here; stores and modifications always
        // read the uncarried address first.
        if (c.access_state == s_read && !c.crossed) {
            execute_read(c, decode.op, c64_bus_read(m, c.address));
            c.state = s_fetch;
            break;
        }
        // Reads with the base's high byte and the summed low byte. Without a carry this already is
        // the target, so an indexed store reads its target once before writing it, which counts
        // for I/O registers that react to reads.
        c64_bus_read(m, static_cast<uint16_t>((c.base & 0xFF00) | (c.address & 0x00FF)));
        c.state = c.access_state;
        break;
    case s_izx_pointer:
        c.pointer = c64_bus_read(m, c.pc++);
        c.state = s_izx_add;
        break;
    case s_izx_add:
        c64_bus_read(m, c.pointer);
        c.pointer = static_cast<uint8_t>(c.pointer + c.x);
        c.state = s_izx_low;
        break;
    case s_izx_low:
        c.address = c64_bus_read(m, c.pointer);
        c.state = s_izx_high;
        break;
    case s_izx_high:
        // The pointer's second byte wraps within page zero: a pointer at $FF takes its high byte
        // from $00.
        c.address = static_cast<uint16_t>(
            c.address | (c64_bus_read(m, static_cast<uint8_t>(c.pointer + 1)) << 8));
        c.state = c.access_state;
        break;
    case s_izy_pointer:
        c.pointer = c64_bus_read(m, c.pc++);
        c.state = s_izy_low;
        break;
    case s_izy_low:
        c.base = c64_bus_read(m, c.pointer);
        c.state = s_izy_high;
        break;
    case s_izy_high:
        c.base = static_cast<uint16_t>(
            c.base | (c64_bus_read(m, static_cast<uint8_t>(c.pointer + 1)) << 8));
        // Y is added to the address taken from memory, so unlike (zp,X) this mode can cross a page
        // and goes through s_index_fix.
        add_index(c, c.y);
        break;
    case s_read:
        execute_read(c, decode.op, c64_bus_read(m, c.address));
        c.state = s_fetch;
        break;
    case s_write:
        c64_bus_write(m, c.address, store_value(c, decode.op));
        c.state = s_fetch;
        break;
    case s_modify:
        c.data = c64_bus_read(m, c.address);
        c.state = s_modify_write_old;
        break;
    case s_modify_write_old:
        // The unmodified value goes out first and the result in the next cycle, so a register at
        // this address sees two writes. The modification must therefore come after this write.
        c64_bus_write(m, c.address, c.data);
        c.data = execute_modify(c, decode.op, c.data);
        c.state = s_modify_write_new;
        break;
    case s_modify_write_new:
        c64_bus_write(m, c.address, c.data);
        c.state = s_fetch;
        break;
    case s_branch:
        // The operand is consumed even if the branch is not taken, in which case the instruction
        // ends here after two cycles.
        c.data = c64_bus_read(m, c.pc++);
        c.state = branch_taken(c, decode.op) ? s_branch_taken : s_fetch;
        break;
    case s_branch_taken:
        c64_bus_read(m, c.pc);
        // The offset is signed and counts from the instruction after the branch, as pc has already
        // passed both bytes.
        c.address = static_cast<uint16_t>(c.pc + static_cast<int8_t>(c.data));
        if (((c.address ^ c.pc) & 0xFF00) == 0) {
            // Interrupts are not polled in this extra cycle.
            c.pc = c.address;
            c.branch_delay = true;
            c.state = s_fetch;
        } else {
            // Only the low byte is right at first. With pc at $1002 and offset $FB the target is
            // $0FFD, so s_branch_fix reads $10FD before pc takes the full address.
            c.pc = static_cast<uint16_t>((c.pc & 0xFF00) | (c.address & 0x00FF));
            c.state = s_branch_fix;
        }
        break;
    case s_branch_fix:
        c64_bus_read(m, c.pc);
        c.pc = c.address;
        c.state = s_fetch;
        break;
    case s_jmp_low:
        c.data = c64_bus_read(m, c.pc++);
        c.state = s_jmp_high;
        break;
    case s_jmp_high:
        c.pc = static_cast<uint16_t>(c.data | (c64_bus_read(m, c.pc) << 8));
        c.state = s_fetch;
        break;
    case s_jmpi_low:
        c.base = c64_bus_read(m, c.pc++);
        c.state = s_jmpi_high;
        break;
    case s_jmpi_high:
        c.base = static_cast<uint16_t>(c.base | (c64_bus_read(m, c.pc++) << 8));
        c.state = s_jmpi_target_low;
        break;
    case s_jmpi_target_low:
        c.data = c64_bus_read(m, c.base);
        c.state = s_jmpi_target_high;
        break;
    // With the pointer at $12FF, the low byte comes from $12FF and the high byte from $1200.
    case s_jmpi_target_high:
        // The pointer's high byte comes from the same page, as on the NMOS 6502.
        c.pc = static_cast<uint16_t>(
            c.data |
            (c64_bus_read(m, static_cast<uint16_t>((c.base & 0xFF00) | ((c.base + 1) & 0xFF)))
             << 8));
        c.state = s_fetch;
        break;
    case s_jsr_low:
        c.data = c64_bus_read(m, c.pc++);
        c.state = s_jsr_stack;
        break;
    case s_jsr_stack:
        c64_bus_read(m, stack(c));
        c.state = s_jsr_push_high;
        break;
    case s_jsr_push_high:
        // The target's high byte has not been read yet, so pc still points at the last byte of the
        // JSR. A JSR at $C000 pushes $C002, and the final increment of RTS turns that into $C003.
        push(m, static_cast<uint8_t>(c.pc >> 8));
        c.state = s_jsr_push_low;
        break;
    case s_jsr_push_low:
        push(m, static_cast<uint8_t>(c.pc));
        c.state = s_jsr_high;
        break;
    case s_jsr_high:
        c.pc = static_cast<uint16_t>(c.data | (c64_bus_read(m, c.pc) << 8));
        c.state = s_fetch;
        break;
    case s_rts_dummy:
    case s_rti_dummy:
        c64_bus_read(m, c.pc);
        c.state = c.state == s_rts_dummy ? s_rts_stack : s_rti_stack;
        break;
    case s_rts_stack:
    case s_rti_stack:
        c64_bus_read(m, stack(c));
        // Moves from the free slot to the last byte pushed; the read before it only fills the
        // cycle.
        ++c.s;
        c.state = c.state == s_rts_stack ? s_rts_low : s_rti_status;
        break;
    case s_rti_status:
        c.p = static_cast<uint8_t>((c64_bus_read(m, stack(c)) | flag_u) & ~flag_b);
        ++c.s;
        c.state = s_rti_low;
        break;
    case s_rts_low:
    case s_rti_low:
        c.data = c64_bus_read(m, stack(c));
        ++c.s;
        c.state = c.state == s_rts_low ? s_rts_high : s_rti_high;
        break;
    case s_rts_high:
    case s_rti_high:
        c.pc = static_cast<uint16_t>(c.data | (c64_bus_read(m, stack(c)) << 8));
        // RTI resumes exactly at the pulled address, since the entry sequence pushed the next
        // instruction's address itself; only RTS has to step on.
        c.state = c.state == s_rts_high ? s_rts_increment : s_fetch;
        break;
    case s_rts_increment:
        c64_bus_read(m, c.pc++);
        c.state = s_fetch;
        break;
    case s_push_dummy:
    case s_pull_dummy:
        c64_bus_read(m, c.pc);
        c.state = c.state == s_push_dummy ? s_push : s_pull_stack;
        break;
    case s_push:
        push(m, decode.op == op_pha ? c.a : static_cast<uint8_t>(c.p | flag_b | flag_u));
        c.state = s_fetch;
        break;
    case s_pull_stack:
        c64_bus_read(m, stack(c));
        ++c.s;
        c.state = s_pull;
        break;
    case s_pull: {
        const uint8_t value = c64_bus_read(m, stack(c));
        if (decode.op == op_pla) {
            c.a = value;
            set_nz(c, value);
        } else {
            c.p = static_cast<uint8_t>((value | flag_u) & ~flag_b);
        }
        c.state = s_fetch;
        break;
    }
    case s_brk_padding:
        // Skips the byte after the opcode, so BRK pushes its own address plus two. The remaining
        // steps are shared with the hardware interrupts.
        c64_bus_read(m, c.pc++);
        c.brk = true;
        c.state = s_int_push_high;
        break;
    case s_int_dummy:
        c64_bus_read(m, c.pc);
        c.state = s_int_push_high;
        break;
    case s_int_push_high:
        push(m, static_cast<uint8_t>(c.pc >> 8));
        c.state = s_int_push_low;
        break;
    case s_int_push_low:
        push(m, static_cast<uint8_t>(c.pc));
        c.state = s_int_push_status;
        break;
    case s_int_push_status:
        // An NMI that arrives by now takes over the vector, even from an IRQ or BRK.
        if (m.nmi_edge) {
            // Taking the edge here makes each transition count once. One that arrives after this
            // step stays latched and is sampled again while the handler runs.
            m.nmi_edge = false;
            c.vector = vector_nmi;
            ++c.nmis;
        } else {
            c.vector = vector_irq;
            if (!c.brk)
                ++c.irqs;
        }
        // B follows the cause of the entry rather than the vector, so a BRK whose vector an NMI
        // took over still pushes it set.
        push(m, static_cast<uint8_t>(c.p | flag_u | (c.brk ? flag_b : 0)));
        c.state = s_int_vector_low;
        break;
    case s_int_vector_low:
        c.data = c64_bus_read(m, c.vector);
        c.p |= flag_i;
        c.state = s_int_vector_high;
        break;
    case s_int_vector_high:
        c.pc = static_cast<uint16_t>(c.data | (c64_bus_read(m, c.vector + 1) << 8));
        c.state = s_fetch;
        // The entry sequence polls nothing: the handler's first instruction always runs.
        c.poll = 0;
        // Leaves without sampling. An NMI edge seen during the entry is not lost, as m.nmi_edge
        // stays set and the handler's first instruction samples it.
        return;
    case s_jam:
    // The state does not change, so every later call ends here without bus access or interrupt
    // sampling until c64cpu_reset.
    default:
        c.jammed = true;
        return;
    }
    const bool pending = m.nmi_edge || (!(c.p & flag_i) && c64_irq_line(m));
    c.poll = static_cast<uint8_t>((c.poll << 1) | (pending ? 1 : 0));
}
