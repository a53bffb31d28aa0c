// SPDX-License-Identifier: GPL-2.0-or-later
// The border colour stores of the raster routine, as the C64 model records them.
#include "support/core/routine_fixtures.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// Makes random border colours, brings the model to a frame or raster position, and judges the
// border stores it recorded. routine_expect_bar_frames joins the parts: for each frame it derives
// the expected stores from the scene, picks the recorded ones and has the two lists compared by
// index, so their order counts. It only reads the model, so the frames to be judged must have been
// run before.
std::string describe(const C64BorderWrite &write)
{
    std::ostringstream text;
    text << "frame " << write.frame << " line " << write.line << " cycle " << write.cycle
         << " value " << static_cast<int>(write.value);
    return text.str();
}

}  // namespace

RoutineScene routine_random_scene(std::mt19937 &random)
{
    RoutineScene scene;
    for (int i = 0; i < routine_bar_lines; ++i) {
        scene.left[i] = static_cast<uint8_t>(random() & 15);
        scene.right[i] = static_cast<uint8_t>(random() & 15);
    }
    scene.base = static_cast<uint8_t>(random() & 15);
    return scene;
}

uint64_t routine_run_start_up(C64 *m)
{
    for (int frames = 0; frames < 100; ++frames) {
        // Read before the run, so that the result names the frame in which the run began.
        const uint64_t frame = c64_frame(m);
        c64_run_frames(m, 1);
        if (c64_irq_count(m) > 0)
            return frame;
    }
    ADD_FAILURE() << "the raster interrupt never ran";
    return 0;
}

void routine_run_to(C64 *m, uint64_t frame, int line, int cycle)
{
    const int cycles = c64_cycles_per_line(m);
    const int64_t now = (static_cast<int64_t>(c64_frame(m)) * c64_lines_per_frame(m) +
                         c64_raster_line(m)) * cycles + c64_raster_cycle(m);
    const int64_t then = (static_cast<int64_t>(frame) * c64_lines_per_frame(m) + line) *
                         cycles + cycle;
    ASSERT_GE(then, now);
    c64_run_cycles(m, static_cast<uint64_t>(then - now));
}

std::vector<C64BorderWrite> routine_expected_writes(uint64_t frame, const RoutineScene &scene,
                                                    int cycles)
{
    std::vector<C64BorderWrite> writes;
    // The bars need one store ahead of their first line, which makes 1 + 2 * 200 = 401 stores a
    // frame.
    writes.push_back({frame, routine_first_bar_line - 1, cycles, scene.left[0]});
    for (int i = 0; i < routine_bar_lines; ++i) {
        const int line = routine_first_bar_line + i;
        writes.push_back({frame, line, routine_right_store_cycle, scene.right[i]});
        writes.push_back(
            {frame, line, cycles, i + 1 < routine_bar_lines ? scene.left[i + 1] : scene.base});
    }
    return writes;
}

std::vector<C64BorderWrite> routine_writes_in_frame(const C64 *m, uint64_t frame)
{
    std::vector<C64BorderWrite> writes;
    for (const C64BorderWrite &write : c64_border_writes(m))
        if (write.frame == frame)
            writes.push_back(write);
    return writes;
}

std::string routine_first_difference(const std::vector<C64BorderWrite> &actual,
                                     const std::vector<C64BorderWrite> &expected)
{
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i) {
        const C64BorderWrite &a = actual[i], &e = expected[i];
        if (a.frame != e.frame || a.line != e.line || a.cycle != e.cycle ||
            a.value != e.value)
            return "store " + std::to_string(i) + ": " + describe(a) + ", expected " +
                   describe(e);
    }
    // The shared part is equal here, so a longer list differs first at index `common`.
    if (actual.size() > common)
        return "extra store " + describe(actual[common]);
    if (expected.size() > common)
        return "missing store " + describe(expected[common]);
    return "";
}

void routine_expect_bar_frames(const C64 *m, const RoutineScene &scene, uint64_t first,
                               int frames)
{
    const int cycles = c64_cycles_per_line(m);
    const int lines = c64_lines_per_frame(m);
    for (uint64_t frame = first; frame < first + frames; ++frame) {
        EXPECT_EQ(routine_first_difference(routine_writes_in_frame(m, frame),
                                           routine_expected_writes(frame, scene, cycles)),
                  "");
        // The border check reaches into the following frame, so the last frame has only its stores
        // checked: 3 frames from 10 on give the spans 10 to 11 and 11 to 12.
        if (frame + 1 == first + frames)
            break;
        for (int line = routine_last_bar_line + 1; line < lines; ++line)
            EXPECT_EQ(c64_border_color_at(m, frame, line, 1), scene.base)
                << "frame " << frame << " line " << line;
        for (int line = 0; line < routine_first_bar_line; ++line)
            EXPECT_EQ(c64_border_color_at(m, frame + 1, line, cycles), scene.base)
                << "frame " << frame + 1 << " line " << line;
    }
}
