// SPDX-License-Identifier: GPL-2.0-or-later
// Border > Fill with ramp on the real main window, in both input modes and on both borders,
// through its real dialog: the lines it offers, the border previewing each choice while the
// dialog is open, OK as one step of the history that Undo and Redo take back and bring
// again, Cancel and closing the dialog leaving everything as it was, the same ramp in every
// palette, its mnemonics, and a ramp's project file, screenshot and program against those of
// the same bars painted by hand. Also that no menu key takes a key from a focused border.
#include <functional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "export/sfx.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/undo.h"
#include "shell/unsaved.h"
#include "shell/window_work.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"
#include "support/window/project_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;
using Colors = std::vector<int>;

constexpr char dialog_title[] = "Fill with ramp";

GtkTreeView *view_of(int side)
{
    return rastermodel_treeview_of(side == side_left ? model_rasters_left : model_rasters_right);
}

GtkListStore *list_of(int side)
{
    return side == side_left ? model_rasters_left : model_rasters_right;
}

GtkWidget *border_of(int side)
{
    return side == side_left ? drawingarea_left_border : drawingarea_right_border;
}

// Everything the command may change and Cancel or Undo must bring back.
struct Work {
    RasterLineColors colors_left, colors_right;
    BarList bars_left, bars_right;
    RasterSelectionState selection_left, selection_right;
    int row_left, row_right;
    bool operator==(const Work &) const = default;
};

void PrintTo(const Work &w, std::ostream *out)
{
    *out << "{left list";
    for (const RasterBar &bar : w.bars_left)
        *out << " (" << bar.start << "," << bar.height << "," << bar.color << ")";
    *out << ", right list";
    for (const RasterBar &bar : w.bars_right)
        *out << " (" << bar.start << "," << bar.height << "," << bar.color << ")";
    *out << ", selections " << w.selection_left << w.selection_right << ", rows " << w.row_left
         << "," << w.row_right << "}";
}

Work current_work()
{
    return {colors_left,
            colors_right,
            raster_bars_of(model_rasters_left),
            raster_bars_of(model_rasters_right),
            raster_selection_of(side_left),
            raster_selection_of(side_right),
            raster_selected_row(view_of(side_left)),
            raster_selected_row(view_of(side_right))};
}

// The lines from `first` as the runs give them: (count, colour) pairs, top to bottom.
Colors runs(std::initializer_list<std::pair<int, int>> bands)
{
    Colors colors;
    for (const auto &[count, color] : bands)
        colors.insert(colors.end(), std::size_t(count), color);
    return colors;
}

// The blue copper bar over 40 lines: 6 14 3 1 3 14 6 in bands of five, the middle ten.
const Colors copper_bar = runs({{5, 6}, {5, 14}, {5, 3}, {10, 1}, {5, 3}, {5, 14}, {5, 6}});

// The bars of those lines, one per run.
BarList bars_of(int first, const Colors &colors)
{
    BarList bars;
    for (std::size_t i = 0; i < colors.size(); i++) {
        if (i > 0 && colors[i] == colors[i - 1])
            bars.back().height++;
        else
            bars.push_back({first + int(i), 1, colors[i]});
    }
    return bars;
}

// --- The dialog ---------------------------------------------------------------------------

GtkWidget *control(GtkWindow *dialog, const char *name)
{
    GtkWidget *widget = lookup_widget(GTK_WIDGET(dialog), name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void set_on(GtkWindow *dialog, const char *name, bool on = true)
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control(dialog, name)), on);
}

void set_spin(GtkWindow *dialog, const char *name, int value)
{
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(control(dialog, name)), value);
}

int spin(GtkWindow *dialog, const char *name)
{
    return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(control(dialog, name)));
}

// A choice of the dialog, every control named, so that no case depends on what an earlier
// run of the dialog left in it.
struct Choice {
    const char *preset = "radiobutton_ramp_blue";  // none: from a colour to another
    int from_color = 0, to_color = 1;
    bool there_and_back = false;
    int period = 0;  // 0 no repetition
    bool reverse = false;
    bool dither = false;
};

