// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that paint many lines at once, on the real main window in both input modes:
// Border > Copy left to right, Copy right to left, Swap sides, Mirror vertically, Move up
// and Move down, Edit > Cut, Copy and Paste through their menu items and keys, each one
// step that Undo takes back and Redo brings again; the clipboard's text and the refusal of
// other text; a drag selecting lines in compact mode; and a work made with these tools
// written exactly as the same bars painted by hand.
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "bars/bars_edit.h"
#include "export/image.h"
#include "raster/bars_window.h"
#include "shell/loading.h"
#include "shell/project.h"
#include "shell/undo.h"
#include "shell/window_work.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"
#include "support/window/project_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

GtkWidget *border_of(int side)
{
    return side == side_left ? drawingarea_left_border : drawingarea_right_border;
}

GtkListStore *list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

BarForm form_of(bool extended)
{
    return extended ? BarForm::lists : BarForm::lines;
}

// The first and last selected line of `side`, {0, 0} for none.
std::pair<int, int> selected_lines(bool extended, int side)
{
    const std::optional<RasterLineRange> lines = bars_window_selected_lines(form_of(extended), side);
    return lines ? std::pair{lines->first, lines->last} : std::pair{0, 0};
}

// The bars a border shows in the active form, as the runs of lines or the list's rows.
BarList shown_bars(bool extended, int side)
{
    if (extended)
        return raster_bars_of(list_of(side));
    return bars_runs_of_lines(rasterarray_colors(side));
}

// Puts `bars` on a border in the active form: rows of its list, or the lines they paint.
void put_bars(bool extended, int side, const BarList &bars)
{
    if (extended) {
        raster_add_rows(list_of(side), bars);
        return;
    }
    for (const RasterBar &bar : bars)
        raster_paint_lines(side, bar.start, bar.start + bar.height - 1, bar.color);
}

void set_clipboard(const std::string &text)
{
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), -1);
}

std::string clipboard_text()
{
    gchar *text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

class BorderEdit : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_zoom_1x");
        test_choose_radio_item(extended() ? "menuitem_interface_extended"
                                             : "menuitem_interface_compact");
        reset();
        test_take_picture();
        undo_clear();
    }
    void TearDown() override
    {
        reset();
        state_drop_picture();
        undo_clear();
    }
    static void reset()
    {
        bars_window_reset();
        state_set_base_color(0);
    }
    bool extended() const { return GetParam(); }

    // Selects lines `first` to `last` of the compact border, or row `row` of its list.
    void select(int side, int first, int last, int row)
    {
        if (extended())
            raster_select_row(rastermodel_treeview_of(list_of(side)), row);
        else
            raster_set_selection(side, {first, last, last > first ? 1 : 0});
        gtk_widget_grab_focus(border_of(side));
        test_handle_pending_events();
    }

    // Both borders as they show now.
    std::array<BarList, 2> borders() const
    {
        std::array<BarList, 2> shown;
        for (int side : {side_left, side_right})
            shown[side] = shown_bars(extended(), side);
        return shown;
    }

    // After a command that changed the borders from `before` to what they show now: one
    // step, which Undo takes back and Redo brings again; none when nothing changed.
    void expect_one_step(const std::array<BarList, 2> &before)
    {
        const std::array<BarList, 2> after = borders();
        EXPECT_EQ(undo_undo_steps(), after == before ? 0 : 1);
        if (after == before)
            return;
        test_activate("menuitem_undo");
        test_handle_pending_events();
        EXPECT_EQ(borders(), before);
        test_activate("menuitem_redo");
        test_handle_pending_events();
        EXPECT_EQ(borders(), after);
    }
};

// A command of the Border or Edit menu on borders laid out by `left` and `right`, with
// lines `first` to `last` (compact) or row `row` (extended) of `side` selected.
struct BorderCase {
    const char *name;
    const char *item;
    int side;
    BarList left, right;
    int first, last, row;
    BarList compact_left, compact_right;    // after the command in compact mode
    BarList extended_left, extended_right;  // and in extended mode
};

const BarList bars_a = {{60, 5, 2}, {70, 3, 7}};
const BarList bars_b = {{100, 10, 5}};

