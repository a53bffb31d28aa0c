// SPDX-License-Identifier: GPL-2.0-or-later
// The history of the work on the real main window: every kind of step done, undone and
// redone through the Edit menu, a long random run against a model of the history, the
// menu's sensitivity, tooltips and keys, keys the menu must leave to the borders, the
// history across an input-mode switch and picture loads, and a new one on opening a project.
#include <array>
#include <deque>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "shell/window_work.h"
#include "support/core/picture_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

GtkTreeView *view_of(int side)
{
    return rastermodel_treeview_of(side == side_left ? model_rasters_left : model_rasters_right);
}

GtkWidget *border_of(int side)
{
    return side == side_left ? drawingarea_left_border : drawingarea_right_border;
}

// Everything a step may change and undoing it must bring back.
struct Work {
    RasterLineColors colors_left, colors_right;
    BarList bars_left, bars_right;
    int base_color;
    RasterSelectionState selection_left, selection_right;
    int row_left, row_right;
    bool operator==(const Work &) const = default;
};

// The lines 51..250 that hold a bar, as runs "first-last:colour".
std::string describe_colors(const RasterLineColors &colors)
{
    std::ostringstream out;
    for (int line = first_editable_line; line <= last_editable_line;) {
        int last = line;
        while (last < last_editable_line && colors[last + 1] == colors[line])
            last++;
        if (colors[line] != raster_no_bar)
            out << line << "-" << last << ":" << colors[line] << " ";
        line = last + 1;
    }
    return out.str();
}

std::string describe_bars(const BarList &bars)
{
    std::ostringstream out;
    for (const RasterBar &bar : bars)
        out << "(" << bar.start << "," << bar.height << "," << bar.color << ")";
    return out.str();
}

void PrintTo(const Work &w, std::ostream *out)
{
    *out << "{arrays [" << describe_colors(w.colors_left) << "|"
         << describe_colors(w.colors_right) << "] lists [" << describe_bars(w.bars_left) << "|"
         << describe_bars(w.bars_right) << "] base " << w.base_color << " selections "
         << w.selection_left << w.selection_right << " rows " << w.row_left << ","
         << w.row_right << "}";
}

Work current_work()
{
    return {colors_left,
            colors_right,
            raster_bars_of(model_rasters_left),
            raster_bars_of(model_rasters_right),
            border_color_index,
            raster_selection_of(side_left),
            raster_selection_of(side_right),
            raster_selected_row(view_of(side_left)),
            raster_selected_row(view_of(side_right))};
}

GtkWidget *menu_item(const char *name)
{
    return test_widget(name);
}

std::string tooltip_of(const char *item)
{
    GtkTooltipsData *data = gtk_tooltips_data_get(menu_item(item));
    return data && data->tip_text ? data->tip_text : "";
}

bool sensitive(const char *item)
{
    return gtk_widget_get_sensitive(menu_item(item));
}

// A key as the X server delivers it to the main window: the menus see it first, then the
// widget with the focus.
void press(GtkWidget *focus, guint keyval, guint state = 0)
{
    gtk_widget_grab_focus(focus);
    test_send_key(window_main, keyval, state);
    test_handle_pending_events();
}

void click_tool(const char *name)
{
    g_signal_emit_by_name(test_widget(name), "clicked");
    test_handle_pending_events();
}

void click_picker(int color)
{
    test_send_button(drawingarea_border_color, GDK_BUTTON_PRESS, 1,
                     16.0 * options_expansion * color + 3, 5);
    test_handle_pending_events();
}

// Opens the cell's editor as a click on the cell does and types `text` into it.
GtkEntry *type_into_cell(GtkTreeView *view, int row, int column, const char *text)
{
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, column), TRUE);
    gtk_tree_path_free(path);
    GtkWidget *editor = gtk_window_get_focus(GTK_WINDOW(window_main));
    EXPECT_TRUE(GTK_IS_ENTRY(editor));
    if (!GTK_IS_ENTRY(editor))
        return nullptr;
    gtk_entry_set_text(GTK_ENTRY(editor), text);
    return GTK_ENTRY(editor);
}

void edit_cell(GtkTreeView *view, int row, int column, const char *text)
{
    if (GtkEntry *editor = type_into_cell(view, row, column, text))
        gtk_widget_activate(GTK_WIDGET(editor));
    test_handle_pending_events();
}