void choose(GtkWindow *dialog, const Choice &c)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(control(dialog, "combobox_ramp_from")), c.from_color);
    gtk_combo_box_set_active(GTK_COMBO_BOX(control(dialog, "combobox_ramp_to")), c.to_color);
    set_on(dialog, c.preset ? c.preset : "radiobutton_ramp_between");
    set_on(dialog, c.there_and_back ? "radiobutton_ramp_there_and_back"
                                    : "radiobutton_ramp_one_way");
    if (c.period > 0)
        set_spin(dialog, "spinbutton_ramp_period", c.period);
    set_on(dialog, "checkbutton_ramp_repeat", c.period > 0);
    set_on(dialog, "checkbutton_ramp_reverse", c.reverse);
    set_on(dialog, "checkbutton_ramp_dither", c.dither);
}

// The colour border `side` shows on raster line `line` now, as 0xRRGGBB.
guint32 shown_color(int side, int line)
{
    PixbufHolder pixels(test_read_widget_pixels(border_of(side)));
    EXPECT_TRUE(pixels);
    if (!pixels)
        return 0;
    return test_pixel(pixels.get(), vert_border_width / 2, line - first_strip_line);
}

// Lines from `first` on, as the border shows them: the palette colour of each entry.
::testing::AssertionResult border_shows(int side, int first, const Colors &colors)
{
    PixbufHolder pixels(test_read_widget_pixels(border_of(side)));
    if (!pixels)
        return ::testing::AssertionFailure() << "the border could not be read";
    for (std::size_t i = 0; i < colors.size(); i++) {
        const int line = first + int(i);
        const guint32 pixel =
            test_pixel(pixels.get(), vert_border_width / 2, line - first_strip_line);
        if (pixel != raster_palette_pixel(colors[i]))
            return ::testing::AssertionFailure()
                   << "line " << line << " shows " << std::hex << pixel << ", not colour "
                   << std::dec << colors[i];
    }
    return ::testing::AssertionSuccess();
}

// Opens the dialog with Control+G from the widget `focus`, lets `act` work on it and
// answers `response`; TRUE when the dialog came.
bool run_dialog(GtkWidget *focus, const std::function<void(GtkWindow *)> &act,
                int response = GTK_RESPONSE_OK)
{
    bool seen = false;
    test_when_window(dialog_title, [&](GtkWindow *dialog) {
        seen = true;
        act(dialog);
        gtk_dialog_response(GTK_DIALOG(dialog), response);
    });
    gtk_widget_grab_focus(focus);
    test_send_key(window_main, GDK_g, GDK_CONTROL_MASK);
    test_handle_pending_events();
    return seen;
}

std::string tooltip_of(const char *item)
{
    GtkTooltipsData *data = gtk_tooltips_data_get(test_widget(item));
    return data && data->tip_text ? data->tip_text : "";
}

void set_mode(bool extended)
{
    test_choose_radio_item(extended ? "menuitem_interface_extended"
                                       : "menuitem_interface_compact");
}

class RampTest : public testing::Test {
protected:
    // A picture named, and the work as saved, so that a change is an unsaved one.
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_zoom_1x");
        test_choose_radio_item("menuitem_palette_peptos");
        reset_work();
        test_take_picture();
        saved_picture_ = utf8_path_and_filename_picture ? utf8_path_and_filename_picture : "";
        set_picture_path("/home/user/pictures/scene.kla");
        start_history();
    }
    void TearDown() override
    {
        set_mode(true);
        reset_work();
        set_picture_path(saved_picture_);
        start_history();
    }
    // A new history from the work as it is, which counts as saved.
    static void start_history()
    {
        undo_clear();
        unsaved_mark_saved(nullptr);
    }
    static void set_picture_path(const std::string &path)
    {
        g_free(utf8_path_and_filename_picture);
        utf8_path_and_filename_picture = path.empty() ? nullptr : g_strdup(path.c_str());
    }
    static void reset_work()
    {
        raster_clear_bars();
        state_set_base_color(0);
        raster_set_selection(side_left, {51, 51, 0});
        raster_set_selection(side_right, {51, 51, 0});
        test_handle_pending_events();
    }

    TestStateGuard state_;
    std::string saved_picture_;
};

