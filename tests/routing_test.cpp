// SPDX-License-Identifier: GPL-2.0-or-later
// Clicks and keys in the side borders reach the editor of the input mode, and nothing
// without a picture; the toolbar commands act on the bar lists behind their gate.
#include <functional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "support/window/app.h"
#include "support/window/driver.h"
#include "support/window/raster_fixtures.h"

namespace {

GtkWidget *left_border()
{
    return test_widget("drawingarea_left_border");
}

GtkWidget *right_border()
{
    return test_widget("drawingarea_right_border");
}

// A block of raster lines in compact mode. `end` is the line of the cursor and may lie above
// `start`: extending from 100 up to 71 gives {100, 71, 1}. `active` is 1 for an extended block and
// 0 for the bare cursor.
struct Selection {
    int start, end, active;
    bool operator==(const Selection &) const = default;
};

// Declared beside the type so that the test library finds it and prints the numbers when a
// comparison fails.
std::ostream &operator<<(std::ostream &out, const Selection &s)
{
    return out << "{" << s.start << ", " << s.end << ", " << s.active << "}";
}

Selection left_selection()
{
    return {selection_start_left, selection_end_left, selection_active_left};
}

Selection right_selection()
{
    return {selection_start_right, selection_end_right, selection_active_right};
}

// Assigns the globals directly and queues no redraw, so a pending redraw seen afterwards comes
// from the event under test.
void set_left_selection(int start, int end, int active)
{
    selection_start_left = start;
    selection_end_left = end;
    selection_active_left = active;
}

struct Bar {
    int start, height, color;
    bool operator==(const Bar &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Bar &b)
{
    return out << "{" << b.start << ", " << b.height << ", " << b.color << "}";
}

// Copies the list into plain values, in the model's order, so a whole list can be compared with a
// literal.
std::vector<Bar> bars(GtkListStore *list)
{
    std::vector<Bar> result;
    for (const RasterBar &bar : rastermodel_get_all_bars(list))
        result.push_back({bar.start, bar.height, bar.color});
    return result;
}

// The start line of the side's selected bar, or 0 when none is selected.
int selected_start(const char *treeview)
{
    GtkTreeView *view = GTK_TREE_VIEW(test_widget(treeview));
    GtkTreeIter iter;
    if (!rastermodel_get_selected_iter(view, &iter))
        return 0;
    return rastermodel_get_bar(gtk_tree_view_get_model(view), &iter).start;
}

void click_tool(const char *name)
{
    // The handlers run inside this call, so the command has finished when it returns; no pointer
    // event is involved.
    g_signal_emit_by_name(test_widget(name), "clicked");
}

// Every pending paint done and the keyboard focus on a tree view, away from the borders.
void settle_with_focus_elsewhere()
{
    // Focus moves before the events are processed, so that the repaint caused by the focus change
    // is finished too. A redraw pending later then belongs to the event being tested.
    gtk_widget_grab_focus(test_widget("treeview_rasters_left"));
    test_process_events();
}

class RoutingTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_set_zoom(1);
        raster_clear_bars();
        set_left_selection(51, 51, 0);
        test_take_picture();
    }
    void TearDown() override
    {
        // Empties the lists first and then lets the resulting events run, so that no queued redraw
        // is left for the next test.
        rastermodel_delete_all_bars();
        test_process_events();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans
    // everything a test does.
    TestStateGuard state_;
};

TEST_F(RoutingTest, WithoutPictureClicksChangeNothingAndTakeNoFocus)
{
    state_drop_picture();
    // Mode 0 is the compact editor, working on a colour per line; mode 1 is the extended one,
    // working on the bar lists.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        interface_extended = mode;
        rastermodel_append_bar(model_rasters_left, {51, 10, 3});
        settle_with_focus_elsewhere();
        test_send_button(left_border(), GDK_BUTTON_PRESS, 1, 5, 60);
        test_send_button(right_border(), GDK_2BUTTON_PRESS, 1, 5, 60);
        EXPECT_EQ(left_selection(), (Selection{51, 51, 0}));
        EXPECT_EQ(selected_start("treeview_rasters_left"), 0);
        EXPECT_TRUE(gtk_widget_is_focus(test_widget("treeview_rasters_left")));
        EXPECT_FALSE(test_redraw_pending(left_border()));
        EXPECT_FALSE(test_redraw_pending(right_border()));
        // The next mode appends the same bar again, so the list has to be empty first.
        rastermodel_delete_all_bars();
    }
}