// Left edge: colour 2 on rows 0..9, 5 below; right edge: the base colour 0 everywhere.
guint32 edge_picture(int x, int y)
{
    if (x == picture_width - 1)
        return raster_palette_pixel(0);
    return raster_palette_pixel(y < 10 ? 2 : 5);
}

const char *palette_item(int palette)
{
    static const char *items[] = {"menuitem_palette_peptos", "menuitem_palette_high_contrast",
                                  "menuitem_palette_pixcen", "menuitem_palette_ccs64",
                                  "menuitem_palette_colodore"};
    return items[palette];
}

// The menu bar item that a mnemonic has opened, or none.
GtkWidget *open_menu()
{
    return GTK_MENU_SHELL(test_widget("menubar_main"))->active_menu_item;
}

void set_mode(bool extended)
{
    test_choose_radio_item(extended ? "menuitem_interface_extended"
                                       : "menuitem_interface_compact");
}

class UndoTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_zoom_1x");
        set_mode(true);
        reset_work();
        test_take_picture();
        undo_clear();
    }
    void TearDown() override
    {
        set_mode(true);
        reset_work();
        state_drop_picture();
        undo_clear();
    }
    static void reset_work()
    {
        raster_clear_bars();
        state_set_base_color(0);
        raster_set_selection(side_left, {51, 51, 0});
        raster_set_selection(side_right, {51, 51, 0});
        test_handle_pending_events();
    }
};

// --- Every kind of step -----------------------------------------------------------------

struct StepCase {
    const char *name;
    bool extended;
    std::function<void()> prepare;  // the work before the step
    std::function<void()> act;      // the user's action
    const char *tooltip;            // of Undo after the action
};

void some_lines()
{
    raster_paint_lines(side_left, 60, 69, 5);
    raster_paint_lines(side_left, 100, 102, 3);
    raster_paint_lines(side_right, 80, 90, 7);
}

void some_bars()
{
    raster_add_rows(model_rasters_left, {{60, 10, 5}, {80, 5, 3}, {120, 20, 9}});
    raster_add_rows(model_rasters_right, {{70, 4, 7}});
}

const StepCase step_cases[] = {
    {"paint a block", false,
     [] {
         some_lines();
         raster_set_selection(side_left, {111, 100, 1});
     },
     [] { press(drawingarea_left_border, GDK_3); }, "Undo painting 12 lines"},
    {"paint the cursor line", false,
     [] {
         some_lines();
         raster_set_selection(side_right, {85, 85, 0});
     },
     [] { press(drawingarea_right_border, GDK_KP_3, GDK_CONTROL_MASK); },
     "Undo painting 1 line"},
    {"erase", false,
     [] {
         some_lines();
         raster_set_selection(side_left, {60, 64, 1});
     },
     [] { press(drawingarea_left_border, GDK_Delete); }, "Undo erasing 5 lines"},
    {"repeat a block", false,
     [] {
         some_lines();
         raster_set_selection(side_left, {100, 102, 1});
     },
     [] { press(drawingarea_left_border, GDK_KP_Multiply); }, "Undo repeating a block"},
    {"extend the picture in compact mode", false, some_lines,
     [] { test_activate("menuitem_tools_auto_expand_picture"); },
     "Undo extending the picture"},
    {"base colour in compact mode", false, some_lines, [] { click_picker(6); },
     "Undo changing the base color"},
    {"colour key", true,
     [] {
         some_bars();
         raster_select_row(view_of(side_left), 1);
     },
     [] { press(drawingarea_left_border, GDK_e, GDK_MOD1_MASK); },
     "Undo changing the color of a bar"},
    {"Delete key", true,
     [] {
         some_bars();
         raster_select_row(view_of(side_left), 1);
     },
     [] { press(drawingarea_left_border, GDK_Delete); }, "Undo removing a bar"},
    {"add a bar", true, some_bars, [] { click_tool("toolbutton_add_bar_right"); },
     "Undo adding a bar"},
    {"remove a bar", true,
     [] {
         some_bars();
         raster_select_row(view_of(side_left), 0);
     },
     [] { click_tool("toolbutton_remove_bar_left"); }, "Undo removing a bar"},
    {"delete all bars", true, some_bars,
     [] {
         test_answer_confirmation(TestAnswer::yes);
         click_tool("toolbutton_delete_all_bars");
     },
     "Undo deleting all bars"},
    // A click on a cell selects its row before the editor opens.
    {"edit a colour cell", true,
     [] {
         some_bars();
         raster_select_row(view_of(side_right), 0);
     },
     [] { edit_cell(view_of(side_right), 0, RASTERBAR_COLUMN_COLOR, "12"); },
     "Undo editing a bar"},
    // The bar moves from the first row to the last.
    {"edit a line cell", true,
     [] {
         some_bars();
         raster_select_row(view_of(side_left), 0);
     },
     [] { edit_cell(view_of(side_left), 0, RASTERBAR_COLUMN_LINE, "245"); },
     "Undo editing a bar"},
    {"extend the picture in extended mode", true, some_bars,
     [] { test_activate("menuitem_tools_auto_expand_picture"); },
     "Undo extending the picture"},
    {"base colour in extended mode", true, some_bars, [] { click_picker(15); },
     "Undo changing the base color"},
};

