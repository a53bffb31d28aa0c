// SPDX-License-Identifier: GPL-2.0-or-later
// Unsaved changes on the real main window: the "*" of the title after a change, gone after
// a save and after undoing back to the saved work; the question before quitting, opening
// another project and starting a new one, with each of its answers; the new project's
// empty work; and picture loads whose base colour comes back with Undo.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/project_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

// The question is found on screen by this exact title, both by DialogWatch and by
// test_when_window, so it has to match the dialog's real title. With a wrong title, a watch would
// count 0 and its test would pass without having checked anything.
constexpr char question_title[] = "Unsaved changes";
constexpr char question_text[] = "Save changes to \"scene.ini\" before closing?";
// Without a project, Save makes one of the work on the picture.
constexpr char question_text_no_project[] =
    "Save the work on \"tree.art\" as a project before closing?";
constexpr char project_chooser_title[] = "Open a project file";
constexpr int picture_border = 14;  // stored in the Art Studio pictures of the fixture
// Differs from picture_border, so a test can tell where the base colour came from: 9 is the
// project's, 14 the picture's.
constexpr int project_base = 9;

// Copies the text out of the window, so that a title kept from before an action can still be
// compared after the title has changed.
std::string window_title() { return gtk_window_get_title(GTK_WINDOW(window_main)); }

// The title of a window with neither project nor picture. The notice goes through _() so that the
// expected text is translated the same way as in the running program.
std::string start_title()
{
    return std::string("Velmora (") + _(controls_rights_notice) + ")";
}

// While alive, closes every window titled `title` that appears and counts them, so that a
// dialog which must not come fails the test instead of blocking it.
class DialogWatch {
public:
    explicit DialogWatch(const char *title) : title_(title)
    {
        // The timer runs in the main loop, including the nested loop of a modal dialog, so it can
        // close a window while the test is still blocked in the call that opened it. It holds a
        // bare pointer to this object, which therefore must not move; hence the deleted copy
        // operations below.
        source_ = g_timeout_add(20, close_if_shown, this);
    }
    // Valid because the callback never ends its own timer. Without the removal, the next tick
    // would use a destroyed object.
    ~DialogWatch() { g_source_remove(source_); }
    DialogWatch(const DialogWatch &) = delete;
    DialogWatch &operator=(const DialogWatch &) = delete;

    // Counts the ticks that found such a window, so one slow to close could count twice. The tests
    // compare it with 0 and nothing else.
    int seen() const { return seen_; }

private:
    static gboolean close_if_shown(gpointer data)
    {
        auto *self = static_cast<DialogWatch *>(data);
        if (GtkWindow *window = test_find_window(self->title_)) {
            self->seen_++;
            // A file chooser is closed through the chooser helper, other windows by a plain
            // response. The cast below requires that whatever else is watched is a GtkDialog.
            if (GTK_IS_FILE_CHOOSER(window))
                answer_chooser(window, GTK_RESPONSE_DELETE_EVENT);
            else
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
        }
        // TRUE keeps the timer running, so a second window with the title is closed and counted
        // too.
        return TRUE;
    }
    // Just the pointer is kept, so the text must outlive the watch; the callers pass literals or
    // the constants above.
    const char *title_;
    guint source_ = 0;
    int seen_ = 0;
};

// gtest builds a new fixture object for each test, but the window and the editor's globals live on
// between tests. SetUp therefore brings them to a known work, and TearDown removes what a test may
// have left, even after a failed assertion.
class UnsavedTest : public testing::Test {
protected:
    // A saved project, scene.ini, of the Art Studio picture tree.art with base colour 9 and
    // no bars, opened as the user opens one.
    void SetUp() override
    {
        test_app_start();
        test_choose_radio_item("menuitem_interface_extended");
        // Bars left over here would be written into scene.ini and count as saved work.
        clear_bars();
        picture_ = folder_.write("tree.art",
                                 fixture_picture_bytes(fixture_format(2), picture_border));
        project_ = folder_.file("scene.ini");
        ASSERT_EQ(open_picture(picture_.c_str(), 1), 1);
        // Set after the picture has been opened, because a picture load can replace the base
        // colour with the picture's own border colour.
        state_set_base_color(project_base);
        ASSERT_TRUE(test_write_project(project_.c_str(), nullptr));
        callbacks_open_project_file(project_.c_str());
        ASSERT_EQ(picture_loaded, 1);
        // Shows that opening the project did not leave the base colour at the picture's 14.
        ASSERT_EQ(border_color_index, project_base);
        test_handle_pending_events();
    }

