// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the cycle-exact C64 model on its own: instruction timing against the 6502
// documentation, the VIC-II's bad lines and raster interrupt, interrupt recognition, the CIAs,
// the memory configuration and the border-colour log. Positions are "line/cycle"; the cycle
// counts in the comments were counted by hand from the documented instruction timings.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "c64/c64.h"

namespace {

constexpr uint16_t program = 0x1000;
constexpr uint16_t handler = 0xC000;

C64Holder make_machine(C64Timing timing = C64Timing::pal)
{
    return C64Holder(c64_new(timing));
}

void load(C64 *m, uint16_t address, const std::vector<uint8_t> &bytes)
{
    c64_load(m, address, bytes);
}

// A PAL machine with `code` at `address`, started there in raster line `line`, cycle `cycle`.
C64Holder start_program(const std::vector<uint8_t> &code, int line, int cycle,
                        uint16_t address = program)
{
    C64Holder machine = make_machine();
    load(machine.get(), address, code);
    c64_start(machine.get(), address, line, cycle);
    return machine;
}

void run_to(C64 *m, int line, int cycle)
{
    while (c64_raster_line(m) != line || c64_raster_cycle(m) != cycle)
        c64_run_cycles(m, 1);
}

// BASIC and KERNAL out, so that the processor takes its vectors from RAM.
void vectors_from_ram(C64 *m, uint16_t irq, uint16_t nmi)
{
    c64_write(m, 0x0001, 0x35);
    load(m, 0xFFFA, {static_cast<uint8_t>(nmi), static_cast<uint8_t>(nmi >> 8), 0, 0,
                     static_cast<uint8_t>(irq), static_cast<uint8_t>(irq >> 8)});
}

// An IRQ handler whose first instruction shows when it runs and what X held: STX $D020.
void install_irq_probe(C64 *m, int line)
{
    load(m, handler, {0x8E, 0x20, 0xD0, 0x4C, 0x03, 0xC0});  // STX $D020; JMP *
    vectors_from_ram(m, handler, handler);
    c64_write(m, 0xD012, static_cast<uint8_t>(line));
    c64_write(m, 0xD01A, 0x01);
}

const C64BorderWrite &first_border_write(C64 *m)
{
    const auto &writes = c64_border_writes(m);
    EXPECT_FALSE(writes.empty());
    static const C64BorderWrite none{};
    return writes.empty() ? none : writes.front();
}

// ---------------------------------------------------------------------------------------
// Instruction timing

enum class Form { imp, imm, zp, zpx, zpy, abs, abx, aby, izx, izy, jmp_ind };

struct CycleCase {
    std::string name;
    uint8_t opcode;
    Form form;
    int cycles;          // operand within its page
    int cycles_crossed;  // indexing carries into the next page
};

// The documented opcodes outside the families below, with the cycle counts of the MOS
// programming manual; the branches have their own test.
const CycleCase single_cycle_cases[] = {
    {"BIT zp", 0x24, Form::zp, 3, 3},       {"BIT abs", 0x2C, Form::abs, 4, 4},
    {"BRK", 0x00, Form::imp, 7, 7},
    {"CLC", 0x18, Form::imp, 2, 2},         {"CLD", 0xD8, Form::imp, 2, 2},
    {"CLI", 0x58, Form::imp, 2, 2},         {"CLV", 0xB8, Form::imp, 2, 2},
    {"CPX #", 0xE0, Form::imm, 2, 2},       {"CPX zp", 0xE4, Form::zp, 3, 3},
    {"CPX abs", 0xEC, Form::abs, 4, 4},
    {"CPY #", 0xC0, Form::imm, 2, 2},       {"CPY zp", 0xC4, Form::zp, 3, 3},
    {"CPY abs", 0xCC, Form::abs, 4, 4},
    {"DEX", 0xCA, Form::imp, 2, 2},         {"DEY", 0x88, Form::imp, 2, 2},
    {"INX", 0xE8, Form::imp, 2, 2},         {"INY", 0xC8, Form::imp, 2, 2},
    {"JMP abs", 0x4C, Form::abs, 3, 3},     {"JMP (ind)", 0x6C, Form::jmp_ind, 5, 5},
    {"JSR", 0x20, Form::abs, 6, 6},
    {"LDX #", 0xA2, Form::imm, 2, 2},       {"LDX zp", 0xA6, Form::zp, 3, 3},
    {"LDX zp,Y", 0xB6, Form::zpy, 4, 4},    {"LDX abs", 0xAE, Form::abs, 4, 4},
    {"LDX abs,Y", 0xBE, Form::aby, 4, 5},
    {"LDY #", 0xA0, Form::imm, 2, 2},       {"LDY zp", 0xA4, Form::zp, 3, 3},
    {"LDY zp,X", 0xB4, Form::zpx, 4, 4},    {"LDY abs", 0xAC, Form::abs, 4, 4},
    {"LDY abs,X", 0xBC, Form::abx, 4, 5},
    {"NOP", 0xEA, Form::imp, 2, 2},
    {"PHA", 0x48, Form::imp, 3, 3},         {"PHP", 0x08, Form::imp, 3, 3},
    {"PLA", 0x68, Form::imp, 4, 4},         {"PLP", 0x28, Form::imp, 4, 4},
    {"RTI", 0x40, Form::imp, 6, 6},         {"RTS", 0x60, Form::imp, 6, 6},
    {"SEC", 0x38, Form::imp, 2, 2},         {"SED", 0xF8, Form::imp, 2, 2},
    {"SEI", 0x78, Form::imp, 2, 2},
    {"STA zp", 0x85, Form::zp, 3, 3},       {"STA zp,X", 0x95, Form::zpx, 4, 4},
    {"STA abs", 0x8D, Form::abs, 4, 4},     {"STA abs,X", 0x9D, Form::abx, 5, 5},
    {"STA abs,Y", 0x99, Form::aby, 5, 5},   {"STA (zp,X)", 0x81, Form::izx, 6, 6},
    {"STA (zp),Y", 0x91, Form::izy, 6, 6},
    {"STX zp", 0x86, Form::zp, 3, 3},       {"STX zp,Y", 0x96, Form::zpy, 4, 4},
    {"STX abs", 0x8E, Form::abs, 4, 4},
    {"STY zp", 0x84, Form::zp, 3, 3},       {"STY zp,X", 0x94, Form::zpx, 4, 4},
    {"STY abs", 0x8C, Form::abs, 4, 4},
    {"TAX", 0xAA, Form::imp, 2, 2},         {"TAY", 0xA8, Form::imp, 2, 2},
    {"TSX", 0xBA, Form::imp, 2, 2},         {"TXA", 0x8A, Form::imp, 2, 2},
    {"TXS", 0x9A, Form::imp, 2, 2},         {"TYA", 0x98, Form::imp, 2, 2},
};

// One addressing form of an instruction family, with the manual's cycle counts that every
// member of the family shares.
struct FamilyForm {
    const char *suffix;
    Form form;
    int cycles;
    int cycles_crossed;
};

constexpr FamilyForm read_forms[] = {
    {" #", Form::imm, 2, 2},       {" zp", Form::zp, 3, 3},     {" zp,X", Form::zpx, 4, 4},
    {" abs", Form::abs, 4, 4},     {" abs,X", Form::abx, 4, 5}, {" abs,Y", Form::aby, 4, 5},
    {" (zp,X)", Form::izx, 6, 6},  {" (zp),Y", Form::izy, 5, 6},
};
constexpr FamilyForm shift_forms[] = {
    {" A", Form::imp, 2, 2},  {" zp", Form::zp, 5, 5},      {" zp,X", Form::zpx, 6, 6},
    {" abs", Form::abs, 6, 6}, {" abs,X", Form::abx, 7, 7},
};
// INC and DEC have the shifts' memory forms, without the accumulator.
constexpr std::span<const FamilyForm> step_forms = std::span(shift_forms).subspan(1);

struct Family {
    const char *mnemonic;
    std::span<const FamilyForm> forms;
    std::vector<uint8_t> opcodes;  // one for each form, in the same order
};

const Family families[] = {
    {"ADC", read_forms, {0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71}},
    {"AND", read_forms, {0x29, 0x25, 0x35, 0x2D, 0x3D, 0x39, 0x21, 0x31}},
    {"CMP", read_forms, {0xC9, 0xC5, 0xD5, 0xCD, 0xDD, 0xD9, 0xC1, 0xD1}},
    {"EOR", read_forms, {0x49, 0x45, 0x55, 0x4D, 0x5D, 0x59, 0x41, 0x51}},
    {"LDA", read_forms, {0xA9, 0xA5, 0xB5, 0xAD, 0xBD, 0xB9, 0xA1, 0xB1}},
    {"ORA", read_forms, {0x09, 0x05, 0x15, 0x0D, 0x1D, 0x19, 0x01, 0x11}},
    {"SBC", read_forms, {0xE9, 0xE5, 0xF5, 0xED, 0xFD, 0xF9, 0xE1, 0xF1}},
    {"ASL", shift_forms, {0x0A, 0x06, 0x16, 0x0E, 0x1E}},
    {"LSR", shift_forms, {0x4A, 0x46, 0x56, 0x4E, 0x5E}},
    {"ROL", shift_forms, {0x2A, 0x26, 0x36, 0x2E, 0x3E}},
    {"ROR", shift_forms, {0x6A, 0x66, 0x76, 0x6E, 0x7E}},
    {"DEC", step_forms, {0xC6, 0xD6, 0xCE, 0xDE}},
    {"INC", step_forms, {0xE6, 0xF6, 0xEE, 0xFE}},
};

// Every documented opcode except the branches.
std::vector<CycleCase> cycle_cases()
{
    std::vector<CycleCase> cases(std::begin(single_cycle_cases), std::end(single_cycle_cases));
    for (const Family &family : families) {
        EXPECT_EQ(family.opcodes.size(), family.forms.size()) << family.mnemonic;
        for (size_t i = 0; i < family.forms.size() && i < family.opcodes.size(); ++i) {
            const FamilyForm &form = family.forms[i];
            cases.push_back({family.mnemonic + std::string(form.suffix), family.opcodes[i],
                             form.form, form.cycles, form.cycles_crossed});
        }
    }
    return cases;
}

// Cycles of one instruction run after LDX #$01 and LDY #$01, on a line without bad-line
// halts. Indexed operands start at $2000 or, crossed, at $20FF; the pointer of (zp,X) is at
// $81, that of (zp),Y at $84.
int instruction_cycles(const CycleCase &c, bool crossed)
{
    const uint8_t base_low = crossed ? 0xFF : 0x00;
    std::vector<uint8_t> bytes = {0xA2, 0x01, 0xA0, 0x01, c.opcode};
    switch (c.form) {
    case Form::imp: break;
    case Form::imm: bytes.push_back(0x01); break;
    case Form::zp:
    case Form::zpx:
    case Form::zpy:
    case Form::izx: bytes.push_back(0x80); break;
    case Form::izy: bytes.push_back(0x84); break;
    case Form::abs: bytes.insert(bytes.end(), {0x00, 0x20}); break;
    case Form::abx:
    case Form::aby: bytes.insert(bytes.end(), {base_low, 0x20}); break;
    case Form::jmp_ind: bytes.insert(bytes.end(), {0x00, 0x21}); break;
    }
    const C64Holder machine = start_program(bytes, 1, 1);
    C64 *m = machine.get();
    load(m, 0x0081, {0x00, 0x20, 0x00, base_low, 0x20});
    load(m, 0x2100, {0x00, 0x20});
    c64_run_instructions(m, 2);
    const uint64_t before = c64_cycle_count(m);
    c64_run_instructions(m, 1);
    EXPECT_FALSE(c64_jammed(m));
    return static_cast<int>(c64_cycle_count(m) - before);
}

TEST(C64ModelTiming, DocumentedOpcodesTakeTheirCycles)
{
    for (const CycleCase &c : cycle_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(instruction_cycles(c, false), c.cycles);
        EXPECT_EQ(instruction_cycles(c, true), c.cycles_crossed);
    }
}

struct BranchCase {
    const char *name;
    uint8_t opcode;
    std::vector<uint8_t> taken_setup;
    std::vector<uint8_t> not_taken_setup;
};

// Branch at `address` to `address` + 2 + `offset`, after a flag-setting instruction.
int branch_cycles(const BranchCase &c, const std::vector<uint8_t> &setup, uint16_t address,
                  int8_t offset)
{
    std::vector<uint8_t> bytes = setup;
    bytes.insert(bytes.end(), {c.opcode, static_cast<uint8_t>(offset)});
    const C64Holder machine =
        start_program(bytes, 1, 1, static_cast<uint16_t>(address - setup.size()));
    C64 *m = machine.get();
    load(m, 0x0090, {0xC0});  // BIT $90 sets N and V
    c64_run_instructions(m, 1);
    const uint64_t before = c64_cycle_count(m);
    c64_run_instructions(m, 1);
    return static_cast<int>(c64_cycle_count(m) - before);
}

TEST(C64ModelTiming, BranchesTakeTwoThreeOrFourCycles)
{
    const std::vector<uint8_t> lda_0 = {0xA9, 0x00}, lda_1 = {0xA9, 0x01},
                               lda_80 = {0xA9, 0x80}, clv = {0xB8}, bit_90 = {0x24, 0x90},
                               clc = {0x18}, sec = {0x38};
    const BranchCase cases[] = {
        {"BPL", 0x10, lda_0, lda_80}, {"BMI", 0x30, lda_80, lda_0},
        {"BVC", 0x50, clv, bit_90},   {"BVS", 0x70, bit_90, clv},
        {"BCC", 0x90, clc, sec},      {"BCS", 0xB0, sec, clc},
        {"BNE", 0xD0, lda_1, lda_0},  {"BEQ", 0xF0, lda_0, lda_1},
    };
    for (const BranchCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(branch_cycles(c, c.not_taken_setup, 0x1010, 0x02), 2);
        EXPECT_EQ(branch_cycles(c, c.taken_setup, 0x1010, 0x02), 3);   // to $1014
        EXPECT_EQ(branch_cycles(c, c.taken_setup, 0x1010, -0x10), 3);  // to $1002
        EXPECT_EQ(branch_cycles(c, c.taken_setup, 0x10F0, 0x20), 4);   // $10F2 to $1112
        EXPECT_EQ(branch_cycles(c, c.taken_setup, 0x1100, -0x10), 4);  // $1102 to $10F2
    }
}

TEST(C64ModelTiming, UndocumentedOpcodeJamsTheProcessor)
{
    const C64Holder machine = start_program({0xEA, 0x02, 0xEA}, 1, 1);
    C64 *m = machine.get();
    c64_run_cycles(m, 100);
    EXPECT_TRUE(c64_jammed(m));
    EXPECT_EQ(c64_instructions(m), 2u);
}

// ---------------------------------------------------------------------------------------
// What the instructions compute

struct ResultCase {
    const char *name;
    std::vector<uint8_t> code;  // stores its results from $0200 on, then jams
    std::vector<uint8_t> expected;
};

TEST(C64ModelInstructions, ComputeDocumentedResults)
{
    const ResultCase cases[] = {
        // CLC; LDA #$7F; ADC #$01; STA $0200; PHP; PLA; STA $0201: N and V set
        {"ADC overflow", {0x18, 0xA9, 0x7F, 0x69, 0x01, 0x8D, 0x00, 0x02, 0x08, 0x68, 0x8D,
                          0x01, 0x02},
         {0x80, 0xF4}},
        // SEC; LDA #$10; SBC #$20; STA $0200; PHP; PLA; STA $0201: borrow, N set
        {"SBC borrow", {0x38, 0xA9, 0x10, 0xE9, 0x20, 0x8D, 0x00, 0x02, 0x08, 0x68, 0x8D,
                        0x01, 0x02},
         {0xF0, 0xB4}},
        // SED; CLC; LDA #$15; ADC #$27; STA $0200; LDA #$99; ADC #$01; STA $0201; then C
        {"ADC decimal", {0xF8, 0x18, 0xA9, 0x15, 0x69, 0x27, 0x8D, 0x00, 0x02, 0xA9, 0x99,
                         0x69, 0x01, 0x8D, 0x01, 0x02, 0xA9, 0x00, 0x2A, 0x8D, 0x02, 0x02},
         {0x42, 0x00, 0x01}},
        // SED; SEC; LDA #$42; SBC #$15; STA $0200; LDA #$00; SBC #$01; STA $0201
        {"SBC decimal", {0xF8, 0x38, 0xA9, 0x42, 0xE9, 0x15, 0x8D, 0x00, 0x02, 0xA9, 0x00,
                         0xE9, 0x01, 0x8D, 0x01, 0x02},
         {0x27, 0x99}},
        // SEC; LDA #$01; ROR A; STA $0200; ROR A; STA $0201; LDA #$81; ASL A; ROL A; STA $0202
        {"shifts through carry", {0x38, 0xA9, 0x01, 0x6A, 0x8D, 0x00, 0x02, 0x6A, 0x8D, 0x01,
                                  0x02, 0xA9, 0x81, 0x0A, 0x2A, 0x8D, 0x02, 0x02},
         {0x80, 0xC0, 0x05}},
        // LDA #$40; CMP #$41; PHP; PLA; STA $0200; LDX #$05; CPX #$05; PHP; PLA; STA $0201
        {"compare flags", {0xA9, 0x40, 0xC9, 0x41, 0x08, 0x68, 0x8D, 0x00, 0x02, 0xA2, 0x05,
                           0xE0, 0x05, 0x08, 0x68, 0x8D, 0x01, 0x02},
         {0xB4, 0x37}},
        // LDX #$FF; LDA #$07; STA $7F,X (wraps to $7E); LDA $7E; STA $0200
        {"zero page index wraps", {0xA2, 0xFF, 0xA9, 0x07, 0x95, 0x7F, 0xA5, 0x7E, 0x8D,
                                   0x00, 0x02},
         {0x07}},
        // LDA #$34; STA $10; LDA #$12; STA $11; LDX #$20; LDA #$5A; STA ($F0,X): the
        // pointer is at $10, not $0110; LDA $1234; STA $0200
        {"(zp,X) pointer wraps", {0xA9, 0x34, 0x85, 0x10, 0xA9, 0x12, 0x85, 0x11, 0xA2, 0x20,
                                  0xA9, 0x5A, 0x81, 0xF0, 0xAD, 0x34, 0x12, 0x8D, 0x00, 0x02},
         {0x5A}},
        // JSR $1080 (LDA #$33; RTS); STA $0200; TSX; STX $0201: stack back at $F6
        {"JSR and RTS", {0x20, 0x80, 0x10, 0x8D, 0x00, 0x02, 0xBA, 0x8E, 0x01, 0x02},
         {0x33, 0xF6}},
        // JMP ($10FF) takes its low byte from $10FF ($90) and its high byte from $1000, the
        // JMP's own opcode $6C: it lands on the jam at $6C90.
        {"JMP indirect stays in its page", {0x6C, 0xFF, 0x10}, {}},
        // LDY #$10; LDA #$C0; STA $0080; LDA #$20; STA $0081; LDA #$66; STA ($80),Y -> $20D0
        // LDA $20D0; STA $0200; BIT $0200 -> N,V from $66: V set, N clear; PHP PLA STA $0201
        {"(zp),Y and BIT", {0xA0, 0x10, 0xA9, 0xC0, 0x85, 0x80, 0xA9, 0x20, 0x85, 0x81, 0xA9,
                            0x66, 0x91, 0x80, 0xAD, 0xD0, 0x20, 0x8D, 0x00, 0x02, 0x2C, 0x00,
                            0x02, 0x08, 0x68, 0x8D, 0x01, 0x02},
         {0x66, 0x74}},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> code = c.code;
        code.push_back(0x02);
        const C64Holder machine = start_program(code, 1, 1);
        C64 *m = machine.get();
        load(m, 0x1080, {0xA9, 0x33, 0x60});
        load(m, 0x10FF, {0x90});
        load(m, 0x6C90, {0x02});
        c64_run_cycles(m, 1000);
        if (c.expected.empty()) {
            EXPECT_EQ(c64_pc(m), 0x6C91);  // jammed on the zero byte at $6C90
            continue;
        }
        EXPECT_TRUE(c64_jammed(m));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c64_peek_ram(m, static_cast<uint16_t>(0x0200 + i)), c.expected[i])
                << "result byte " << i;
    }
}

