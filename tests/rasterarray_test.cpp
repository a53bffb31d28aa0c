// SPDX-License-Identifier: GPL-2.0-or-later
// The line arrays of compact mode: entry access, the export table, the mouse selection,
// the selection movements, the block repetition and the key table, on both sides.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "raster/bars_window.h"
#include "raster/rasterarray.h"
#include "shell/state.h"
#include "support/window/raster_fixtures.h"

namespace {

// The table cases act on one side while the other holds this block, which they must leave
// alone.
constexpr RasterSelectionState other_block{140, 150, 1};

// The colour arrays and the two selections are globals that outlive a test, so the fixture puts
// them back to a known state before each one. Derived fixtures that override SetUp have to call
// this one themselves.
class RasterArrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        rasterarray_delete_all_bars();
        for (int side : {side_left, side_right})
            raster_set_selection(side, {51, 51, 0});
    }
};

// Pins the state that the other tests build on: lines they do not set read as raster_no_bar, on
// both sides and over the whole frame, not just in the picture.
TEST_F(RasterArrayTest, StartsEmptyWithTheCursorOnTheFirstEditableLine)
{
    for (int side : {side_left, side_right}) {
        EXPECT_EQ(raster_selection_of(side), (RasterSelectionState{51, 51, 0}));
        for (int line = 0; line < raster_lines; line++)
            EXPECT_EQ(rasterarray_get_color_at_index(side, line), raster_no_bar);
    }
}

// One side is written with a plain index and read with a wrapped one, the other side the other way
// round, so both the setter and the getter have to reduce the index.
TEST_F(RasterArrayTest, AccessorsTakeTheIndexModuloTheFrameAndKeepTheSidesApart)
{
    rasterarray_set_color_at_index(side_left, 60, 5);
    rasterarray_set_color_at_index(side_right, 60 + raster_lines, 9);
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 60 + raster_lines), 5);
    EXPECT_EQ(rasterarray_get_color_at_index(side_right, 60), 9);
    EXPECT_EQ(colors_left[60], 5);
    EXPECT_EQ(colors_right[60], 9);
    // A negative index must stay inside the array.
    rasterarray_set_color_at_index(side_left, -1, 4);
    // With 312 lines, -1 has to become 311. The C++ remainder alone would not do it: -1 % 312 is
    // -1, which lies before the array.
    EXPECT_EQ(colors_left[311], 4);
}

TEST_F(RasterArrayTest, ExportTableGivesTheBaseColourWhereALineHasNoBar)
{
    rasterarray_set_color_at_index(side_left, 51, 7);
    // A negative value other than -1 also means that the line has no bar, so entry 1 must come out
    // as the base colour 6.
    rasterarray_set_color_at_index(side_left, 52, -5);
    // Colour 0 is a real colour and not a missing bar: entry 199 must be 0, although 0 is the
    // value next to the negative ones.
    rasterarray_set_color_at_index(side_left, 250, 0);
    rasterarray_set_color_at_index(side_left, 251, 3);  // outside the picture: not exported
    rasterarray_set_color_at_index(side_right, 100, 2);

    guint8 left[200], right[200];
    bars_get_table(bars_window_get(BarForm::lines), side_left, 6, left);
    bars_get_table(bars_window_get(BarForm::lines), side_right, 11, right);
    for (int k = 0; k < 200; k++) {
        const int line = 51 + k;
        const int expected_left = line == 51 ? 7 : line == 250 ? 0 : 6;
        EXPECT_EQ(left[k], expected_left) << "line " << line;
        EXPECT_EQ(right[k], line == 100 ? 2 : 11) << "line " << line;
    }
}

// --- Mouse selection -----------------------------------------------------------------

struct MouseCase {
    const char *name;
    // The members are the anchor, the moving end and a flag that is 1 for a block. The end may lie
    // above the anchor, as in {100, 71, 1}; with the flag at 0 both lines are the cursor.
    RasterSelectionState before;
    int row;
    // Modifier mask of the event. The cases expect a block to be extended for Shift alone; Shift
    // together with Caps Lock, Num Lock or Control counts as a plain press.
    guint state;
    int double_click;
    RasterSelectionState after;
};