    void TearDown() override
    {
        // Takes error dialogs until the helper returns an empty text, which means that none is
        // left. One still open would disturb the steps below and the next test.
        while (!take_error_dialog(0).empty()) {
        }
        test_choose_radio_item("menuitem_interface_extended");
        clear_bars();
        state_name_project(nullptr);
        set_text(&utf8_path_and_filename_picture, "");
        // Comes last, so that no step recorded by the clean-up above can be undone in the next
        // test.
        undo_clear();
    }

    static void clear_bars()
    {
        raster_clear_bars();
        test_handle_pending_events();
    }

    // Paints lines 60..69 of the left border in colour 2 with the key 3, in compact mode.
    static void paint_lines()
    {
        // This leaves the window in compact mode, so a test that needs the extended one must
        // choose it again afterwards.
        test_choose_radio_item("menuitem_interface_compact");
        raster_set_selection(side_left, {60, 69, 1});
        // The key is sent to the window and goes on to the widget with the focus; without this the
        // border would not get it. Key 3 gives colour 2 because the colour keys count from 0: 1 is
        // colour 0, 2 is colour 1.
        gtk_widget_grab_focus(drawingarea_left_border);
        test_send_key(window_main, GDK_3);
        test_handle_pending_events();
    }

    static void click_base_color(int color)
    {
        // The colours lie side by side, each 16 pixels wide times the expansion, and the click
        // lands 3 pixels inside. With an expansion of 2, colour 5 spans x = 160 to 191 and the
        // click is at 163.
        test_send_button(drawingarea_border_color, GDK_BUTTON_PRESS, 1,
                         16.0 * options_expansion * color + 3, 5);
        test_handle_pending_events();
    }

    // Reads the file afresh at each call, so two calls around an action show whether the action
    // wrote to it.
    std::string saved_text() const { return fixture_read_file(project_); }

    // Ctrl+Q asks only whether to quit, not whether to save; answered No, the editor stays.
    static void expect_quit_only_confirmed()
    {
        std::string question;
        // The answer is set up before the key is sent, because the dialog appears while the key is
        // being handled and the test cannot act until it is gone.
        test_answer_confirmation(TestAnswer::no, &question);
        // If the save question came after all, this would close it and count it, and the check
        // below would fail instead of the test hanging.
        const DialogWatch save_question(question_title);
        test_send_key(window_main, GDK_q, GDK_CONTROL_MASK);
        EXPECT_EQ(question, "Are you sure you want to quit?");
        EXPECT_EQ(save_question.seen(), 0);
        EXPECT_TRUE(gtk_widget_get_visible(window_main));
    }

    FixtureFolder folder_;
    std::string picture_, project_;
    // Members are destroyed in reverse order, so this guard goes before the folder with the test's
    // files, and both go after TearDown.
    TestStateGuard state_;
};

// --- The title ---------------------------------------------------------------------------

TEST_F(UnsavedTest, TitleMarksChangesUntilTheyAreSavedOrUndone)
{
    const std::string saved = "Velmora - scene.ini";
    const std::string changed = "*" + saved;
    EXPECT_EQ(window_title(), saved);

    // Three works follow each other in this test: A as opened, B with the painted lines, C with
    // base colour 5 as well. A is the saved one until F2 is pressed at C.
    paint_lines();
    EXPECT_EQ(colors_left[60], 2);
    EXPECT_EQ(window_title(), changed);
    test_activate("menuitem_undo");
    EXPECT_EQ(window_title(), saved) << "undone back to the saved work";
    test_activate("menuitem_redo");
    EXPECT_EQ(window_title(), changed);

    click_base_color(5);
    EXPECT_EQ(border_color_index, 5);
    EXPECT_EQ(window_title(), changed);
    // The project's file is known, so F2 writes it without a chooser, and from here C is the saved
    // work instead of A.
    test_send_key(window_main, GDK_F2);
    EXPECT_EQ(window_title(), saved) << "saved";
    EXPECT_TRUE(fixture_has_line(saved_text(), "base=5")) << saved_text();

    // The saved work is the one with the painted lines and base colour 5: undoing either
    // leaves it, redoing comes back to it.
    test_activate("menuitem_undo");
    EXPECT_EQ(window_title(), changed);
    test_activate("menuitem_undo");
    // This is work A again, which had no "*" at the start of the test. It has one now because the
    // file holds C: the mark depends on the last save, not on how many steps can be undone.
    EXPECT_EQ(window_title(), changed);
    test_activate("menuitem_redo");
    test_activate("menuitem_redo");
    EXPECT_EQ(window_title(), saved);
}

