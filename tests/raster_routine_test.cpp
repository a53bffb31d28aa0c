// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the three raster routine images in the C64 model, laid out in memory as the
// exporter writes them, on the four machine types: the cycle of every border colour store
// frame after frame, the timing detection, the start from the states a loader may leave
// (display off, ROMs out, another VIC-II bank, a stray $04), the fade, the display set-up,
// the zero-page use and the disabled RESTORE key; and the fixed points of the images
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "c64/c64.h"
#include "export/raster_routine.h"
#include "support/core/routine_fixtures.h"

namespace {

constexpr uint16_t stage_1 = 0x0A00;
constexpr uint16_t stage_2 = 0x0A1C;
constexpr uint16_t nmi_handler = 0x0AC9;
constexpr uint16_t switchable_store = 0x0A53;
constexpr std::array<uint16_t, 6> delay_addresses = {0x0A23, 0x0A36, 0x0A56,
                                                     0x0A64, 0x0A85, 0x0AAA};
constexpr uint8_t opcode_sty_abs = 0x8C;
constexpr uint8_t opcode_bit_abs = 0x2C;
constexpr uint16_t fade_table = 0x09E9;
constexpr std::array<uint8_t, 16> fade_darker = {0, 15, 9, 5, 6, 9, 0, 13,
                                                 2, 0, 8, 0, 11, 3, 4, 12};

constexpr size_t kinds_without_case = 3;  // the character set changes no timing

// Table bytes with random high nibbles: the routine stores them unchanged.
RoutineScene random_scene(std::mt19937 &random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    RoutineScene scene;
    for (int i = 0; i < routine_bar_lines; ++i) {
        scene.left[i] = static_cast<uint8_t>(byte(random));
        scene.right[i] = static_cast<uint8_t>(byte(random));
    }
    scene.base = static_cast<uint8_t>(byte(random) & 15);
    return scene;
}

RoutineScene plain_scene(uint8_t base)
{
    RoutineScene scene;
    scene.left.fill(base);
    scene.right.fill(base);
    scene.base = base;
    return scene;
}

// C64 memory from $0801 to the end of the picture data, as the exporter writes it; the
// picture data are random bytes.
std::vector<uint8_t> program_memory(const RoutineKind &kind, const RoutineScene &scene,
                                    std::mt19937 &random)
{
    std::vector<uint8_t> memory(kind.data_end - raster_routine_address, 0);
    auto at = [&memory](unsigned address) -> uint8_t & {
        return memory.at(address - raster_routine_address);
    };
    std::copy(kind.image.begin(), kind.image.end(), memory.begin());
    if (kind.lowercase)
        at(raster_routine_charset_operand) = raster_routine_charset_lowercase;
    for (int i = 0; i < routine_bar_lines; ++i) {
        at(raster_routine_left_table + 1 + i) = scene.left[i];
        at(raster_routine_right_table + 1 + i) = scene.right[i];
    }
    at(raster_routine_base_color) = scene.base;
    std::uniform_int_distribution<int> byte(0, 255);
    for (unsigned address = kind.data_start; address < kind.data_end; ++address)
        at(address) = static_cast<uint8_t>(byte(random));
    if (kind.background != 0)
        at(kind.background) &= 15;
    return memory;
}

C64Holder load_program(const RoutineMachine &machine, const RoutineKind &kind,
                       const RoutineScene &scene, std::mt19937 &random)
{
    C64Holder m(c64_new(machine.timing));
    c64_load(m.get(), raster_routine_address, program_memory(kind, scene, random));
    return m;
}

// The cycle of line 47 in which the first instruction of stage 1 starts; it depends on
// where in the idle loop's jump the interrupt arrives.
int stage_1_start_cycle(C64 *m, uint64_t frame)
{
    routine_run_to(m, frame, 47, 1);
    for (int cycle = 1; cycle < 40; ++cycle) {
        if (c64_pc(m) == stage_1)
            return c64_raster_cycle(m);
        c64_run_cycles(m, 1);
    }
    ADD_FAILURE() << "stage 1 did not start in line 47 of frame " << frame;
    return 0;
}

// The idle loop is entered in the same cycle of every frame (at the end of the raster
// interrupt), so the next interrupt meets its 3-cycle jump in the same cycle every frame.
// A detour taken once after the bars moves that by 9 + 2 * `nops` cycles, 0, 2 or 1 modulo
// 3, for the next frame: the test turns "jmp idle" into "jmp $c059" by its high byte only
// (so the processor never sees half of the change); the detour puts the byte back, waits
// and returns into the loop.
constexpr uint16_t idle_loop = 0x0849;  // jmp idle
constexpr uint16_t detour = 0xC000 | (idle_loop & 0xFF);

void detour_idle_loop(C64 *m, int nops)
{
    constexpr uint16_t jump_high = idle_loop + 2;
    std::vector<uint8_t> code = {0xA9, idle_loop >> 8,                    // lda #>idle
                                 0x8D, jump_high & 0xFF, jump_high >> 8}; // sta jump_high
    code.insert(code.end(), nops, 0xEA);                                  // nop
    code.insert(code.end(), {0x4C, idle_loop & 0xFF, idle_loop >> 8});    // jmp idle
    c64_load(m, detour, code);
    const uint8_t high = detour >> 8;
    c64_load(m, jump_high, std::span(&high, 1));
}

// --- the stores of every frame --------------------------------------------------------

struct BarCase {
    size_t kind;
    size_t machine;
    bool plain;  // all table entries equal to the base colour
};

// What the test runner prints for a case, in place of its raw bytes.
void PrintTo(const BarCase &c, std::ostream *out)
{
    *out << routine_kinds[c.kind].name << " on " << routine_machines[c.machine].name
         << (c.plain ? ", plain" : ", random");
}

std::string bar_case_name(const testing::TestParamInfo<BarCase> &info)
{
    return std::string(routine_kinds[info.param.kind].name) + "_" +
           routine_machines[info.param.machine].name + (info.param.plain ? "_plain" : "_random");
}

std::vector<BarCase> bar_cases()
{
    std::vector<BarCase> cases;
    for (size_t kind = 0; kind < kinds_without_case; ++kind)
        for (size_t machine = 0; machine < std::size(routine_machines); ++machine)
            for (bool plain : {false, true})
                cases.push_back({kind, machine, plain});
    return cases;
}

class RasterBars : public testing::TestWithParam<BarCase> {};

// With the interrupt meeting the idle loop's jump in each of its three cycles.
TEST_P(RasterBars, EveryLineGetsItsColoursInItsCycles)
{
    const RoutineKind &kind = routine_kinds[GetParam().kind];
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    std::mt19937 random(static_cast<unsigned>(GetParam().kind * 16 + GetParam().machine));
    const RoutineScene scene = GetParam().plain ? plain_scene(static_cast<uint8_t>(random() & 15))
                                         : random_scene(random);
    C64Holder m = load_program(machine, kind, scene, random);
    c64_start(m.get(), routine_entry_point);
    uint64_t frame = routine_run_start_up(m.get());  // the first frame with bars
    std::vector<int> start_cycles;
    for (int nops = 0; nops < 3; ++nops) {
        SCOPED_TRACE("idle loop detour with " + std::to_string(nops) + " no-ops");
        routine_run_to(m.get(), frame + 1, 255, 1);
        detour_idle_loop(m.get(), nops);
        start_cycles.push_back(stage_1_start_cycle(m.get(), frame + 2));
        routine_run_to(m.get(), frame + 4, 0, 1);
        routine_expect_bar_frames(m.get(), scene, frame, 4);
        frame += 3;
    }
    std::sort(start_cycles.begin(), start_cycles.end());
    start_cycles.erase(std::unique(start_cycles.begin(), start_cycles.end()),
                       start_cycles.end());
    EXPECT_EQ(start_cycles.size(), 3u) << "the detours did not move the interrupt through "
                                          "all three cycles of the jump";
}

INSTANTIATE_TEST_SUITE_P(AllKindsAndMachines, RasterBars, testing::ValuesIn(bar_cases()),
                         bar_case_name);

// --- timing detection, memory use, RESTORE -------------------------------------------

// Names a test by the entry of `table` that its parameter indexes.
template <const auto &table>
std::string entry_name(const testing::TestParamInfo<size_t> &info)
{
    return table[info.param].name;
}

class RasterMachine : public testing::TestWithParam<size_t> {};

TEST_P(RasterMachine, DetectionPatchesTheDelaysAndNothingElse)
{
    const RoutineMachine &machine = routine_machines[GetParam()];
    std::mt19937 random(7);
    const RoutineKind &kind = routine_kinds[0];
    const RoutineScene scene = random_scene(random);
    C64Holder m = load_program(machine, kind, scene, random);
    // Zero page from $04 on holds bytes the routine must leave alone, apart from $04.
    std::vector<uint8_t> zero_page(0x100 - 4);
    for (uint8_t &byte : zero_page)
        byte = static_cast<uint8_t>(random());
    c64_load(m.get(), 4, zero_page);
    c64_start(m.get(), routine_entry_point);
    const uint64_t first = routine_run_start_up(m.get());
    auto word = [&m](uint16_t address) {
        return c64_peek_ram(m.get(), address) | c64_peek_ram(m.get(), address + 1) << 8;
    };

    // Inside the bar loop: the right-colour store before each bad line is armed.
    routine_run_to(m.get(), first + 1, 150, 1);
    EXPECT_EQ(c64_peek_ram(m.get(), switchable_store), opcode_sty_abs);
    EXPECT_EQ(word(0xFFFE), stage_2);

    // Between frames everything is as loaded, apart from the patched delays.

    routine_run_to(m.get(), first + 2, 0, 1);
    for (unsigned address = raster_routine_address;
         address < raster_routine_address + raster_routine_size; ++address) {
        const bool delay = std::find(delay_addresses.begin(), delay_addresses.end(),
                                     address) != delay_addresses.end();
        EXPECT_EQ(c64_peek_ram(m.get(), address),
                  delay ? machine.delay_opcode : kind.image[address - raster_routine_address])
            << "at " << address;
    }
    EXPECT_EQ(word(0xFFFE), stage_1);
    EXPECT_EQ(word(0xFFFA), nmi_handler);
    EXPECT_EQ(word(0x0318), nmi_handler);

    EXPECT_EQ(c64_peek_ram(m.get(), 2), scene.right[routine_bar_lines - 8]);  // line 243's
    EXPECT_EQ(c64_peek_ram(m.get(), 3), 0);
    EXPECT_EQ(c64_peek_ram(m.get(), 4), 0x0B) << "the 5-cycle delay reads the left colour page";
    for (unsigned address = 5; address < 0x100; ++address)
        EXPECT_EQ(c64_peek_ram(m.get(), address), zero_page[address - 4]) << "at " << address;
}

TEST_P(RasterMachine, RestoreAfterStartUpRunsNothing)
{
    const RoutineMachine &machine = routine_machines[GetParam()];
    std::mt19937 random(11);
    const RoutineScene scene = random_scene(random);
    C64Holder m = load_program(machine, routine_kinds[1], scene, random);
    c64_start(m.get(), routine_entry_point);
    const uint64_t first = routine_run_start_up(m.get());
    const uint64_t nmis = c64_nmi_count(m.get());
    EXPECT_EQ(nmis, 1u) << "the CIA 2 timer's NMI";

    routine_run_to(m.get(), first + 1, 120, 30);  // in the bar loop
    c64_press_restore(m.get());
    routine_run_to(m.get(), first + 1, 255, 1);  // in the idle loop
    c64_press_restore(m.get());
    routine_run_to(m.get(), first + 4, 0, 1);

    EXPECT_EQ(c64_nmi_count(m.get()), nmis);
    routine_expect_bar_frames(m.get(), scene, first + 1, 3);
}

INSTANTIATE_TEST_SUITE_P(AllMachines, RasterMachine,
                         testing::Range<size_t>(0, std::size(routine_machines)),
                         entry_name<routine_machines>);

// --- the machine as a loader left it --------------------------------------------------

// What ran before the program may leave the machine otherwise than RUN does. The model has
// no sprite DMA, so sprites left on would change no timing in it and are not among these.
struct EntryState {
    const char *name;
    int line = 0;        // the raster line of the entry
    uint8_t d011 = 0x1B;
    uint8_t port = 0x37;  // $01
    uint8_t dd00 = 0x97;  // CIA 2 port A, with its lines 0-5 outputs: the VIC-II bank
    uint8_t zp04 = 0x00;
};

const EntryState entry_states[] = {
    // Blanked since before the frame of the entry: no bad lines until the display is on.
    {.name = "display_off", .d011 = 0x0B},
    // Blanked in the frame of the entry, whose bad lines have begun.
    {.name = "display_off_mid_frame", .line = 100, .d011 = 0x0B},
    // A bitmap on screen: the same bad lines as the text screen.
    {.name = "bitmap_on", .line = 200, .d011 = 0x3B},
    // BASIC and KERNAL out, as a loader may start a program: NMIs go through $FFFA.
    {.name = "roms_out", .port = 0x35},
    {.name = "vic_bank_1", .dd00 = 0x96},
    // On the 65-cycle machines the 5-cycle delay reads through $03/$04: with $04 = $DD
    // a right colour of $0D in Y would read CIA 2's interrupt control register.
    {.name = "zero_page_04_dd", .zp04 = 0xDD},
};

constexpr uint16_t jam_address = 0x8000;  // holds an opcode that jams the processor

// Puts the machine into `state` as its program starts at the entry point. The hardware NMI
// vector under the KERNAL points at a jam, as RAM may hold anything there.
void enter(C64 *m, const EntryState &state)
{
    c64_load(m, jam_address, std::vector<uint8_t>{0x02});
    c64_load(m, 0xFFFA, std::vector<uint8_t>{jam_address & 0xFF, jam_address >> 8});
    c64_start(m, routine_entry_point, state.line);
    c64_write(m, 0xD011, state.d011);
    c64_write(m, 0xDD02, 0x3F);
    c64_write(m, 0xDD00, state.dd00);
    c64_load(m, 4, std::span(&state.zp04, 1));
    c64_write(m, 0x0001, state.port);
}

// Random colours, with many right colours of $0D (the low byte of CIA 2's ICR).
RoutineScene entry_scene(std::mt19937 &random)
{
    RoutineScene scene = random_scene(random);
    for (int i = 0; i < routine_bar_lines; i += 3)
        scene.right[i] = 0x0D;
    return scene;
}

struct EntryCase {
    size_t state;
    size_t machine;
};

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << entry_states[c.state].name << " on " << routine_machines[c.machine].name;
}

