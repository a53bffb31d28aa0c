// The built program started as a user starts it, with its own settings folder, and driven
// through the X server's keyboard with xdotool: it shows its window, quits on Ctrl+Q once
// the question is answered with Return, ends with status 0 and leaves its settings file.
#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "shell/holders.h"
#include "support/app.h"
#include "support/picture_fixtures.h"

namespace {

// Runs a command to its end; returns its standard output, *status its wait status.
std::string run(const std::vector<std::string> &command, int *status)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    char *out = nullptr;
    GError *error = nullptr;
    *status = -1;
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                      nullptr, status, &error)) {
        ADD_FAILURE() << command[0] << ": " << error->message;
        g_error_free(error);
        return {};
    }
    std::string result = out ? out : "";
    g_free(out);
    return result;
}

// The first window id that xdotool finds shown under a title matching `pattern`, once one
// is; "" when none appears.
std::string find_window(const std::string &pattern)
{
    std::string id;
    run_until([&] {
        int status;
        const std::string ids =
            run({"xdotool", "search", "--onlyvisible", "--name", pattern}, &status);
        id = ids.substr(0, ids.find('\n'));
        return !id.empty();
    });
    return id;
}

void xdotool(const std::vector<std::string> &args)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    int status;
    run(command, &status);
    EXPECT_EQ(status, 0) << args[0];
}

// Waits for the child to end; TRUE with its wait status when it did.
bool wait_for_exit(GPid pid, int *status)
{
    return run_until([&] { return waitpid(pid, status, WNOHANG) == pid; });
}

class StartupEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        const char *binary = g_getenv("VELMORA_BINARY");
        ASSERT_NE(binary, nullptr) << "VELMORA_BINARY names the program under test";
        binary_ = binary;
        char *dir = g_dir_make_tmp("velmora-e2e-XXXXXX", nullptr);
        ASSERT_NE(dir, nullptr);
        config_home_ = dir;
        g_free(dir);
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
        g_remove(settings_file().c_str());
        g_rmdir((config_home_ + "/velmora").c_str());
        g_rmdir(config_home_.c_str());
    }

    std::string settings_file() const { return config_home_ + "/velmora/user.ini"; }

    // Starts the program, with the file to open when one is given.
    void start(const std::string &file = "")
    {
        char **env =
            g_environ_setenv(g_get_environ(), "XDG_CONFIG_HOME", config_home_.c_str(), TRUE);
        char *argv[] = {const_cast<char *>(binary_.c_str()),
                        file.empty() ? nullptr : const_cast<char *>(file.c_str()), nullptr};
        GError *error = nullptr;
        const gboolean started = g_spawn_async(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD,
                                               nullptr, nullptr, &pid_, &error);
        g_strfreev(env);
        ASSERT_TRUE(started) << error->message;
    }

    std::string binary_;
    std::string config_home_;
    GPid pid_ = 0;
};

TEST_F(StartupEndToEnd, QuitsOnControlQAnsweredWithReturn)
{
    ASSERT_NO_FATAL_FAILURE(start());

    const std::string window = find_window("^Velmora");
    ASSERT_FALSE(window.empty()) << "no window titled Velmora appeared";
    int status;
    const std::string title = run({"xdotool", "getwindowname", window}, &status);
    EXPECT_EQ(title.rfind("Velmora", 0), 0u) << title;

    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "ctrl+q"});

    const std::string dialog = find_window("^Confirmation request$");
    ASSERT_FALSE(dialog.empty()) << "Ctrl+Q asked nothing";
    xdotool({"windowfocus", "--sync", dialog});
    xdotool({"key", "Return"});

    ASSERT_TRUE(wait_for_exit(pid_, &status)) << "the program is still running";
    pid_ = 0;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
    // Not in the form the editor writes, so a save shows in the file.
    const std::string project = folder.write_text(
        "work.ini", "# Velmora 1.4.2 project file - do NOT edit\n[image]\nfile=" +
                        std::string(uri.get()) + "\n[colors]\nbase=14\n[left]\nstart=60;\n"
                        "height=10;\ncolor=2;\n");
    const std::string not_a_picture = folder.write_text("notes.txt", "not a picture\n");

    ASSERT_NO_FATAL_FAILURE(start(project));
    std::string window = find_window("^Velmora - multi.kla$");
    ASSERT_FALSE(window.empty()) << "the project's picture was not opened";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "F2"});
    EXPECT_TRUE(run_until([&] {
        return fixture_read_file(project).find("\n\n[colors]\nbase=14\n\n[left]\nstart=60;\n") !=
               std::string::npos;
    })) << "F2 did not save the project it was given";
    kill(pid_, SIGTERM);
    int status;
    ASSERT_TRUE(wait_for_exit(pid_, &status));
    pid_ = 0;

    ASSERT_NO_FATAL_FAILURE(start(picture));
    EXPECT_FALSE(find_window("^Velmora - multi.kla$").empty()) << "the picture was not opened";
    kill(pid_, SIGTERM);
    ASSERT_TRUE(wait_for_exit(pid_, &status));
    pid_ = 0;

    ASSERT_NO_FATAL_FAILURE(start(not_a_picture));
    EXPECT_FALSE(find_window("^Error$").empty()) << "no error was reported";
}

}  // namespace