TEST_F(UnsavedTest, PictureLoadedIntoAProjectIsNamedBesideIt)
{
    // A load into an open project keeps the project but counts as a change, and the title adds the
    // picture's name in brackets. Saving makes the picture part of the project, so both the "*"
    // and the brackets go.
    const std::string other =
        folder_.write("other.art", fixture_picture_bytes(fixture_format(2), 3));
    callbacks_open_picture_file(other.c_str());
    EXPECT_EQ(text_of(utf8_path_and_filename_project), project_);
    EXPECT_EQ(window_title(), "*Velmora - scene.ini (other.art)");

    test_send_key(window_main, GDK_F2);
    EXPECT_EQ(window_title(), "Velmora - scene.ini");
}

// --- The question ------------------------------------------------------------------------

struct StayCase {
    const char *name;
    TestSaveAnswer answer;
    bool project_file;  // Save writes the known file; without one it asks for a name first
};

// Cancel, Escape, the dialog's close button, and Save whose chooser is cancelled: the editor
// stays with its changes, and no file is written.
const StayCase stay_cases[] = {
    {"cancel", TestSaveAnswer::cancel, true},
    {"escape", TestSaveAnswer::escape, true},
    {"close", TestSaveAnswer::close, true},
    {"save_then_chooser_cancelled", TestSaveAnswer::save, false},
};

TEST_F(UnsavedTest, QuitWithChangesAsksWhetherToSaveAndStaysUnlessAnswered)
{
    // Two ways to quit times four answers make eight rounds on the same window. Each round must
    // therefore end with the work it started from, which the last two lines of the loop see to.
    for (const bool by_close_button : {false, true}) {
        for (const StayCase &c : stay_cases) {
            SCOPED_TRACE(std::string(c.name) + (by_close_button ? " close button" : " Ctrl+Q"));
            if (!c.project_file)
                state_name_project(nullptr);
            paint_lines();
            const std::string before = saved_text();
            // Kept for the comparison after the dialog. The check of the "*" makes sure that there
            // is a change to ask about; otherwise the plain quit question would come.
            const std::string title = window_title();
            ASSERT_EQ(title[0], '*');
            TestSaveQuestion shown;
            test_answer_save_question(c.answer, &shown);
            // Without a project name, the answer Save leads on to a chooser, which has to be
            // cancelled while the quit command still waits for it.
            if (!c.project_file)
                test_when_window("Save project file", cancel_chooser);
            // The plain question whether to quit must not follow the save question; the user would
            // be asked twice.
            const DialogWatch confirmation("Confirmation request");
            if (by_close_button) {
                // In GTK, TRUE from a delete-event handler stops the window from being destroyed,
                // so here it means that the editor stays.
                EXPECT_TRUE(on_window_main_delete_event(window_main, nullptr, nullptr));
            } else {
                test_send_key(window_main, GDK_q, GDK_CONTROL_MASK);
            }
            EXPECT_EQ(shown.asked, 1);
            EXPECT_EQ(shown.text, c.project_file ? question_text : question_text_no_project);
            // The order counts as well as the labels. Two of the buttons are compared by their
            // stock ids, not by the text shown.
            EXPECT_EQ(shown.buttons,
                      (std::vector<std::string>{"Close _without Saving", GTK_STOCK_CANCEL,
                                                GTK_STOCK_SAVE}));
            EXPECT_EQ(shown.default_button, GTK_STOCK_SAVE);
            EXPECT_EQ(confirmation.seen(), 0);
            EXPECT_TRUE(gtk_widget_get_visible(window_main));
            EXPECT_NE(pixbuf_picture, nullptr);
            EXPECT_EQ(colors_left[60], 2);
            EXPECT_EQ(window_title(), title);
            EXPECT_EQ(saved_text(), before);
            // Gives the project its name back after the round without one. The undo then removes
            // the painted lines, so the next round starts from the saved work.
            set_text(&utf8_path_and_filename_project, project_);
            test_activate("menuitem_undo");
        }
    }
}

TEST_F(UnsavedTest, QuitWithoutChangesAsksWhetherToQuitAsBefore)
{
    // A change that has been undone leaves nothing to save, so quitting must fall back to the
    // plain question.
    paint_lines();
    test_activate("menuitem_undo");
    expect_quit_only_confirmed();
}

struct OpenCase {
    const char *name;
    TestSaveAnswer answer;
    bool opens;  // the chooser comes and the other project replaces the work
};

