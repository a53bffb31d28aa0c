// SPDX-License-Identifier: GPL-2.0-or-later
// The bar lists of extended mode, driven through the main window's real tree views, their
// cell editors, the toolbar and the border areas: adding with the gap search, removing,
// deleting all, cell editing, the key table, clicks, the export table and the lists' copies.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/holders.h"
#include "picture/palette.h"
#include "raster/bars_window.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/window/app.h"
#include "support/window/raster_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

// Looks the view up by name in the main window at each call, so the tests hold no view pointer
// that could outlive its window.
GtkTreeView *treeview(const char *name)
{
    return GTK_TREE_VIEW(lookup_widget(window_main, name));
}

GtkTreeView *left_view()
{
    return treeview("treeview_rasters_left");
}

GtkTreeView *right_view()
{
    return treeview("treeview_rasters_right");
}

// Lets a test parametrised by side pick its own list and, through raster_other_side, the list that
// must stay untouched.
GtkTreeView *view_of(int side)
{
    return side == side_left ? left_view() : right_view();
}

GtkWidget *border_of(int side)
{
    return side == side_left ? drawingarea_left_border : drawingarea_right_border;
}

GtkListStore *list_of(GtkTreeView *view)
{
    return GTK_LIST_STORE(gtk_tree_view_get_model(view));
}

BarList bars_of(GtkTreeView *view)
{
    // Reads the rows out of the list store itself. The test of the lists' copies relies on this as
    // the reading to compare rastermodel_get_all_bars with.
    return raster_bars_of(list_of(view));
}

void add_rows(GtkTreeView *view, const BarList &bars)
{
    raster_add_rows(list_of(view), bars);
}

// The index of the one selected row, -1 for none.
int selected_row(GtkTreeView *view)
{
    GtkTreeModel *model = nullptr;
    GtkTreeIter iter;
    GtkTreeSelection *selection = gtk_tree_view_get_selection(view);
    // The count is asked first because gtk_tree_selection_get_selected may not be called in
    // multiple selection mode, while counting works in that mode too. With several rows selected
    // the condition ends at the count and the result is -1.
    if (gtk_tree_selection_count_selected_rows(selection) != 1 ||
        !gtk_tree_selection_get_selected(selection, &model, &iter))
        return -1;
    GtkTreePath *path = gtk_tree_model_get_path(model, &iter);
    // The list is flat, so the path has one index, the row number. The index array belongs to the
    // path and has to be read before the path is freed.
    const int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

// Types `text` into the cell as a user would: the cell's editor opens on the row, takes
// the text and is activated with Return.
void edit_cell(GtkTreeView *view, int row, int column, const char *text)
{
    // The -1 ends the variable argument list of indices; it is not a part of the path.
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    // The final TRUE starts editing at once. The cell's editor then takes the keyboard focus,
    // which is how the next lines find it; the cursor also selects the row.
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, column), TRUE);
    gtk_tree_path_free(path);
    GtkWidget *editor = gtk_window_get_focus(GTK_WINDOW(window_main));
    // A failed ASSERT leaves only this helper, not the calling test, which goes on and reports its
    // own mismatches as well.
    ASSERT_TRUE(GTK_IS_ENTRY(editor));
    gtk_entry_set_text(GTK_ENTRY(editor), text);
    // Activating the entry is what Return does in it: editing ends and the cell renderer reports
    // the new text to the list's handler.
    gtk_widget_activate(editor);
    test_handle_pending_events();
}

// Opens the editor of a cell as a click into it does, and leaves it open. The editor closes
// when its window loses the X server's focus, which test programs sharing the server take
// from each other at any time; so the helpers below hand their events straight to the
// toolkit and let the main loop run only once the edit is over.
// Tells the main window that it has gained or lost the keyboard focus, as the X server does
// when the user moves to another window and back.
void set_window_focused(bool focused)
{
    GdkEvent *event = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    // Without the extra reference the main window's GdkWindow would lose one at each call.
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_main)));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = focused;
    // Hands the event to GTK directly. The focus state has changed when this returns, without a
    // turn of the main loop and without asking the X server.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Does the first half of edit_cell and stops there: no text, no activation and no main loop. The
// widget returned is just whatever has the focus, possibly null when no editor opened, so callers
// check it with GTK_IS_ENTRY before using it. The reference stays with GTK; a caller that needs
// the editor after it closes must take its own.
GtkWidget *open_cell_editor(GtkTreeView *view, int row, int column)
{
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, column), TRUE);
    gtk_tree_path_free(path);
    return gtk_window_get_focus(GTK_WINDOW(window_main));
}