const BorderCase border_cases[] = {
    {"copy_left_to_right", "menuitem_copy_left_to_right", side_left, bars_a, bars_b, 60, 60, 0,
     bars_a, bars_a, bars_a, bars_a},
    {"copy_right_to_left", "menuitem_copy_right_to_left", side_right, bars_a, bars_b, 100, 100,
     0, bars_b, bars_b, bars_b, bars_b},
    {"swap_sides", "menuitem_swap_sides", side_left, bars_a, bars_b, 60, 60, 0, bars_b, bars_a,
     bars_b, bars_a},
    // The block 60..65 and the list's first bar (60, 10) with a bar over its lines 62..64.
    {"mirror_left", "menuitem_mirror_vertically", side_left,
     {{60, 10, 2}, {62, 3, 5}}, {}, 60, 65, 0,
     {{60, 1, 2}, {61, 3, 5}, {64, 6, 2}}, {},
     {{60, 5, 2}, {65, 3, 5}, {68, 2, 2}}, {}},
    // A bar alone is the same mirrored: no step.
    {"mirror_right", "menuitem_mirror_vertically", side_right, {},
     {{100, 2, 1}, {102, 1, 3}}, 100, 102, 0, {}, {{100, 1, 3}, {101, 2, 1}}, {},
     {{100, 2, 1}, {102, 1, 3}}},
    // Up: the lines above the block lose their last line to it; the list moves its bar.
    {"move_up", "menuitem_move_up", side_left, {{55, 5, 9}, {60, 3, 2}}, {}, 60, 62, 1,
     {{55, 4, 9}, {59, 3, 2}}, {}, {{55, 5, 9}, {59, 3, 2}}, {}},
    {"move_down", "menuitem_move_down", side_right, {}, {{100, 2, 4}, {102, 2, 6}}, 100, 101, 0,
     {}, {{101, 2, 4}, {103, 1, 6}}, {}, {{101, 2, 4}, {102, 2, 6}}},
    {"cut", "menuitem_cut", side_left, {{60, 3, 2}, {63, 2, 4}}, bars_b, 60, 62, 0,
     {{63, 2, 4}}, bars_b, {{63, 2, 4}}, bars_b},
};

class BorderCommand : public BorderEdit {};

TEST_P(BorderCommand, ChangesTheBordersInOneStep)
{
    for (const BorderCase &c : border_cases) {
        SCOPED_TRACE(c.name);
        reset();
        undo_clear();
        put_bars(extended(), side_left, c.left);
        put_bars(extended(), side_right, c.right);
        select(c.side, c.first, c.last, c.row);
        const auto before = borders();
        test_activate(c.item);
        test_handle_pending_events();
        EXPECT_EQ(shown_bars(extended(), side_left),
                  extended() ? c.extended_left : c.compact_left);
        EXPECT_EQ(shown_bars(extended(), side_right),
                  extended() ? c.extended_right : c.compact_right);
        expect_one_step(before);
    }
}