std::string entry_case_name(const testing::TestParamInfo<EntryCase> &info)
{
    return std::string(entry_states[info.param.state].name) + "_" +
           routine_machines[info.param.machine].name;
}

// Every state on every machine; with `blanked_only`, the states with the display off.
std::vector<EntryCase> entry_cases(bool blanked_only = false)
{
    std::vector<EntryCase> cases;
    for (size_t state = 0; state < std::size(entry_states); ++state)
        for (size_t machine = 0; machine < std::size(routine_machines); ++machine)
            if (!blanked_only || (entry_states[state].d011 & 0x10) == 0)
                cases.push_back({state, machine});
    return cases;
}

class RasterEntryState : public testing::TestWithParam<EntryCase> {};

// The timing, the VIC-II bank, the locked NMI and the stores are those of a normal start.
TEST_P(RasterEntryState, StartsAsFromRun)
{
    const EntryState &state = entry_states[GetParam().state];
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    std::mt19937 random(static_cast<unsigned>(GetParam().state * 16 + GetParam().machine));
    const RoutineScene scene = entry_scene(random);
    C64Holder m = load_program(machine, routine_kinds[0], scene, random);
    enter(m.get(), state);
    const uint64_t first = routine_run_start_up(m.get());
    ASSERT_FALSE(c64_jammed(m.get()));
    EXPECT_EQ(c64_nmi_count(m.get()), 1u) << "the CIA 2 timer's NMI";
    EXPECT_EQ(c64_vic_bank(m.get()), 0x0000);

    routine_run_to(m.get(), first + 1, 120, 30);  // in the bar loop
    c64_press_restore(m.get());
    routine_run_to(m.get(), first + 1, 255, 1);  // in the idle loop
    c64_press_restore(m.get());
    routine_run_to(m.get(), first + 4, 0, 1);

    for (uint16_t address : delay_addresses)
        EXPECT_EQ(c64_peek_ram(m.get(), address), machine.delay_opcode) << "at " << address;
    EXPECT_EQ(c64_nmi_count(m.get()), 1u) << "RESTORE got through";
    EXPECT_FALSE(c64_jammed(m.get()));
    routine_expect_bar_frames(m.get(), scene, first, 4);
}