TEST_F(UnsavedTest, OpeningAProjectWithChangesAsksFirst)
{
    // The project file names its picture by URI. GLib returns a new string, which is freed once
    // the text below has been put together.
    char *uri = g_filename_to_uri(picture_.c_str(), nullptr, nullptr);
    const std::string other = folder_.write_text(
        "other.ini", std::string("[image]\nfile=") + uri +
                         "\n[colors]\nbase=4\n[left]\nstart=100;\nheight=2;\ncolor=7;\n"
                         "[right]\nstart=\nheight=\ncolor=\n");
    g_free(uri);
    // Cancel has to come first: it leaves scene.ini open for the next round, while the second case
    // replaces it with other.ini.
    const OpenCase cases[] = {
        {"cancel", TestSaveAnswer::cancel, false},
        {"drop", TestSaveAnswer::drop, true},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        test_choose_radio_item("menuitem_interface_extended");
        g_signal_emit_by_name(test_widget("toolbutton_add_bar_left"), "clicked");
        test_handle_pending_events();
        const std::vector<RasterBar> painted = raster_bars_of(model_rasters_left);
        // Without a bar there would be nothing to lose, and the question would not have to come.
        ASSERT_FALSE(painted.empty());
        const std::string before = saved_text();
        TestSaveQuestion shown;
        test_answer_save_question(c.answer, &shown);
        bool chooser_shown = false;
        // The watch is wanted in the Cancel case alone; in the other it would close the very
        // chooser that the test needs. The optional also allows it to be built in place, as it
        // cannot be copied.
        std::optional<DialogWatch> unwanted;
        if (c.opens) {
            test_when_window(project_chooser_title, [&](GtkWindow *window) {
                chooser_shown = true;
                confirm_file(window, other);
            });
        } else {
            unwanted.emplace(project_chooser_title);
        }

        test_send_key(window_main, GDK_F1);

        EXPECT_EQ(shown.asked, 1);
        if (c.opens) {
            EXPECT_TRUE(chooser_shown);
            // Exactly the one bar of other.ini, start 100, height 2, colour 7: the bars painted
            // before must not be mixed with it.
            EXPECT_EQ(raster_bars_of(model_rasters_left), (std::vector<RasterBar>{{100, 2, 7}}));
            EXPECT_EQ(border_color_index, 4);
            EXPECT_EQ(window_title(), "Velmora - other.ini");
        } else {
            EXPECT_EQ(unwanted->seen(), 0) << "the chooser came after Cancel";
            EXPECT_EQ(raster_bars_of(model_rasters_left), painted);
            EXPECT_EQ(window_title(), "*Velmora - scene.ini");
            EXPECT_EQ(saved_text(), before);
        }
    }
}

// The question names the file that Save writes (the project, or without one the picture
// whose work Save makes a project of) and what comes once the work is dropped.
TEST_F(UnsavedTest, QuestionNamesTheWorkAndWhatComesNext)
{
    // This file is never loaded, since each question below is answered with Cancel. Its name is
    // needed for the text of the question.
    const std::string other = folder_.write("pic02.kla", fixture_picture_bytes(fixture_format(7)));
    const struct {
        const char *next;
        // A std::function rather than a plain function pointer, because one of the actions
        // captures the path of the other picture.
        std::function<void()> act;
        const char *with_project;
        const char *without_project;
    } cases[] = {
        {"quit", [] { test_send_key(window_main, GDK_q, GDK_CONTROL_MASK); },
         "Save changes to \"scene.ini\" before closing?",
         "Save the work on \"tree.art\" as a project before closing?"},
        {"open a file", [&] { callbacks_open_file_asking(other.c_str()); },
         "Save changes to \"scene.ini\" before opening \"pic02.kla\"?",
         "Save the work on \"tree.art\" as a project before opening \"pic02.kla\"?"},
        {"open a project", [] { test_send_key(window_main, GDK_F1); },
         "Save changes to \"scene.ini\" before opening another project?",
         "Save the work on \"tree.art\" as a project before opening another project?"},
        {"new project", [] { test_send_key(window_main, GDK_n, GDK_CONTROL_MASK); },
         "Save changes to \"scene.ini\" before starting a new project?",
         "Save the work on \"tree.art\" as a project before starting a new project?"},
    };
    for (const bool with_project : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.next) + (with_project ? ", project" : ", no project"));
            set_text(&utf8_path_and_filename_project, with_project ? project_ : "");
            // Makes the change that each action has to ask about. It is undone at the end of the
            // round, so all eight rounds start without painted lines.
            paint_lines();
            TestSaveQuestion shown;
            test_answer_save_question(TestSaveAnswer::cancel, &shown);
            // After Cancel no project chooser may follow. If one did, the watch would close it and
            // the count would show it.
            const DialogWatch chooser(project_chooser_title);
            c.act();
            EXPECT_EQ(shown.asked, 1);
            EXPECT_EQ(shown.text, with_project ? c.with_project : c.without_project);
            EXPECT_EQ(chooser.seen(), 0);
            EXPECT_STREQ(utf8_path_and_filename_picture, picture_.c_str()) << "the work stays";
            test_activate("menuitem_undo");
        }
    }
}

