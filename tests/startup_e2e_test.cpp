// SPDX-License-Identifier: GPL-2.0-or-later
// The built program started as a user starts it, with its own settings folder, and driven
// through the X server's keyboard with xdotool: it shows its window, quits on Ctrl+Q once
// the question is answered with Return, ends with status 0 and leaves its settings file.
#include <memory>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/e2e.h"

namespace {

class StartupEndToEnd : public testing::Test {
protected:
    std::string settings_file() const { return folder_.file("velmora/user.ini"); }

    // Starts the program, with the file to open when one is given.
    void start(const std::string &file = "")
    {
        program_.reset();
        program_ = std::make_unique<E2eProgram>(
            folder_.path(), "", file.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{file});
        ASSERT_TRUE(program_->started());
    }

    // Ends the run by TERM.
    void stop() { program_->stop(); }

    FixtureFolder folder_;  // the configuration folder
    std::unique_ptr<E2eProgram> program_;
};

TEST_F(StartupEndToEnd, QuitsOnControlQAnsweredWithReturn)
{
    ASSERT_NO_FATAL_FAILURE(start());

    const std::string window = program_->window("^Velmora");
    ASSERT_FALSE(window.empty()) << "no window titled Velmora appeared";
    const std::string title = e2e_run({"xdotool", "getwindowname", window});
    EXPECT_EQ(title.rfind("Velmora", 0), 0u) << title;

    ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(*program_, window));
    EXPECT_TRUE(g_file_test(settings_file().c_str(), G_FILE_TEST_IS_REGULAR));
}

// A file named on the command line is opened as a desktop opens it: a project through the
// project flow (so "Save project" then writes to it without asking), a picture as a picture,
// and anything else gets the error report of the menu commands.
TEST_F(StartupEndToEnd, OpensTheFileItIsGiven)
{
    FixtureFolder folder;
    const FixtureFormat &koala = fixture_format(7);
    const std::string picture = folder.write(koala.file_name, fixture_picture_bytes(koala));
    const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    // Not in the form the editor writes, so a save shows in the file; complete, so it opens
    // without a warning.
    const std::string project = folder.write_text(
        "work.ini", "# Velmora 1.4.2 project file - do NOT edit\n[image]\nfile=" +
                        std::string(uri.get()) + "\n[colors]\nbase=14\n[left]\nstart=60;\n"
                        "height=10;\ncolor=2;\n[right]\nstart=\nheight=\ncolor=\n");
    const std::string not_a_picture = folder.write_text("notes.txt", "not a picture\n");

    ASSERT_NO_FATAL_FAILURE(start(project));
    const std::string window = program_->window("^Velmora - work.ini$");
    ASSERT_FALSE(window.empty()) << "the project was not opened";
    // Saving needs a picture: the save shows that the project's picture was opened.
    e2e_keys(window, {"F2"});
    EXPECT_TRUE(run_until([&] {
        return fixture_read_file(project).find("\n\n[colors]\nbase=14\n\n[left]\nstart=60;\n") !=
               std::string::npos;
    })) << "F2 did not save the project it was given";
    stop();

    // A picture alone is no change: nothing marks the title, and quitting asks only whether
    // to quit.
    ASSERT_NO_FATAL_FAILURE(start(picture));
    const std::string picture_window = program_->window("^Velmora - multi.kla$");
    ASSERT_FALSE(picture_window.empty()) << "the picture was not opened, or counts as a change";
    ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(*program_, picture_window));

    ASSERT_NO_FATAL_FAILURE(start(not_a_picture));
    EXPECT_FALSE(program_->window("^Error$").empty()) << "no error was reported";
}

}  // namespace