TEST_F(RoutingTest, WithoutPictureKeysChangeNothingYetAreConsumed)
{
    state_drop_picture();
    interface_extended = 0;
    gtk_widget_grab_focus(left_border());
    test_process_events();
    // One key of each kind: a colour key, a cursor key, and two that the toolkit would use to move
    // the focus.
    for (guint key : {guint(GDK_2), guint(GDK_Down), guint(GDK_Tab), guint(GDK_Right)}) {
        // Sent to the window, which passes keys to the focused widget, so the whole route to the
        // border is exercised.
        test_send_key(window_main, key);
        EXPECT_EQ(left_selection(), (Selection{51, 51, 0})) << key;
        // In compact mode the colour key would have painted the cursor line, 51.
        EXPECT_EQ(rasterarray_get_color_at_index(side_left, 51), raster_no_bar) << key;
        EXPECT_FALSE(test_redraw_pending(left_border())) << key;
        // Had the key gone on, Tab and the arrows would have moved the focus away.
        EXPECT_TRUE(gtk_widget_is_focus(left_border())) << key;
    }
}

// One press on the left border. `y` is in widget pixels at the given zoom, and `state` holds the
// modifier bits sent with the press.
struct CompactClick {
    const char *what;
    int zoom;
    double y;
    GdkEventType type;
    guint state;
    Selection expected;
};

TEST_F(RoutingTest, CompactClicksSelectThePictureRowUnderThePointer)
{
    interface_extended = 0;
    for (int line = 60; line <= 69; line++)
        rasterarray_set_color_at_index(side_left, line, 5);
    const CompactClick clicks[] = {
        // 150.9 / 3 - 48 = picture row 2, raster line 53.
        {"zoom 3", 3, 150.9, GDK_BUTTON_PRESS, 0, {53, 53, 0}},
        {"first picture row", 1, 48.0, GDK_BUTTON_PRESS, 0, {51, 51, 0}},
        {"last picture row", 2, 2 * 247 + 1.5, GDK_BUTTON_PRESS, 0, {250, 250, 0}},
        {"top of the strip", 1, 0.0, GDK_BUTTON_PRESS, 0, {100, 100, 0}},
        {"Shift extends from the cursor", 1, 48.0 + 20, GDK_BUTTON_PRESS, GDK_SHIFT_MASK,
         {100, 71, 1}},
        // The state goes on unmasked: Shift with Caps Lock is a plain press.
        {"Shift with Caps Lock", 1, 48.0 + 20, GDK_BUTTON_PRESS, GDK_SHIFT_MASK | GDK_LOCK_MASK,
         {71, 71, 0}},
        {"double press selects the run", 4, 4 * (48 + 14) + 3.0, GDK_2BUTTON_PRESS, 0, {60, 69, 1}},
    };
    for (const CompactClick &c : clicks) {
        SCOPED_TRACE(c.what);
        test_set_zoom(c.zoom);
        set_left_selection(100, 100, 0);
        settle_with_focus_elsewhere();
        // The toolkit delivers the single press of a double click first.
        if (c.type == GDK_2BUTTON_PRESS)
            test_send_button(left_border(), GDK_BUTTON_PRESS, 1, 10, c.y, c.state);
        test_send_button(left_border(), c.type, 1, 10, c.y, c.state);
        EXPECT_EQ(left_selection(), c.expected);
        EXPECT_EQ(right_selection(), (Selection{51, 51, 0}));
        // Focus and redraw are expected for every case, including the press above the picture that
        // leaves the selection alone.
        EXPECT_TRUE(gtk_widget_is_focus(left_border()));
        EXPECT_TRUE(test_redraw_pending(left_border()));
    }
}