// Where the work cannot be saved, because no picture is loaded, Save is not offered and the
// question says why; Cancel keeps the work and is the default, Close without Saving drops it.
TEST_F(UnsavedTest, WithoutAPictureTheQuestionOffersNoSaveAndSaysWhy)
{
    const std::string notes = folder_.write_text("notes.txt", "not a picture\n");
    const struct {
        const char *name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture's paths as
        // arguments. They can still call paint_lines and click_base_color, which are static.
        void (*lose_picture)(const std::string &notes, const std::string &picture,
                             const std::string &project);
        const char *why;
    } cases[] = {
        {"a picture load failed",
         [](const std::string &notes, const std::string &, const std::string &) {
             // The lines are painted first, while a picture is still loaded, so that there are
             // unsaved changes when the load of the text file fails.
             paint_lines();
             callbacks_open_picture_file(notes.c_str());
         },
         "No picture is loaded, so the changes cannot be saved now. To keep them, choose "
         "Cancel and load a picture with Load picture (F3)."},
        {"the project's picture is missing",
         [](const std::string &, const std::string &picture, const std::string &project) {
             // A failed ASSERT leaves just this lambda, not the test. The picture's file is gone
             // from here on, so a case that relies on the picture loaded in SetUp has to come
             // before this one.
             ASSERT_EQ(g_remove(picture.c_str()), 0);
             callbacks_open_project_file(project.c_str());
             // The modal error dialog would take the click.
             EXPECT_NE(take_error_dialog(0), "");
             click_base_color(5);
         },
         "The project's picture could not be opened, so the changes cannot be saved now. To "
         "keep them, choose Cancel and give the project a picture with Load picture (F3)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.lose_picture(notes, picture_, project_);
        // An error dialog still open would take the quit key sent below.
        while (!take_error_dialog(0).empty()) {
        }
        ASSERT_EQ(picture_loaded, 0);
        ASSERT_EQ(window_title()[0], '*');

        TestSaveQuestion shown;
        test_answer_save_question(TestSaveAnswer::cancel, &shown);
        std::string details;
        // Reads the smaller text of the question while it is on screen. If the dialog is never
        // found, details stays empty and the comparison with the expected reason fails.
        test_when_window(question_title, [&](GtkWindow *dialog) {
            char *secondary = nullptr;
            // g_object_get hands out a copy of the text, which has to be freed. It can be null,
            // from which a std::string must not be built.
            g_object_get(dialog, "secondary-text", &secondary, nullptr);
            details = secondary ? secondary : "";
            g_free(secondary);
        });
        test_send_key(window_main, GDK_q, GDK_CONTROL_MASK);
        EXPECT_EQ(shown.asked, 1);
        EXPECT_EQ(shown.buttons,
                  (std::vector<std::string>{"Close _without Saving", GTK_STOCK_CANCEL}));
        EXPECT_EQ(shown.default_button, GTK_STOCK_CANCEL);
        EXPECT_EQ(details, c.why);
        EXPECT_TRUE(gtk_widget_get_visible(window_main));

        TestSaveQuestion dropped;
        test_answer_save_question(TestSaveAnswer::drop, &dropped);
        // That New asks again shows that Cancel kept the changes. Dropping them now leaves an
        // empty work for the next case.
        test_send_key(window_main, GDK_n, GDK_CONTROL_MASK);
        EXPECT_EQ(dropped.asked, 1);
        EXPECT_EQ(utf8_path_and_filename_picture, nullptr) << "a new work was started";
        EXPECT_EQ(utf8_path_and_filename_project, nullptr);
    }
}

// A picture loaded into a work that has nothing to lose (no project, nothing unsaved) is no
// change: the title has no "*" and quitting only asks whether to quit. Loaded over bars, or
// into a project, it is one.
TEST_F(UnsavedTest, APictureAloneIsNoChange)
{
    const std::string other = folder_.write("pic02.kla", fixture_picture_bytes(fixture_format(7)));
    // Nothing is unsaved after SetUp, so this asks nothing and leaves a work with neither project
    // nor picture.
    test_activate("menuitem_new_project");
    // The first picture comes into an empty work, the second replaces a picture that has no bars
    // over it. Neither may count as a change.
    for (const std::string &path : {picture_, other}) {
        SCOPED_TRACE(path);
        test_when_window("Select a picture file",
                         [&](GtkWindow *window) { confirm_file(window, path); });
        test_send_key(window_main, GDK_F3);
        ASSERT_STREQ(utf8_path_and_filename_picture, path.c_str());
        const StringHolder name(g_path_get_basename(path.c_str()));
        EXPECT_EQ(window_title(), std::string("Velmora - ") + name.get());
        // The quit is answered No, so the window stays for the next round.
        expect_quit_only_confirmed();
    }

    // The same load that was no change a moment ago becomes one now that there are bars, even
    // without a project.
    paint_lines();
    callbacks_open_picture_file(picture_.c_str());
    EXPECT_EQ(window_title(), "*Velmora - tree.art") << "loaded over bars";
}

// --- Keys --------------------------------------------------------------------------------

// The keys users of desktop programs know act beside the editor's F-keys, also while a side
// border, which takes the colour keys, has the focus; none of their letters paints.
TEST_F(UnsavedTest, DesktopFileKeysActBesideTheFKeysWhileABorderHasTheFocus)
{
    // The result -1 means that the key stands for no colour. Otherwise a letter of Ctrl+O or
    // Ctrl+S could also paint on the border that has the focus.
    for (const guint letter : {guint(GDK_o), guint(GDK_O), guint(GDK_s), guint(GDK_S)})
        EXPECT_EQ(rasterarray_color_of_key(letter), -1) << letter;
    const char colour_keys[] = "12345678qwertyui";
    // A key's place in the string is its colour: 1 gives 0, 8 gives 7, q gives 8 and i gives 15.
    // The loop stops at 16, before the string's closing zero.
    for (int color = 0; color < 16; ++color)
        EXPECT_EQ(rasterarray_color_of_key(guint(colour_keys[color])), color) << colour_keys[color];

    struct KeyCase {
        const char *name;
        guint keyval, state;
        // Also decides how a round is checked: with a title the chooser must appear and is
        // cancelled, without one the title must lose its "*" and no chooser may come.
        const char *chooser;  // the chooser the key opens; none: it saves to the known file
    };
    constexpr guint control = GDK_CONTROL_MASK;
    constexpr guint shift = GDK_SHIFT_MASK;
    const KeyCase cases[] = {
        {"F1", GDK_F1, 0, project_chooser_title},
        {"Ctrl+O", GDK_o, control, project_chooser_title},
        {"F2", GDK_F2, 0, nullptr},
        {"Ctrl+S", GDK_s, control, nullptr},
        {"Shift+F2", GDK_F2, shift, "Save project file"},
        {"Shift+Ctrl+S", GDK_S, shift | control, "Save project file"},
    };
    for (const char *mode : {"menuitem_interface_compact", "menuitem_interface_extended"}) {
        for (const KeyCase &c : cases) {
            SCOPED_TRACE(std::string(mode) + " " + c.name);
            // A change for Save to save; opening asks nothing about a saved work.
            if (!c.chooser)
                paint_lines();
            // Chosen after the painting, because paint_lines switches to compact mode.
            test_choose_radio_item(mode);
            raster_set_selection(side_left, {70, 70, 0});
            gtk_widget_grab_focus(drawingarea_left_border);
            test_handle_pending_events();
            // Taken after the painting and the change of mode, so that a difference found later
            // can come from the tested key alone.
            const std::vector<RasterBar> bars = raster_bars_of(model_rasters_left);
            bool chooser_shown = false;
            std::optional<DialogWatch> unwanted;
            if (c.chooser) {
                test_when_window(c.chooser, [&](GtkWindow *window) {
                    chooser_shown = true;
                    cancel_chooser(window);
                });
            } else {
                unwanted.emplace("Save project file");
            }

            test_send_key(window_main, c.keyval, c.state);

            if (c.chooser) {
                EXPECT_TRUE(chooser_shown);
            } else {
                EXPECT_EQ(unwanted->seen(), 0);
                EXPECT_EQ(window_title(), "Velmora - scene.ini") << "saved";
            }
            // The lines and the list of bars are both checked, as the loop runs in compact and in
            // extended mode.
            EXPECT_EQ(colors_left[70], raster_no_bar);
            EXPECT_EQ(raster_bars_of(model_rasters_left), bars);
        }
    }
}

// --- New project -------------------------------------------------------------------------

TEST_F(UnsavedTest, NewProjectIsTheFileMenusFirstItem)
{
    GList *items = gtk_container_get_children(GTK_CONTAINER(test_widget("menuitem_file_menu")));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->data, test_widget("menuitem_new_project"));
    // Frees the list itself; the widgets in it belong to the menu.
    g_list_free(items);
    gchar *stock = nullptr;
    // The stock id belongs to the image and is not freed. The null is for the icon size, which is
    // not needed.
    gtk_image_get_stock(GTK_IMAGE(gtk_image_menu_item_get_image(
                            GTK_IMAGE_MENU_ITEM(test_widget("menuitem_new_project")))),
                        &stock, nullptr);
    EXPECT_STREQ(stock, GTK_STOCK_NEW);
}