// A click on a tool button with the first mouse button: the pointer enters the button, then
// presses and releases it.
void press_toolbutton(const char *name)
{
    // The tool item is only a container. The button inside it is the widget that handles pointer
    // events.
    GtkWidget *button = gtk_bin_get_child(GTK_BIN(lookup_widget(window_main, name)));
    ASSERT_TRUE(GTK_IS_BUTTON(button)) << name;
    // The order matters. GtkButton emits "clicked" on release only if it saw the press before and
    // believes the pointer to be inside, and it learns the latter from the enter event. Without
    // that event the press and release would do nothing.
    for (const GdkEventType type : {GDK_ENTER_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent *event = gdk_event_new(type);
        // GtkButton receives its pointer events on this separate input window, not on the window
        // it draws in. The reference is given up again by gdk_event_free.
        event->any.window = GDK_WINDOW(g_object_ref(GTK_BUTTON(button)->event_window));
        event->any.send_event = TRUE;
        if (type == GDK_ENTER_NOTIFY) {
            event->crossing.time = GDK_CURRENT_TIME;
            // GtkButton disregards an enter event whose detail is GDK_NOTIFY_INFERIOR; this detail
            // stands for a pointer arriving from elsewhere.
            event->crossing.detail = GDK_NOTIFY_NONLINEAR;
        } else {
            event->button.time = GDK_CURRENT_TIME;
            // GtkButton reacts to the first mouse button alone.
            event->button.button = 1;
            event->button.x = 4;
            event->button.y = 4;
            event->button.device = gdk_device_get_core_pointer();
        }
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

// Types `text` into whatever has the keyboard focus and presses Return.
void type_and_enter(const char *text)
{
    // The keys go out one by one without running the main loop between them, so an open editor
    // cannot lose the focus halfway through the text. The cast to guchar keeps a char above 127
    // from turning into a huge code point where char is signed.
    for (const char *ch = text; *ch; ch++)
        test_send_key(window_main, gdk_unicode_to_keyval(static_cast<guchar>(*ch)));
    test_send_key(window_main, GDK_KEY_Return);
    test_handle_pending_events();
}

// Emits the signal directly, with no pointer events and no button state involved. That is enough
// where a test cares about the handler's effect; the tests with an open editor use
// press_toolbutton, because there the way a real click treats the focus is the point.
void click_toolbutton(const char *name)
{
    g_signal_emit_by_name(lookup_widget(window_main, name), "clicked");
    test_handle_pending_events();
}

class RasterModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_interface_extended");
        test_choose_radio_item("menuitem_zoom_1x");
        // The add buttons do nothing without a picture, so the tests that use them depend on this
        // step.
        test_take_picture();
        // Clears both lists directly, without the confirmation dialog that the toolbar button
        // opens.
        rastermodel_delete_all_bars();
        test_handle_pending_events();
    }
    void TearDown() override
    {
        // Two tests switch the left view to multiple selection. Restoring it here rather than at
        // their end also covers a test that a failed ASSERT cut short.
        gtk_tree_selection_set_mode(gtk_tree_view_get_selection(left_view()),
                                    GTK_SELECTION_SINGLE);
        state_drop_picture();
    }
};

TEST_F(RasterModelTest, TreeViewsShowThreeEditableColumns)
{
    for (GtkTreeView *view : {left_view(), right_view()}) {
        const char *titles[] = {"Line", "Height", "Color"};
        for (int column = 0; column < 3; column++) {
            GtkTreeViewColumn *tree_column = gtk_tree_view_get_column(view, column);
            ASSERT_NE(tree_column, nullptr);
            EXPECT_STREQ(gtk_tree_view_column_get_title(tree_column), titles[column]);
            // The Color column shows a swatch before the number.
            GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(tree_column));
            // Decides both the number of renderers expected and the kind of the first one: two
            // with a pixbuf renderer in front for Color, a single text renderer for the others.
            const bool swatch = column == RASTERBAR_COLUMN_COLOR;
            ASSERT_EQ(g_list_length(cells), swatch ? 2u : 1u);
            EXPECT_EQ(bool(GTK_IS_CELL_RENDERER_PIXBUF(cells->data)), swatch);
            // The text renderer is the last in its column with or without a swatch, so one
            // expression finds it in all three columns.
            GObject *text = G_OBJECT(g_list_last(cells)->data);
            ASSERT_TRUE(GTK_IS_CELL_RENDERER_TEXT(text));
            gboolean editable = FALSE;
            float xalign = -1;
            g_object_get(text, "editable", &editable, "xalign", &xalign, nullptr);
            EXPECT_TRUE(editable);
            EXPECT_EQ(xalign, 0.0f);
            // The renderer itself carries the number of its column, which lets a handler shared
            // between columns tell which value was edited.
            EXPECT_EQ(GPOINTER_TO_INT(g_object_get_data(text, "column")), column);
            // Frees the list nodes only; the renderers still belong to the column.
            g_list_free(cells);
        }
        EXPECT_EQ(gtk_tree_view_get_column(view, 3), nullptr);
        // With the search enabled, GTK would take characters typed on the view for its own search
        // box.
        EXPECT_FALSE(gtk_tree_view_get_enable_search(view));
    }
    EXPECT_EQ(gtk_tree_view_get_model(left_view()), GTK_TREE_MODEL(model_rasters_left));
    EXPECT_EQ(gtk_tree_view_get_model(right_view()), GTK_TREE_MODEL(model_rasters_right));
}

// --- Adding ------------------------------------------------------------------------

struct AddCase {
    const char *name;
    BarList before;
    // The start line expected for the new bar, which also decides where the test inserts it into
    // its expected list.
    int new_line;  // 0: no bar is added
};

const AddCase add_cases[] = {
    {"empty list", {}, 51},
    {"below the last bar", {{51, 10, 2}}, 61},
    {"below the bar that ends last", {{51, 100, 2}, {60, 5, 3}}, 151},
    {"onto the last line", {{51, 199, 2}}, 250},
    {"height 0 ends before its start", {{51, 10, 2}, {100, 0, 3}}, 100},
    {"full list without gap goes to 51", {{51, 100, 2}, {151, 100, 3}}, 51},
    {"gap between two bars", {{51, 50, 2}, {151, 100, 3}}, 101},
    {"gap above the first bar", {{60, 191, 2}}, 51},
    {"gap inside a longer earlier bar", {{51, 150, 2}, {60, 5, 3}, {80, 171, 4}}, 65},
    {"gap on the last line is refused", {{51, 199, 2}, {251, 1, 3}}, 0},
};

// Pairs each case with a side, so both lists are held to the same table.
class RasterModelAddTest : public RasterModelTest,
                           public testing::WithParamInterface<std::tuple<AddCase, int>> {};