// Lines 60..69 hold colour 5, every other line has no bar.
const MouseCase mouse_cases[] = {
    {"press on the first picture row", {100, 100, 0}, 0, 0, 0, {51, 51, 0}},
    {"press on the last picture row", {100, 100, 0}, 199, 0, 0, {250, 250, 0}},
    {"press ends a block", {100, 120, 1}, 30, 0, 0, {81, 81, 0}},
    {"press above the picture", {100, 100, 0}, -1, 0, 0, {100, 100, 0}},
    {"press at the strip's top", {100, 100, 0}, -48, 0, 0, {100, 100, 0}},
    {"press below the picture", {100, 100, 0}, 200, 0, 0, {100, 100, 0}},
    {"shift press runs the block from the anchor", {100, 100, 0}, 20, GDK_SHIFT_MASK, 0,
     {100, 71, 1}},
    {"shift press keeps the anchor of a block", {100, 120, 1}, 150, GDK_SHIFT_MASK, 0,
     {100, 201, 1}},
    {"shift double press is a shift press", {100, 100, 0}, 20, GDK_SHIFT_MASK, 1, {100, 71, 1}},
    {"shift with caps lock is a plain press", {100, 100, 0}, 20, GDK_SHIFT_MASK | GDK_LOCK_MASK,
     0, {71, 71, 0}},
    {"shift with num lock is a plain press", {100, 100, 0}, 20, GDK_SHIFT_MASK | GDK_MOD2_MASK, 0,
     {71, 71, 0}},
    {"shift with control is a plain press", {100, 100, 0}, 20,
     GDK_SHIFT_MASK | GDK_CONTROL_MASK, 0, {71, 71, 0}},
    {"double press selects a run of one colour", {64, 64, 0}, 13, 0, 1, {60, 69, 1}},
    {"double press on a run's first line", {60, 60, 0}, 9, 0, 1, {60, 69, 1}},
    {"double press selects empty lines up to line 51", {55, 55, 0}, 4, 0, 1, {51, 59, 1}},
    {"double press selects empty lines down to line 250", {100, 100, 0}, 49, 0, 1,
     {70, 250, 1}},
    {"double press outside the picture", {100, 100, 0}, 200, 0, 1, {100, 100, 0}},
};

// The base fixture supplies the reset and WithParamInterface adds the parameter, so these cases
// and the plain tests start from the same state.
class RasterArrayMouseTest : public RasterArrayTest,
                             public testing::WithParamInterface<std::tuple<MouseCase, int>> {};

TEST_P(RasterArrayMouseTest, SelectsLines)
{
    const auto &[c, side] = GetParam();
    const int other = raster_other_side(side);
    raster_paint_lines(side, 60, 69, 5);
    raster_set_selection(side, c.before);
    // The other side holds a block rather than a plain cursor, so that either a moved line or a
    // cleared flag would be noticed there.
    raster_set_selection(other, other_block);

    // Each side has its own entry point without a side argument, so the parameter has to be turned
    // into a choice of function.
    if (side == side_left)
        rasterarray_button_press_left(c.row, c.state, c.double_click);
    else
        rasterarray_button_press_right(c.row, c.state, c.double_click);

    EXPECT_EQ(raster_selection_of(side), c.after);
    EXPECT_EQ(raster_selection_of(other), other_block);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterArrayMouseTest,
                         testing::Combine(testing::ValuesIn(mouse_cases),
                                          testing::Values(side_left, side_right)),
                         RasterSideCaseName());

TEST_F(RasterArrayTest, DoublePressCountsEveryNegativeEntryAsNoBar)
{
    // A project file may leave other negative values than -1 on lines without a bar.
    raster_paint_lines(side_left, 51, 250, 4);
    // The coloured lines around 80 to 89 bound the empty run on both sides; without them it would
    // reach the ends of the picture.
    raster_paint_lines(side_left, 80, 84, -1);
    raster_paint_lines(side_left, 85, 89, -7);
    rasterarray_button_press_left(32, 0, 0);
    rasterarray_button_press_left(32, 0, 1);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{80, 89, 1}));
}

// --- Selection movement --------------------------------------------------------------

enum class Move { up, down, home, end };