TEST_F(UnsavedTest, NewProjectAsksThenStartsAnEmptyWork)
{
    // Bars in both forms, a base colour and a step to undo.
    raster_add_rows(model_rasters_right, {{80, 4, 3}});
    paint_lines();
    click_base_color(6);
    // Puts a text in the status bar, so that finding it empty later shows that New cleared it.
    controls_report_info("before");

    TestSaveQuestion cancelled;
    test_answer_save_question(TestSaveAnswer::cancel, &cancelled);
    test_send_key(window_main, GDK_n, GDK_CONTROL_MASK);
    EXPECT_EQ(cancelled.asked, 1);
    EXPECT_EQ(border_color_index, 6);
    EXPECT_EQ(colors_left[60], 2);
    EXPECT_EQ(picture_loaded, 1);

    // A second record, so that its count starts from 0 and is not mixed with the cancelled
    // question.
    TestSaveQuestion dropped;
    test_answer_save_question(TestSaveAnswer::drop, &dropped);
    test_send_key(window_main, GDK_n, GDK_CONTROL_MASK);
    EXPECT_EQ(dropped.asked, 1);

    EXPECT_EQ(colors_left, bars_empty_lines());
    EXPECT_EQ(colors_right, bars_empty_lines());
    EXPECT_TRUE(raster_bars_of(model_rasters_left).empty());
    EXPECT_TRUE(raster_bars_of(model_rasters_right).empty());
    for (int side : {side_left, side_right})
        EXPECT_EQ(raster_selection_of(side), (RasterSelectionState{51, 51, 0}));
    // Neither the 6 just chosen, nor the project's 9, nor the picture's 14 may survive in an empty
    // work.
    EXPECT_EQ(border_color_index, 0);
    EXPECT_EQ(picture_loaded, 0);
    EXPECT_EQ(pixbuf_picture, nullptr);
    EXPECT_EQ(picture_data.format, 0);
    EXPECT_EQ(picture_data.border_color, 0);
    // Compared with a freshly made PictureData, so the test need not know what an empty bitmap
    // looks like.
    EXPECT_EQ(picture_data.bitmap, PictureData{}.bitmap);
    EXPECT_EQ(utf8_path_and_filename_project, nullptr);
    EXPECT_EQ(utf8_path_and_filename_picture, nullptr);
    EXPECT_EQ(window_title(), start_title());
    EXPECT_EQ(test_statusbar_text(), "");
    EXPECT_EQ(undo_undo_steps(), 0);
    EXPECT_EQ(undo_redo_steps(), 0);
    EXPECT_FALSE(gtk_widget_get_sensitive(test_widget("menuitem_undo")));
    // This has to come before any pending events are handled: they would draw the areas, and no
    // redraw would be pending any more. The click below handles events, so it must stay after this
    // loop.
    for (GtkWidget *area : {drawingarea_upper_border, drawingarea_left_border,
                            drawingarea_right_border, drawingarea_lower_border,
                            drawingarea_picture, drawingarea_border_color})
        EXPECT_TRUE(test_redraw_pending(area)) << gtk_widget_get_name(area);

    // The new work has nothing to save, and without a picture it cannot have anything: a
    // base colour chosen now marks nothing, and a second New asks nothing.
    click_base_color(3);
    EXPECT_EQ(border_color_index, 3);
    EXPECT_EQ(window_title(), start_title());
    const DialogWatch save_question(question_title);
    // The base colour was changed just before, so this would bring up the question if a work
    // without a picture could have changes.
    test_activate("menuitem_new_project");
    EXPECT_EQ(save_question.seen(), 0);
    EXPECT_EQ(window_title(), start_title());
}