// --- OK, Undo and Redo in both modes on both borders --------------------------------------

struct ModeSide {
    bool extended;
    int side;
};

class RampModeSideTest : public RampTest, public testing::WithParamInterface<ModeSide> {};

// Compact mode fills the selected block; extended mode the selected bar's lines, which
// become one bar per run, the first of them selected. The other border keeps its bars.
TEST_P(RampModeSideTest, FillsTheSelectedLinesAsOneStep)
{
    const auto [extended, side] = GetParam();
    const int other = raster_other_side(side);
    set_mode(extended);
    if (extended) {
        raster_add_rows(list_of(side), {{60, 10, 2}, {100, 40, 5}, {200, 5, 7}});
        raster_add_rows(list_of(other), {{100, 40, 5}});
        raster_select_row(view_of(side), 1);
    } else {
        raster_paint_lines(side, 60, 69, 2);
        raster_paint_lines(side, 100, 139, 5);
        raster_paint_lines(other, 100, 139, 5);
        raster_set_selection(side, {139, 100, 1});
    }
    test_handle_pending_events();
    start_history();
    const Work before = current_work();

    int first = 0, last = 0;
    std::string heading;
    bool previewed = false;
    // In extended mode the keys reach a border from its list as well.
    GtkWidget *focus = extended ? GTK_WIDGET(view_of(side)) : border_of(side);
    ASSERT_TRUE(run_dialog(focus, [&](GtkWindow *dialog) {
        first = spin(dialog, "spinbutton_ramp_first");
        last = spin(dialog, "spinbutton_ramp_last");
        heading = gtk_label_get_text(GTK_LABEL(control(dialog, "label_ramp_border")));
        choose(dialog, {.preset = "radiobutton_ramp_blue", .there_and_back = true});
        previewed = border_shows(side, 100, copper_bar);
    }));
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 139);
    EXPECT_EQ(heading, side == side_left ? "Left border" : "Right border");
    EXPECT_TRUE(previewed) << "the border did not show the ramp while the dialog was open";

    Work after = before;
    if (extended) {
        BarList &bars = side == side_left ? after.bars_left : after.bars_right;
        bars = {{60, 10, 2}};
        for (const RasterBar &bar : bars_of(100, copper_bar))
            bars.push_back(bar);
        bars.push_back({200, 5, 7});
        (side == side_left ? after.row_left : after.row_right) = 1;
    } else {
        RasterLineColors &lines = side == side_left ? after.colors_left : after.colors_right;
        std::copy(copper_bar.begin(), copper_bar.end(), lines.begin() + 100);
    }
    EXPECT_EQ(current_work(), after);
    EXPECT_TRUE(border_shows(side, 100, copper_bar));
    EXPECT_EQ(test_statusbar_text(),
              std::string(" Info: Lines 100 to 139 of the ") +
                  (side == side_left ? "left" : "right") + " border filled with a ramp");
    EXPECT_EQ(undo_undo_steps(), 1);
    EXPECT_EQ(tooltip_of("menuitem_undo"), "Undo filling 40 lines with a ramp");
    EXPECT_TRUE(unsaved_changes());

    test_activate("menuitem_undo");
    EXPECT_EQ(current_work(), before);
    EXPECT_TRUE(border_shows(side, 100, Colors(40, 5)));
    test_activate("menuitem_redo");
    EXPECT_EQ(current_work(), after);
    EXPECT_TRUE(border_shows(side, 100, copper_bar));
}