// Compact mode shows no numbers: after every key and click the status bar names the line
// under the cursor and its colour.
TEST_F(RoutingTest, CompactKeysAndClicksNameTheCursorLineAndItsColour)
{
    interface_extended = 0;
    for (int line = 60; line <= 69; line++)
        rasterarray_set_color_at_index(side_left, line, 5);
    rasterarray_set_color_at_index(side_right, 81, 0);
    const struct {
        const char *what;
        std::function<void()> act;
        const char *status;
    } cases[] = {
        {"click on a bar",
         [] { test_send_button(left_border(), GDK_BUTTON_PRESS, 1, 10, 48 + 12); },
         " Info: Line 63: colour 5"},
        {"click beside the bars",
         [] { test_send_button(left_border(), GDK_BUTTON_PRESS, 1, 10, 48 + 69); },
         " Info: Line 120: no bar"},
        {"click on colour 0 on the right",
         [] { test_send_button(right_border(), GDK_BUTTON_PRESS, 1, 10, 48 + 30); },
         " Info: Line 81: colour 0"},
        {"key moving the cursor", [] { test_send_key(left_border(), GDK_Down); },
         " Info: Line 101: no bar"},
        {"key moving the cursor onto a bar", [] { test_send_key(left_border(), GDK_Page_Up); },
         " Info: Line 92: no bar"},
        {"Shift extending to the line",
         [] { test_send_key(left_border(), GDK_Up, GDK_SHIFT_MASK); },
         " Info: Line 99: no bar"},
        {"colour key painting and moving on", [] { test_send_key(left_border(), GDK_y); },
         " Info: Line 101: no bar"},
        // Line 100 holds the colour the case before painted.
        {"key changing nothing", [] { test_send_key(left_border(), GDK_Tab); },
         " Info: Line 100: colour 13"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_left_selection(100, 100, 0);
        gtk_widget_grab_focus(left_border());
        // Clearing the text first keeps a message from the previous case from satisfying the
        // check.
        controls_update_main_statusbar("");
        c.act();
        EXPECT_EQ(test_statusbar_text(), c.status);
    }
}

// A click in extended mode where no bar is says how to add one; a click on a bar selects it
// and leaves the status bar as it was.
TEST_F(RoutingTest, ExtendedClickWithoutABarSaysHowToAddOne)
{
    interface_extended = 1;
    rastermodel_append_bar(model_rasters_left, {60, 10, 3});
    const struct {
        GtkWidget *(*border)();
        double y;
        const char *status;
    } cases[] = {
        {left_border, 48 + 12, ""},
        {left_border, 48 + 69,
         " Info: No bar on line 120: add one with the toolbar's Add button for the left border"},
        {right_border, 48 + 12,
         " Info: No bar on line 63: add one with the toolbar's Add button for the right border"},
        {left_border, 10, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        controls_update_main_statusbar("");
        test_send_button(c.border(), GDK_BUTTON_PRESS, 1, 10, c.y);
        EXPECT_EQ(test_statusbar_text(), c.status);
    }
    // The bar selected by the first case is still selected: presses that hit no bar do not clear
    // the selection.
    EXPECT_EQ(selected_start("treeview_rasters_left"), 60);
}

TEST_F(RoutingTest, CompactClickOnTheRightBorderMovesTheRightSelection)
{
    interface_extended = 0;
    settle_with_focus_elsewhere();
    test_send_button(right_border(), GDK_BUTTON_PRESS, 1, 10, 48 + 30);
    EXPECT_EQ(right_selection(), (Selection{81, 81, 0}));
    EXPECT_EQ(left_selection(), (Selection{51, 51, 0}));
    EXPECT_TRUE(gtk_widget_is_focus(right_border()));
    EXPECT_TRUE(test_redraw_pending(right_border()));
    EXPECT_FALSE(test_redraw_pending(left_border()));
}

TEST_F(RoutingTest, OnlyTheFirstButtonsSingleAndDoublePressAreTaken)
{
    interface_extended = 0;
    const struct {
        GdkEventType type;
        guint button;
    } ignored[] = {{GDK_BUTTON_PRESS, 2}, {GDK_BUTTON_PRESS, 3}, {GDK_2BUTTON_PRESS, 3},
                   {GDK_3BUTTON_PRESS, 1}};
    for (const auto &press : ignored) {
        SCOPED_TRACE(press.button);
        settle_with_focus_elsewhere();
        test_send_button(left_border(), press.type, press.button, 10, 48 + 30);
        EXPECT_EQ(left_selection(), (Selection{51, 51, 0}));
        EXPECT_TRUE(gtk_widget_is_focus(test_widget("treeview_rasters_left")));
        EXPECT_FALSE(test_redraw_pending(left_border()));
    }
}

TEST_F(RoutingTest, CompactKeysPaintAndMoveWithTheLocksMaskedOff)
{
    interface_extended = 0;
    gtk_widget_grab_focus(left_border());
    set_left_selection(100, 100, 0);
    test_process_events();

    // Digit 3 paints colour 2, one less than the digit, and moves the cursor down a line. Caps
    // Lock and Num Lock are held on and must not change the key's meaning.
    test_send_key(window_main, GDK_3, GDK_LOCK_MASK | GDK_MOD2_MASK);
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 100), 2);
    EXPECT_EQ(left_selection(), (Selection{101, 101, 0}));
    EXPECT_TRUE(test_redraw_pending(left_border()));

    // Num Lock on: Shift with Down is still Shift alone and extends the block.
    test_process_events();
    test_send_key(window_main, GDK_Down, GDK_SHIFT_MASK | GDK_MOD2_MASK);
    // The block keeps its start at 101 while its end moves to 102.
    EXPECT_EQ(left_selection(), (Selection{101, 102, 1}));
    EXPECT_TRUE(test_redraw_pending(left_border()));
    EXPECT_EQ(rasterarray_get_color_at_index(side_right, 100), raster_no_bar);
}