TEST_P(RasterModelAddTest, AddsOneWhiteLineBarWhereTheGapSearchSays)
{
    const auto &[c, side] = GetParam();
    GtkTreeView *view = view_of(side);
    GtkTreeView *other = view_of(raster_other_side(side));
    add_rows(view, c.before);
    // A selected bar in the other list shows afterwards that the button touched neither the rows
    // nor the selection there.
    add_rows(other, {{120, 3, 7}});
    raster_select_row(other, 0);

    click_toolbutton(side == side_left ? "toolbutton_add_bar_left" : "toolbutton_add_bar_right");

    // Starts from the rows as given, which works because each case lists them by ascending start
    // line, the order in which the list returns them.
    BarList expected = c.before;
    if (c.new_line) {
        // A new bar with the start line of a bar already there goes after it.
        auto place = std::ranges::upper_bound(expected, c.new_line, {}, &RasterBar::start);
        // Height 1 and colour 1 are what a new bar starts with. In the full list the insertion
        // point for 51 lies behind {51, 100, 2}, so the new bar becomes the second row.
        expected.insert(place, RasterBar{c.new_line, 1, 1});
    }
    EXPECT_EQ(bars_of(view), expected);
    // Adding does not select the new bar; nothing was selected in this view before, and nothing is
    // afterwards.
    EXPECT_EQ(selected_row(view), -1);
    EXPECT_EQ(bars_of(other), (BarList{{120, 3, 7}}));
    EXPECT_EQ(selected_row(other), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterModelAddTest,
                         testing::Combine(testing::ValuesIn(add_cases),
                                          testing::Values(side_left, side_right)),
                         RasterSideCaseName());

// The pixels of `pixels` that have exactly the colour `index` of `palette`.
int pixels_in_colour(GdkPixbuf *pixels, const PaletteRgb &palette, int index)
{
    const auto &rgb = palette[index];
    // Packs red, green and blue into one number, red highest, so that a pixel can be compared in a
    // single step.
    const guint32 packed = guint32(rgb[0]) << 16 | guint32(rgb[1]) << 8 | rgb[2];
    int count = 0;
    for (int y = 0; y < gdk_pixbuf_get_height(pixels); y++)
        for (int x = 0; x < gdk_pixbuf_get_width(pixels); x++)
            count += test_pixel(pixels, x, y) == packed;
    return count;
}

// Each bar's Color cell shows a swatch of its colour, 16 x 12 pixels, in the palette chosen
// last; a palette change repaints it.
TEST_F(RasterModelTest, ColorColumnShowsASwatchInTheCurrentPalette)
{
    // The structure refers to the palette tables instead of copying them. Each round looks for the
    // colours of all three palettes: those of the chosen one must fill a swatch, those of the
    // other two must be absent, which would catch a swatch left unpainted after the change.
    const struct {
        const char *item;
        const PaletteRgb &rgb;
    } palettes[] = {{"menuitem_palette_high_contrast", palette_hc_rgb},
                    {"menuitem_palette_colodore", palette_colodore_rgb},
                    {"menuitem_palette_peptos", palette_rgb}};
    state_drop_picture();
    // One bar per colour, so the pixels of colour 6 or 10 belong to exactly one swatch and the
    // expected count is 16 * 12 = 192.
    add_rows(left_view(), {{60, 1, 6}, {80, 2, 10}});
    for (const auto &shown : palettes) {
        SCOPED_TRACE(shown.item);
        test_choose_radio_item(shown.item);
        // The holder owns the pixbuf read from the view and releases it at the end of each round.
        const PixbufHolder pixels(test_read_widget_pixels(GTK_WIDGET(left_view())));
        for (const auto &other : palettes)
            for (int colour : {6, 10}) {
                const int count = pixels_in_colour(pixels.get(), other.rgb, colour);
                // Comparing addresses is enough, since both loops walk the same array by
                // reference.
                if (&other == &shown)
                    EXPECT_EQ(count, 16 * 12) << colour;
                else
                    EXPECT_EQ(count, 0) << other.item << " " << colour;
            }
    }
}

TEST_F(RasterModelTest, AddingNeedsAPicture)
{
    // Takes away the picture that SetUp made, the one condition in which this test differs from
    // the adding case with an empty list.
    state_drop_picture();
    click_toolbutton("toolbutton_add_bar_left");
    EXPECT_TRUE(bars_of(left_view()).empty());
}

TEST_F(RasterModelTest, ListsStaySortedByStartLine)
{
    // Inserted out of order on purpose; the rows must come back by start line, each with its own
    // colour still attached.
    add_rows(left_view(), {{200, 1, 1}, {60, 1, 2}, {120, 1, 3}, {51, 1, 4}});
    EXPECT_EQ(bars_of(left_view()),
              (BarList{{51, 1, 4}, {60, 1, 2}, {120, 1, 3}, {200, 1, 1}}));
}

// The list is read whole from a copy that follows its row signals; after every kind of
// change the copy must hold the rows, and a copy handed out before must keep what it held.
TEST_F(RasterModelTest, ReadingAListWholeAgreesWithItsRowsAfterEveryChange)
{
    GtkListStore *list = list_of(left_view());
    // Changes one value in place, past the model's own functions, so that only the store's row
    // signals can tell the copy about it.
    const auto set_row = [&](int row, int column, int value) {
        GtkTreeIter iter;
        ASSERT_TRUE(gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list), &iter, nullptr, row));
        gtk_list_store_set(list, &iter, column, value, -1);
    };
    const auto remove_row = [&](int row) {
        GtkTreeIter iter;
        ASSERT_TRUE(gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(list), &iter, nullptr, row));
        gtk_list_store_remove(list, &iter);
    };
    // The changes build on each other, so their order is part of the test. After the insert the
    // rows start at 60, 120 and 200; moving row 0 to 230 leaves 120, 200, 230; removing row 1
    // leaves 120 and 230. The rewrite then has the same two start lines, whereas the refill brings
    // three bars in place of two.
    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"rows inserted", [&] { add_rows(left_view(), {{200, 1, 1}, {60, 2, 2}, {120, 3, 3}}); }},
        {"a colour set", [&] { set_row(1, RASTERBAR_COLUMN_COLOR, 9); }},
        {"a start line moving its row", [&] { set_row(0, RASTERBAR_COLUMN_LINE, 230); }},
        {"a row removed", [&] { remove_row(1); }},
        {"rows rewritten in place",
         [&] { rastermodel_replace_bars(list, {{120, 5, 4}, {230, 1, 1}}); }},
        {"the list refilled",
         [&] { rastermodel_replace_bars(list, {{51, 1, 0}, {52, 1, 1}, {99, 9, 9}}); }},
        {"the list cleared", [&] { rastermodel_clear_list(list); }},
        {"a bar added", [&] { rastermodel_append_bar(list, {70, 1, 5}); }},
    };
    for (const auto &c : changes) {
        // Kept across the change, so the list has to update itself while someone still holds its
        // earlier copy.
        const RasterBarsShared before = rastermodel_shared_bars(list);
        // A separate copy by value, against which the shared one is checked for having been
        // written to.
        const BarList held = *before;
        c.make();
        EXPECT_EQ(rastermodel_get_all_bars(list), bars_of(left_view())) << "after " << c.change;
        EXPECT_EQ(*before, held) << "after " << c.change;
    }
}