TEST_P(BorderCommand, MovedSelectionGoesWithTheLines)
{
    put_bars(extended(), side_left, {{80, 3, 2}, {90, 1, 5}});
    select(side_left, 80, 82, 0);
    test_send_key(border_of(side_left), GDK_j, GDK_CONTROL_MASK);
    test_send_key(border_of(side_left), GDK_j, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(selected_lines(extended(), side_left), std::pair(82, 84))
        << "the keys move the selection with the lines";
    test_send_key(border_of(side_left), GDK_k, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(selected_lines(extended(), side_left), std::pair(81, 83));
    EXPECT_EQ(undo_undo_steps(), 3);
}

TEST_P(BorderCommand, MoveStopsAtTheEditableLines)
{
    for (const auto &[first, item] : {std::pair{51, "menuitem_move_up"},
                                      std::pair{248, "menuitem_move_down"}}) {
        SCOPED_TRACE(item);
        reset();
        undo_clear();
        put_bars(extended(), side_left, {{first, 3, 6}});
        select(side_left, first, first + 2, 0);
        test_activate(item);
        test_handle_pending_events();
        EXPECT_EQ(shown_bars(extended(), side_left), (BarList{{first, 3, 6}}));
        EXPECT_EQ(undo_undo_steps(), 0);
    }
}

TEST_P(BorderCommand, CopyPutsTheColoursOnTheClipboardOneALine)
{
    put_bars(extended(), side_right, {{120, 2, 6}, {122, 1, 14}});
    if (extended())
        raster_add_rows(list_of(side_right), {{124, 1, 3}});
    else
        raster_paint_lines(side_right, 124, 124, 3);
    // Compact: the block 120..124 with the empty line 123; extended: the first bar.
    select(side_right, 120, 124, 0);
    test_send_key(border_of(side_right), GDK_c, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(clipboard_text(), extended() ? "6\n6\n" : "6\n6\n14\n-\n3\n");
    EXPECT_EQ(undo_undo_steps(), 0) << "copying changes nothing";
}

TEST_P(BorderCommand, CutPutsTheColoursOnTheClipboard)
{
    put_bars(extended(), side_left, {{70, 2, 11}});
    select(side_left, 70, 71, 0);
    test_send_key(border_of(side_left), GDK_x, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(clipboard_text(), "11\n11\n");
    EXPECT_TRUE(shown_bars(extended(), side_left).empty());
    EXPECT_EQ(undo_undo_steps(), 1);
}

TEST_P(BorderCommand, PasteWritesFromTheSelectionDownCutAtTheLastLine)
{
    struct PasteCase {
        const char *name;
        std::string text;
        int first, last;  // the lines written
        BarList compact, extended;
    };
    const PasteCase cases[] = {
        {"four lines", "6\n14\n-\n3\n", 100, 103, {{100, 1, 6}, {101, 1, 14}, {103, 1, 3}},
         {{100, 1, 6}, {101, 1, 14}, {103, 1, 3}, {104, 1, 1}}},
        {"white space and CRLF", " 6 \r\n15\r\n", 100, 101, {{100, 1, 6}, {101, 1, 15}},
         {{100, 1, 6}, {101, 1, 15}, {102, 3, 1}}},
        {"past line 250", "1\n2\n3\n4\n", 249, 250, {{249, 1, 1}, {250, 1, 2}},
         {{249, 1, 1}, {250, 1, 2}}},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        undo_clear();
        // Extended mode pastes at the selected bar's start, over the lines it covers.
        if (extended())
            put_bars(true, side_right, {{c.first, std::min(5, 251 - c.first), 1}});
        select(side_right, c.first, c.first, 0);
        set_clipboard(c.text);
        const auto before = borders();
        test_send_key(border_of(side_right), GDK_v, GDK_CONTROL_MASK);
        test_handle_pending_events();
        EXPECT_EQ(shown_bars(extended(), side_right), extended() ? c.extended : c.compact);
        EXPECT_TRUE(shown_bars(extended(), side_left).empty());
        EXPECT_EQ(selected_lines(extended(), side_right).first, c.first);
        if (!extended()) {
            EXPECT_EQ(raster_selection_of(side_right), (RasterSelectionState{c.first, c.last, 1}))
                << "the pasted lines become the block";
        }
        expect_one_step(before);
    }
}

TEST_P(BorderCommand, PasteRefusesTextThatIsNoListOfColours)
{
    put_bars(extended(), side_left, {{60, 2, 5}});
    select(side_left, 60, 60, 0);
    for (const char *text : {"", "hello", "1\n16\n", "3\n\n4\n", "-1\n", "0x3\n", "7 8\n"}) {
        SCOPED_TRACE(text);
        set_clipboard(text);
        test_activate("menuitem_paste");
        test_handle_pending_events();
        EXPECT_NE(test_statusbar_text().find("expected one colour 0 to 15 a line"),
                  std::string::npos)
            << test_statusbar_text();
        EXPECT_EQ(shown_bars(extended(), side_left), (BarList{{60, 2, 5}}));
        EXPECT_EQ(undo_undo_steps(), 0);
    }
}

TEST_P(BorderCommand, WithoutAPictureTheCommandsAskForOne)
{
    state_drop_picture();
    put_bars(extended(), side_left, {{60, 2, 5}});
    select(side_left, 60, 61, 0);
    for (const char *item : {"menuitem_swap_sides", "menuitem_move_down", "menuitem_cut"}) {
        test_activate(item);
        test_handle_pending_events();
        EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project") << item;
    }
    EXPECT_EQ(shown_bars(extended(), side_right), BarList{});
}

INSTANTIATE_TEST_SUITE_P(BothModes, BorderCommand, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "extended" : "compact"; });

TEST(BorderEditCellEditor, KeepsTheClipboardKeysForItsText)
{
    test_app_start();
    test_choose_radio_item("menuitem_interface_extended");
    bars_window_reset();
    test_take_picture();
    undo_clear();
    raster_add_rows(model_rasters_left, {{60, 2, 5}});
    GtkTreeView *view = rastermodel_treeview_of(model_rasters_left);
    GtkTreePath *path = gtk_tree_path_new_from_indices(0, -1);
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, 0), TRUE);
    gtk_tree_path_free(path);
    test_handle_pending_events();
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window_main));
    ASSERT_TRUE(focus && GTK_IS_ENTRY(focus)) << "the Line cell's editor has the keys";
    gtk_entry_set_text(GTK_ENTRY(focus), "123");
    gtk_editable_select_region(GTK_EDITABLE(focus), 0, -1);
    test_send_key(focus, GDK_c, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(clipboard_text(), "123");
    set_clipboard("77");
    gtk_editable_select_region(GTK_EDITABLE(focus), 0, -1);
    test_send_key(focus, GDK_v, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(focus))), "77");
    gtk_cell_editable_editing_done(GTK_CELL_EDITABLE(focus));
    test_handle_pending_events();
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{77, 2, 5}}));
    bars_window_reset();
    state_drop_picture();
    undo_clear();
}