// ---------------------------------------------------------------------------------------
// Bad lines

struct StoreCase {
    int line;
    int start_cycle;
    int write_cycle;
};

TEST(C64ModelBadLine, StoreStartedAroundCycle12WritesWhenTheHaltAllows)
{
    // STA $D020 reads in its first three cycles and writes in its fourth. Line 51 is a bad
    // line with YSCROLL 3; line 52 is not.
    const StoreCase cases[] = {
        {52, 10, 13},  // no halt
        {51, 8, 11},   // 8 9 10 read, 11 write: all before BA
        {51, 9, 12},   // the write in cycle 12 proceeds
        {51, 10, 56},  // the third read would be in 12: it waits for 55, writes in 56
        {51, 11, 57},  // second read waits: 55 56, write 57
        {51, 12, 58},  // opcode fetch waits: 55 56 57, write 58
        {51, 54, 58},  // still halted in 54
        {51, 55, 58},  // free again
    };
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " start " << c.start_cycle);
        const C64Holder machine = start_program({0x8D, 0x20, 0xD0, 0x02}, c.line, c.start_cycle);
        C64 *m = machine.get();
        c64_run_instructions(m, 1);
        const C64BorderWrite &write = first_border_write(m);
        EXPECT_EQ(write.line, c.line);
        EXPECT_EQ(write.cycle, c.write_cycle);
    }
}