INSTANTIATE_TEST_SUITE_P(Modes, RampModeSideTest,
                         testing::Values(ModeSide{false, side_left}, ModeSide{false, side_right},
                                         ModeSide{true, side_left}, ModeSide{true, side_right}),
                         [](const auto &info) {
                             return std::string(info.param.extended ? "extended_" : "compact_") +
                                    raster_side_name(info.param.side);
                         });

// --- Cancel -------------------------------------------------------------------------------

struct CancelCase {
    const char *name;
    bool extended;
    int response;
};

class RampCancelTest : public RampTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(RampCancelTest, LeavesEverythingAsItWas)
{
    const CancelCase &c = GetParam();
    set_mode(c.extended);
    if (c.extended) {
        raster_add_rows(model_rasters_left, {{90, 30, 2}, {100, 10, 5}});
        raster_select_row(view_of(side_left), 1);
    } else {
        raster_paint_lines(side_left, 90, 119, 2);
        raster_set_selection(side_left, {100, 109, 1});
    }
    test_handle_pending_events();
    start_history();
    const Work before = current_work();
    const guint32 shown_before = shown_color(side_left, 100);

    guint32 previewed = shown_before;
    ASSERT_TRUE(run_dialog(
        drawingarea_left_border,
        [&](GtkWindow *dialog) {
            choose(dialog, {.preset = "radiobutton_ramp_grey"});
            previewed = shown_color(side_left, 100);
        },
        c.response));
    EXPECT_EQ(previewed, raster_palette_pixel(0)) << "the preview showed no ramp";
    EXPECT_EQ(current_work(), before);
    EXPECT_EQ(shown_color(side_left, 100), shown_before);
    EXPECT_EQ(undo_undo_steps(), 0);
    EXPECT_FALSE(unsaved_changes());
}

INSTANTIATE_TEST_SUITE_P(Answers, RampCancelTest,
                         testing::Values(CancelCase{"compact_cancel", false, GTK_RESPONSE_CANCEL},
                                         CancelCase{"compact_close", false,
                                                    GTK_RESPONSE_DELETE_EVENT},
                                         CancelCase{"extended_cancel", true, GTK_RESPONSE_CANCEL},
                                         CancelCase{"extended_close", true,
                                                    GTK_RESPONSE_DELETE_EVENT}),
                         RasterCaseName());

// --- The lines and the choices of the dialog ------------------------------------------------

// The lines typed into the dialog count, in either order; the selection stays as it was.
TEST_F(RampTest, TheDialogsLinesAreFilled)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "compact");
        set_mode(extended);
        reset_work();
        raster_add_rows(model_rasters_right, {{100, 1, 5}});
        raster_select_row(view_of(side_right), 0);
        raster_set_selection(side_right, {100, 100, 0});
        test_handle_pending_events();
        ASSERT_TRUE(run_dialog(drawingarea_right_border, [&](GtkWindow *dialog) {
            set_spin(dialog, "spinbutton_ramp_first", 60);
            set_spin(dialog, "spinbutton_ramp_last", 52);
            choose(dialog, {.preset = "radiobutton_ramp_grey"});
        }));
        const Colors grey = {0, 0, 11, 11, 12, 12, 15, 15, 1};
        EXPECT_TRUE(border_shows(side_right, 52, grey));
        if (extended) {
            BarList expected = bars_of(52, grey);
            expected.push_back({100, 1, 5});
            EXPECT_EQ(raster_bars_of(model_rasters_right), expected);
        } else {
            EXPECT_EQ(Colors(colors_right.begin() + 52, colors_right.begin() + 61), grey);
            EXPECT_EQ(raster_selection_of(side_right), (RasterSelectionState{100, 100, 0}));
        }
    }
}