TEST_F(RoutingTest, KeysTheEditorRefusesCauseNoRedrawButAreConsumed)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        interface_extended = mode;
        gtk_widget_grab_focus(right_border());
        test_process_events();
        // None of these has a use on the right border in either mode: the digits for colours 0 to
        // 7 end at 8. Focus staying put shows that Left and Tab did not go on to the toolkit.
        for (guint key : {guint(GDK_Left), guint(GDK_Tab), guint(GDK_9)}) {
            test_send_key(window_main, key);
            EXPECT_FALSE(test_redraw_pending(right_border())) << key;
            EXPECT_TRUE(gtk_widget_is_focus(right_border())) << key;
        }
    }
}

TEST_F(RoutingTest, ExtendedClicksAndKeysReachTheBarLists)
{
    interface_extended = 1;
    rastermodel_append_bar(model_rasters_left, {60, 10, 3});
    rastermodel_append_bar(model_rasters_left, {100, 5, 4});
    // Same line as a left bar but another colour, so a click or key that reached the wrong list
    // would be visible.
    rastermodel_append_bar(model_rasters_right, {100, 5, 7});

    // Zoom 3, y 3 * (100 - 3) + 2 is raster line 100.
    test_set_zoom(3);
    settle_with_focus_elsewhere();
    test_send_button(left_border(), GDK_BUTTON_PRESS, 1, 30, 3 * 97 + 2.5);
    EXPECT_EQ(selected_start("treeview_rasters_left"), 100);
    EXPECT_EQ(selected_start("treeview_rasters_right"), 0);
    EXPECT_TRUE(gtk_widget_is_focus(left_border()));
    EXPECT_TRUE(test_redraw_pending(left_border()));

    test_process_events();
    test_send_key(window_main, GDK_e, GDK_LOCK_MASK);  // the letter row gives 8 to 15
    EXPECT_EQ(bars(model_rasters_left), (std::vector<Bar>{{60, 10, 3}, {100, 5, 10}}));
    EXPECT_TRUE(test_redraw_pending(left_border()));

    test_process_events();
    // Up goes to the previous bar in the list, from 100 to 60, not to the previous line.
    test_send_key(window_main, GDK_Up);
    EXPECT_EQ(selected_start("treeview_rasters_left"), 60);
    EXPECT_EQ(bars(model_rasters_right), (std::vector<Bar>{{100, 5, 7}}));
}

TEST_F(RoutingTest, ToolbarCommandsWaitForAPicture)
{
    state_drop_picture();
    rastermodel_append_bar(model_rasters_left, {80, 2, 3});
    GtkTreeIter first;
    gtk_tree_model_get_iter_first(GTK_TREE_MODEL(model_rasters_left), &first);
    // Selects the bar, so that the remove command would have something to delete if it ran without
    // a picture.
    rastermodel_move_cursor(GTK_TREE_VIEW(test_widget("treeview_rasters_left")),
                            GTK_TREE_MODEL(model_rasters_left), &first);
    // Were a confirmation shown, it would be answered No and counted.
    int confirmations = 0;
    // A dialog that ran its own main loop would block the click, but this timer still fires there
    // and answers it. Returning TRUE keeps it running for all five buttons.
    const guint watcher = g_timeout_add(
        10,
        [](gpointer count) -> gboolean {
            if (GtkWindow *dialog = test_find_window("Confirmation request")) {
                ++*static_cast<int *>(count);
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
            }
            return TRUE;
        },
        &confirmations);
    for (const char *button : {"toolbutton_add_bar_left", "toolbutton_remove_bar_left",
                               "toolbutton_add_bar_right", "toolbutton_remove_bar_right",
                               "toolbutton_delete_all_bars"}) {
        SCOPED_TRACE(button);
        controls_update_main_statusbar("");
        click_tool(button);
        EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    }
    // The timer holds a pointer to the local counter, so it must be removed before the function
    // ends.
    g_source_remove(watcher);
    EXPECT_EQ(confirmations, 0);
    EXPECT_EQ(bars(model_rasters_left), (std::vector<Bar>{{80, 2, 3}}));
    EXPECT_EQ(bars(model_rasters_right), (std::vector<Bar>{}));
}