class UndoStepTest : public UndoTest, public testing::WithParamInterface<StepCase> {};

TEST_P(UndoStepTest, UndoAndRedoBringBackTheWholeStateBeforeAndAfter)
{
    const StepCase &c = GetParam();
    set_mode(c.extended);
    pixbuf_picture = test_new_picture(edge_picture);
    c.prepare();
    test_handle_pending_events();
    undo_clear();
    const Work before = current_work();

    c.act();
    const Work after = current_work();
    ASSERT_NE(after, before) << "the action changed nothing";
    EXPECT_TRUE(sensitive("menuitem_undo"));
    EXPECT_FALSE(sensitive("menuitem_redo"));
    EXPECT_EQ(tooltip_of("menuitem_undo"), c.tooltip);
    EXPECT_EQ(undo_undo_steps(), 1);

    test_activate("menuitem_undo");
    EXPECT_EQ(current_work(), before);
    EXPECT_FALSE(sensitive("menuitem_undo"));
    EXPECT_TRUE(sensitive("menuitem_redo"));
    EXPECT_EQ(tooltip_of("menuitem_redo"), "Redo " + std::string(c.tooltip).substr(5));
    EXPECT_EQ(test_statusbar_text(), " Info: Undone: " + std::string(c.tooltip).substr(5));

    test_activate("menuitem_redo");
    EXPECT_EQ(current_work(), after);
    EXPECT_TRUE(sensitive("menuitem_undo"));
    EXPECT_FALSE(sensitive("menuitem_redo"));
    EXPECT_EQ(test_statusbar_text(), " Info: Redone: " + std::string(c.tooltip).substr(5));

    test_activate("menuitem_undo");
    EXPECT_EQ(current_work(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoStepTest, testing::ValuesIn(step_cases), RasterCaseName());

TEST_F(UndoTest, SelectionMovesAndRefusedKeysAreNoSteps)
{
    set_mode(false);
    raster_set_selection(side_left, {100, 100, 0});
    for (guint key : {guint(GDK_Down), guint(GDK_Page_Down), guint(GDK_Home), guint(GDK_Left),
                      guint(GDK_KP_Multiply)})
        press(drawingarea_left_border, key);
    test_send_button(drawingarea_left_border, GDK_BUTTON_PRESS, 1, 10, 48 + 70);
    test_handle_pending_events();
    EXPECT_EQ(undo_undo_steps(), 0);
    EXPECT_FALSE(sensitive("menuitem_undo"));

    // Painting a line in the colour it has changes no bar, though the cursor moves on.
    raster_paint_lines(side_left, 121, 121, 2);
    press(drawingarea_left_border, GDK_3);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{122, 122, 0}));
    EXPECT_EQ(undo_undo_steps(), 0);
}

// Undoing puts the cursor back on the line the paint happened on, though the user moved it
// away since; redoing brings back the state as it was when the paint was undone.
TEST_F(UndoTest, UndoRestoresTheSelectionThatWentWithTheChange)
{
    set_mode(false);
    raster_set_selection(side_left, {140, 140, 0});
    press(drawingarea_left_border, GDK_7);
    press(drawingarea_left_border, GDK_Page_Down);
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{149, 149, 0}));
    test_activate("menuitem_undo");
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{140, 140, 0}));
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 140), raster_no_bar);
    test_activate("menuitem_redo");
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{149, 149, 0}));
    EXPECT_EQ(rasterarray_get_color_at_index(side_left, 140), 6);
}