// One call of a movement function with the selection before and after it. Fields that the chosen
// function does not take are left at 0 in the table, such as the step for home and end.
struct MoveCase {
    const char *name;
    RasterSelectionState before;
    Move move;
    // Nonzero keeps the anchor and moves the end, which makes or changes a block; zero leaves a
    // plain cursor.
    int extend;
    // Taken by move_down alone. For the block 100 to 105, a step of 1 with it leads to 106, below
    // the block, while a step of 8 without it is counted from the anchor and leads to 108.
    int collapse;
    int step;
    // It is 0 just for an extending move that is refused at the edge. A plain move that cannot go
    // further still returns 1, although the cursor stays where it was.
    int result;
    RasterSelectionState after;
};

// The cases come in pairs around the limits: the last start from which a page still fits (59
// upwards, 242 downwards) and the next line, from which it does not.
const MoveCase move_cases[] = {
    {"up one line", {100, 100, 0}, Move::up, 0, 0, 1, 1, {99, 99, 0}},
    {"up a page", {100, 100, 0}, Move::up, 0, 0, 8, 1, {92, 92, 0}},
    {"up a page from 59 reaches 51", {59, 59, 0}, Move::up, 0, 0, 8, 1, {51, 51, 0}},
    {"up a page from 58 stays", {58, 58, 0}, Move::up, 0, 0, 8, 1, {58, 58, 0}},
    {"up on line 51 stays", {51, 51, 0}, Move::up, 0, 0, 1, 1, {51, 51, 0}},
    {"up leaves an upward block above its top", {105, 100, 1}, Move::up, 0, 0, 1, 1,
     {99, 99, 0}},
    {"up leaves a downward block above its anchor", {100, 105, 1}, Move::up, 0, 0, 1, 1,
     {99, 99, 0}},
    {"up with extend", {100, 100, 0}, Move::up, 1, 0, 1, 1, {100, 99, 1}},
    {"up with extend from end 52", {100, 52, 1}, Move::up, 1, 0, 1, 1, {100, 51, 1}},
    {"up with extend from end 59 by a page", {100, 59, 1}, Move::up, 1, 0, 8, 1, {100, 51, 1}},
    {"up with extend from end 58 by a page is refused", {100, 58, 1}, Move::up, 1, 0, 8, 0,
     {100, 58, 1}},
    {"up with extend at end 51 is refused", {51, 51, 0}, Move::up, 1, 0, 1, 0, {51, 51, 0}},
    {"down one line", {100, 100, 0}, Move::down, 0, 1, 1, 1, {101, 101, 0}},
    {"down a page", {100, 100, 0}, Move::down, 0, 0, 8, 1, {108, 108, 0}},
    {"down a page from 242 reaches 250", {242, 242, 0}, Move::down, 0, 0, 8, 1, {250, 250, 0}},
    {"down a page from 243 stays", {243, 243, 0}, Move::down, 0, 0, 8, 1, {243, 243, 0}},
    {"down on line 250 stays", {250, 250, 0}, Move::down, 0, 1, 1, 1, {250, 250, 0}},
    {"down with collapse leaves a block below its bottom", {100, 105, 1}, Move::down, 0, 1, 1, 1,
     {106, 106, 0}},
    {"down without collapse goes on from the anchor", {100, 105, 1}, Move::down, 0, 0, 8, 1,
     {108, 108, 0}},
    {"down with collapse from an upward block uses the anchor", {105, 100, 1}, Move::down, 0, 1,
     1, 1, {106, 106, 0}},
    {"down with extend", {100, 100, 0}, Move::down, 1, 1, 1, 1, {100, 101, 1}},
    {"down with extend to 250", {100, 242, 1}, Move::down, 1, 0, 8, 1, {100, 250, 1}},
    {"down with extend past 250 is refused", {100, 243, 1}, Move::down, 1, 0, 8, 0,
     {100, 243, 1}},
    {"home", {100, 100, 0}, Move::home, 0, 0, 0, 1, {51, 51, 0}},
    {"home from an upward block stops at its top", {105, 100, 1}, Move::home, 0, 0, 0, 1,
     {100, 100, 0}},
    {"home from a downward block goes to 51", {100, 105, 1}, Move::home, 0, 0, 0, 1,
     {51, 51, 0}},
    {"home with extend", {100, 100, 0}, Move::home, 1, 0, 0, 1, {100, 51, 1}},
    {"end", {100, 100, 0}, Move::end, 0, 0, 0, 1, {250, 250, 0}},
    {"end from a block", {100, 105, 1}, Move::end, 0, 0, 0, 1, {250, 250, 0}},
    {"end with extend", {100, 100, 0}, Move::end, 1, 0, 0, 1, {100, 250, 1}},
};