TEST_F(RoutingTest, ToolbarAddsAndRemovesBarsOnItsSide)
{
    test_process_events();
    click_tool("toolbutton_add_bar_left");
    click_tool("toolbutton_add_bar_left");
    // With nothing on the side a new bar starts at 51, one line high in colour 1. The second
    // follows directly: 51 + 1 = 52.
    EXPECT_EQ(bars(model_rasters_left), (std::vector<Bar>{{51, 1, 1}, {52, 1, 1}}));
    EXPECT_TRUE(test_redraw_pending(left_border()));
    EXPECT_FALSE(test_redraw_pending(right_border()));

    test_process_events();
    click_tool("toolbutton_add_bar_right");
    EXPECT_EQ(bars(model_rasters_right), (std::vector<Bar>{{51, 1, 1}}));
    EXPECT_TRUE(test_redraw_pending(right_border()));

    GtkTreeIter first;
    gtk_tree_model_get_iter_first(GTK_TREE_MODEL(model_rasters_left), &first);
    // Removal works on the selected bar, so the first is selected here and the one at 52 must
    // survive.
    rastermodel_move_cursor(GTK_TREE_VIEW(test_widget("treeview_rasters_left")),
                            GTK_TREE_MODEL(model_rasters_left), &first);
    // Moving the cursor queues a redraw of its own, which has to be finished before the removal is
    // checked for one.
    test_process_events();
    click_tool("toolbutton_remove_bar_left");
    EXPECT_EQ(bars(model_rasters_left), (std::vector<Bar>{{52, 1, 1}}));
    EXPECT_TRUE(test_redraw_pending(left_border()));
    click_tool("toolbutton_remove_bar_right");
    EXPECT_EQ(bars(model_rasters_right), (std::vector<Bar>{{51, 1, 1}}));  // none selected
}

TEST_F(RoutingTest, DeleteAllAsksFirstAndClearsBothListsOnYes)
{
    rastermodel_append_bar(model_rasters_left, {80, 2, 3});
    rastermodel_append_bar(model_rasters_right, {90, 2, 4});
    // The borders show the bars, so that deleting them changes what they show: a border
    // repaints only the rows that differ from those it painted last.
    screen_queue_redraw_side_borders();
    test_process_events();
    for (TestAnswer answer : {TestAnswer::no, TestAnswer::escape}) {
        // The answer is arranged before the click, because the click returns only after the
        // command has run to its end.
        test_answer_confirmation(answer);
        click_tool("toolbutton_delete_all_bars");
        EXPECT_EQ(bars(model_rasters_left).size(), 1u);
        EXPECT_EQ(bars(model_rasters_right).size(), 1u);
    }
    // Clears redraws left from the refused attempts, so those checked below come from the
    // deletion.
    test_process_events();
    std::string question;
    // Also captures the text, whose total and counts per side must match the lists: 1 + 1 = 2.
    test_answer_confirmation(TestAnswer::yes, &question);
    click_tool("toolbutton_delete_all_bars");
    EXPECT_EQ(question, "WARNING!!!\n\nAre you sure you want to proceed?\n\nAll 2 bars of both "
                        "borders will be deleted: 1 on the left, 1 on the right.");
    EXPECT_TRUE(bars(model_rasters_left).empty());
    EXPECT_TRUE(bars(model_rasters_right).empty());
    EXPECT_TRUE(test_redraw_pending(left_border()));
    EXPECT_TRUE(test_redraw_pending(right_border()));
}

TEST_F(RoutingTest, CursorChangesRedrawTheirOwnSide)
{
    rastermodel_append_bar(model_rasters_right, {90, 2, 4});
    // Appending the bar may itself queue a redraw; it is finished here so that the check sees the
    // cursor change alone.
    test_process_events();
    GtkTreeIter first;
    gtk_tree_model_get_iter_first(GTK_TREE_MODEL(model_rasters_right), &first);
    rastermodel_move_cursor(GTK_TREE_VIEW(test_widget("treeview_rasters_right")),
                            GTK_TREE_MODEL(model_rasters_right), &first);
    EXPECT_TRUE(test_redraw_pending(right_border()));
    EXPECT_FALSE(test_redraw_pending(left_border()));
}

TEST_F(RoutingTest, SelectBorderCommandsGiveTheFocus)
{
    // Focus starts on neither border, so both commands have to move it.
    settle_with_focus_elsewhere();
    test_activate("menuitem_select_right_border");
    EXPECT_TRUE(gtk_widget_is_focus(right_border()));
    test_activate("menuitem_select_left_border");
    EXPECT_TRUE(gtk_widget_is_focus(left_border()));
}

}  // namespace