TEST(C64ModelBadLine, WritesContinueAfterBaThenTheNextReadWaits)
{
    // Line 51, from cycle 8: INC $D020 fetches in 8 9 10, reads $D020 in 11, writes the old
    // value in 12 and the new one in 13 although BA is low; STA $D020's opcode fetch in 14
    // waits until 55: 55 56 57, write 58. LDA #$07 runs in 6 and 7.
    const C64Holder machine =
        start_program({0xA9, 0x07, 0xEE, 0x20, 0xD0, 0x8D, 0x20, 0xD0, 0x02}, 51, 6);
    C64 *m = machine.get();
    c64_run_instructions(m, 3);
    const auto &writes = c64_border_writes(m);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].cycle, 12);
    EXPECT_EQ(writes[0].value, 0xFE);  // $0E with the register's unused high bits
    EXPECT_EQ(writes[1].cycle, 13);
    EXPECT_EQ(writes[1].value, 0xFF);
    EXPECT_EQ(writes[2].cycle, 58);
    EXPECT_EQ(writes[2].value, 0x07);
}

TEST(C64ModelBadLine, ThreeStackWritesPassThenTheVectorReadWaits)
{
    // Line 51: BRK fetches in 10, reads its padding byte in 11, pushes in 12 13 14, reads
    // the vector from 55 (56 for the high byte); the handler's STA $D020 runs 57 58 59 60.
    const C64Holder machine = start_program({0x00, 0x00}, 51, 10);
    C64 *m = machine.get();
    load(m, handler, {0x8D, 0x20, 0xD0, 0x02});
    vectors_from_ram(m, handler, handler);
    c64_run_instructions(m, 2);
    const C64BorderWrite &write = first_border_write(m);
    EXPECT_EQ(write.line, 51);
    EXPECT_EQ(write.cycle, 60);
}