// --- Picture loads -----------------------------------------------------------------------

TEST_F(UnsavedTest, UndoBringsBackTheBaseColourAPictureLoadTook)
{
    const std::string other =
        folder_.write("other.art", fixture_picture_bytes(fixture_format(2), picture_border));
    const struct {
        const char *name;
        void (*load)(const std::string &other);
        const char *tooltip;
    } cases[] = {
        {"reload", [](const std::string &) { test_send_key(window_main, GDK_F4); },
         "Undo reloading the picture"},
        {"load", [](const std::string &path) { callbacks_open_picture_file(path.c_str()); },
         "Undo loading a picture"},
    };
    // The base colour goes from 9 to 5 by the click and to 14 by the load. The undos lead back
    // through 5 and 9 and then remove the painted lines, so the second case starts like the first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        paint_lines();
        click_base_color(5);
        // The load is measured against this count: it must add exactly one step, or a single Undo
        // would not bring the base colour back.
        const int steps = undo_undo_steps();

        c.load(other);
        EXPECT_EQ(picture_loaded, 1);
        EXPECT_EQ(border_color_index, picture_border);
        EXPECT_EQ(colors_left[60], 2) << "the bars stay";
        EXPECT_EQ(undo_undo_steps(), steps + 1);
        // GTK returns null for a widget without a tooltip. EXPECT_STREQ accepts a null and reports
        // it as a failure.
        GtkTooltipsData *tip = gtk_tooltips_data_get(test_widget("menuitem_undo"));
        EXPECT_STREQ(tip ? tip->tip_text : nullptr, c.tooltip);

        test_activate("menuitem_undo");
        EXPECT_EQ(border_color_index, 5);
        test_activate("menuitem_redo");
        EXPECT_EQ(border_color_index, picture_border);
        test_activate("menuitem_undo");
        test_activate("menuitem_undo");
        EXPECT_EQ(border_color_index, project_base);
        test_activate("menuitem_undo");
        EXPECT_EQ(colors_left[60], raster_no_bar);
    }
}

