// SPDX-License-Identifier: GPL-2.0-or-later
// Run in emulator with the built program, driven through the X server: the emulator and
// its machine come from the settings file, F9 starts it on the picture named on the command
// line, its standard error is the editor's, and quitting while it runs removes its folder
// and leaves it running.
#include <string>
#include <vector>

#include <csignal>

#include <sys/wait.h>

#include <glib.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "support/core/emulator_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/e2e.h"

namespace {

constexpr char run_folder_prefix[] = "velmora-run-";

// The names of the folders of runs in `folder`.
std::vector<std::string> run_folders(const std::string &folder)
{
    std::vector<std::string> names;
    if (GDir *dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir))
            if (g_str_has_prefix(name, run_folder_prefix))
                names.emplace_back(name);
        g_dir_close(dir);
    }
    return names;
}

// Installs the stand-in as x64sc in `emulator` and writes settings into `config_home` that
// choose it, with the `more` lines of the emulator's group; the stand-in's path.
std::string use_stand_in(EmulatorFolder &emulator, const FixtureFolder &config_home,
                         const std::string &more = "")
{
    const std::string program = emulator.install_stand_in("x64sc");
    const StringHolder uri(g_filename_to_uri(program.c_str(), nullptr, nullptr));
    config_home.subfolder("velmora");
    config_home.write_text("velmora/user.ini",
                           std::string("[emulator]\nprogram=") + uri.get() + "\n" + more);
    return program;
}

TEST(RunInEmulatorEndToEnd, F9StartsTheChosenEmulatorAndQuittingRemovesItsFolder)
{
    const FixtureFolder config_home, pictures, tmp, logs;
    EmulatorFolder emulator;
    const std::string program = use_stand_in(emulator, config_home, "machine=1\n");
    const std::string picture =
        pictures.write("scene.kla", fixture_picture_bytes(fixture_format(7)));
    const std::string errors = logs.file("stderr");

    emulator.hold();
    E2eProgram editor(config_home.path(), "", {picture}, "", {{"TMPDIR", tmp.path()}}, errors);
    ASSERT_TRUE(editor.started());
    // A picture alone is no change of the work.
    const std::string window = editor.window("^Velmora - scene.kla$");
    ASSERT_FALSE(window.empty());
    e2e_keys(window, {"F9"});
    ASSERT_TRUE(run_until([&] { return emulator.ran(); }, "the emulator to start"));
    const std::vector<std::string> arguments = emulator.arguments();
    ASSERT_EQ(arguments.size(), 6u);
    EXPECT_EQ(arguments[0], program);
    EXPECT_EQ(arguments[1], "-ntsc");
    EXPECT_EQ(arguments[5].rfind(tmp.path() + "/" + run_folder_prefix, 0), 0u) << arguments[5];
    EXPECT_EQ(run_folders(tmp.path()).size(), 1u);
    run_until([&] { return fixture_read_file(errors).find(emulator_stand_in_greeting) !=
                           std::string::npos; },
              "the emulator's standard error in the editor's");

    // Nothing was changed: the quit is only confirmed.
    ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(editor, window));
    EXPECT_EQ(run_folders(tmp.path()), std::vector<std::string>());
    EXPECT_TRUE(emulator.held()) << "the emulator ended before the editor";
    emulator.release();
}

// A signal that ends the editor while the emulator runs removes the run's folder as
// quitting does, and leaves the emulator running.
TEST(RunInEmulatorEndToEnd, SignalThatEndsTheEditorRemovesTheRunsFolder)
{
    const FixtureFolder config_home, pictures, tmp;
    EmulatorFolder emulator;
    use_stand_in(emulator, config_home);
    const std::string picture =
        pictures.write("scene.kla", fixture_picture_bytes(fixture_format(7)));
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(g_strsignal(signal_number));
        emulator.forget();
        emulator.hold();
        E2eProgram editor(config_home.path(), "", {picture}, "", {{"TMPDIR", tmp.path()}});
        ASSERT_TRUE(editor.started());
        const std::string window = editor.window("Velmora - scene.kla$");
        ASSERT_FALSE(window.empty());
        e2e_keys(window, {"F9"});
        ASSERT_TRUE(run_until([&] { return emulator.ran(); }, "the emulator to start"));
        EXPECT_EQ(run_folders(tmp.path()).size(), 1u);

        ASSERT_TRUE(editor.send_signal(signal_number));
        int status = 0;
        ASSERT_TRUE(editor.wait_for_exit(&status)) << "the editor is still running";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(run_folders(tmp.path()), std::vector<std::string>());
        EXPECT_TRUE(emulator.held()) << "the emulator ended before the editor";
        emulator.release();
    }
}

}  // namespace