// A NOP slide: on a bad line the processor gets 20 of the line's 63 cycles, about 10 NOPs.
bool halted_in_line(C64 *m, int line)
{
    run_to(m, line, 1);
    const uint64_t before = c64_instructions(m);
    c64_run_cycles(m, static_cast<uint64_t>(c64_cycles_per_line(m)));
    return c64_instructions(m) - before < 20;
}

C64Holder nop_slide_machine()
{
    return start_program(std::vector<uint8_t>(0x8000, 0xEA), 0, 1);
}

struct BadLineCase {
    int line;
    uint8_t d011;
    bool bad;
};

TEST(C64ModelBadLine, LinesThirtyToF7MatchingYscrollAreBad)
{
    const BadLineCase cases[] = {
        {0x30, 0x10, true},  {0x2F, 0x17, false}, {0x33, 0x13, true}, {0x34, 0x13, false},
        {0x37, 0x17, true},  {0xF7, 0x17, true},  {0xF8, 0x10, false}, {0x80, 0x10, true},
        {0x80, 0x00, false},  // display never enabled
    };
    for (const BadLineCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " $D011 " << int(c.d011));
        const C64Holder machine = nop_slide_machine();
        c64_write(machine.get(), 0xD011, c.d011);
        EXPECT_EQ(halted_in_line(machine.get(), c.line), c.bad);
    }
}

struct DisplayEnableCase {
    const char *name;
    uint8_t d011_at_start;  // written in line 0
    int line;               // $D011 written again before this line and cycle
    int cycle;
    uint8_t d011_then;
    bool line_51_bad;
    bool next_line_59_bad;  // line 59 of the next frame
};

TEST(C64ModelBadLine, DisplayEnableCountsOnlyInLine30)
{
    const DisplayEnableCase cases[] = {
        {"display off through line $30, on afterwards", 0x0B, 0x31, 1, 0x1B, false, true},
        {"display switched on late in line $30", 0x0B, 0x30, 60, 0x1B, true, true},
        {"display switched off after line $30, kept off through the next frame's", 0x1B, 0x31,
         1, 0x0B, true, false},
    };
    for (const DisplayEnableCase &c : cases) {
        SCOPED_TRACE(c.name);
        const C64Holder machine = nop_slide_machine();
        C64 *m = machine.get();
        c64_write(m, 0xD011, c.d011_at_start);
        run_to(m, c.line, c.cycle);
        c64_write(m, 0xD011, c.d011_then);
        EXPECT_EQ(halted_in_line(m, 51), c.line_51_bad);
        c64_run_frames(m, 1);
        EXPECT_EQ(halted_in_line(m, 59), c.next_line_59_bad);
    }
}