// --- Quitting, last: a quit lets the picture and the picker's surface go for good ---------

TEST_F(UnsavedTest, QuitAnsweredSaveOrCloseWithoutSavingEndsTheEditor)
{
    const struct {
        const char *name;
        TestSaveAnswer answer;
        bool by_close_button;
        // Starting from 9, the values 3, 11, 4 and 12 differ from what the file holds in each
        // round, so each click is a real change and the question has to come.
        int base_color;  // chosen before quitting, a different one each time
    } cases[] = {
        {"save, Ctrl+Q", TestSaveAnswer::save, false, 3},
        {"without saving, Ctrl+Q", TestSaveAnswer::drop, false, 11},
        {"save, close button", TestSaveAnswer::save, true, 4},
        {"without saving, close button", TestSaveAnswer::drop, true, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The quit of the round before let the picture go. Without one the work could not be
        // saved, and the question would not offer Save.
        if (!pixbuf_picture) {
            ASSERT_EQ(open_picture(picture_.c_str(), 0), 1);
        }
        click_base_color(c.base_color);
        // Read after the click, which does not write the file. In the second round it still holds
        // base=3 from the first, though 11 is chosen on screen.
        const std::string before = saved_text();
        TestSaveQuestion shown;
        test_answer_save_question(c.answer, &shown);
        if (c.by_close_button) {
            // FALSE would let GTK go on and destroy the window. The handler is called directly
            // here, so the window survives for the next round.
            EXPECT_FALSE(on_window_main_delete_event(window_main, nullptr, nullptr));
        } else {
            // The key is sent from inside the main loop, because quitting means leaving that loop;
            // sent before gtk_main, there would be no loop to leave and the test would then hang
            // in it.
            g_idle_add(
                [](gpointer) -> gboolean {
                    test_send_key(window_main, GDK_q, GDK_CONTROL_MASK);
                    // FALSE removes the idle call after one run, so the quit key is sent once.
                    return FALSE;
                },
                nullptr);
            gtk_main();  // returns only when the quit command leaves the loop
        }
        EXPECT_EQ(shown.asked, 1);
        EXPECT_EQ(pixbuf_picture, nullptr) << "the session was finished";
        if (c.answer == TestSaveAnswer::save) {
            EXPECT_TRUE(fixture_has_line(saved_text(), "base=" + std::to_string(c.base_color)))
                << saved_text();
        } else {
            EXPECT_EQ(saved_text(), before);
        }
    }
}

}  // namespace
