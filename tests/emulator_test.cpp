// SPDX-License-Identifier: GPL-2.0-or-later
// Tools > Run in emulator (F9) on the real main window with the emulator stand-in: the gate,
// the arguments for each machine, the file the built-in cruncher's export writes, the editor
// at work while the emulator runs, the temporary folder gone when it ends or the editor
// quits, where the emulator is looked for, the messages when it is missing or cannot start,
// and the Preferences that choose it and its machine.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/holders.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/state.h"
#include "support/core/emulator_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"
#include "support/core/strings.h"
#include "support/core/tmp_fixtures.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/export_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

constexpr char run_folder_prefix[] = "velmora-run-";
constexpr char export_chooser_title[] = "Save executable file";
constexpr char emulator_chooser_title[] = "Choose the emulator program";
constexpr char untouched_status[] = " Info: before the run";


class RunInEmulatorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test_app_start(); }

    void SetUp() override
    {
        kept_ = export_work_prepare(outputs_.path(), untouched_status);
        saved_program_ = text_of(options_emulator_program);
        saved_machine_ = options_emulator_machine;
        set_text(&options_emulator_program, stand_in_);
    }

    void TearDown() override
    {
        emulator_.release();
        run_until([] { return tmp_entries(run_folder_prefix).empty(); },
                  "every run's folder to go");
        export_work_restore(kept_);
        set_text(&options_emulator_program, saved_program_);
        options_emulator_machine = saved_machine_;
    }

    // Loads a multicolour picture named `name` with bars in both borders.
    void load_work(const std::string &name = "scene.kla")
    {
        const FixtureFormat &f = fixture_format(7);
        const std::string path = pictures_.write(name, fixture_picture_bytes(f));
        ASSERT_EQ(open_picture(path.c_str(), 0), 1);
        state_set_base_color(6);
        raster_add_rows(model_rasters_left, {{60, 8, 2}, {100, 30, 14}});
        raster_add_rows(model_rasters_right, {{51, 200, 5}});
    }

    // What "Export to executable with built-in cruncher" writes for the work now, through
    // its real chooser.
    std::string builtin_export()
    {
        const std::string target = outputs_.file("exported.prg");
        test_when_window(export_chooser_title, [this](GtkWindow *window) {
            confirm_new_file(window, outputs_.path(), "exported.prg");
        });
        test_activate("menuitem_export_builtin");
        return fixture_read_file(target);
    }

    // Presses F9 and waits for the emulator to have recorded its run.
    void run_and_wait()
    {
        emulator_.forget();
        test_send_key(window_main, GDK_F9);
        run_until([&] { return emulator_.ran(); }, "the emulator to start");
    }

    // The folder of the last run's file, which the stand-in was given last.
    std::string run_folder() const
    {
        const std::vector<std::string> arguments = emulator_.arguments();
        return arguments.empty() ? "" : arguments.back().substr(0, arguments.back().rfind('/'));
    }

    void wait_for_no_run_folder()
    {
        run_until([] { return tmp_entries(run_folder_prefix).empty(); },
                  "the run's folder to go");
    }

    FixtureFolder pictures_;
    FixtureFolder outputs_;
    EmulatorFolder emulator_;
    const std::string stand_in_ = emulator_.install_stand_in("my-emulator");
    TestStateGuard state_;

private:
    ExportWorkKept kept_;
    std::string saved_program_;
    int saved_machine_ = 0;
};

TEST_F(RunInEmulatorTest, WithoutAPictureOnlyTheGateAnswers)
{
    ASSERT_NE(std::string(g_get_tmp_dir()).find("/velmora-tmp-"), std::string::npos)
        << "the test's temporary folder is not its own";
    state_drop_picture();
    test_send_key(window_main, GDK_F9);
    test_process_events();
    EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
    EXPECT_FALSE(emulator_.ran());
}