INSTANTIATE_TEST_SUITE_P(StatesAndMachines, RasterEntryState, testing::ValuesIn(entry_cases()),
                         entry_case_name);

class RasterBlankedEntry : public testing::TestWithParam<EntryCase> {};

// A screen blanked at the entry shows nothing but the border until the picture is on.
TEST_P(RasterBlankedEntry, ScreenStaysBlank)
{
    const EntryState &state = entry_states[GetParam().state];
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    std::mt19937 random(static_cast<unsigned>(GetParam().machine));
    const RoutineKind &kind = routine_kinds[0];  // its $D011 is no text screen's
    C64Holder m = load_program(machine, kind, random_scene(random), random);
    enter(m.get(), state);
    while ((c64_peek(m.get(), 0xD011) & 0x7F) != kind.d011 && c64_frame(m.get()) < 100) {
        ASSERT_EQ(c64_peek(m.get(), 0xD011) & 0x10, 0)
            << "the display came on in frame " << c64_frame(m.get()) << " line "
            << c64_raster_line(m.get());
        c64_run_cycles(m.get(), 1);
    }
    EXPECT_LT(c64_frame(m.get()), 100u) << "the picture never came on";
}

INSTANTIATE_TEST_SUITE_P(BlankedStatesAndMachines, RasterBlankedEntry,
                         testing::ValuesIn(entry_cases(true)), entry_case_name);