class RasterArrayMoveTest : public RasterArrayTest,
                            public testing::WithParamInterface<std::tuple<MoveCase, int>> {};

// Each movement runs on both sides, with a block on the opposite side that must come through
// unchanged.
TEST_P(RasterArrayMoveTest, MovesTheSelection)
{
    const auto &[c, side] = GetParam();
    const int other = raster_other_side(side);
    raster_set_selection(side, c.before);
    raster_set_selection(other, other_block);

    // No case expects -1, so a movement that the switch does not handle would fail the comparison
    // below instead of passing by chance.
    int result = -1;
    // The functions differ in what they take: the step goes to up and down, the collapse flag to
    // down, and home and end know their target line themselves.
    switch (c.move) {
    case Move::up: result = move_up(side, c.extend, c.step); break;
    case Move::down: result = move_down(side, c.extend, c.collapse, c.step); break;
    case Move::home: result = move_home(side, c.extend); break;
    case Move::end: result = move_end(side, c.extend); break;
    }

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(raster_selection_of(side), c.after);
    EXPECT_EQ(raster_selection_of(other), other_block);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterArrayMoveTest,
                         testing::Combine(testing::ValuesIn(move_cases),
                                          testing::Values(side_left, side_right)),
                         RasterSideCaseName());

TEST_F(RasterArrayTest, HomeTwiceFromAnUpwardBlockReachesTheFirstLine)
{
    raster_set_selection(side_right, {105, 100, 1});
    move_home(side_right, 0);
    move_home(side_right, 0);
    EXPECT_EQ(raster_selection_of(side_right), (RasterSelectionState{51, 51, 0}));
}

// --- Block repetition ----------------------------------------------------------------

TEST_F(RasterArrayTest, BlockRepetitionCopiesTheBlockDownToTheLastLine)
{
    rasterarray_set_color_at_index(side_left, 100, 1);
    rasterarray_set_color_at_index(side_left, 101, 2);
    raster_paint_lines(side_left, 103, 250, 9);  // overwritten, empty copies included
    // The block is selected upwards, with its anchor at the bottom. The copying has to start from
    // the smaller line, 100, and not from the anchor.
    raster_set_selection(side_left, {102, 100, 1});

    EXPECT_EQ(rasterarray_expand_selection(side_left), 1);

    const int pattern[3] = {1, 2, -1};
    for (int line = 100; line <= 250; line++)
        EXPECT_EQ(colors_left[line], pattern[(line - 100) % 3]) << "line " << line;
    // 250 - 100 is 150, a multiple of 3, so the last copy is cut off after its first line. The
    // lines after 250 must stay empty.
    EXPECT_EQ(colors_left[250], 1);
    for (int line = 251; line < raster_lines; line++)
        EXPECT_EQ(colors_left[line], raster_no_bar);
    EXPECT_EQ(colors_left[99], raster_no_bar);
    // The selection keeps its direction as well: the repetition does not sort the anchor and the
    // end.
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{102, 100, 1}));
    for (int line = 0; line < raster_lines; line++)
        EXPECT_EQ(colors_right[line], raster_no_bar);
}

// With the flag at 0 a single line is a cursor and not a block of one line, so nothing is repeated
// and the result is 0.
TEST_F(RasterArrayTest, BlockRepetitionNeedsABlock)
{
    rasterarray_set_color_at_index(side_right, 100, 3);
    raster_set_selection(side_right, {100, 100, 0});
    EXPECT_EQ(rasterarray_expand_selection(side_right), 0);
    EXPECT_EQ(colors_right[101], raster_no_bar);
}