TEST(BorderEditData, ListPaintKeepsWhatTheLinesAroundShow)
{
    // A long bar under the painted lines and a bar starting right after them that it
    // overlaps: the lines outside keep their colours, the later bar still on top.
    Bars bars = bars_new(BarForm::lists);
    bars.sides[side_left].list = {{60, 30, 2}, {71, 5, 9}};
    const std::vector<gint32> colors = {4, raster_no_bar, 4, 4};
    const std::vector<gint32> before_outside = bars_colors_of_lines(bars, side_left, {60, 90});
    bars_paint_colors(bars, side_left, 67, colors);
    std::vector<gint32> expected = before_outside;
    std::copy(colors.begin(), colors.end(), expected.begin() + 7);
    EXPECT_EQ(bars_colors_of_lines(bars, side_left, {60, 90}), expected);
}

TEST(BorderEditData, ClipboardTextRoundTrips)
{
    const std::vector<gint32> colors = {0, 15, raster_no_bar, 7};
    EXPECT_EQ(bars_colors_text(colors), "0\n15\n-\n7\n");
    EXPECT_EQ(bars_colors_of_text(bars_colors_text(colors)), colors);
    EXPECT_EQ(bars_colors_of_text("3"), (std::vector<gint32>{3}));
}

// --- A work made with the tools --------------------------------------------------------

class BorderTools : public BorderEdit {
protected:
    FixtureFolder folder_;

    // The project file, the PNG and the exported program of the work as it is now.
    std::array<std::string, 3> outputs(const std::string &name)
    {
        const std::string project = folder_.file(name + ".ini");
        const std::string png = folder_.file(name + ".png");
        EXPECT_TRUE(test_write_project(project.c_str(), nullptr));
        EXPECT_TRUE(window_work_write_png(png.c_str(), nullptr));
        const std::vector<guint8> image =
            window_work_build_export_image(export_kind_of_format(picture_data.format));
        return {fixture_read_file(project), fixture_read_file(png),
                std::string(image.begin(), image.end())};
    }
};