// Without a selected bar the dialog offers every line of the picture.
TEST_F(RampTest, ExtendedModeWithoutASelectedBarOffersEveryLine)
{
    set_mode(true);
    int first = 0, last = 0;
    ASSERT_TRUE(run_dialog(
        drawingarea_left_border,
        [&](GtkWindow *dialog) {
            first = spin(dialog, "spinbutton_ramp_first");
            last = spin(dialog, "spinbutton_ramp_last");
        },
        GTK_RESPONSE_CANCEL));
    EXPECT_EQ(first, first_editable_line);
    EXPECT_EQ(last, last_editable_line);
}

struct ChoiceCase {
    const char *name;
    Choice choice;
    Colors lines;  // from line 200 down
};

const ChoiceCase choice_cases[] = {
    {"a preset one way", {.preset = "radiobutton_ramp_red"}, runs({{3, 9}, {3, 2}, {3, 10}, {3, 1}})},
    {"from a colour to another",
     {.preset = nullptr, .from_color = 2, .to_color = 12},
     runs({{3, 2}, {3, 8}, {3, 4}, {3, 12}})},
    {"from a light colour to a dark one",
     {.preset = nullptr, .from_color = 15, .to_color = 11},
     {15, 15, 5, 10, 10, 14, 12, 12, 4, 8, 8, 11}},
    {"reversed", {.reverse = true}, runs({{3, 1}, {3, 3}, {3, 14}, {3, 6}})},
    {"repeated", {.period = 4}, {6, 14, 3, 1, 6, 14, 3, 1, 6, 14, 3, 1}},
    {"dithered", {.dither = true}, {6, 6, 14, 6, 14, 3, 14, 3, 1, 3, 1, 1}},
    {"all colours", {.preset = "radiobutton_ramp_all"},
     {0, 6, 11, 2, 8, 12, 14, 5, 15, 3, 7, 1}},
    {"copper bars repeated, reversed", {.there_and_back = true, .period = 6, .reverse = true},
     {1, 14, 6, 6, 14, 1, 1, 14, 6, 6, 14, 1}},
};

class RampChoiceTest : public RampTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(RampChoiceTest, GivesTheLinesTheirColours)
{
    const ChoiceCase &c = GetParam();
    set_mode(false);
    raster_set_selection(side_left, {200, 211, 1});
    test_handle_pending_events();
    bool previewed = false;
    ASSERT_TRUE(run_dialog(drawingarea_left_border, [&](GtkWindow *dialog) {
        choose(dialog, c.choice);
        previewed = border_shows(side_left, 200, c.lines);
    }));
    EXPECT_TRUE(previewed);
    EXPECT_EQ(Colors(colors_left.begin() + 200, colors_left.begin() + 212), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Choices, RampChoiceTest, testing::ValuesIn(choice_cases),
                         RasterCaseName());

// The dialog starts with the choice last confirmed, and a choice cancelled is forgotten.
TEST_F(RampTest, TheDialogKeepsTheLastConfirmedChoice)
{
    set_mode(false);
    raster_set_selection(side_left, {100, 103, 1});
    ASSERT_TRUE(run_dialog(drawingarea_left_border, [](GtkWindow *dialog) {
        choose(dialog, {.preset = nullptr, .from_color = 6, .to_color = 3, .period = 9,
                        .dither = true});
    }));
    ASSERT_TRUE(run_dialog(
        drawingarea_left_border,
        [](GtkWindow *dialog) { choose(dialog, {.preset = "radiobutton_ramp_gold"}); },
        GTK_RESPONSE_CANCEL));
    Choice shown;
    ASSERT_TRUE(run_dialog(
        drawingarea_left_border,
        [&](GtkWindow *dialog) {
            auto on = [&](const char *name) {
                return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control(dialog, name)));
            };
            shown.preset = on("radiobutton_ramp_between") ? nullptr : "a preset";
            shown.from_color =
                gtk_combo_box_get_active(GTK_COMBO_BOX(control(dialog, "combobox_ramp_from")));
            shown.to_color =
                gtk_combo_box_get_active(GTK_COMBO_BOX(control(dialog, "combobox_ramp_to")));
            shown.period = on("checkbutton_ramp_repeat") ? spin(dialog, "spinbutton_ramp_period")
                                                         : 0;
            shown.dither = on("checkbutton_ramp_dither");
        },
        GTK_RESPONSE_CANCEL));
    EXPECT_EQ(shown.preset, nullptr);
    EXPECT_EQ(shown.from_color, 6);
    EXPECT_EQ(shown.to_color, 3);
    EXPECT_EQ(shown.period, 9);
    EXPECT_TRUE(shown.dither);
}