// --- A long random run against a model of the history ----------------------------------

// What the history must hold: the states undoing and redoing bring back, as plain stacks.
struct HistoryModel {
    std::deque<Work> undo;
    std::vector<Work> redo;
};

// One random action of the mode on the real window: a step, a selection move, or a key the
// editor refuses.
void random_action(std::mt19937 &random, bool extended)
{
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int side = pick(0, 1);
    GtkWidget *border = border_of(side);
    const char *colour_keys = "12345678qwertyui";
    switch (pick(0, extended ? 5 : 6)) {
    case 0: click_picker(pick(0, 15)); break;
    case 1: press(border, guint(colour_keys[pick(0, 15)])); break;
    case 2: press(border, extended ? GDK_Up : GDK_Down, pick(0, 1) ? GDK_SHIFT_MASK : 0); break;
    case 3:
        if (extended)
            click_tool(side == side_left ? "toolbutton_add_bar_left" : "toolbutton_add_bar_right");
        else
            press(border, GDK_Delete);
        break;
    case 4:
        if (extended)
            press(border, GDK_Delete);
        else
            raster_set_selection(side, {pick(51, 250), pick(51, 250), pick(0, 1)});
        break;
    case 5:
        if (extended) {
            const int rows = int(raster_bars_of(side == side_left ? model_rasters_left
                                                                  : model_rasters_right)
                                     .size());
            if (rows > 0)
                raster_select_row(view_of(side), pick(0, rows - 1));
        } else
            press(border, GDK_KP_Multiply);
        break;
    case 6: press(border, GDK_Page_Up, pick(0, 1) ? GDK_SHIFT_MASK : 0); break;
    }
}

class UndoRandomTest : public UndoTest, public testing::WithParamInterface<bool> {};

TEST_P(UndoRandomTest, ALongRunOfActionsUndosAndRedosFollowTheModel)
{
    const bool extended = GetParam();
    set_mode(extended);
    std::mt19937 random(extended ? 14 : 41);
    HistoryModel model;
    Work now = current_work();
    for (int round = 0; round < 400; round++) {
        SCOPED_TRACE(round);
        const int choice = std::uniform_int_distribution<int>(0, 9)(random);
        if (choice < 2) {
            test_activate("menuitem_undo");
            if (!model.undo.empty()) {
                model.redo.push_back(now);
                now = model.undo.back();
                model.undo.pop_back();
            }
        } else if (choice < 4) {
            test_activate("menuitem_redo");
            if (!model.redo.empty()) {
                model.undo.push_back(now);
                now = model.redo.back();
                model.redo.pop_back();
            }
        } else {
            const Work before = current_work();
            random_action(random, extended);
            now = current_work();
            const bool changed = now.colors_left != before.colors_left ||
                                 now.colors_right != before.colors_right ||
                                 now.bars_left != before.bars_left ||
                                 now.bars_right != before.bars_right ||
                                 now.base_color != before.base_color;
            if (changed) {
                model.undo.push_back(before);
                model.redo.clear();
            }
        }
        ASSERT_EQ(current_work(), now);
        ASSERT_EQ(undo_undo_steps(), int(model.undo.size()));
        ASSERT_EQ(undo_redo_steps(), int(model.redo.size()));
        ASSERT_EQ(sensitive("menuitem_undo"), !model.undo.empty());
        ASSERT_EQ(sensitive("menuitem_redo"), !model.redo.empty());
    }
    // Everything undone gives the work the run started from.
    if (!model.undo.empty())
        now = model.undo.front();
    while (undo_undo())
        ;
    EXPECT_EQ(current_work(), now);
}

INSTANTIATE_TEST_SUITE_P(Modes, UndoRandomTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "extended" : "compact"; });

TEST_F(UndoTest, AThousandStepsAreKeptAndTheOldestGoBeyond)
{
    set_mode(false);
    raster_set_selection(side_left, {51, 250, 1});
    const char *keys = "12";
    std::vector<Work> states;
    for (int step = 0; step < undo_max_steps + 5; step++) {
        states.push_back(current_work());
        undo_begin();
        rasterarray_key_press_left(guint(keys[step % 2]), 0);
        undo_commit(UndoAction::paint_lines, 200);
    }
    EXPECT_EQ(undo_undo_steps(), undo_max_steps);
    for (int step = 0; step < undo_max_steps; step++)
        ASSERT_EQ(undo_undo(), 1) << step;
    EXPECT_EQ(undo_undo(), 0);
    EXPECT_EQ(current_work(), states[5]);
    EXPECT_EQ(undo_redo_steps(), undo_max_steps);
}