// --- Removing ------------------------------------------------------------------------

TEST_F(RasterModelTest, RemovingSelectsTheFollowingBar)
{
    add_rows(right_view(), {{60, 1, 2}, {70, 1, 3}, {80, 1, 4}});
    // Row 1 is the bar at 70. After its removal the bar at 80 moves up into row 1, so the selected
    // index stays the same while the bar behind it is another.
    raster_select_row(right_view(), 1);
    click_toolbutton("toolbutton_remove_bar_right");
    EXPECT_EQ(bars_of(right_view()), (BarList{{60, 1, 2}, {80, 1, 4}}));
    EXPECT_EQ(selected_row(right_view()), 1);
}

TEST_F(RasterModelTest, RemovingTheLastBarLeavesNoSelection)
{
    add_rows(left_view(), {{60, 1, 2}, {70, 1, 3}});
    // No bar follows the last row, so there is nothing to pass the selection on to; it does not
    // fall back to the bar above.
    raster_select_row(left_view(), 1);
    click_toolbutton("toolbutton_remove_bar_left");
    EXPECT_EQ(bars_of(left_view()), (BarList{{60, 1, 2}}));
    EXPECT_EQ(selected_row(left_view()), -1);
}

TEST_F(RasterModelTest, RemovingWithoutExactlyOneSelectedBarDoesNothing)
{
    add_rows(left_view(), {{60, 1, 2}, {70, 1, 3}});
    // No row is selected yet: the first of the two ways to miss the condition. The second, with
    // both rows selected, follows below.
    click_toolbutton("toolbutton_remove_bar_left");
    EXPECT_EQ(bars_of(left_view()).size(), 2u);

    GtkTreeSelection *selection = gtk_tree_view_get_selection(left_view());
    // Single mode cannot hold two selected rows, hence the switch; TearDown sets the mode back.
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
    gtk_tree_selection_select_all(selection);
    click_toolbutton("toolbutton_remove_bar_left");
    EXPECT_EQ(bars_of(left_view()).size(), 2u);
}

// --- Deleting all --------------------------------------------------------------------

TEST_F(RasterModelTest, DeleteAllEmptiesBothListsAfterYes)
{
    add_rows(left_view(), {{60, 1, 2}});
    add_rows(right_view(), {{70, 1, 3}, {90, 2, 4}});
    // The answer has to be arranged before the click, since the checks right after it expect the
    // dialog to have been answered already.
    test_when_window("Confirmation request", [](GtkWindow *dialog) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    });
    click_toolbutton("toolbutton_delete_all_bars");
    EXPECT_TRUE(bars_of(left_view()).empty());
    EXPECT_TRUE(bars_of(right_view()).empty());
    // The lists stay attached to their views and take new bars.
    EXPECT_EQ(gtk_tree_view_get_model(left_view()), GTK_TREE_MODEL(model_rasters_left));
    // With an empty list the new bar must land on 51, which shows that no trace of the bar at 70
    // or 90 is left in the search.
    click_toolbutton("toolbutton_add_bar_right");
    EXPECT_EQ(bars_of(right_view()), (BarList{{51, 1, 1}}));
}

// The question names what Delete all deletes below the warning it always gave.
TEST_F(RasterModelTest, DeleteAllSaysHowManyBarsOfWhichBorderGo)
{
    const struct {
        BarList left, right;
        const char *deleted;
    } cases[] = {
        {{{60, 1, 2}, {61, 1, 3}, {62, 1, 4}}, {{70, 1, 3}, {90, 2, 4}},
         "All 5 bars of both borders will be deleted: 3 on the left, 2 on the right."},
        {{{60, 1, 2}}, {{70, 1, 3}},
         "All 2 bars of both borders will be deleted: 1 on the left, 1 on the right."},
        {{{60, 1, 2}, {60, 4, 3}}, {}, "All 2 bars of the left border will be deleted."},
        {{{60, 1, 2}}, {}, "The 1 bar of the left border will be deleted."},
        {{}, {{70, 1, 3}}, "The 1 bar of the right border will be deleted."},
        {{}, {{70, 1, 3}, {80, 1, 3}}, "All 2 bars of the right border will be deleted."},
        {{}, {}, "Neither border has a bar to delete."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deleted);
        // The round before was answered with no, so its bars are still there and have to go before
        // the next pair is filled in.
        rastermodel_delete_all_bars();
        add_rows(left_view(), c.left);
        add_rows(right_view(), c.right);
        std::string question;
        // Answering no leaves the lists alone, so one click yields the question's text and also
        // shows that asking deletes nothing.
        test_answer_confirmation(TestAnswer::no, &question);
        click_toolbutton("toolbutton_delete_all_bars");
        EXPECT_EQ(question, std::string("WARNING!!!\n\nAre you sure you want to proceed?\n\n") +
                                c.deleted);
        EXPECT_EQ(bars_of(left_view()), c.left);
        EXPECT_EQ(bars_of(right_view()), c.right);
    }
}

TEST_F(RasterModelTest, DeleteAllKeepsTheBarsAfterNo)
{
    add_rows(left_view(), {{60, 1, 2}});
    // Same arrangement as for yes; only the response differs, so the surviving bar can be put down
    // to the answer.
    test_when_window("Confirmation request", [](GtkWindow *dialog) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
    });
    click_toolbutton("toolbutton_delete_all_bars");
    EXPECT_EQ(bars_of(left_view()), (BarList{{60, 1, 2}}));
}

// --- Cell editing --------------------------------------------------------------------

struct EditCase {
    const char *name;
    RasterBar before;
    int column;
    const char *text;
    // The bar expected afterwards. Equal to `before` means that the value is refused, and the test
    // also derives the expected status text from that.
    RasterBar after;
};