// RESTORE pressed in any cycle while the start-up sets the NMI vectors and starts the timer
// runs a whole NMI handler, with the ROMs in or out at the entry: the first NMI that
// follows the vectors finds a whole address in each.
TEST(RasterStartUp, RestoreWhileTheVectorsChangeFindsAWholeHandler)
{
    for (uint8_t port : {uint8_t{0x37}, uint8_t{0x35}}) {
        // From the entry's store to $01 on, which ends the caller's say over the NMI.
        C64Holder probe(c64_new(C64Timing::pal));
        std::mt19937 random(13);
        const RoutineScene scene = random_scene(random);
        c64_load(probe.get(), raster_routine_address,
                 program_memory(routine_kinds[0], scene, random));
        enter(probe.get(), {.name = "", .port = port});
        uint64_t first_cycle = 0;
        while ((c64_peek(probe.get(), 0x0001) & 7) != 7 && first_cycle < 100) {
            c64_run_cycles(probe.get(), 1);
            ++first_cycle;
        }
        ASSERT_LT(first_cycle, 100u) << "the start-up never switched the ROMs in";
        for (uint64_t cycle = first_cycle; cycle < first_cycle + 160; ++cycle) {
            SCOPED_TRACE("$01 = " + std::to_string(port) + ", RESTORE in cycle " +
                         std::to_string(cycle));
            std::mt19937 same(13);
            C64Holder m = load_program(routine_machines[0], routine_kinds[0], scene, same);
            enter(m.get(), {.name = "", .port = port});
            c64_run_cycles(m.get(), cycle);
            c64_press_restore(m.get());
            const uint64_t first = routine_run_start_up(m.get());
            ASSERT_FALSE(c64_jammed(m.get()));
            routine_run_to(m.get(), first + 2, 0, 1);
            routine_expect_bar_frames(m.get(), scene, first, 2);
            if (testing::Test::HasFailure())
                return;
        }
    }
}