// A ramp goes by the colours' brightness, not by the palette's RGB: every palette gives the
// same colour numbers, and the border shows them in its palette.
TEST_F(RampTest, EveryPaletteGivesTheSameRamp)
{
    static const char *palettes[] = {"menuitem_palette_peptos", "menuitem_palette_high_contrast",
                                     "menuitem_palette_pixcen", "menuitem_palette_ccs64",
                                     "menuitem_palette_colodore"};
    set_mode(false);
    const Colors all = {0, 6, 9, 11, 2, 8, 4, 12, 14, 10, 5, 15, 3, 13, 7, 1};
    for (const char *palette : palettes) {
        SCOPED_TRACE(palette);
        // Without a picture the palette command renders none anew.
        state_drop_picture();
        test_choose_radio_item(palette);
        test_take_picture();
        rasterarray_delete_all_bars();
        raster_set_selection(side_right, {120, 135, 1});
        bool previewed = false;
        ASSERT_TRUE(run_dialog(drawingarea_right_border, [&](GtkWindow *dialog) {
            choose(dialog, {.preset = nullptr, .from_color = 0, .to_color = 1});
            previewed = border_shows(side_right, 120, all);
        }));
        EXPECT_TRUE(previewed);
        EXPECT_EQ(Colors(colors_right.begin() + 120, colors_right.begin() + 136), all);
    }
    state_drop_picture();
    test_choose_radio_item("menuitem_palette_peptos");
}

TEST_F(RampTest, WithoutAPictureOnlyTheGateAnswers)
{
    state_drop_picture();
    gtk_widget_grab_focus(drawingarea_left_border);
    test_send_key(window_main, GDK_g, GDK_CONTROL_MASK);
    test_handle_pending_events();
    EXPECT_EQ(test_find_window(dialog_title), nullptr);
    EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
}

// Every control with a text has a mnemonic, none shared, the buttons' included.
TEST_F(RampTest, EveryControlOfTheDialogHasAMnemonicOfItsOwn)
{
    std::vector<std::string> problems;
    ASSERT_TRUE(run_dialog(
        drawingarea_left_border,
        [&](GtkWindow *dialog) { problems = test_mnemonic_clashes(GTK_WIDGET(dialog)); },
        GTK_RESPONSE_CANCEL));
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(RampTest, TheBorderMenuKeepsAMnemonicForEachItem)
{
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(test_widget("menuitem_fill_with_ramp"))),
                 "Fill with r_amp...");
    const std::vector<std::string> problems =
        test_mnemonic_clashes(test_widget("menuitem_border_menu"));
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