// ---------------------------------------------------------------------------------------
// Raster counter and raster interrupt

struct GeometryCase {
    C64Timing timing;
    int lines;
    int cycles;
};

const GeometryCase geometries[] = {
    {C64Timing::pal, 312, 63},
    {C64Timing::ntsc, 263, 65},
    {C64Timing::ntsc_old, 262, 64},
    {C64Timing::pal_n, 312, 65},
};

TEST(C64ModelRaster, FourGeometries)
{
    for (const GeometryCase &g : geometries) {
        SCOPED_TRACE(testing::Message() << g.lines << " x " << g.cycles);
        const C64Holder machine = make_machine(g.timing);
        C64 *m = machine.get();
        load(m, program, {0x4C, 0x00, 0x10});
        c64_start(m, program, 0, 1);
        EXPECT_EQ(c64_lines_per_frame(m), g.lines);
        EXPECT_EQ(c64_cycles_per_line(m), g.cycles);

        run_to(m, g.lines - 1, g.cycles);
        EXPECT_EQ(c64_peek(m, 0xD012), (g.lines - 1) & 0xFF);
        EXPECT_EQ(c64_peek(m, 0xD011) & 0x80, (g.lines - 1) >= 256 ? 0x80 : 0x00);
        c64_run_cycles(m, 1);
        EXPECT_EQ(c64_raster_line(m), 0);
        EXPECT_EQ(c64_raster_cycle(m), 1);
        EXPECT_EQ(c64_frame(m), 1u);
        EXPECT_EQ(c64_cycle_count(m), static_cast<uint64_t>(g.lines * g.cycles));
        EXPECT_EQ(c64_peek(m, 0xD011) & 0x80, 0);

        c64_run_frames(m, 2);
        EXPECT_EQ(c64_cycle_count(m), static_cast<uint64_t>(3 * g.lines * g.cycles));
    }
}

// LDA $D019 reads in its fourth cycle; STA $D020 records what it read. The start position
// is three cycles before the read.
uint8_t d019_read_at(C64Timing timing, int compare_line, int read_line, int read_cycle)
{
    const C64Holder machine = make_machine(timing);
    C64 *m = machine.get();
    const int cycles = c64_cycles_per_line(m);
    const int lines = c64_lines_per_frame(m);
    int line = read_line, cycle = read_cycle - 3;
    if (cycle < 1) {
        cycle += cycles;
        line = (line + lines - 1) % lines;
    }
    load(m, program, {0xAD, 0x19, 0xD0, 0x8D, 0x20, 0xD0, 0x02});
    c64_start(m, program, line, cycle);
    c64_write(m, 0xD011, static_cast<uint8_t>(0x1B | ((compare_line & 0x100) >> 1)));
    c64_write(m, 0xD012, static_cast<uint8_t>(compare_line));
    c64_run_instructions(m, 2);
    return first_border_write(m).value;
}

TEST(C64ModelRaster, CompareInterruptIsRaisedInCycle1OrCycle2OfLine0)
{
    constexpr uint8_t latched = 0x71, clear = 0x70;  // bits 4-6 do not exist and read 1
    for (const GeometryCase &g : geometries) {
        SCOPED_TRACE(testing::Message() << g.lines << " x " << g.cycles);
        const int last = g.lines - 1;
        EXPECT_EQ(d019_read_at(g.timing, 100, 99, g.cycles), clear);
        EXPECT_EQ(d019_read_at(g.timing, 100, 100, 1), latched);
        EXPECT_EQ(d019_read_at(g.timing, last, last - 1, g.cycles), clear);
        EXPECT_EQ(d019_read_at(g.timing, last, last, 1), latched);
        EXPECT_EQ(d019_read_at(g.timing, 0, 0, 1), clear);
        EXPECT_EQ(d019_read_at(g.timing, 0, 0, 2), latched);
    }
}

TEST(C64ModelRaster, D012ReadsTheNewLineInCycle1)
{
    // LDA $D012 reads in its fourth cycle: from 99/60 in 99/63, from 99/61 in 100/1.
    const C64Holder machine = start_program({0xAD, 0x12, 0xD0, 0x8D, 0x20, 0xD0, 0x02}, 99, 60);
    C64 *m = machine.get();
    c64_run_instructions(m, 2);
    EXPECT_EQ(first_border_write(m).value, 99);

    c64_start(m, program, 99, 61);
    c64_run_instructions(m, 2);
    EXPECT_EQ(first_border_write(m).value, 100);
}

TEST(C64ModelRaster, ReadModifyWriteAcknowledgesThroughItsFirstWrite)
{
    // ASL $D019 reads $F1, writes $F1 back (acknowledging the raster bit), then $E2.
    const C64Holder machine = start_program({0x0E, 0x19, 0xD0, 0x02}, 100, 1);
    C64 *m = machine.get();
    c64_write(m, 0xD01A, 0x01);
    c64_write(m, 0xD012, 100);  // the current line: latched at once
    ASSERT_EQ(c64_peek(m, 0xD019), 0xF1);
    c64_run_instructions(m, 1);
    EXPECT_EQ(c64_peek(m, 0xD019), 0x70);
}

// ---------------------------------------------------------------------------------------
// Interrupt recognition

struct RecognitionCase {
    const char *name;
    uint16_t address;
    std::vector<uint8_t> code;
    int start_cycle;  // on line 99; the raster IRQ comes in 100/1
    uint8_t x;        // INX executed before the handler
    int write_cycle;  // the handler's STX $D020 write, line 100
};