// --- fade and display set-up ---------------------------------------------------------

// Runs before the routine: gives the border, the background, colour RAM and the display
// registers known values ($C100-$C4FF are copied to colour RAM), $D011 (by default the
// display off) and sprites on, then jumps to the entry point.
std::vector<uint8_t> prelude(uint8_t border, uint8_t background, uint8_t d011 = 0x0B)
{
    return {
        0xA2, 0x00,              //        ldx #0
        0xBD, 0x00, 0xC1,        // copy   lda $c100,x
        0x9D, 0x00, 0xD8,        //        sta $d800,x
        0xBD, 0x00, 0xC2,        //        lda $c200,x
        0x9D, 0x00, 0xD9,        //        sta $d900,x
        0xBD, 0x00, 0xC3,        //        lda $c300,x
        0x9D, 0x00, 0xDA,        //        sta $da00,x
        0xBD, 0x00, 0xC4,        //        lda $c400,x
        0x9D, 0x00, 0xDB,        //        sta $db00,x
        0xE8,                    //        inx
        0xD0, 0xE5,              //        bne copy
        0xA9, background,        //        lda #background
        0x8D, 0x21, 0xD0,        //        sta $d021
        0xA9, border,            //        lda #border
        0x8D, 0x20, 0xD0,        //        sta $d020
        0xA9, 0x00,              //        lda #0
        0x8D, 0x16, 0xD0,        //        sta $d016
        0x8D, 0x18, 0xD0,        //        sta $d018
        0xA9, d011,              //        lda #d011
        0x8D, 0x11, 0xD0,        //        sta $d011
        0xA9, 0xFF,              //        lda #$ff
        0x8D, 0x15, 0xD0,        //        sta $d015
        0x4C, 0x0D, 0x08,        //        jmp $080d
    };
}
constexpr uint16_t prelude_address = 0xC000;
constexpr uint16_t prelude_colors = 0xC100;