TEST_F(RasterArrayTest, BlockRepetitionEndingOnTheLastLineCopiesNothing)
{
    raster_paint_lines(side_left, 248, 250, 3);
    raster_set_selection(side_left, {248, 250, 1});
    EXPECT_EQ(rasterarray_expand_selection(side_left), 1);
    EXPECT_EQ(colors_left[251], raster_no_bar);
}

// --- Key table -----------------------------------------------------------------------

// What a key did, starting from the cursor on line 100 (no block) with colour 15 there.
struct KeyEffect {
    // Return value of the key handler: 1 when the key did something, 0 when the table has no
    // action for it or the action was refused.
    int result;
    int line_100;
    RasterSelectionState selection;
};

// Colouring a single line moves the cursor on to the next one, so a column can be painted key
// after key.
constexpr KeyEffect paint(int color)
{
    return {1, color, {101, 101, 0}};
}
// Unlike painting, erasing leaves the cursor on its line.
constexpr KeyEffect erase()
{
    return {1, raster_no_bar, {100, 100, 0}};
}
constexpr KeyEffect cursor(int line)
{
    return {1, 15, {line, line, 0}};
}
constexpr KeyEffect extend(int end)
{
    return {1, 15, {100, end, 1}};
}
// The starting state unchanged, with the result 0.
constexpr KeyEffect nothing()
{
    return {0, 15, {100, 100, 0}};
}

using KeyCase = RasterKeyCase<KeyEffect>;
using ModifierCase = RasterModifierCase<KeyEffect>;

// The three effects are those without a modifier, with Control and with Shift. Control adds 8 to
// the keypad colours, so KP_3 gives 3 or 11. With Shift, KP_1, KP_2, KP_3 and KP_7 extend the
// selection as End, Down, Page Down and Home do. KP_Multiply does nothing here because the cursor
// is not a block.
const KeyCase key_cases[] = {
    {"1", '1', paint(0), paint(0), paint(0)},
    {"2", '2', paint(1), paint(1), paint(1)},
    {"3", '3', paint(2), paint(2), paint(2)},
    {"4", '4', paint(3), paint(3), paint(3)},
    {"5", '5', paint(4), paint(4), paint(4)},
    {"6", '6', paint(5), paint(5), paint(5)},
    {"7", '7', paint(6), paint(6), paint(6)},
    {"8", '8', paint(7), paint(7), paint(7)},
    {"q", 'q', paint(8), paint(8), paint(8)},
    {"w", 'w', paint(9), paint(9), paint(9)},
    {"e", 'e', paint(10), paint(10), paint(10)},
    {"r", 'r', paint(11), paint(11), paint(11)},
    {"t", 't', paint(12), paint(12), paint(12)},
    {"y", 'y', paint(13), paint(13), paint(13)},
    {"u", 'u', paint(14), paint(14), paint(14)},
    {"i", 'i', paint(15), paint(15), paint(15)},
    {"KP_0", GDK_KEY_KP_0, paint(0), paint(8), paint(0)},
    {"KP_1", GDK_KEY_KP_1, paint(1), paint(9), extend(250)},
    {"KP_2", GDK_KEY_KP_2, paint(2), paint(10), extend(101)},
    {"KP_3", GDK_KEY_KP_3, paint(3), paint(11), extend(108)},
    {"KP_4", GDK_KEY_KP_4, paint(4), paint(12), paint(4)},
    {"KP_5", GDK_KEY_KP_5, paint(5), paint(13), paint(5)},
    {"KP_6", GDK_KEY_KP_6, paint(6), paint(14), paint(6)},
    {"KP_7", GDK_KEY_KP_7, paint(7), paint(15), extend(51)},
    {"Delete", GDK_KEY_Delete, erase(), erase(), erase()},
    {"KP_Multiply", GDK_KEY_KP_Multiply, nothing(), nothing(), nothing()},
    {"Up", GDK_KEY_Up, cursor(99), cursor(99), extend(99)},
    {"KP_Up", GDK_KEY_KP_Up, cursor(99), cursor(99), extend(99)},
    {"Down", GDK_KEY_Down, cursor(101), cursor(101), extend(101)},
    {"Page_Up", GDK_KEY_Page_Up, cursor(92), cursor(92), extend(92)},
    {"KP_Page_Up", GDK_KEY_KP_Page_Up, cursor(92), cursor(92), extend(92)},
    {"Page_Down", GDK_KEY_Page_Down, cursor(108), cursor(108), extend(108)},
    {"Home", GDK_KEY_Home, cursor(51), cursor(51), extend(51)},
    {"End", GDK_KEY_End, cursor(250), cursor(250), extend(250)},
    {"Left", GDK_KEY_Left, nothing(), nothing(), nothing()},
    {"Right", GDK_KEY_Right, nothing(), nothing(), nothing()},
    {"0", '0', nothing(), nothing(), nothing()},
    {"9", '9', nothing(), nothing(), nothing()},
    {"Q", 'Q', nothing(), nothing(), nothing()},
    {"I", 'I', nothing(), nothing(), nothing()},
    {"KP_8", GDK_KEY_KP_8, nothing(), nothing(), nothing()},
    {"KP_9", GDK_KEY_KP_9, nothing(), nothing(), nothing()},
    {"KP_Down", GDK_KEY_KP_Down, nothing(), nothing(), nothing()},
    {"KP_Page_Down", GDK_KEY_KP_Page_Down, nothing(), nothing(), nothing()},
    {"KP_Home", GDK_KEY_KP_Home, nothing(), nothing(), nothing()},
    {"KP_End", GDK_KEY_KP_End, nothing(), nothing(), nothing()},
    {"KP_Left", GDK_KEY_KP_Left, nothing(), nothing(), nothing()},
    {"KP_Right", GDK_KEY_KP_Right, nothing(), nothing(), nothing()},
    {"KP_Begin", GDK_KEY_KP_Begin, nothing(), nothing(), nothing()},
    {"KP_Insert", GDK_KEY_KP_Insert, nothing(), nothing(), nothing()},
    {"KP_Delete", GDK_KEY_KP_Delete, nothing(), nothing(), nothing()},
    {"BackSpace", GDK_KEY_BackSpace, nothing(), nothing(), nothing()},
    {"Return", GDK_KEY_Return, nothing(), nothing(), nothing()},
};