// A cell being edited in a bar list takes its text before the dialog opens, as a step of
// its own, and the ramp is the next step.
TEST_F(RampTest, AnOpenCellEditorTakesItsTextFirst)
{
    set_mode(true);
    raster_add_rows(model_rasters_right, {{100, 10, 5}});
    raster_select_row(view_of(side_right), 0);
    test_handle_pending_events();
    start_history();
    GtkTreeView *view = view_of(side_right);
    GtkTreePath *path = gtk_tree_path_new_from_indices(0, -1);
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, RASTERBAR_COLUMN_COLOR),
                             TRUE);
    gtk_tree_path_free(path);
    GtkWidget *editor = gtk_window_get_focus(GTK_WINDOW(window_main));
    ASSERT_TRUE(GTK_IS_ENTRY(editor));
    gtk_entry_set_text(GTK_ENTRY(editor), "7");
    std::vector<RasterBar> when_open;
    ASSERT_TRUE(run_dialog(editor, [&](GtkWindow *dialog) {
        set_spin(dialog, "spinbutton_ramp_first", 100);
        set_spin(dialog, "spinbutton_ramp_last", 103);
        choose(dialog, {.preset = "radiobutton_ramp_blue"});
        test_handle_pending_events();
        when_open = raster_bars_of(model_rasters_right);
    }));
    EXPECT_EQ(when_open, bars_of(100, {6, 14, 3, 1, 7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(undo_undo_steps(), 2);
    test_activate("menuitem_undo");
    EXPECT_EQ(raster_bars_of(model_rasters_right), (BarList{{100, 10, 7}}));
    test_activate("menuitem_undo");
    EXPECT_EQ(raster_bars_of(model_rasters_right), (BarList{{100, 10, 5}}));
}

// --- The hand-painted twin ----------------------------------------------------------------

// The key that paints `color` in either mode: the number row for 0..7, the row below for
// 8..15.
guint color_key(int color)
{
    static const guint keys[] = {GDK_1, GDK_2, GDK_3, GDK_4, GDK_5, GDK_6, GDK_7, GDK_8,
                                 GDK_q, GDK_w, GDK_e, GDK_r, GDK_t, GDK_y, GDK_u, GDK_i};
    return keys[color];
}

void press(GtkWidget *focus, guint keyval)
{
    gtk_widget_grab_focus(focus);
    test_send_key(window_main, keyval);
    test_handle_pending_events();
}

void edit_cell(GtkTreeView *view, int row, int column, int value)
{
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(view, path, gtk_tree_view_get_column(view, column), TRUE);
    gtk_tree_path_free(path);
    GtkWidget *editor = gtk_window_get_focus(GTK_WINDOW(window_main));
    ASSERT_TRUE(GTK_IS_ENTRY(editor));
    gtk_entry_set_text(GTK_ENTRY(editor), std::to_string(value).c_str());
    gtk_widget_activate(editor);
    test_handle_pending_events();
}

// The files a work gives: the project, the screenshot, the program's image and the program
// the built-in cruncher makes of it.
struct Outputs {
    std::string project, png;
    std::vector<guint8> image, program;
    bool operator==(const Outputs &) const = default;
};

class RampTwinTest : public RampTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RampTest::SetUp();
        const std::string picture =
            folder_.write("scene.kla", fixture_picture_bytes(fixture_format(7), 0x2E));
        open_picture(picture.c_str(), 0);
        ASSERT_EQ(picture_loaded, 1);
    }

    Outputs outputs(const std::string &name)
    {
        Outputs out;
        const std::string project = folder_.file(name + ".ini");
        const std::string png = folder_.file(name + ".png");
        EXPECT_TRUE(test_write_project(project.c_str(), nullptr));
        EXPECT_TRUE(window_work_write_png(png.c_str(), nullptr));
        out.project = fixture_read_file(project);
        out.png = fixture_read_file(png);
        out.image = window_work_build_export_image(ExportKind::multicolour);
        EXPECT_TRUE(sfx_build(out.image, out.program, nullptr));
        return out;
    }

    FixtureFolder folder_;
};

// The base colour of both works; no colour of the ramp.
constexpr int twin_base_color = 11;