class RasterKind : public testing::TestWithParam<size_t> {};

// In each of the 16 steps the border, the background and every colour RAM byte turn one
// colour darker, one step a frame on every machine.
TEST_P(RasterKind, FadeStepsFollowTheTableOneAFrame)
{
    const RoutineKind &kind = routine_kinds[GetParam()];
    for (const RoutineMachine &machine : routine_machines) {
        SCOPED_TRACE(machine.name);
        std::mt19937 random(3);
        C64Holder m = load_program(machine, kind, random_scene(random), random);
        std::vector<uint8_t> colors(0x400);
        for (uint8_t &color : colors)
            color = static_cast<uint8_t>(random());
        uint8_t border = 7, background = 14;
        c64_load(m.get(), prelude_colors, colors);
        // The text screen on: its bad lines take their cycles from every step.
        c64_load(m.get(), prelude_address, prelude(border, background, 0x1B));
        c64_start(m.get(), prelude_address);

        // Each step begins with its border store; the step before is complete by then.
        const std::vector<C64BorderWrite> &writes = c64_border_writes(m.get());
        auto run_to_store = [&m, &writes](size_t count) {
            while (writes.size() < count && c64_frame(m.get()) < 100)
                c64_run_cycles(m.get(), 1);
            ASSERT_EQ(writes.size(), count);
        };
        auto expect_colors = [&m, &colors, &background]() {
            EXPECT_EQ(c64_peek(m.get(), 0xD021) & 15, background);
            for (unsigned i = 0; i < colors.size(); ++i)
                ASSERT_EQ(c64_peek(m.get(), 0xD800 + i) & 15, colors[i] & 15) << "at " << i;
        };
        run_to_store(1);  // the prelude's
        expect_colors();
        for (size_t step = 1; step <= 16; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            run_to_store(step + 1);
            expect_colors();
            border = fade_darker[border & 15];
            EXPECT_EQ(writes[step].value, border);
            if (step > 1) {
                EXPECT_EQ(writes[step].frame, writes[step - 1].frame + 1);
            }
            background = fade_darker[background & 15];
            for (uint8_t &color : colors)
                color = fade_darker[color & 15];
        }
        // Complete once the screen is blanked for the copy, a frame after the last step.
        while ((c64_peek(m.get(), 0xD011) & 0x10) != 0 && c64_frame(m.get()) < 100)
            c64_run_cycles(m.get(), 1);
        expect_colors();
        EXPECT_EQ(c64_frame(m.get()), writes[16].frame + 1);
        EXPECT_EQ(writes.size(), 17u);
    }
}