// Each machine of the Preferences, recorded in the settings, gives its option; the file is
// the built-in cruncher's export of the work, named after it, and its folder goes when the
// emulator ends.
TEST_F(RunInEmulatorTest, EachMachineRunsTheBuiltinExportOfTheWork)
{
    load_work("Raster scene.kla");
    const std::string exported = builtin_export();
    ASSERT_GT(exported.size(), 100u);
    const struct {
        const char *item;
        int machine;
        const char *option;
        const char *shown;
    } cases[] = {
        {"menuitem_emulator_ntsc", 1, "-ntsc", "NTSC"},
        {"menuitem_emulator_ntsc_old", 2, "-ntscold", "old NTSC"},
        {"menuitem_emulator_pal_n", 3, "-paln", "PAL-N"},
        {"menuitem_emulator_pal", 0, "-pal", "PAL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        emulator_.hold();
        test_activate(c.item);
        EXPECT_EQ(options_emulator_machine, c.machine);
        EXPECT_NE(fixture_read_file(utf8_path_configfile)
                      .find("machine=" + std::to_string(c.machine) + "\n"),
                  std::string::npos);
        run_and_wait();
        const std::string folder = run_folder();
        const std::vector<std::string> expected = {
            stand_in_, c.option, "-autostartprgmode", "1", "-autostart",
            folder + "/Raster_scene.prg"};
        EXPECT_EQ(emulator_.arguments(), expected);
        EXPECT_EQ(folder.substr(0, folder.rfind('/')), g_get_tmp_dir());
        EXPECT_TRUE(emulator_.program_copy() == exported) << "the file is not the export";
        EXPECT_EQ(test_statusbar_text(),
                  std::string(" Info: Running in emulator (") + c.shown + ")");
        emulator_.release();
        wait_for_no_run_folder();
        EXPECT_TRUE(run_until(
            [] { return test_statusbar_text() == " Info: The emulator has ended"; },
            "the end told"));
    }
    EXPECT_EQ(take_error_dialog(0), "");
}

// F9 carries the work's tune and way out as the export does; a tune the picture covers is
// refused with its reason and starts nothing.
TEST_F(RunInEmulatorTest, TheRunCarriesTheMusicAndTheWayOut)
{
    load_work("scene.kla");
    const std::string tune =
        pictures_.write("tune.sid", fixture_sid_file(fixture_counting_player(100)));
    state_set_extras({tune, 1, true});
    const std::string exported = builtin_export();
    run_and_wait();
    EXPECT_TRUE(emulator_.program_copy() == exported) << "the file is not the export";
    wait_for_no_run_folder();
    FixtureSid covered = fixture_counting_player(100);
    covered.data[1] = 0x20;  // loads at $2000, on the bitmap
    covered.init = 0x2000;
    covered.play = 0x2010;
    program_extras.music = pictures_.write("covered.sid", fixture_sid_file(covered));
    emulator_.forget();
    test_send_key(window_main, GDK_F9);
    test_process_events();
    EXPECT_NE(take_error_dialog().find("covered.sid: The SID tune at $2000-$20FF overlaps the "
                                       "picture data at $2000-$4710."),
              std::string::npos);
    EXPECT_FALSE(emulator_.ran());
}

// An emulator that fails at once (a missing ROM) is an error with its exit status or its
// signal and the last lines of its error output; one that ends well is told as ended.
TEST_F(RunInEmulatorTest, EmulatorThatFailsAtOnceShowsItsReasonAndLastWords)
{
    load_work();
    const struct {
        const char *name;
        std::string script;
        std::string message;  // after the program's name; none: ended well
        std::string details;
    } cases[] = {
        {"status", "for n in 1 2 3 4 5 6 7 8; do echo \"line $n\" >&2; done\n"
                   "echo 'Error - Cannot load ROM `kernal'\"'\" >&2\nexit 3\n",
         "ended with exit status 3",
         "The last lines of its error output:\nline 4\nline 5\nline 6\nline 7\nline 8\n"
         "Error - Cannot load ROM `kernal'"},
        {"signal", "echo dying >&2\nkill -9 $$\n", "was stopped by signal 9 (Killed)",
         "The last lines of its error output:\ndying"},
        {"silent", "exit 1\n", "ended with exit status 1",
         "It wrote nothing to its error output."},
        {"binary", "printf 'bad \\377\\376 bytes\\n' >&2\nexit 2\n", "ended with exit status 2",
         "The last lines of its error output:\nbad \uFFFD\uFFFD bytes"},
        {"well", "echo fine >&2\nexit 0\n", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = pictures_.write_text(std::string("emu-") + c.name,
                                                         "#!/bin/sh\n" + c.script);
        ASSERT_EQ(g_chmod(program.c_str(), 0755), 0);
        set_text(&options_emulator_program, program);
        test_send_key(window_main, GDK_F9);
        if (c.message.empty()) {
            EXPECT_TRUE(run_until(
                [] { return test_statusbar_text() == " Info: The emulator has ended"; },
                "the end told"));
            EXPECT_EQ(take_error_dialog(0), "");
            continue;
        }
        std::string details;
        const std::string message = take_error_dialog(test_wait_ms, &details);
        EXPECT_EQ(message, "The emulator \"" + program + "\" " + c.message);
        EXPECT_EQ(details, c.details);
        EXPECT_EQ(test_statusbar_text(), " Error: " + message);
        wait_for_no_run_folder();
    }
}

// While the emulator runs the editor takes keys, and F9 starts another run at once.
TEST_F(RunInEmulatorTest, EditorWorksOnWhileTheEmulatorRuns)
{
    load_work();
    emulator_.hold();
    run_and_wait();
    const std::string first = run_folder();
    test_send_key(window_main, GDK_F6);
    EXPECT_EQ(options_expansion, 2) << "the zoom key was not handled";
    EXPECT_TRUE(g_file_test(first.c_str(), G_FILE_TEST_IS_DIR));

    run_and_wait();
    const std::string second = run_folder();
    EXPECT_NE(second, first);
    EXPECT_EQ(tmp_entries(run_folder_prefix).size(), 2u);
    emulator_.release();
    wait_for_no_run_folder();
}

// Quitting removes the folders of the emulators still running; they go on, and a run that
// ends afterwards finds nothing left to do.
TEST_F(RunInEmulatorTest, QuittingRemovesTheFoldersOfRunningEmulators)
{
    load_work();
    emulator_.hold();
    run_and_wait();
    ASSERT_EQ(tmp_entries(run_folder_prefix).size(), 1u);
    callbacks_emulator_end_session();
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
    emulator_.release();

    // The editor goes on running its emulators.
    run_and_wait();
    EXPECT_FALSE(emulator_.program_copy().empty());
    wait_for_no_run_folder();
}

// Without a chosen program, x64sc on the PATH, else x64.
TEST_F(RunInEmulatorTest, WithoutAChosenProgramThePathIsSearched)
{
    load_work();
    set_text(&options_emulator_program, "");
    EmulatorFolder other;
    const std::string x64 = emulator_.install_stand_in("x64");
    const PathGuard path(other.path() + ":" + emulator_.path());
    run_and_wait();
    EXPECT_EQ(emulator_.arguments().front(), x64);
    wait_for_no_run_folder();

    const std::string x64sc = emulator_.install_stand_in("x64sc");
    run_and_wait();
    EXPECT_EQ(emulator_.arguments().front(), x64sc);
    wait_for_no_run_folder();
}

TEST_F(RunInEmulatorTest, MissingEmulatorSaysWhereItWasLookedForAndHowToChooseOne)
{
    load_work();
    const std::string gone = emulator_.program("gone");
    const std::string details =
        "Install VICE, whose \"x64sc\" is then found on the PATH, or choose the emulator's "
        "program in Preferences > \"Emulator program...\".";
    const struct {
        std::string chosen;
        std::string message;
    } cases[] = {
        {gone, "The emulator program \"" + gone + "\" chosen in the preferences does not exist"},
        {"", "No emulator was found: neither \"x64sc\" nor \"x64\" is in a folder of the PATH, \"" +
                 emulator_.path() + "\""},
    };
    const PathGuard path(emulator_.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        set_text(&options_emulator_program, c.chosen);
        test_send_key(window_main, GDK_F9);
        std::string shown_details;
        EXPECT_EQ(take_error_dialog(test_wait_ms, &shown_details), c.message);
        EXPECT_EQ(shown_details, details);
        EXPECT_EQ(test_statusbar_text(), " Error: " + c.message);
        EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
    }
    EXPECT_FALSE(emulator_.ran());
}

TEST_F(RunInEmulatorTest, EmulatorThatCannotStartGetsTheSystemsMessage)
{
    load_work();
    const std::string program = emulator_.install_not_executable("x64sc");
    set_text(&options_emulator_program, program);
    test_send_key(window_main, GDK_F9);
    const std::string message = take_error_dialog(test_wait_ms);
    EXPECT_NE(message.find(program), std::string::npos) << message;
    EXPECT_NE(message.find(g_strerror(EACCES)), std::string::npos) << message;
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_EQ(tmp_entries(run_folder_prefix), std::vector<std::string>());
}

// The file name comes from the project before the picture, and an odd one runs nothing of
// its own: it reaches the emulator as the last argument, plain.
TEST_F(RunInEmulatorTest, TheProgramIsNamedAfterTheProjectInPlainLetters)
{
    load_work("pic.kla");
    set_text(&utf8_path_and_filename_project, pictures_.file("$(touch pwned); x.ini"));
    run_and_wait();
    EXPECT_EQ(emulator_.arguments().back(), run_folder() + "/touch_pwned_x.prg");
    wait_for_no_run_folder();
    EXPECT_FALSE(g_file_test("pwned", G_FILE_TEST_EXISTS));
}

// The chooser of Preferences > Emulator program...: a confirmed file is the emulator from
// then on, Cancel keeps it, and "Look on PATH" goes back to looking on the PATH; each is
// recorded in the settings.
// The Preferences item names the program Run in emulator starts, and its chooser starts at
// it: the chosen one, else the one found on the PATH; without one, none is named.
TEST_F(RunInEmulatorTest, PreferencesNameTheEmulatorInUseAndItsChooserStartsThere)
{
    EmulatorFolder other;
    const std::string on_path = other.install_stand_in("x64sc");
    const PathGuard path(other.path());
    const std::string odd = emulator_.install_stand_in("my_emu");
    const struct {
        const char *name;
        std::string chosen;
        bool path_holds_one;
        const char *label;
        std::string start;  // the file the chooser starts at, or "" for its folder alone
    } cases[] = {
        {"chosen", stand_in_, true, "Emulator pro_gram (my-emulator)...", stand_in_},
        {"underscores", odd, true, "Emulator pro_gram (my__emu)...", odd},
        {"on_the_path", "", true, "Emulator pro_gram (x64sc)...", on_path},
        {"none", "", false, "Emulator pro_gram...", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set_text(&options_emulator_program, c.chosen);
        if (!c.path_holds_one)
            g_remove(on_path.c_str());
        GtkMenuShell *bar = GTK_MENU_SHELL(test_widget("menubar_main"));
        gtk_menu_shell_select_item(bar, test_widget("menuitem_preferences"));
        EXPECT_TRUE(run_until([] { return gtk_widget_get_visible(
                                       test_widget("menuitem_preferences_menu")); },
                              "the Preferences menu"));
        GtkMenuItem *item = GTK_MENU_ITEM(test_widget("menuitem_emulator_program"));
        EXPECT_STREQ(gtk_menu_item_get_label(item), c.label);
        gtk_menu_shell_deactivate(bar);
        test_process_events();

        std::string start = "none";
        test_when_window(emulator_chooser_title, [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            if (!c.start.empty())
                run_until([&] { return chooser_filename(chooser) == c.start; });
            start = chooser_filename(chooser);
            cancel_chooser(window);
        });
        test_activate("menuitem_emulator_program");
        if (!c.start.empty()) {
            EXPECT_EQ(start, c.start);
        }
    }
}

TEST_F(RunInEmulatorTest, PreferencesChooseTheEmulatorOrThePath)
{
    const std::string chosen = pictures_.write_text("x64sc-3.8", "#!/bin/sh\n");
    const StringHolder chosen_uri(g_filename_to_uri(chosen.c_str(), nullptr, nullptr));
    const auto settings = [] { return fixture_read_file(utf8_path_configfile); };

    test_when_window(emulator_chooser_title,
                     [&](GtkWindow *window) { confirm_file(window, chosen); });
    test_activate("menuitem_emulator_program");
    EXPECT_EQ(text_of(options_emulator_program), chosen);
    EXPECT_NE(settings().find(std::string("program=") + chosen_uri.get() + "\n"), std::string::npos);
    EXPECT_EQ(test_statusbar_text(), " Info: Run in emulator starts \"" + chosen + "\"");

    std::string start;
    test_when_window(emulator_chooser_title, [&](GtkWindow *window) {
        run_until([&] { return chooser_filename(GTK_FILE_CHOOSER(window)) == chosen; });
        start = chooser_filename(GTK_FILE_CHOOSER(window));
        cancel_chooser(window);
    });
    test_activate("menuitem_emulator_program");
    EXPECT_EQ(start, chosen) << "the chooser starts at the chosen program";
    EXPECT_EQ(text_of(options_emulator_program), chosen);

    test_when_window(emulator_chooser_title, [](GtkWindow *window) {
        GtkWidget *area = gtk_dialog_get_action_area(GTK_DIALOG(window));
        GList *buttons = gtk_container_get_children(GTK_CONTAINER(area));
        for (GList *l = buttons; l; l = l->next)
            if (GTK_IS_BUTTON(l->data) &&
                text_of(gtk_button_get_label(GTK_BUTTON(l->data))) == "_Look on PATH")
                gtk_button_clicked(GTK_BUTTON(l->data));
        g_list_free(buttons);
    });
    test_activate("menuitem_emulator_program");
    EXPECT_EQ(options_emulator_program, nullptr);
    EXPECT_NE(settings().find("program=(NULL)\n"), std::string::npos);
    EXPECT_EQ(test_statusbar_text(),
              " Info: Run in emulator looks for \"x64sc\", then \"x64\", on the PATH");
}

}  // namespace