// --- The Edit menu ------------------------------------------------------------------------

TEST_F(UndoTest, EditMenuStandsBetweenFileAndPreferences)
{
    GList *items = gtk_container_get_children(GTK_CONTAINER(test_widget("menubar_main")));
    std::vector<GtkWidget *> order;
    for (GList *l = items; l; l = l->next)
        order.push_back(GTK_WIDGET(l->data));
    g_list_free(items);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], test_widget("menuitem_file"));
    EXPECT_EQ(order[1], test_widget("menuitem_edit"));
    EXPECT_EQ(order[2], test_widget("menuitem_preferences"));
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(test_widget("menuitem_edit"))), "_Edit");
    EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(test_widget("menuitem_edit"))),
              test_widget("menuitem_edit_menu"));

    const struct {
        const char *name, *label, *icon;
        guint mods;
    } items_of_edit[] = {{"menuitem_undo", "_Undo", "gtk-undo", GDK_CONTROL_MASK},
                         {"menuitem_redo", "_Redo", "gtk-redo", GDK_SHIFT_MASK | GDK_CONTROL_MASK}};
    GtkAccelGroup *group =
        GTK_ACCEL_GROUP(gtk_accel_groups_from_object(G_OBJECT(window_main))->data);
    for (const auto &item : items_of_edit) {
        SCOPED_TRACE(item.name);
        GtkWidget *widget = test_widget(item.name);
        EXPECT_EQ(gtk_widget_get_parent(widget), test_widget("menuitem_edit_menu"));
        EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(widget)), item.label);
        gchar *stock = nullptr;
        gtk_image_get_stock(
            GTK_IMAGE(gtk_image_menu_item_get_image(GTK_IMAGE_MENU_ITEM(widget))), &stock,
            nullptr);
        EXPECT_STREQ(stock, item.icon);
        guint n = 0;
        GtkAccelGroupEntry *entries =
            gtk_accel_group_query(group, GDK_z, GdkModifierType(item.mods), &n);
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(entries[0].closure->data, widget);
    }
    // Control with y paints colour 13, so no accelerator may take it.
    guint n = 0;
    gtk_accel_group_query(group, GDK_y, GDK_CONTROL_MASK, &n);
    EXPECT_EQ(n, 0u);
}

TEST_F(UndoTest, MenuItemsAreSensitiveOnlyWithAStepAndNameIt)
{
    EXPECT_FALSE(sensitive("menuitem_undo"));
    EXPECT_FALSE(sensitive("menuitem_redo"));
    EXPECT_EQ(tooltip_of("menuitem_undo"), "");
    EXPECT_EQ(tooltip_of("menuitem_redo"), "");

    // Activating an insensitive item, as its accelerator cannot, changes nothing.
    const Work start = current_work();
    EXPECT_EQ(undo_undo(), 0);
    EXPECT_EQ(undo_redo(), 0);
    EXPECT_EQ(current_work(), start);

    click_tool("toolbutton_add_bar_left");
    raster_select_row(view_of(side_left), 0);
    press(drawingarea_left_border, GDK_Delete);
    EXPECT_EQ(tooltip_of("menuitem_undo"), "Undo removing a bar");
    test_activate("menuitem_undo");
    EXPECT_EQ(tooltip_of("menuitem_undo"), "Undo adding a bar");
    EXPECT_EQ(tooltip_of("menuitem_redo"), "Redo removing a bar");
    test_activate("menuitem_undo");
    EXPECT_FALSE(sensitive("menuitem_undo"));
    EXPECT_EQ(tooltip_of("menuitem_undo"), "");
    EXPECT_EQ(tooltip_of("menuitem_redo"), "Redo adding a bar");

    // A new step forgets what could be redone.
    click_picker(3);
    EXPECT_FALSE(sensitive("menuitem_redo"));
    EXPECT_EQ(tooltip_of("menuitem_redo"), "");
    EXPECT_EQ(tooltip_of("menuitem_undo"), "Undo changing the base color");
}