const EditCase edit_cases[] = {
    {"line 250 accepted", {100, 1, 3}, 0, "250", {250, 1, 3}},
    {"line 51 accepted", {100, 1, 3}, 0, "51", {51, 1, 3}},
    {"line 300 dropped", {100, 1, 3}, 0, "300", {100, 1, 3}},
    {"line 50 dropped", {100, 1, 3}, 0, "50", {100, 1, 3}},
    {"line -1 dropped", {100, 1, 3}, 0, "-1", {100, 1, 3}},
    {"line without digits dropped", {100, 1, 3}, 0, "abc", {100, 1, 3}},
    {"empty line dropped", {100, 1, 3}, 0, "", {100, 1, 3}},
    {"line beyond the int range dropped", {100, 1, 3}, 0, "99999999999", {100, 1, 3}},
    {"line beyond the long range dropped", {100, 1, 3}, 0, "99999999999999999999999", {100, 1, 3}},
    {"line wrapping to a valid int dropped", {100, 1, 3}, 0, "4294967347", {100, 1, 3}},
    {"line with blanks, sign and trailing text", {100, 1, 3}, 0, "  +120abc", {120, 1, 3}},
    {"line shortens the bar to end on 250", {200, 50, 3}, 0, "240", {240, 11, 3}},
    {"line keeps a bar that fits", {200, 50, 3}, 0, "150", {150, 50, 3}},
    {"height 0 accepted", {100, 5, 3}, 1, "0", {100, 0, 3}},
    {"height 200 shortened to end on 250", {100, 5, 3}, 1, "200", {100, 151, 3}},
    {"height 201 dropped", {100, 5, 3}, 1, "201", {100, 5, 3}},
    {"height -1 dropped", {100, 5, 3}, 1, "-1", {100, 5, 3}},
    {"height beyond the int range dropped", {100, 5, 3}, 1, "-99999999999", {100, 5, 3}},
    {"colour 15 accepted", {100, 5, 3}, 2, "15", {100, 5, 15}},
    {"colour 0 accepted", {100, 5, 3}, 2, "0", {100, 5, 0}},
    {"colour 16 dropped", {100, 5, 3}, 2, "16", {100, 5, 3}},
    {"colour -1 dropped", {100, 5, 3}, 2, "-1", {100, 5, 3}},
    {"colour beyond the int range dropped", {100, 5, 3}, 2, "99999999999", {100, 5, 3}},
};

class RasterModelEditTest : public RasterModelTest,
                            public testing::WithParamInterface<EditCase> {};

// A dropped value says why in the status bar, by its column; a value taken says nothing.
TEST_P(RasterModelEditTest, ChecksTheRangeOfTheColumn)
{
    // Indexed by the column number, like the titles below, so both arrays have to keep the order
    // Line, Height, Color.
    const char *reasons[] = {"a bar starts on a line from 51 to 250",
                             "a bar is 0 to 200 lines high",
                             "a colour is a number from 0 to 15"};
    const char *titles[] = {"Line", "Height", "Color"};
    const EditCase &c = GetParam();
    add_rows(left_view(), {c.before});
    // The same bar on the right would show an edit that reached the wrong list.
    add_rows(right_view(), {c.before});
    // Empties the status bar first, so that a message from an earlier action cannot be mistaken
    // for one about this edit.
    controls_update_main_statusbar("");
    edit_cell(left_view(), 0, c.column, c.text);
    EXPECT_EQ(bars_of(left_view()), (BarList{c.after}));
    EXPECT_EQ(bars_of(right_view()), (BarList{c.before}));
    const RasterBar bar = bars_of(left_view())[0];
    // Holds whether the value was taken or not: a bar's last line, start + height - 1, does not go
    // past 250.
    EXPECT_LE(bar.start + bar.height - 1, 250);
    const std::string refused = std::string(" Info: ") + titles[c.column] + " \"" + c.text +
                                "\" not taken: " + reasons[c.column];
    // An unchanged bar is read as a refusal. A new case must therefore not enter an acceptable
    // value that the bar already has, or it would wrongly expect a message.
    EXPECT_EQ(test_statusbar_text(), c.after == c.before ? refused : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterModelEditTest, testing::ValuesIn(edit_cases),
                         RasterCaseName());

TEST_F(RasterModelTest, EditedStartLineMovesTheBarToItsSortedPlace)
{
    add_rows(right_view(), {{60, 1, 2}, {70, 1, 3}, {80, 1, 4}});
    // Row 0 is the bar at 60; as 75 it belongs between 70 and 80 and keeps its colour 2.
    edit_cell(right_view(), 0, 0, "75");
    EXPECT_EQ(bars_of(right_view()), (BarList{{70, 1, 3}, {75, 1, 2}, {80, 1, 4}}));
    // Row numbers follow the new order: row 2 is the bar at 80, which now goes to the top.
    edit_cell(right_view(), 2, 0, "51");
    EXPECT_EQ(bars_of(right_view()), (BarList{{51, 1, 4}, {70, 1, 3}, {75, 1, 2}}));
}

TEST_F(RasterModelTest, EditingRedrawsTheBorder)
{
    state_set_base_color(0);
    add_rows(left_view(), {{51, 1, 3}});
    // Lets the border be drawn with the first colour before the edit, so that the pixel read later
    // depends on the redraw.
    test_process_events();
    edit_cell(left_view(), 0, 2, "5");
    GdkPixbuf *pixels = test_read_widget_pixels(drawingarea_left_border);
    EXPECT_EQ(test_pixel(pixels, 20, 48), raster_palette_pixel(5));
    g_object_unref(pixels);
}

// An open editor stays with the bar it was opened on while the toolbar changes the list:
// tool buttons take no focus, so the editor is still open when the value is entered.
TEST_F(RasterModelTest, OpenEditorFollowsItsBarWhenABarIsAddedAboveIt)
{
    // The two bars cover 52 to 250, so the add button can only use the gap at 51. The new bar thus
    // goes above both and pushes the bar being edited from row 1 to row 2.
    add_rows(left_view(), {{52, 100, 3}, {152, 99, 4}});
    GtkWidget *editor = open_cell_editor(left_view(), 1, RASTERBAR_COLUMN_COLOR);
    ASSERT_TRUE(GTK_IS_ENTRY(editor));
    // A real pointer click is needed here, as the editor must survive what a click does to the
    // focus.
    press_toolbutton("toolbutton_add_bar_left");
    ASSERT_EQ(bars_of(left_view()), (BarList{{51, 1, 1}, {52, 100, 3}, {152, 99, 4}}));
    // Has to be the very same entry; an editor closed and opened again would not prove that the
    // edit went on.
    ASSERT_EQ(gtk_window_get_focus(GTK_WINDOW(window_main)), editor) << "the editor closed";
    // The 9 must reach the bar at 152, now row 2. A handler that remembered the row number would
    // have painted the bar at 52.
    type_and_enter("9");
    EXPECT_EQ(bars_of(left_view()), (BarList{{51, 1, 1}, {52, 100, 3}, {152, 99, 9}}));
}

// Removing the bar whose cell is being edited drops the edit; the bar that moves up into its
// place keeps its values.
TEST_F(RasterModelTest, EditOfARemovedBarIsDropped)
{
    for (const int column : {RASTERBAR_COLUMN_LINE, RASTERBAR_COLUMN_COLOR}) {
        SCOPED_TRACE(column);
        rastermodel_delete_all_bars();
        add_rows(left_view(), {{52, 100, 3}, {152, 99, 4}});
        ASSERT_TRUE(GTK_IS_ENTRY(open_cell_editor(left_view(), 0, column)));
        // Opening the editor placed the cursor on row 0 and so selected it, which makes it the bar
        // that the remove button takes.
        ASSERT_EQ(selected_row(left_view()), 0);
        press_toolbutton("toolbutton_remove_bar_left");
        ASSERT_EQ(bars_of(left_view()), (BarList{{152, 99, 4}}));
        type_and_enter("60");
        EXPECT_EQ(bars_of(left_view()), (BarList{{152, 99, 4}}));
    }
}

// Switching to compact mode hides the lists with an edit still open in them: the typed value
// reaches neither the line arrays, made first, nor the lists, which are made anew from the
// arrays when extended mode returns and which close the editor then at the latest.
// The window need not have the keyboard focus: without it, the border taking the focus
// tells the editor nothing.
TEST_F(RasterModelTest, ModeSwitchDropsAnOpenEdit)
{
    // Runs once with and once without the window's keyboard focus, since a focus change alone
    // cannot be relied on to close the editor in the second case.
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "window focused" : "window not focused");
        rastermodel_delete_all_bars();
        // Set before the editor opens, so the whole life of the edit falls under the same focus
        // state.
        set_window_focused(focused);
        add_rows(left_view(), {{60, 10, 3}});
        GtkWidget *editor = open_cell_editor(left_view(), 0, RASTERBAR_COLUMN_COLOR);
        ASSERT_TRUE(GTK_IS_ENTRY(editor));
        // Keeps the entry alive after the view has let go of it; otherwise asking for its parent
        // further down could touch freed memory.
        g_object_ref(editor);
        // Puts the 9 into the entry without activating it, so the edit is still pending at the
        // mode switch.
        gtk_entry_set_text(GTK_ENTRY(editor), "9");
        test_choose_radio_item("menuitem_interface_compact");
        // The array made from the list holds the colour from before the edit at the bar's first
        // line, not the pending 9.
        EXPECT_EQ(rasterarray_get_color_at_index(side_left, 60), 3);
        test_choose_radio_item("menuitem_interface_extended");
        EXPECT_EQ(bars_of(left_view()), (BarList{{60, 10, 3}}));
        // An editor that was closed has been taken out of the tree view and has no parent any
        // more.
        EXPECT_EQ(gtk_widget_get_parent(editor), nullptr) << "the editor is still open";
        g_object_unref(editor);
    }
    // Gives the window its focus back for the tests that follow.
    set_window_focused(true);
}