// The sprites go off for the timing detection, and the screen the prelude blanked stays
// blanked; then the data are copied, and $D011, $D018 and $D016 get the kind's values in
// this order.
TEST_P(RasterKind, DisplaySetUpFollowsTheKind)
{
    const RoutineKind &kind = routine_kinds[GetParam()];
    std::mt19937 random(5);
    const std::vector<uint8_t> memory = program_memory(kind, random_scene(random), random);
    C64Holder m(c64_new(C64Timing::pal));
    c64_load(m.get(), raster_routine_address, memory);
    c64_load(m.get(), prelude_colors, std::vector<uint8_t>(0x400, 1));
    c64_load(m.get(), prelude_address, prelude(1, 1));
    c64_start(m.get(), prelude_address);

    // Every change of the four registers up to the first raster interrupt, in order.
    struct Register {
        uint16_t address;
        uint8_t mask;  // the bits that exist ($D011: without the raster line's bit 8)
    };
    constexpr std::array<Register, 4> registers = {
        {{0xD011, 0x7F}, {0xD018, 0xFE}, {0xD016, 0x1F}, {0xD015, 0xFF}}};
    std::array<int, 4> value{};
    auto read = [&m](const Register &reg) { return c64_peek(m.get(), reg.address) & reg.mask; };
    auto source = [&memory](unsigned address) {
        return memory.at(address - raster_routine_address);
    };
    auto screen_copied = [&m, &kind, &source]() {
        for (unsigned i = 0; i < 1000; ++i)
            if (c64_peek_ram(m.get(), 0x0400 + i) != source(kind.screen_source + i))
                return false;
        return true;
    };
    while (c64_pc(m.get()) != routine_entry_point && c64_frame(m.get()) < 10)
        c64_run_cycles(m.get(), 1);
    for (size_t r = 0; r < registers.size(); ++r)
        value[r] = read(registers[r]);
    ASSERT_EQ(value[0], 0x0B);
    ASSERT_EQ(value[3], 0xFF);
    std::vector<std::pair<uint16_t, int>> changes;
    bool copied_while_blank = false;
    while (c64_irq_count(m.get()) == 0 && c64_frame(m.get()) < 100) {
        c64_run_cycles(m.get(), 1);
        for (size_t r = 0; r < registers.size(); ++r) {
            if (read(registers[r]) != value[r]) {
                value[r] = read(registers[r]);
                changes.emplace_back(registers[r].address, value[r]);
                if (registers[r].address == 0xD011 && value[r] == kind.d011)
                    copied_while_blank = screen_copied();
            }
        }
    }
    const std::vector<std::pair<uint16_t, int>> expected = {
        {0xD015, 0},
        {0xD011, 0x0B & 0xE0},
        {0xD011, kind.d011},
        {0xD018, kind.d018 & 0xFE},
        {0xD016, kind.d016 & 0x1F},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(copied_while_blank) << "the display came on before the screen data";

    if (kind.color_source != 0) {
        for (unsigned i = 0; i < 1000; ++i)
            ASSERT_EQ(c64_peek(m.get(), 0xD800 + i) & 15, source(kind.color_source + i) & 15)
                << "colour RAM at " << i;
    }
    if (kind.background != 0) {
        EXPECT_EQ(c64_peek(m.get(), 0xD021) & 15, source(kind.background));
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, RasterKind, testing::Range<size_t>(0, std::size(routine_kinds)),
                         entry_name<routine_kinds>);

// --- the images ----------------------------------------------------------------------

TEST(RasterImages, ShareEverythingButTheScreenSetUp)
{
    const std::array<uint8_t, 12> basic_line = {0x0B, 0x08, 0x0A, 0x00, 0x9E, '2',
                                                '0',  '6',  '1',  0x00, 0x00, 0x00};
    // The copy routine at $093D, the display mode routine after it, and the operand of the
    // call of the latter.
    constexpr unsigned set_up_start = 0x093D, set_up_end = 0x0992;
    constexpr unsigned display_mode_call = 0x0822;
    for (const RoutineImage *image : {&code_raster_hires, &code_raster_mc, &code_raster_petscii}) {
        auto at = [image](unsigned address) { return (*image)[address - raster_routine_address]; };
        EXPECT_TRUE(std::equal(basic_line.begin(), basic_line.end(), image->begin()));
        for (uint16_t address : delay_addresses) {
            EXPECT_EQ(at(address), 0xC5) << "at " << address;
            EXPECT_EQ(at(address + 1), 0x03) << "at " << address;
        }
        EXPECT_EQ(at(switchable_store), opcode_bit_abs);
        EXPECT_EQ(at(switchable_store + 1) | at(switchable_store + 2) << 8, 0xD020);
        EXPECT_EQ(at(nmi_handler), 0x40);
        EXPECT_TRUE(std::equal(fade_darker.begin(), fade_darker.end(),
                               image->begin() + (fade_table - raster_routine_address)));
        for (unsigned address = raster_routine_address;
             address < raster_routine_address + raster_routine_size; ++address) {
            if ((address < set_up_start || address >= set_up_end) &&
                address != display_mode_call && address != display_mode_call + 1) {
                ASSERT_EQ(at(address), code_raster_hires[address - raster_routine_address])
                    << "at " << address;
            }
        }
    }
    EXPECT_EQ(code_raster_petscii[raster_routine_charset_operand - raster_routine_address],
              0x15);
}

// As assembled, the images with extras call no tune and check no key: the exporter arms
// what a program has.
TEST(RasterImages, ExtrasAreInertAsAssembled)
{
    for (const RoutineImage *image :
         {&code_raster_extras_hires, &code_raster_extras_mc, &code_raster_extras_petscii}) {
        auto at = [image](unsigned address) { return (*image)[address - raster_routine_address]; };
        EXPECT_EQ(at(raster_routine_music_init), opcode_bit_abs);
        EXPECT_EQ(at(raster_routine_music_play), opcode_bit_abs);
        EXPECT_EQ(at(raster_routine_exit_call), 0x40);  // rti
        EXPECT_EQ(at(raster_routine_exit_call + 1), 0x7F);
    }
    EXPECT_EQ(code_raster_extras_petscii[raster_routine_charset_operand - raster_routine_address],
              0x15);
}

}  // namespace