// Combines each key with each modifier case and both sides, so one row of the key table stands for
// several tests.
class RasterArrayKeyTest
    : public RasterArrayTest,
      public testing::WithParamInterface<std::tuple<KeyCase, ModifierCase, int>> {};

TEST_P(RasterArrayKeyTest, ActsOnTheSideOfTheStrip)
{
    const auto &[key, modifier, side] = GetParam();
    const int other = raster_other_side(side);
    rasterarray_set_color_at_index(side, 100, 15);
    raster_set_selection(side, {100, 100, 0});
    raster_set_selection(other, other_block);

    const int result = side == side_left ? rasterarray_key_press_left(key.keyval, modifier.state)
                                         : rasterarray_key_press_right(key.keyval, modifier.state);

    // The modifier case holds a pointer to a member of the key case, which picks the effect
    // expected under that modifier.
    const KeyEffect &expected = key.*modifier.effect;
    EXPECT_EQ(result, expected.result);
    EXPECT_EQ(rasterarray_get_color_at_index(side, 100), expected.line_100);
    EXPECT_EQ(raster_selection_of(side), expected.selection);
    for (int line = 0; line < raster_lines; line++) {
        if (line != 100) {
            EXPECT_EQ(rasterarray_get_color_at_index(side, line), raster_no_bar) << line;
        }
        EXPECT_EQ(rasterarray_get_color_at_index(other, line), raster_no_bar) << line;
    }
    EXPECT_EQ(raster_selection_of(other), other_block);
}

INSTANTIATE_TEST_SUITE_P(Table, RasterArrayKeyTest,
                         testing::Combine(testing::ValuesIn(key_cases),
                                          testing::ValuesIn(raster_modifier_cases<KeyEffect>),
                                          testing::Values(side_left, side_right)),
                         RasterKeyCaseName());

TEST_F(RasterArrayTest, ColourKeyOnTheLastLineKeepsTheCursorThere)
{
    raster_set_selection(side_left, {250, 250, 0});
    EXPECT_EQ(rasterarray_key_press_left('8', 0), 1);
    EXPECT_EQ(colors_left[250], 7);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{250, 250, 0}));
}