// Control with z and Shift with Control with Z reach the menu whether a border area or a bar
// list has the focus, and the focus stays where it was.
TEST_F(UndoTest, ControlZAndShiftControlZWorkFromABorderAndFromABarList)
{
    const struct {
        const char *what;
        bool extended;
        std::function<GtkWidget *()> focus;
    } cases[] = {
        {"compact, left border", false, [] { return drawingarea_left_border; }},
        {"extended, right border", true, [] { return drawingarea_right_border; }},
        {"extended, bar list", true, [] { return GTK_WIDGET(view_of(side_left)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_mode(c.extended);
        reset_work();
        some_bars();
        raster_select_row(view_of(side_right), 0);
        test_handle_pending_events();
        undo_clear();
        const Work before = current_work();
        if (c.extended)
            press(drawingarea_right_border, GDK_w);
        else
            press(drawingarea_left_border, GDK_w);
        const Work after = current_work();
        ASSERT_NE(after, before);

        GtkWidget *focus = c.focus();
        press(focus, GDK_z, GDK_CONTROL_MASK);
        EXPECT_EQ(current_work(), before);
        EXPECT_TRUE(gtk_widget_is_focus(focus));
        press(focus, GDK_Z, GDK_SHIFT_MASK | GDK_CONTROL_MASK);
        EXPECT_EQ(current_work(), after);
        EXPECT_TRUE(gtk_widget_is_focus(focus));
    }
}

// The colour keys act with any modifier; neither the Edit menu's mnemonic nor its keys may
// take them from a focused border. Alt with d still picks the Pixcen palette and Alt with j
// the Colodore palette, and j paints nothing with or without Alt.
TEST_F(UndoTest, ColourKeysWithModifiersStillPaintOnABorder)
{
    const struct {
        guint key, state;
        int color;
    } keys[] = {{GDK_e, GDK_MOD1_MASK, 10}, {GDK_y, GDK_CONTROL_MASK, 13},
                {GDK_i, GDK_MOD1_MASK, 15}};
    for (bool extended : {false, true}) {
        set_mode(extended);
        for (const auto &k : keys) {
            SCOPED_TRACE(testing::Message() << "extended " << extended << " colour " << k.color);
            reset_work();
            raster_add_rows(model_rasters_left, {{100, 3, 1}});
            raster_select_row(view_of(side_left), 0);
            raster_set_selection(side_left, {100, 100, 0});
            press(drawingarea_left_border, k.key, k.state);
            if (extended)
                EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{100, 3, k.color}}));
            else
                EXPECT_EQ(rasterarray_get_color_at_index(side_left, 100), k.color);
            EXPECT_TRUE(gtk_widget_is_focus(drawingarea_left_border));
            EXPECT_EQ(open_menu(), nullptr);
        }
    }

    // Without a picture the palette command has no picture to decode again.
    state_drop_picture();
    const int palette = options_palette;
    press(drawingarea_left_border, GDK_d, GDK_MOD1_MASK);
    EXPECT_EQ(options_palette, 2);
    EXPECT_EQ(open_menu(), nullptr);
    EXPECT_EQ(rasterarray_color_of_key(GDK_j), -1);
    const Work painted = current_work();
    press(drawingarea_left_border, GDK_j, 0);
    EXPECT_EQ(current_work(), painted);
    press(drawingarea_left_border, GDK_j, GDK_MOD1_MASK);
    EXPECT_EQ(options_palette, 4);
    EXPECT_EQ(current_work(), painted);
    EXPECT_EQ(open_menu(), nullptr);
    if (open_menu())
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(test_widget("menubar_main")));
    test_activate(palette_item(palette));
    test_handle_pending_events();
}