TEST(C64ModelInterrupts, RecognisedWhenAssertedBeforeTheLastCycle)
{
    const std::vector<uint8_t> lda_abs = {0x58, 0xEA, 0xAD, 0x00, 0x20, 0xE8, 0xE8, 0xE8};
    const std::vector<uint8_t> beq = {0xA2, 0x00, 0x58, 0xF0, 0x00, 0xE8, 0xE8, 0xE8};
    const std::vector<uint8_t> lda_zp = {0xA2, 0x00, 0x58, 0xA5, 0x20, 0xE8, 0xE8, 0xE8};
    const std::vector<uint8_t> beq_crossing = {0xA2, 0x00, 0x58, 0xF0, 0x02, 0x02,
                                               0x02, 0xE8, 0xE8, 0xE8};
    const std::vector<uint8_t> cli_late = {0xEA, 0xEA, 0xEA, 0xEA, 0x58, 0xEA, 0xE8, 0xE8};
    const RecognitionCase cases[] = {
        // CLI s s+1, NOP s+2 s+3, LDA $2000 s+4..s+7, INX ...; entry 7 cycles, STX 4.
        // s=59: IRQ in LDA's second cycle, LDA ends 100/3, entry 4-10, STX writes 14.
        {"in the second of four cycles", program, lda_abs, 59, 0, 14},
        // s=58: IRQ in LDA's penultimate cycle, LDA ends 100/2, entry 3-9, STX writes 13.
        {"in the penultimate cycle", program, lda_abs, 58, 0, 13},
        // s=57: IRQ in LDA's last cycle 100/1; seen in INX's first cycle 100/2, INX ends 3,
        // entry 4-10, STX writes 14.
        {"in the last cycle", program, lda_abs, 57, 1, 14},
        // LDX #0 s s+1, CLI s+2 s+3, LDA $20 s+4..s+6: s=59 puts the IRQ in its second
        // cycle: LDA ends 100/2, entry 3-9, STX writes 13.
        {"three-cycle read, second cycle", program, lda_zp, 59, 0, 13},
        // BEQ taken within its page, s+4..s+6. s=60: IRQ in its first cycle 100/1, taken
        // after it: entry 4-10, STX writes 14.
        {"taken branch, first cycle", program, beq, 60, 0, 14},
        // s=59: IRQ in the branch's second cycle 100/1; the taken branch does not poll
        // there, so one more INX runs: BEQ ends 100/2, INX 3-4, entry 5-11, STX writes 15.
        {"taken branch, second cycle", program, beq, 59, 1, 15},
        // s=58: IRQ in the branch's third cycle 100/1: INX 2-3, entry 4-10, STX writes 14.
        {"taken branch, third cycle", program, beq, 58, 1, 14},
        // BEQ at $10FC to $1100 takes 4 cycles, s+4..s+7. s=58: IRQ in its third cycle, the
        // penultimate: BEQ ends 100/2, entry 3-9, STX writes 13.
        {"page-crossing branch, third cycle", 0x10F9, beq_crossing, 58, 0, 13},
        // s=57: IRQ in its last cycle: INX 2-3, entry 4-10, STX writes 14.
        {"page-crossing branch, last cycle", 0x10F9, beq_crossing, 57, 1, 14},
        // NOPs 60-61 62-63 1-2 3-4, CLI 5-6, NOP 7-8: the IRQ pending since 100/1 is seen
        // only in the NOP after CLI: entry 9-15, STX writes 19.
        {"pending when CLI runs", program, cli_late, 60, 0, 19},
    };
    for (const RecognitionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const C64Holder machine = start_program(c.code, 99, c.start_cycle, c.address);
        C64 *m = machine.get();
        install_irq_probe(m, 100);
        run_to(m, 101, 1);
        const C64BorderWrite &write = first_border_write(m);
        EXPECT_EQ(write.value, c.x);
        EXPECT_EQ(write.line, 100);
        EXPECT_EQ(write.cycle, c.write_cycle);
        EXPECT_EQ(c64_irq_count(m), 1u);
    }
}

struct OverlapCase {
    const char *name;
    int restore_cycle;  // RESTORE pressed before this cycle of line 100
    std::vector<uint8_t> values;  // border writes in order: $AA from the NMI handler, X=0
                                  // from the IRQ handler
    int irq_write_cycle;
};