TEST_F(RasterArrayTest, ColourKeyPaintsAWholeBlockAndKeepsIt)
{
    raster_set_selection(side_right, {105, 100, 1});
    EXPECT_EQ(rasterarray_key_press_right('w', 0), 1);
    // Starts and ends one line outside the block, to catch a range that is off by one at either
    // end.
    for (int line = 99; line <= 106; line++)
        EXPECT_EQ(colors_right[line], line >= 100 && line <= 105 ? 9 : raster_no_bar) << line;
    EXPECT_EQ(raster_selection_of(side_right), (RasterSelectionState{105, 100, 1}));
}

TEST_F(RasterArrayTest, DeleteErasesABlockAndKeepsIt)
{
    raster_paint_lines(side_left, 90, 110, 4);
    raster_set_selection(side_left, {100, 105, 1});
    EXPECT_EQ(rasterarray_key_press_left(GDK_KEY_Delete, 0), 1);
    for (int line = 90; line <= 110; line++)
        EXPECT_EQ(colors_left[line], line >= 100 && line <= 105 ? raster_no_bar : 4) << line;
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{100, 105, 1}));
}

TEST_F(RasterArrayTest, ShiftUpAtTheFirstLineIsRefused)
{
    raster_set_selection(side_left, {60, 51, 1});
    EXPECT_EQ(rasterarray_key_press_left(GDK_KEY_Up, GDK_SHIFT_MASK), 0);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{60, 51, 1}));
}

// Page Down counts from the anchor, 100 + 8 = 108, while Down first goes to the bottom of the
// block, 105 + 1 = 106. The key table therefore passes a different collapse flag for the two keys.
TEST_F(RasterArrayTest, PagesAndArrowsLeaveABlockAsTheMovementsDo)
{
    raster_set_selection(side_left, {100, 105, 1});
    EXPECT_EQ(rasterarray_key_press_left(GDK_KEY_Page_Down, 0), 1);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{108, 108, 0}));
    raster_set_selection(side_left, {100, 105, 1});
    EXPECT_EQ(rasterarray_key_press_left(GDK_KEY_Down, 0), 1);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{106, 106, 0}));
}

TEST_F(RasterArrayTest, KeypadStarRepeatsTheSelectedBlock)
{
    rasterarray_set_color_at_index(side_right, 100, 1);
    rasterarray_set_color_at_index(side_right, 101, 2);
    raster_set_selection(side_right, {100, 102, 1});
    EXPECT_EQ(rasterarray_key_press_right(GDK_KEY_KP_Multiply, 0), 1);
    EXPECT_EQ(colors_right[103], 1);
    EXPECT_EQ(colors_right[104], 2);
    EXPECT_EQ(colors_right[105], raster_no_bar);
    EXPECT_EQ(colors_right[250], 1);
}

// Relies on the cursor moving on after each key: 248 gets 0, 249 gets 8 and 250 gets 11. The
// fourth key finds the cursor still on 250 and paints that line again.
TEST_F(RasterArrayTest, PaintingAColumnKeyAfterKey)
{
    raster_set_selection(side_left, {248, 248, 0});
    const guint keys[] = {'1', 'q', GDK_KEY_KP_3, GDK_KEY_KP_3};
    // Control is set for the keypad keys alone; without it KP_3 would paint colour 3 instead of
    // 11.
    for (guint key : keys)
        rasterarray_key_press_left(key, key == GDK_KEY_KP_3 ? GDK_CONTROL_MASK : 0);
    EXPECT_EQ(colors_left[248], 0);
    EXPECT_EQ(colors_left[249], 8);
    EXPECT_EQ(colors_left[250], 11);
    EXPECT_EQ(colors_left[251], raster_no_bar);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{250, 250, 0}));
}

// --- Through the border areas of the main window ---------------------------------------

class RasterArrayBorderTest : public RasterArrayTest {
protected:
    // The application has to run before menu items can be chosen. This override hides the base
    // class's SetUp, so the reset of colours and selections is called by name. The picture is
    // needed because the borders ignore keys and clicks without one.
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_interface_compact");
        RasterArrayTest::SetUp();
        test_take_picture();
        state_set_base_color(0);
    }
    // The zoom and the interface mode belong to the running application and would carry over into
    // later tests, so both are put back, whether or not the test changed the zoom.
    void TearDown() override
    {
        state_drop_picture();
        test_choose_radio_item("menuitem_zoom_1x");
        test_choose_radio_item("menuitem_interface_extended");
    }
};