// --- Keys ------------------------------------------------------------------------------

// What a key did to the three bars (60, 5, 9), (70, 5, 9), (80, 5, 9) with the middle one
// selected: the middle bar's colour and the selected row afterwards, or a removal.
struct KeyEffect {
    // What the key function returns: 1 if it acted on the key, 0 if it left it alone.
    int result;
    int color;     // colour of the bar at line 70
    int selected;  // row selected afterwards
    bool removed = false;
};

// Painting keeps row 1 selected. As the bars already have colour 9, paints(9) leaves the same rows
// as nothing(); the returned 1 is what tells them apart.
constexpr KeyEffect paints(int c)
{
    return {1, c, 1};
}
// The colour stays at 9, since moving the selection changes no bar.
constexpr KeyEffect moves_to(int row)
{
    return {1, 9, row};
}
constexpr KeyEffect nothing()
{
    return {0, 9, 1};
}
// Row 1 is selected afterwards because the bar at 80 moves up into it. The colour goes unused, as
// the bar it describes is gone.
constexpr KeyEffect removal()
{
    return {1, 9, 1, true};
}

using KeyCase = RasterKeyCase<KeyEffect>;
using ModifierCase = RasterModifierCase<KeyEffect>;

// The second effect of a key is the one with Control, the third the one with Shift. The digits 1
// to 8 paint 0 to 7, the letters q to i paint 8 to 15. The keypad paints its own number, and 8
// more with Control: KP_4 gives 4 or 12. With Shift, KP_2 and KP_8 move down and up instead. KP_8
// without Shift and KP_9 paint nothing, and the capital Q is not taken for q.
const KeyCase key_cases[] = {
    {"1", '1', paints(0), paints(0), paints(0)},
    {"4", '4', paints(3), paints(3), paints(3)},
    {"8", '8', paints(7), paints(7), paints(7)},
    {"q", 'q', paints(8), paints(8), paints(8)},
    {"w", 'w', paints(9), paints(9), paints(9)},
    {"e", 'e', paints(10), paints(10), paints(10)},
    {"r", 'r', paints(11), paints(11), paints(11)},
    {"t", 't', paints(12), paints(12), paints(12)},
    {"y", 'y', paints(13), paints(13), paints(13)},
    {"u", 'u', paints(14), paints(14), paints(14)},
    {"i", 'i', paints(15), paints(15), paints(15)},
    {"KP_0", GDK_KEY_KP_0, paints(0), paints(8), paints(0)},
    {"KP_1", GDK_KEY_KP_1, paints(1), paints(9), paints(1)},
    {"KP_2", GDK_KEY_KP_2, paints(2), paints(10), moves_to(2)},
    {"KP_3", GDK_KEY_KP_3, paints(3), paints(11), paints(3)},
    {"KP_4", GDK_KEY_KP_4, paints(4), paints(12), paints(4)},
    {"KP_7", GDK_KEY_KP_7, paints(7), paints(15), paints(7)},
    {"KP_8", GDK_KEY_KP_8, nothing(), nothing(), moves_to(0)},
    {"KP_9", GDK_KEY_KP_9, nothing(), nothing(), nothing()},
    {"Up", GDK_KEY_Up, moves_to(0), moves_to(0), moves_to(0)},
    {"Down", GDK_KEY_Down, moves_to(2), moves_to(2), moves_to(2)},
    {"Delete", GDK_KEY_Delete, removal(), removal(), removal()},
    {"0", '0', nothing(), nothing(), nothing()},
    {"9", '9', nothing(), nothing(), nothing()},
    {"Q", 'Q', nothing(), nothing(), nothing()},
    {"KP_Up", GDK_KEY_KP_Up, nothing(), nothing(), nothing()},
    {"Page_Down", GDK_KEY_Page_Down, nothing(), nothing(), nothing()},
    {"Left", GDK_KEY_Left, nothing(), nothing(), nothing()},
};

