// SPDX-License-Identifier: GPL-2.0-or-later
// Exported programs with extras run in the C64 model on the four machine timings: a SID
// tune of the test's own, whose init runs once and whose play routine runs once a frame in
// the lower border, with every bar line's stores in their cycles, up to the longest play
// routine the README promises; and the way out, SPACE or fire on joystick port 2, which
// resets the machine with the ROMs in.
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "c64/c64.h"
#include "export/image.h"
#include "export/sfx.h"
#include "support/core/picture_fixtures.h"
#include "support/core/routine_fixtures.h"
#include "support/core/sfx_run.h"
#include "support/core/sid_fixtures.h"

namespace {

// The longest play routine, in cycles with its RTS, that leaves every frame exact: from the
// call after line 250 to the raster interrupt of line 47. The README gives these figures.
struct PlayBudget {
    C64Timing timing;
    unsigned cycles;
};
constexpr PlayBudget play_budgets[] = {
    {C64Timing::pal, 6747},
    {C64Timing::ntsc, 3780},
    {C64Timing::ntsc_old, 3656},
    {C64Timing::pal_n, 6965},
};

unsigned play_budget(C64Timing timing)
{
    for (const PlayBudget &budget : play_budgets)
        if (budget.timing == timing)
            return budget.cycles;
    return 0;
}

SidTune parsed(const FixtureSid &sid)
{
    SidTune tune;
    GError *error = nullptr;
    const std::vector<uint8_t> file = fixture_sid_file(sid);
    EXPECT_TRUE(sid_tune_parse(file, tune, &error)) << (error ? error->message : "");
    g_clear_error(&error);
    return tune;
}

// A hires program of `scene` with the extras given, loaded and started as RUN starts it.
C64Holder start_program(C64Timing timing, const RoutineScene &scene, const SidTune *tune,
                        int song, bool exit_on_space)
{
    const PictureData picture = fixture_random_picture(5);
    ExportSource source{picture, scene.left, scene.right, scene.base, false};
    source.tune = tune;
    source.song = song;
    source.exit_on_space = exit_on_space;
    const std::vector<guint8> image = export_build_image(ExportKind::hires, source);
    C64Holder m(c64_new(timing));
    c64_load(m.get(), raster_routine_address, std::span(image).subspan(2));
    c64_start(m.get(), routine_entry_point);
    return m;
}

struct Played {
    bool exact;          // every frame's stores where they belong
    unsigned inits;
    unsigned plays;      // play calls, the first in the first frame with bars
    unsigned frames;
};

// Runs the counting player taking `play_cycles` a frame for a few frames after start-up.
Played run_player(const RoutineMachine &machine, unsigned play_cycles, int song = 1,
                  int songs = 1)
{
    std::mt19937 random(static_cast<unsigned>(machine.timing) * 7 + play_cycles);
    const RoutineScene scene = routine_random_scene(random);
    const SidTune tune = parsed(fixture_counting_player(play_cycles, songs));
    C64Holder m = start_program(machine.timing, scene, &tune, song, false);
    const uint64_t first = routine_run_start_up(m.get());
    constexpr int frames = 4;
    routine_run_to(m.get(), first + frames, 0, 1);
    Played played{};
    played.exact = !c64_jammed(m.get());
    for (uint64_t frame = first; frame < first + frames; ++frame)
        played.exact = played.exact &&
                       routine_first_difference(routine_writes_in_frame(m.get(), frame),
                                                routine_expected_writes(frame, scene,
                                                                        machine.cycles_per_line))
                           .empty();
    played.inits = c64_peek_ram(m.get(), fixture_player_init_count);
    played.plays = c64_peek_ram(m.get(), fixture_player_play_count);
    played.frames = frames;
    return played;
}

class ProgramWithMusic : public testing::TestWithParam<size_t> {};

// The player writes $DD into $02-$04 and $34 into $01 every frame; the program undoes it.
TEST_P(ProgramWithMusic, InitOncePlayEveryFrameBarsInTheirCycles)
{
    const RoutineMachine &machine = routine_machines[GetParam()];
    std::mt19937 random(17);
    const RoutineScene scene = routine_random_scene(random);
    const SidTune tune = parsed(fixture_counting_player(200, 3));
    C64Holder m = start_program(machine.timing, scene, &tune, 2, false);
    const uint64_t first = routine_run_start_up(m.get());
    ASSERT_FALSE(c64_jammed(m.get()));
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_init_count), 1);
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_song), 1) << "sub-tune 2, counted from 0";
    // The first play call follows the first frame's bars; then one each frame.
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_play_count), 1);
    routine_run_to(m.get(), first + 5, 0, 1);
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_init_count), 1);
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_play_count), 5);
    routine_expect_bar_frames(m.get(), scene, first, 5);
    EXPECT_EQ(c64_peek_ram(m.get(), 3), 0);
    EXPECT_EQ(c64_peek_ram(m.get(), 4), 0x0B);
    EXPECT_EQ(c64_peek(m.get(), 1) & 7, 5) << "the ROMs out again";
}