TEST_F(RasterArrayBorderTest, DoubleClickSelectsTheRunAndTheMarkerShowsIt)
{
    test_choose_radio_item("menuitem_zoom_2x");
    raster_paint_lines(side_right, 60, 69, 5);
    // Line 64 lies at strip row 61, pixel rows 122 and 123 at zoom 2.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS})
        raster_send_button(drawingarea_right_border, type, 123.5, 0);
    EXPECT_EQ(raster_selection_of(side_right), (RasterSelectionState{60, 69, 1}));

    GdkPixbuf *pixels = test_read_widget_pixels(drawingarea_right_border);
    EXPECT_EQ(test_pixel(pixels, 90, (60 - 3) * 2), raster_palette_pixel(1));
    EXPECT_EQ(test_pixel(pixels, 90, (69 - 3) * 2 + 1), raster_palette_pixel(1));
    EXPECT_EQ(test_pixel(pixels, 90, (59 - 3) * 2 + 1), raster_palette_pixel(0));
    EXPECT_EQ(test_pixel(pixels, 90, (70 - 3) * 2), raster_palette_pixel(0));
    EXPECT_EQ(test_pixel(pixels, 40, (60 - 3) * 2), raster_palette_pixel(5));
    g_object_unref(pixels);
    // A click also has to give the border the keyboard focus, or the keys that follow would not
    // reach this side.
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_main)), drawingarea_right_border);
}

// GTK reports the third click as another plain press before the triple press. That plain press
// drops the run selected by the double press, and the triple press must not select anything again.
TEST_F(RasterArrayBorderTest, TripleClickEndsAsItsLastSinglePress)
{
    raster_paint_lines(side_left, 60, 69, 5);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS,
                              GDK_BUTTON_PRESS, GDK_3BUTTON_PRESS})
        raster_send_button(drawingarea_left_border, type, 48 + 13, 0);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{64, 64, 0}));
}

TEST_F(RasterArrayBorderTest, ShiftClickWithTheFullEventStateExtendsFromTheAnchor)
{
    raster_set_selection(side_left, {100, 100, 0});
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, 48 + 20, GDK_SHIFT_MASK);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{100, 71, 1}));
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, 48 + 30,
                       GDK_SHIFT_MASK | GDK_MOD2_MASK);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{81, 81, 0}));
}

TEST_F(RasterArrayBorderTest, KeyInTheFocusedBorderPaintsAndRedraws)
{
    raster_set_selection(side_left, {100, 100, 0});
    test_process_events();
    // Caps Lock and Num Lock are masked away before the key table sees the state.
    raster_send_key(drawingarea_left_border, GDK_KEY_KP_7,
                    GDK_CONTROL_MASK | GDK_LOCK_MASK | GDK_MOD2_MASK);
    // KP_7 paints 7 alone and 15 with Control, so this value shows that Control got through.
    EXPECT_EQ(colors_left[100], 15);
    GdkPixbuf *pixels = test_read_widget_pixels(drawingarea_left_border);
    EXPECT_EQ(test_pixel(pixels, 20, 100 - 3), raster_palette_pixel(15));
    EXPECT_EQ(test_pixel(pixels, 1, 101 - 3), raster_palette_pixel(1));  // the cursor moved on
    EXPECT_EQ(test_pixel(pixels, 1, 100 - 3), raster_palette_pixel(0));
    g_object_unref(pixels);
    for (int line = 0; line < raster_lines; line++)
        EXPECT_EQ(colors_right[line], raster_no_bar);
}

TEST_F(RasterArrayBorderTest, WithoutAPictureKeysAndClicksChangeNothing)
{
    // SetUp took a picture, so it is dropped here; TearDown then drops it a second time.
    state_drop_picture();
    raster_set_selection(side_left, {100, 100, 0});
    raster_send_key(drawingarea_left_border, '1', 0);
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, 48 + 20, 0);
    EXPECT_EQ(colors_left[100], raster_no_bar);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{100, 100, 0}));
}

}  // namespace