TEST(C64ModelInterrupts, NmiDuringIrqEntry)
{
    // The IRQ of 100/1 hits LDA $2000 in its penultimate cycle (as above): the entry runs
    // 3-9, pushing the status and choosing the vector in 7, reading it in 8 and 9.
    const OverlapCase cases[] = {
        // An NMI edge before the vector is chosen takes the entry over: NMI handler
        // LDA #$AA 10-11, STA $D020 12-15, RTI 16-21; the IRQ, still pending, is taken after
        // the RTI: entry 22-28, STX $D020 29-32.
        {"before the vector is chosen", 5, {0xAA, 0x00}, 32},
        // An edge while the IRQ vector is read waits for the handler's first instruction:
        // STX $D020 10-13, then the NMI.
        {"while the vector is read", 8, {0x00, 0xAA}, 13},
    };
    for (const OverlapCase &c : cases) {
        SCOPED_TRACE(c.name);
        const C64Holder machine =
            start_program({0x58, 0xEA, 0xAD, 0x00, 0x20, 0xE8, 0xE8, 0xE8}, 99, 58);
        C64 *m = machine.get();
        load(m, 0xC100, {0xA9, 0xAA, 0x8D, 0x20, 0xD0, 0x40});  // LDA #$AA; STA $D020; RTI
        install_irq_probe(m, 100);
        load(m, 0xFFFA, {0x00, 0xC1});
        run_to(m, 100, c.restore_cycle);
        c64_press_restore(m);
        run_to(m, 101, 1);
        std::vector<uint8_t> values;
        int irq_write_cycle = 0;
        for (const C64BorderWrite &write : c64_border_writes(m)) {
            values.push_back(write.value);
            if (write.value == 0x00)
                irq_write_cycle = write.cycle;
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(irq_write_cycle, c.irq_write_cycle);
        EXPECT_EQ(c64_irq_count(m), 1u);
        EXPECT_EQ(c64_nmi_count(m), 1u);
    }
}

TEST(C64ModelInterrupts, HandlerRunsAndReturnsWithRti)
{
    // Main: CLI; INX; JMP $1001. Handler: LDA #$01 STA $D019 (acknowledge), INC $0200, RTI.
    const C64Holder machine = start_program({0x58, 0xE8, 0x4C, 0x01, 0x10}, 0, 1);
    C64 *m = machine.get();
    load(m, handler, {0xA9, 0x01, 0x8D, 0x19, 0xD0, 0xEE, 0x00, 0x02, 0x40});
    vectors_from_ram(m, handler, handler);
    c64_write(m, 0xD012, 100);
    c64_write(m, 0xD01A, 0x01);
    c64_run_frames(m, 5);
    EXPECT_EQ(c64_irq_count(m), 5u);
    EXPECT_EQ(c64_peek_ram(m, 0x0200), 5);
    EXPECT_GE(c64_pc(m), 0x1001);
    EXPECT_LE(c64_pc(m), 0x1004);
}

// ---------------------------------------------------------------------------------------
// CIAs and NMI

// Main: JMP * forever. NMI handler at $C100: `ack` reads $DD0D first, then RTI.
C64Holder nmi_machine(bool ack)
{
    C64Holder machine = start_program({0x4C, 0x00, 0x10}, 0, 1);
    C64 *m = machine.get();
    if (ack)
        load(m, 0xC100, {0x2C, 0x0D, 0xDD, 0x40});
    else
        load(m, 0xC100, {0x40});
    vectors_from_ram(m, handler, 0xC100);
    return machine;
}

void start_cia2_timer(C64 *m, uint16_t latch)
{
    c64_write(m, 0xDD04, static_cast<uint8_t>(latch));
    c64_write(m, 0xDD05, static_cast<uint8_t>(latch >> 8));
    c64_write(m, 0xDD0D, 0x81);
    c64_write(m, 0xDD0E, 0x11);  // start, force load
}

TEST(C64ModelNmi, TimerNmiUnacknowledgedHoldsTheLineAgainstRestore)
{
    const C64Holder machine = nmi_machine(false);
    C64 *m = machine.get();
    start_cia2_timer(m, 0);  // underflows in every cycle, as the exported routine sets it
    c64_run_cycles(m, 1000);
    EXPECT_EQ(c64_nmi_count(m), 1u);
    c64_press_restore(m);
    c64_run_cycles(m, 1000);
    EXPECT_EQ(c64_nmi_count(m), 1u);
    // Clearing the mask does not release the line either: only reading $DD0D does.
    c64_write(m, 0xDD0D, 0x7F);
    c64_press_restore(m);
    c64_run_cycles(m, 1000);
    EXPECT_EQ(c64_nmi_count(m), 1u);
    EXPECT_EQ(c64_peek(m, 0xDD0D), 0x81);
}

TEST(C64ModelNmi, AcknowledgedTimerNmiRepeatsEveryUnderflow)
{
    const C64Holder machine = nmi_machine(true);
    C64 *m = machine.get();
    // Latch 99: the counter runs 99..0 and underflows in cycles 100, 200, ...; the 100th
    // underflow, in cycle 10000, has not yet reached its vector.
    start_cia2_timer(m, 99);
    c64_run_cycles(m, 10000);
    EXPECT_EQ(c64_nmi_count(m), 99u);
    EXPECT_EQ(c64_irq_count(m), 0u);
}

TEST(C64ModelNmi, RestoreGivesOneNmiPerPress)
{
    const C64Holder machine = nmi_machine(false);
    C64 *m = machine.get();
    c64_press_restore(m);
    c64_run_cycles(m, 1000);
    EXPECT_EQ(c64_nmi_count(m), 1u);
    c64_press_restore(m);
    c64_run_cycles(m, 1000);
    EXPECT_EQ(c64_nmi_count(m), 2u);
}

TEST(C64ModelNmi, KernalPathReachesTheRamVector)
{
    // With the KERNAL in, the NMI enters through its ROM and JMP ($0318) to $C100.
    const C64Holder machine = start_program({0x4C, 0x00, 0x10}, 0, 1);
    C64 *m = machine.get();
    load(m, 0xC100, {0xEE, 0x00, 0x02, 0x40});  // INC $0200; RTI
    load(m, 0x0318, {0x00, 0xC1});
    c64_press_restore(m);
    c64_run_cycles(m, 200);
    EXPECT_EQ(c64_peek_ram(m, 0x0200), 1);
    EXPECT_FALSE(c64_jammed(m));
}

// CIA 1 timer A, one-shot from latch 2, underflows in cycle 3 after the start. The program
// optionally enables the timer's interrupt, then probes $DC0D twice (LDA $DC0D; STA $D020)
// and gives the two values read.
std::vector<uint8_t> icr_reads(bool enable_first)
{
    const std::vector<uint8_t> probe = {0xAD, 0x0D, 0xDC, 0x8D, 0x20, 0xD0};
    std::vector<uint8_t> code;
    if (enable_first)
        code = {0xA9, 0x81, 0x8D, 0x0D, 0xDC};  // LDA #$81; STA $DC0D, written in cycle 6
    for (int i = 0; i < 2; ++i)
        code.insert(code.end(), probe.begin(), probe.end());
    code.push_back(0x02);
    const C64Holder machine = start_program(code, 1, 1);
    C64 *m = machine.get();
    c64_write(m, 0xDC04, 2);
    c64_write(m, 0xDC05, 0);
    c64_write(m, 0xDC0E, 0x19);  // start, one-shot, force load
    c64_run_instructions(m, 100);
    std::vector<uint8_t> values;
    for (const C64BorderWrite &write : c64_border_writes(m))
        values.push_back(write.value);
    EXPECT_EQ(c64_irq_count(m), 0u);  // the processor has interrupts disabled
    return values;
}

TEST(C64ModelCia, InterruptControlReadReturnsAndClearsTheFlags)
{
    // Masked: the flag shows without bit 7.
    EXPECT_EQ(icr_reads(false), (std::vector<uint8_t>{0x01, 0x00}));
    // Enabling the source of a latched flag raises the interrupt output.
    EXPECT_EQ(icr_reads(true), (std::vector<uint8_t>{0x81, 0x00}));
}

TEST(C64ModelCia, Cia1TimerDrivesIrq)
{
    // Main: CLI; JMP *. Handler: LDA $DC0D (acknowledge); STA $D020; RTI.
    const C64Holder machine = start_program({0x58, 0x4C, 0x01, 0x10}, 1, 1);
    C64 *m = machine.get();
    load(m, handler, {0xAD, 0x0D, 0xDC, 0x8D, 0x20, 0xD0, 0x40});
    vectors_from_ram(m, handler, handler);
    c64_write(m, 0xDC04, 0xE7);
    c64_write(m, 0xDC05, 0x03);  // 1000 cycles a period
    c64_write(m, 0xDC0D, 0x81);
    c64_write(m, 0xDC0E, 0x11);
    c64_run_cycles(m, 10000 - 1);
    EXPECT_EQ(c64_irq_count(m), 9u);
    ASSERT_FALSE(c64_border_writes(m).empty());
    EXPECT_EQ(c64_border_writes(m).front().value, 0x81);
}

TEST(C64ModelCia, KeysAndJoystickPullTheirLinesLow)
{
    const C64Holder machine = make_machine();
    C64 *m = machine.get();
    c64_write(m, 0xDC02, 0xFF);  // as the KERNAL sets them: port A rows out, port B in
    c64_write(m, 0xDC03, 0x00);
    c64_write(m, 0xDC00, 0x7F);  // row 7 selected
    EXPECT_EQ(c64_peek(m, 0xDC01), 0xFF);
    c64_set_key(m, 7, 4, true);  // SPACE
    EXPECT_EQ(c64_peek(m, 0xDC01), 0xEF);
    c64_write(m, 0xDC00, 0xBF);  // another row: SPACE does not show
    EXPECT_EQ(c64_peek(m, 0xDC01), 0xFF);
    c64_set_key(m, 7, 4, false);
    c64_write(m, 0xDC00, 0x7F);
    EXPECT_EQ(c64_peek(m, 0xDC01), 0xFF);

    c64_set_joystick_2(m, 0x10);  // fire
    EXPECT_EQ(c64_peek(m, 0xDC00), 0x6F);
    c64_set_joystick_2(m, 0x00);
    EXPECT_EQ(c64_peek(m, 0xDC00), 0x7F);
}

TEST(C64ModelCia, Cia2PortASelectsTheVicBank)
{
    const C64Holder machine = make_machine();
    C64 *m = machine.get();
    EXPECT_EQ(c64_vic_bank(m), 0x0000);  // inputs read high: bank 0
    c64_write(m, 0xDD02, 0x3F);
    const std::pair<uint8_t, uint16_t> cases[] = {
        {0x97, 0x0000}, {0x96, 0x4000}, {0x95, 0x8000}, {0x94, 0xC000}};
    for (auto [port, bank] : cases) {
        c64_write(m, 0xDD00, port);
        EXPECT_EQ(c64_vic_bank(m), bank) << "$DD00 = " << int(port);
    }
    c64_write(m, 0xDD02, 0x3C);  // lines 0 and 1 inputs again
    EXPECT_EQ(c64_vic_bank(m), 0x0000);
}

// ---------------------------------------------------------------------------------------
// Memory configuration

struct MapCase {
    uint8_t port;
    uint16_t address;
    bool ram_visible;
};

TEST(C64ModelMemory, PortSelectsRamRomAndIo)
{
    const MapCase cases[] = {
        {0x37, 0xA000, false}, {0x37, 0xE000, false}, {0x37, 0xD000, false},
        {0x36, 0xA000, true},  {0x36, 0xE000, false}, {0x35, 0xA000, true},
        {0x35, 0xFFFE, true},  {0x35, 0xD000, false}, {0x34, 0xD000, true},
        {0x34, 0xE000, true},  {0x33, 0xD000, false}, {0x37, 0x8000, true},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "$01=" << std::hex << int(c.port) << " at "
                                        << c.address);
        const C64Holder machine = make_machine();
        C64 *m = machine.get();
        load(m, c.address, {0xA5});
        c64_write(m, 0x0001, c.port);
        EXPECT_EQ(c64_peek(m, c.address) == 0xA5, c.ram_visible);
        // Writes under ROM land in RAM; under I/O they reach the chips.
        c64_write(m, c.address, 0x5A);
        if (c.address < 0xD000 || c.address >= 0xE000) {
            EXPECT_EQ(c64_peek_ram(m, c.address), 0x5A);
        }
    }
}