// Crunched by the built-in cruncher, as F9 runs it, the program unpacks its tune with the
// rest and plays it as the uncrunched one does.
TEST(ProgramWithMusicCrunched, UnpacksAndPlaysTheTune)
{
    std::mt19937 random(19);
    const RoutineScene scene = routine_random_scene(random);
    const SidTune tune = parsed(fixture_counting_player(300));
    const PictureData picture = fixture_random_picture(7);
    ExportSource source{picture, scene.left, scene.right, scene.base, false};
    source.tune = &tune;
    source.exit_on_space = true;
    std::vector<guint8> program;
    GError *error = nullptr;
    ASSERT_TRUE(sfx_build(export_build_image(ExportKind::hires, source), program, &error))
        << error->message;
    C64Holder m(c64_new(C64Timing::pal));
    ASSERT_NE(sfx_run_to_entry(m.get(), program), 0u);
    const uint64_t first = routine_run_start_up(m.get());
    routine_run_to(m.get(), first + 3, 0, 1);
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_init_count), 1);
    EXPECT_EQ(c64_peek_ram(m.get(), fixture_player_play_count), 3);
    routine_expect_bar_frames(m.get(), scene, first, 3);
}

// The README's figure is the longest play routine that keeps the frames exact: one cycle
// more and the raster interrupt no longer finds the idle loop.
TEST_P(ProgramWithMusic, PlayRoutineMayTakeTheBudgetAndNoMore)
{
    const RoutineMachine &machine = routine_machines[GetParam()];
    const unsigned budget = play_budget(machine.timing);
    const Played within = run_player(machine, budget);
    EXPECT_TRUE(within.exact) << budget << " cycles";
    EXPECT_EQ(within.inits, 1u);
    EXPECT_EQ(within.plays, within.frames);
    const Played beyond = run_player(machine, budget + 1);
    EXPECT_FALSE(beyond.exact) << budget + 1 << " cycles";
}

INSTANTIATE_TEST_SUITE_P(AllMachines, ProgramWithMusic,
                         testing::Range<size_t>(0, std::size(routine_machines)),
                         [](const testing::TestParamInfo<size_t> &info) {
                             return std::string(routine_machines[info.param].name);
                         });

// How the way out is asked for.
enum class Press { space, fire };

void hold(C64 *m, Press press, bool down)
{
    if (press == Press::space)
        c64_set_key(m, 7, 4, down);
    else
        c64_set_joystick_2(m, down ? 0x10 : 0x00);
}

struct WayOutCase {
    size_t machine;
    Press press;
    bool held_at_start;  // down since before the program started
};

std::string way_out_case_name(const testing::TestParamInfo<WayOutCase> &info)
{
    return std::string(routine_machines[info.param.machine].name) +
           (info.param.press == Press::space ? "_space" : "_fire") +
           (info.param.held_at_start ? "_held_at_start" : "");
}

std::vector<WayOutCase> way_out_cases()
{
    std::vector<WayOutCase> cases;
    for (size_t machine = 0; machine < std::size(routine_machines); ++machine)
        for (Press press : {Press::space, Press::fire})
            for (bool held : {false, true})
                cases.push_back({machine, press, held});
    return cases;
}

class ProgramWithWayOut : public testing::TestWithParam<WayOutCase> {};

// A press resets the machine as its own reset does, the ROMs in; a key or button held down
// since the start counts only once it has been let go, so that the press that started the
// program in a menu does not end it.
TEST_P(ProgramWithWayOut, PressResetsTheMachine)
{
    const RoutineMachine &machine = routine_machines[GetParam().machine];
    const Press press = GetParam().press;
    std::mt19937 random(23);
    const RoutineScene scene = routine_random_scene(random);
    C64Holder m = start_program(machine.timing, scene, nullptr, 1, true);
    if (GetParam().held_at_start)
        hold(m.get(), press, true);
    const uint64_t first = routine_run_start_up(m.get());
    routine_run_to(m.get(), first + 3, 0, 1);
    routine_expect_bar_frames(m.get(), scene, first, 3);
    ASSERT_NE(c64_pc(m.get()), c64_kernal_reset_address);
    if (GetParam().held_at_start) {
        hold(m.get(), press, false);
        routine_run_to(m.get(), first + 4, 100, 1);
        hold(m.get(), press, true);
    } else {
        routine_run_to(m.get(), first + 3, 100, 1);
        hold(m.get(), press, true);
    }
    c64_run_frames(m.get(), 2);
    c64_run_instructions(m.get(), 1);  // the reset's jump to itself, whole
    EXPECT_EQ(c64_pc(m.get()), c64_kernal_reset_address);
    EXPECT_EQ(c64_peek(m.get(), 0x0001) & 7, 7) << "the ROMs in";
    EXPECT_EQ(c64_peek(m.get(), 0xD01A) & 0x0F, 0) << "the raster interrupt off";
    EXPECT_EQ(c64_peek(m.get(), 0xDD0D) & 0x80, 0) << "CIA 2's NMI acknowledged";
    EXPECT_FALSE(c64_jammed(m.get()));
}

INSTANTIATE_TEST_SUITE_P(MachinesAndPresses, ProgramWithWayOut, testing::ValuesIn(way_out_cases()),
                         way_out_case_name);

// Without the way out a press changes nothing; with it and no press, the bars are those of
// the program without extras.
TEST(ProgramWayOut, OnlyWhenAskedFor)
{
    std::mt19937 random(29);
    const RoutineScene scene = routine_random_scene(random);
    for (bool exit_on_space : {false, true}) {
        SCOPED_TRACE(exit_on_space ? "with the way out" : "without");
        C64Holder m = start_program(C64Timing::pal, scene, nullptr, 1, exit_on_space);
        const uint64_t first = routine_run_start_up(m.get());
        if (!exit_on_space) {
            hold(m.get(), Press::space, true);
            hold(m.get(), Press::fire, true);
        }
        routine_run_to(m.get(), first + 4, 0, 1);
        routine_expect_bar_frames(m.get(), scene, first, 4);
        EXPECT_NE(c64_pc(m.get()), c64_kernal_reset_address);
    }
}

}  // namespace