// Every menu bar mnemonic opens its menu: none is an Alt accelerator, which the window offers
// the key to first, and none is the Edit menu's old Alt+D. In a focused border a mnemonic that
// is a colour key paints instead, as colour keys do whatever the modifiers; elsewhere it opens
// its menu too.
TEST_F(UndoTest, EveryMenuBarMnemonicOpensItsMenuOrPaintsInABorder)
{
    GSList *groups = gtk_accel_groups_from_object(G_OBJECT(window_main));
    GList *items = gtk_container_get_children(GTK_CONTAINER(test_widget("menubar_main")));
    for (GList *l = items; l; l = l->next) {
        GtkWidget *item = GTK_WIDGET(l->data);
        const char *label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
        SCOPED_TRACE(label);
        const guint key = gdk_keyval_to_lower(
            gtk_label_get_mnemonic_keyval(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item)))));
        for (GSList *g = groups; g; g = g->next) {
            guint count = 0;
            gtk_accel_group_query(GTK_ACCEL_GROUP(g->data), key, GDK_MOD1_MASK, &count);
            EXPECT_EQ(count, 0u) << "Alt+" << gdk_keyval_name(key) << " is an accelerator";
        }
        const int color = rasterarray_color_of_key(key);
        for (const bool from_border : {true, false}) {
            SCOPED_TRACE(from_border ? "from a border" : "from a bar list");
            set_mode(!from_border);
            reset_work();
            const Work before = current_work();
            press(from_border ? drawingarea_left_border : GTK_WIDGET(view_of(side_left)), key,
                  GDK_MOD1_MASK);
            if (from_border && color >= 0) {
                EXPECT_EQ(open_menu(), nullptr);
                EXPECT_EQ(colors_left[first_editable_line], color);
            } else {
                EXPECT_EQ(open_menu(), item);
                EXPECT_EQ(current_work(), before);
            }
            if (open_menu())
                gtk_menu_shell_deactivate(GTK_MENU_SHELL(test_widget("menubar_main")));
            test_handle_pending_events();
        }
    }
    g_list_free(items);
}

// An editor left open on a cell closes when Undo changes the list, whether the rows are
// rewritten in place or the list is filled anew, and its text lands nowhere.
TEST_F(UndoTest, UndoDropsAnOpenCellEditor)
{
    const std::function<void()> steps[] = {
        [] { edit_cell(view_of(side_left), 0, RASTERBAR_COLUMN_COLOR, "12"); },
        [] { click_tool("toolbutton_add_bar_left"); },
    };
    for (const auto &step : steps) {
        reset_work();
        some_bars();
        raster_select_row(view_of(side_left), 0);
        test_handle_pending_events();
        undo_clear();
        const Work before = current_work();
        step();
        const Work after = current_work();

        ASSERT_NE(type_into_cell(view_of(side_left), 1, RASTERBAR_COLUMN_COLOR, "11"), nullptr);
        press(gtk_window_get_focus(GTK_WINDOW(window_main)), GDK_z, GDK_CONTROL_MASK);
        EXPECT_FALSE(GTK_IS_ENTRY(gtk_window_get_focus(GTK_WINDOW(window_main))));
        EXPECT_EQ(raster_bars_of(model_rasters_left), before.bars_left);
        EXPECT_EQ(undo_undo_steps(), 0);
        test_activate("menuitem_redo");
        EXPECT_EQ(raster_bars_of(model_rasters_left), after.bars_left);
    }
}

// --- Input-mode switches, pictures and projects -----------------------------------------

// The per-line colours the screen and the exports show for one side in the active mode.
std::vector<guint8> shown_colors(int side)
{
    std::array<guint8, picture_height> table;
    bars_get_table(window_work_bars(), side, border_color_index, table);
    return std::vector<guint8>(table.begin(), table.end());
}

TEST_F(UndoTest, HistoryStaysUsableAcrossInputModeSwitches)
{
    // A step in each mode; undoing and redoing them in the other mode shows what the
    // screen showed then.
    set_mode(false);
    raster_set_selection(side_left, {60, 69, 1});
    press(drawingarea_left_border, GDK_5);
    const std::vector<guint8> after_paint = shown_colors(side_left);
    set_mode(true);
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 10, 4}}));
    raster_select_row(view_of(side_left), 0);
    press(drawingarea_left_border, GDK_8);
    const std::vector<guint8> after_colour = shown_colors(side_left);
    set_mode(false);
    EXPECT_EQ(shown_colors(side_left), after_colour);
    EXPECT_EQ(undo_undo_steps(), 2);

    test_activate("menuitem_undo");  // the colour key, made in extended mode
    EXPECT_EQ(shown_colors(side_left), after_paint);
    EXPECT_EQ(describe_colors(colors_left), "60-69:4 ");
    test_activate("menuitem_undo");  // the paint
    EXPECT_EQ(describe_colors(colors_left), "");
    EXPECT_EQ(raster_selection_of(side_left), (RasterSelectionState{60, 69, 1}));

    set_mode(true);
    EXPECT_TRUE(raster_bars_of(model_rasters_left).empty());
    test_activate("menuitem_redo");  // the paint, made in compact mode
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 10, 4}}));
    EXPECT_EQ(shown_colors(side_left), after_paint);
    test_activate("menuitem_redo");
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 10, 7}}));
    EXPECT_EQ(shown_colors(side_left), after_colour);
    EXPECT_EQ(undo_redo_steps(), 0);
}