TEST_P(BorderTools, WriteTheWorkAsTheSameBarsPaintedByHand)
{
    const std::string picture =
        folder_.write("multi.kla", fixture_picture_bytes(fixture_format(7), 0));
    ASSERT_EQ(open_picture(picture.c_str(), 1), 1);
    state_set_base_color(0);
    GtkWidget *left = drawingarea_left_border;

    // By hand: 6, 14, 3 from line 60 down on both borders, a key a line.
    for (int side : {side_left, side_right}) {
        if (extended()) {
            raster_add_rows(list_of(side), {{60, 1, 6}, {61, 1, 14}, {62, 1, 3}});
            continue;
        }
        raster_set_selection(side, {60, 60, 0});
        gtk_widget_grab_focus(border_of(side));
        for (guint key : {guint('7'), guint('u'), guint('4')})
            test_send_key(border_of(side), key);
    }
    test_handle_pending_events();
    const auto by_hand = outputs("by_hand");
    bars_window_reset();
    test_handle_pending_events();

    // With the tools. Compact: 3, 14, 6 pasted a line too low, mirrored and moved up.
    // Extended: a bar added, moved down to line 60 and pasted over. Then copied across.
    gtk_widget_grab_focus(left);
    if (extended()) {
        g_signal_emit_by_name(test_widget("toolbutton_add_bar_left"), "clicked");
        raster_select_row(rastermodel_treeview_of(model_rasters_left), 0);
        gtk_widget_grab_focus(left);
        for (int line = 51; line < 60; line++)
            test_send_key(left, GDK_j, GDK_CONTROL_MASK);
        set_clipboard("6\n14\n3\n");
        test_send_key(left, GDK_v, GDK_CONTROL_MASK);
    } else {
        raster_set_selection(side_left, {61, 61, 0});
        set_clipboard("3\n14\n6\n");
        test_send_key(left, GDK_v, GDK_CONTROL_MASK);
        test_activate("menuitem_mirror_vertically");
        test_send_key(left, GDK_k, GDK_CONTROL_MASK);
    }
    test_activate("menuitem_copy_left_to_right");
    test_handle_pending_events();
    EXPECT_EQ(outputs("with_tools"), by_hand);
}

INSTANTIATE_TEST_SUITE_P(BothModes, BorderTools, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "extended" : "compact"; });

// --- Drag ------------------------------------------------------------------------------

void send_motion(GtkWidget *area, double y, guint state = GDK_BUTTON1_MASK)
{
    GdkEvent *event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->motion.send_event = TRUE;
    event->motion.x = 10;
    event->motion.y = y;
    event->motion.state = state;
    gtk_main_do_event(event);
    gdk_event_free(event);
    test_handle_pending_events();
}

// The strip row of raster line `line` at zoom 1.
double y_of(int line)
{
    return line - first_strip_line + 0.5;
}

class BorderDrag : public BorderEdit {};

TEST_P(BorderDrag, SelectsFromThePressToThePointerInCompactMode)
{
    for (int side : {side_left, side_right}) {
        SCOPED_TRACE(raster_side_name(side));
        GtkWidget *area = border_of(side);
        put_bars(extended(), side, {{90, 30, 4}});
        if (extended())
            raster_select_row(rastermodel_treeview_of(list_of(side)), 0);
        raster_send_button(area, GDK_BUTTON_PRESS, y_of(100));
        const auto pressed = selected_lines(extended(), side);
        send_motion(area, y_of(100));
        EXPECT_EQ(selected_lines(extended(), side), pressed)
            << "a press without leaving its line stays a click";
        send_motion(area, y_of(110));
        send_motion(area, y_of(95));
        if (extended()) {
            EXPECT_EQ(selected_lines(true, side), pressed)
                << "the lists' selection is the selected bar";
        } else {
            EXPECT_EQ(raster_selection_of(side), (RasterSelectionState{100, 95, 1}));
            // Past the picture's rows the block stops at the first line.
            send_motion(area, 2);
            EXPECT_EQ(raster_selection_of(side), (RasterSelectionState{100, 51, 1}));
            // Without the button nothing follows the pointer.
            send_motion(area, y_of(200), 0);
            EXPECT_EQ(raster_selection_of(side), (RasterSelectionState{100, 51, 1}));
        }
        EXPECT_EQ(undo_undo_steps(), 0);
    }
}

TEST_P(BorderDrag, MotionAfterADoubleClickKeepsTheRun)
{
    put_bars(extended(), side_left, {{90, 30, 4}});
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, y_of(100));
    raster_send_button(drawingarea_left_border, GDK_2BUTTON_PRESS, y_of(100));
    const RasterSelectionState run = raster_selection_of(side_left);
    send_motion(drawingarea_left_border, y_of(130));
    EXPECT_EQ(raster_selection_of(side_left), run);
}

INSTANTIATE_TEST_SUITE_P(BothModes, BorderDrag, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "extended" : "compact"; });

}  // namespace