// A copper bar on the left border, once from the dialog and once by hand: in compact mode
// with a colour key for each line, in extended mode with a bar from the toolbar for each
// run, its cells typed in.
TEST_P(RampTwinTest, ARampIsItsHandPaintedTwin)
{
    const bool extended = GetParam();
    set_mode(extended);
    state_set_base_color(twin_base_color);
    const int first = 100;
    if (extended) {
        raster_add_rows(model_rasters_left, {{first, 40, 5}});
        raster_select_row(view_of(side_left), 0);
    } else {
        raster_set_selection(side_left, {first, first + 39, 1});
    }
    ASSERT_TRUE(run_dialog(drawingarea_left_border, [](GtkWindow *dialog) {
        choose(dialog, {.preset = "radiobutton_ramp_blue", .there_and_back = true});
    }));
    const Outputs ramp = outputs("ramp");

    reset_work();
    state_set_base_color(twin_base_color);
    if (extended) {
        const BarList bars = bars_of(first, copper_bar);
        for (std::size_t row = 0; row < bars.size(); row++) {
            g_signal_emit_by_name(test_widget("toolbutton_add_bar_left"), "clicked");
            test_handle_pending_events();
            ASSERT_NO_FATAL_FAILURE(
                edit_cell(view_of(side_left), int(row), RASTERBAR_COLUMN_LINE, bars[row].start));
            edit_cell(view_of(side_left), int(row), RASTERBAR_COLUMN_HEIGHT, bars[row].height);
            edit_cell(view_of(side_left), int(row), RASTERBAR_COLUMN_COLOR, bars[row].color);
        }
        ASSERT_EQ(raster_bars_of(model_rasters_left), bars);
    } else {
        raster_set_selection(side_left, {first, first, 0});
        for (int color : copper_bar)
            press(drawingarea_left_border, color_key(color));
    }
    const Outputs twin = outputs("twin");
    EXPECT_EQ(ramp.project.substr(ramp.project.find("[left]")),
              twin.project.substr(twin.project.find("[left]")));
    EXPECT_TRUE(ramp.project == twin.project) << "the project files differ";
    EXPECT_TRUE(ramp.png == twin.png) << "the screenshots differ";
    EXPECT_TRUE(ramp.image == twin.image) << "the program images differ";
    EXPECT_TRUE(ramp.program == twin.program) << "the crunched programs differ";
}

INSTANTIATE_TEST_SUITE_P(Modes, RampTwinTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "extended" : "compact"; });

// --- The menu's keys ----------------------------------------------------------------------

// The border's keys act with every modifier (the colour keys) or under the modifier rule
// (movement keys): no accelerator of the menus, which the window offers a key first, may be
// one of them, whatever modifiers come with it. The one exception is the stock Quit item's
// Control with q.
TEST_F(RampTest, NoMenuKeyIsAKeyOfTheBorders)
{
    std::vector<guint> keys = {GDK_KEY_Delete,  GDK_KEY_KP_Multiply, GDK_KEY_Up,
                               GDK_KEY_KP_Up,   GDK_KEY_Down,        GDK_KEY_Page_Up,
                               GDK_KEY_KP_Page_Up, GDK_KEY_Page_Down, GDK_KEY_Home,
                               GDK_KEY_End};
    for (int color = 0; color < 16; color++)
        keys.push_back(color_key(color));
    for (guint key = GDK_KEY_KP_0; key <= GDK_KEY_KP_7; key++)
        keys.push_back(key);
    GSList *groups = gtk_accel_groups_from_object(G_OBJECT(window_main));
    ASSERT_NE(groups, nullptr);
    for (guint key : keys)
        for (guint mods = 0; mods < 8; mods++) {
            const auto state = GdkModifierType((mods & 1 ? GDK_SHIFT_MASK : 0) |
                                               (mods & 2 ? GDK_CONTROL_MASK : 0) |
                                               (mods & 4 ? GDK_MOD1_MASK : 0));
            if (key == GDK_q && state == GDK_CONTROL_MASK)
                continue;
            for (GSList *g = groups; g; g = g->next) {
                guint count = 0;
                gtk_accel_group_query(GTK_ACCEL_GROUP(g->data), key, state, &count);
                EXPECT_EQ(count, 0u) << gtk_accelerator_name(key, state) << " is a menu key";
            }
        }
    guint count = 0;
    gtk_accel_group_query(GTK_ACCEL_GROUP(groups->data), GDK_g, GDK_CONTROL_MASK, &count);
    EXPECT_EQ(count, 1u) << "Control with g opens the ramp dialog";
}

}  // namespace