// Undo shows its result in the border areas, not only in the state behind them.
TEST_F(UndoTest, UndoRedrawsTheBorderItChanged)
{
    set_mode(false);
    raster_set_selection(side_right, {51, 250, 1});
    press(drawingarea_right_border, GDK_3);
    GdkPixbuf *painted = test_read_widget_pixels(drawingarea_right_border);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(test_pixel(painted, 20, 150), raster_palette_pixel(2));
    g_object_unref(painted);

    test_activate("menuitem_undo");
    EXPECT_TRUE(test_redraw_pending(drawingarea_right_border));
    EXPECT_FALSE(test_redraw_pending(drawingarea_left_border));
    GdkPixbuf *undone = test_read_widget_pixels(drawingarea_right_border);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(test_pixel(undone, 20, 150), raster_palette_pixel(border_color_index));
    g_object_unref(undone);
}

TEST_F(UndoTest, PictureCommandsKeepTheHistory)
{
    FixtureFolder folder;
    const FixtureFormat &format = fixture_format(7);
    const std::string path = folder.write(format.file_name, fixture_picture_bytes(format));
    ASSERT_EQ(open_picture(path.c_str(), 1), 1);

    click_tool("toolbutton_add_bar_left");
    click_tool("toolbutton_add_bar_left");
    test_activate("menuitem_undo");
    ASSERT_EQ(undo_undo_steps(), 1);
    ASSERT_EQ(undo_redo_steps(), 1);

    // The palette commands decode the picture again; that opens nothing new.
    const int palette = options_palette;
    test_activate(palette_item((palette + 1) % 4));
    ASSERT_EQ(save_project_to_file(folder.file("work.ini").c_str()), 1);
    EXPECT_EQ(undo_undo_steps(), 1);
    EXPECT_EQ(undo_redo_steps(), 1);

    // A picture without a border colour changes nothing of the work: no step, and what
    // could be redone still can.
    const Work work = current_work();
    test_activate("menuitem_reload_picture");
    ASSERT_EQ(picture_loaded, 1);
    EXPECT_EQ(undo_undo_steps(), 1);
    EXPECT_EQ(undo_redo_steps(), 1);
    EXPECT_TRUE(sensitive("menuitem_undo"));
    EXPECT_TRUE(sensitive("menuitem_redo"));
    EXPECT_EQ(current_work(), work);
    test_activate(palette_item(palette));
}

// Opening a project starts the history again from the project's work; a project that
// cannot be read keeps the history, since it changed nothing.
TEST_F(UndoTest, ANewHistoryAfterOpeningAProject)
{
    FixtureFolder folder;
    const std::string project = folder.write_text(
        "work.ini", "[colors]\nbase=3\n[left]\nstart=90;\nheight=3;\ncolor=4;\n"
                    "[right]\nstart=\nheight=\ncolor=\n");
    const std::string broken = folder.write_text("broken.ini", "no key file\n");
    click_tool("toolbutton_add_bar_left");
    click_tool("toolbutton_add_bar_right");
    test_activate("menuitem_undo");

    EXPECT_FALSE(project_open_file(broken.c_str(), nullptr));
    EXPECT_EQ(undo_undo_steps(), 1);
    EXPECT_EQ(undo_redo_steps(), 1);

    ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
    // The project names no picture, which its warning says.
    EXPECT_FALSE(take_message_dialog("Warning").empty());
    const Work opened = current_work();
    EXPECT_EQ(undo_undo_steps(), 0);
    EXPECT_EQ(undo_redo_steps(), 0);
    EXPECT_FALSE(sensitive("menuitem_undo"));
    EXPECT_FALSE(sensitive("menuitem_redo"));

    click_tool("toolbutton_add_bar_left");
    test_activate("menuitem_undo");
    EXPECT_EQ(current_work(), opened);
    EXPECT_EQ(undo_undo(), 0);
    state_name_project(nullptr);
}

}  // namespace