// Every key is combined with every modifier case and both sides.
class RasterModelKeyTest
    : public RasterModelTest,
      public testing::WithParamInterface<std::tuple<KeyCase, ModifierCase, int>> {};

TEST_P(RasterModelKeyTest, ActsOnTheSelectedBar)
{
    const auto &[key, modifier, side] = GetParam();
    GtkTreeView *view = view_of(side);
    GtkTreeView *other = view_of(raster_other_side(side));
    // Both lists get the same bars and the same selected row, so an action that went to the wrong
    // side shows up as a difference there.
    const BarList three = {{60, 5, 9}, {70, 5, 9}, {80, 5, 9}};
    add_rows(view, three);
    add_rows(other, three);
    raster_select_row(view, 1);
    raster_select_row(other, 1);

    // Calls the key function directly, which makes its return value available; the way through the
    // focused border has a test of its own.
    const int result = side == side_left ? rastermodel_key_press_left(key.keyval, modifier.state)
                                         : rastermodel_key_press_right(key.keyval, modifier.state);

    // The modifier case holds a pointer to one of the key's effects, so it picks the column of the
    // table that applies to its state.
    const KeyEffect &expected = key.*modifier.effect;
    EXPECT_EQ(result, expected.result);
    const BarList after = expected.removed
                           ? BarList{{60, 5, 9}, {80, 5, 9}}
                           : BarList{{60, 5, 9}, {70, 5, expected.color}, {80, 5, 9}};
    EXPECT_EQ(bars_of(view), after);
    EXPECT_EQ(selected_row(view), expected.selected);
    EXPECT_EQ(bars_of(other), three);
    EXPECT_EQ(selected_row(other), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RasterModelKeyTest,
                         testing::Combine(testing::ValuesIn(key_cases),
                                          testing::ValuesIn(raster_modifier_cases<KeyEffect>),
                                          testing::Values(side_left, side_right)),
                         RasterKeyCaseName());

TEST_F(RasterModelTest, KeysNeedExactlyOneSelectedBar)
{
    add_rows(left_view(), {{60, 5, 9}, {70, 5, 9}});
    // No row is selected: neither a colour key nor Delete falls back to a first or last bar.
    EXPECT_EQ(rastermodel_key_press_left('1', 0), 0);
    EXPECT_EQ(rastermodel_key_press_left(GDK_KEY_Delete, 0), 0);

    GtkTreeSelection *selection = gtk_tree_view_get_selection(left_view());
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
    gtk_tree_selection_select_all(selection);
    // With two rows selected, painting and moving are refused as well; the colours stay at 9.
    EXPECT_EQ(rastermodel_key_press_left('1', 0), 0);
    EXPECT_EQ(rastermodel_key_press_left(GDK_KEY_Down, 0), 0);
    EXPECT_EQ(bars_of(left_view()), (BarList{{60, 5, 9}, {70, 5, 9}}));
}

TEST_F(RasterModelTest, MovingPastEitherEndOfTheListIsRefused)
{
    add_rows(right_view(), {{60, 5, 9}, {70, 5, 9}});
    raster_select_row(right_view(), 0);
    // The selection does not wrap around. The refused move returns 0, like a key that has no
    // meaning here.
    EXPECT_EQ(rastermodel_key_press_right(GDK_KEY_Up, 0), 0);
    EXPECT_EQ(rastermodel_key_press_right(GDK_KEY_KP_8, GDK_SHIFT_MASK), 0);
    EXPECT_EQ(selected_row(right_view()), 0);
    raster_select_row(right_view(), 1);
    EXPECT_EQ(rastermodel_key_press_right(GDK_KEY_Down, 0), 0);
    // Shift with keypad 2 is the second way to move down and stops at the same end.
    EXPECT_EQ(rastermodel_key_press_right(GDK_KEY_KP_2, GDK_SHIFT_MASK), 0);
    EXPECT_EQ(selected_row(right_view()), 1);
    EXPECT_EQ(bars_of(right_view()), (BarList{{60, 5, 9}, {70, 5, 9}}));
}

TEST_F(RasterModelTest, DeleteOnTheLastBarLeavesNoSelection)
{
    add_rows(left_view(), {{60, 5, 9}, {70, 5, 9}});
    raster_select_row(left_view(), 1);
    // The key counts as handled although no selection is left, as with the remove button on the
    // last row.
    EXPECT_EQ(rastermodel_key_press_left(GDK_KEY_Delete, 0), 1);
    EXPECT_EQ(bars_of(left_view()), (BarList{{60, 5, 9}}));
    EXPECT_EQ(selected_row(left_view()), -1);
}

TEST_F(RasterModelTest, ColourKeyDoesNotMoveTheBar)
{
    add_rows(left_view(), {{60, 5, 9}, {70, 5, 9}});
    raster_select_row(left_view(), 0);
    // A colour is not part of the sort order, so the bar keeps its row and the row stays selected.
    EXPECT_EQ(rastermodel_key_press_left('i', 0), 1);
    EXPECT_EQ(bars_of(left_view()), (BarList{{60, 5, 15}, {70, 5, 9}}));
    EXPECT_EQ(selected_row(left_view()), 0);
}

TEST_F(RasterModelTest, KeysReachTheListThroughTheFocusedBorder)
{
    add_rows(right_view(), {{60, 5, 9}});
    raster_select_row(right_view(), 0);
    // Control with keypad 3 gives 3 + 8 = 11. Caps Lock is held as well and must not change which
    // effect is chosen.
    raster_send_key(drawingarea_right_border, GDK_KEY_KP_3, GDK_CONTROL_MASK | GDK_LOCK_MASK);
    EXPECT_EQ(bars_of(right_view()), (BarList{{60, 5, 11}}));
}

// --- Clicks ----------------------------------------------------------------------------

struct ClickCase {
    const char *name;
    int zoom;
    // A position in the border in screen pixels, fractions included, at the zoom given above.
    double y;
    int selected;  // -1: the selection stays as it was (none)
};

// BarList (51, 1), (60, 20), (70, 5), (260, 5): the last one lies in the lower border.
const ClickCase click_cases[] = {
    {"first picture line at zoom 3", 3, 144, 0},
    {"first picture line at zoom 1", 1, 48.9, 0},
    {"above the first bar", 1, 47, -1},
    {"overlap selects the first covering bar", 1, 72 - 3, 1},
    {"inside the second bar only", 1, 78 - 3, 1},
    {"last line of the second bar at zoom 2", 2, (79 - 3) * 2 + 1.5, 1},
    {"first line after the bars", 1, 80 - 3, -1},
    {"bar in the lower border", 2, (262 - 3) * 2, 3},
    {"line without a bar", 4, 150 * 4, -1},
};

class RasterModelClickTest : public RasterModelTest,
                             public testing::WithParamInterface<std::tuple<ClickCase, int>> {};

TEST_P(RasterModelClickTest, SelectsTheFirstBarCoveringTheLine)
{
    const auto &[c, side] = GetParam();
    GtkTreeView *view = view_of(side);
    const BarList bars = {{51, 1, 2}, {60, 20, 3}, {70, 5, 4}, {260, 5, 5}};
    add_rows(view, bars);
    // Sets the zoom factor alone, without the menu. The click's y is given in the same factor, so
    // the two have to agree.
    options_expansion = c.zoom;

    raster_send_button(border_of(side), GDK_BUTTON_PRESS, c.y);

    // Put back before the checks, so the changed zoom does not carry over into the next test.
    options_expansion = 1;
    EXPECT_EQ(selected_row(view), c.selected);
    EXPECT_EQ(bars_of(view), bars);
    EXPECT_EQ(selected_row(view_of(raster_other_side(side))), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterModelClickTest,
                         testing::Combine(testing::ValuesIn(click_cases),
                                          testing::Values(side_left, side_right)),
                         RasterSideCaseName());

TEST_F(RasterModelTest, ClickOnLineWithoutBarKeepsTheSelection)
{
    add_rows(left_view(), {{60, 5, 9}, {100, 5, 9}});
    raster_select_row(left_view(), 1);
    // At y 90 the line is 93, between the bars covering 60 to 64 and 100 to 104. The selection
    // stays on row 1 instead of being cleared.
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, 90);
    EXPECT_EQ(selected_row(left_view()), 1);
}

// --- Export table ----------------------------------------------------------------------

TEST_F(RasterModelTest, ExportTableTakesTheLastCoveringBar)
{
    add_rows(left_view(), {{60, 10, 2}, {65, 2, 5}, {100, 0, 7}, {245, 20, 4}});
    guint8 table[200];
    // The 6 fills the lines that no bar covers.
    bars_get_table(bars_window_get(BarForm::lists), side_left, 6, table);
    for (int k = 0; k < 200; k++) {
        const int line = 51 + k;
        int expected = 6;
        if (line >= 60 && line < 70)
            expected = line == 65 || line == 66 ? 5 : 2;
        if (line >= 245)
            expected = 4;
        EXPECT_EQ(table[k], expected) << "line " << line;
    }
    // The right list is empty, so the whole table must take the filling colour, with nothing left
    // over from the call before.
    bars_get_table(bars_window_get(BarForm::lists), side_right, 11, table);
    for (int k = 0; k < 200; k++)
        EXPECT_EQ(table[k], 11);
}

TEST_F(RasterModelTest, ExportTableNeverHoldsMoreThanAColourNumber)
{
    // A hand-edited project may leave a negative colour; it exports as its low four bits.
    add_rows(right_view(), {{51, 200, -3}});
    guint8 table[200];
    bars_get_table(bars_window_get(BarForm::lists), side_right, 0, table);
    // In two's complement the low four bits of -3 are 1101, which is 13. The first and last
    // entries stand for the whole height of the bar, 51 to 250.
    EXPECT_EQ(table[0], 13);
    EXPECT_EQ(table[199], 13);
}

// --- Visitors and iterator -------------------------------------------------------------

TEST_F(RasterModelTest, IterPreviousStepsBackAndMarksTheStartInvalid)
{
    add_rows(left_view(), {{60, 5, 1}, {70, 5, 2}});
    GtkTreeModel *model = GTK_TREE_MODEL(model_rasters_left);
    GtkTreeIter iter;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &iter, nullptr, 1));
    ASSERT_TRUE(gtk_tree_model_iter_previous(model, &iter));
    int start = 0;
    gtk_tree_model_get(model, &iter, 0, &start, -1);
    EXPECT_EQ(start, 60);
    // There is no row before the first. The call says so and also sets the stamp to 0, so the
    // iterator must not be used again without being set anew.
    EXPECT_FALSE(gtk_tree_model_iter_previous(model, &iter));
    EXPECT_EQ(iter.stamp, 0);
}

TEST_F(RasterModelTest, LastUsedLineVisitorCountsAnEmptyBarAsEndingBeforeItsStart)
{
    add_rows(left_view(), {{60, 10, 1}, {100, 0, 2}});
    // Starts at 50, the line before the first usable one, so that an empty list would leave the
    // next bar at 51.
    int last = 50;
    gtk_tree_model_foreach(GTK_TREE_MODEL(model_rasters_left),
                           rastermodel_foreach_find_last_used_line, &last);
    EXPECT_EQ(last, 99);
}

}  // namespace