TEST(C64ModelMemory, PortReadsBackAndVectorsComeFromRamWithKernalOut)
{
    const C64Holder machine = make_machine();
    C64 *m = machine.get();
    EXPECT_EQ(c64_peek(m, 0x0001), 0x37);
    EXPECT_EQ(c64_peek(m, 0xFFFE), 0x48);  // the KERNAL's IRQ entry $FF48
    load(m, 0xFFFE, {0x00, 0x0A});
    c64_write(m, 0x0001, 0x35);
    EXPECT_EQ(c64_peek(m, 0x0001), 0x35);
    EXPECT_EQ(c64_peek(m, 0xFFFE), 0x00);
    EXPECT_EQ(c64_peek(m, 0xFFFF), 0x0A);
}

TEST(C64ModelMemory, ResetThroughTheKernalVectorStandsStill)
{
    // LDA #$37; STA $01; JMP ($FFFC)
    const C64Holder machine = start_program({0xA9, 0x37, 0x85, 0x01, 0x6C, 0xFC, 0xFF}, 1, 1);
    C64 *m = machine.get();
    c64_write(m, 0x0001, 0x35);
    c64_run_instructions(m, 3);
    EXPECT_EQ(c64_pc(m), c64_kernal_reset_address);
    c64_run_instructions(m, 10);
    EXPECT_EQ(c64_pc(m), c64_kernal_reset_address);
    EXPECT_FALSE(c64_jammed(m));
}

TEST(C64ModelMemory, IoWritesAvoidRamAndColourRamKeepsFourBits)
{
    const C64Holder machine = make_machine();
    C64 *m = machine.get();
    c64_write(m, 0xD800, 0xAB);
    c64_write(m, 0xDBFF, 0x07);
    EXPECT_EQ(c64_peek(m, 0xD800) & 0x0F, 0x0B);
    EXPECT_EQ(c64_peek(m, 0xDBFF) & 0x0F, 0x07);
    EXPECT_EQ(c64_peek_ram(m, 0xD800), 0x00);
    c64_write(m, 0xD021, 0x03);
    EXPECT_EQ(c64_peek(m, 0xD021), 0xF3);
    EXPECT_EQ(c64_peek(m, 0xD061), 0xF3);  // the registers repeat every 64 bytes
    EXPECT_EQ(c64_peek_ram(m, 0xD021), 0x00);
}

// ---------------------------------------------------------------------------------------
// Border log

TEST(C64ModelBorder, ColourAtFollowsTheWritesInTime)
{
    // From 60/1: LDA #$01 1-2, STA $D020 3-6 (write 6), LDA #$F2 7-8, STA $D020 9-12.
    const C64Holder machine = start_program(
        {0xA9, 0x01, 0x8D, 0x20, 0xD0, 0xA9, 0xF2, 0x8D, 0x20, 0xD0, 0x02}, 60, 1);
    C64 *m = machine.get();
    c64_run_frames(m, 2);
    ASSERT_EQ(c64_border_writes(m).size(), 2u);
    EXPECT_EQ(c64_border_writes(m)[1].value, 0xF2);
    EXPECT_EQ(c64_border_color_at(m, 0, 59, 63), 0x0E);  // the colour the KERNAL left
    EXPECT_EQ(c64_border_color_at(m, 0, 60, 6), 0x0E);
    EXPECT_EQ(c64_border_color_at(m, 0, 60, 7), 0x01);
    EXPECT_EQ(c64_border_color_at(m, 0, 60, 12), 0x01);
    EXPECT_EQ(c64_border_color_at(m, 0, 60, 13), 0x02);
    EXPECT_EQ(c64_border_color_at(m, 0, 61, 1), 0x02);
    EXPECT_EQ(c64_border_color_at(m, 1, 0, 1), 0x02);
    const C64BorderWrite &first = c64_border_writes(m)[0];
    EXPECT_EQ(first.frame, 0u);
    EXPECT_EQ(first.line, 60);
    EXPECT_EQ(first.cycle, 6);
}

}  // namespace
