// A program under test in a process of its own, and xdotool to drive it.
#include "support/program.h"

#include <csignal>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/app.h"

namespace {

// Spawns programs through GLib with an explicit environment and drives their windows by running
// xdotool as a separate command for each action. test_run_command serves the short commands and
// blocks until they end, while TestProgram keeps one long-running child, whose pid_ stays nonzero
// from a successful start() until wait_for_exit() or stop() reaps it. The session functions at the
// end chain these helpers: find a window, focus it, send a key, then poll with run_until for what
// the key brings about.
char **environment_with(const std::vector<std::pair<std::string, std::string>> &env)
{
    char **environment = g_get_environ();
    // A later pair replaces an earlier one of the same name, and the array may be reallocated, so
    // the returned pointer has to be kept.
    for (const auto &[name, value] : env)
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    return environment;
}

// The pointers reach into the strings of `command`, which must outlive the result and stay
// unchanged while it is in use.
std::vector<char *> argv_of(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string test_run_command(const std::vector<std::string> &command, int *status,
                             const std::vector<std::pair<std::string, std::string>> &env)
{
    std::vector<char *> argv = argv_of(command);
    char **environment = environment_with(env);
    char *out = nullptr;
    GError *error = nullptr;
    *status = -1;
    // Standard error is not captured and goes where the test's own goes; a command that ran but
    // failed still counts as run here, and only *status tells.
    const gboolean ran = g_spawn_sync(nullptr, argv.data(), environment, G_SPAWN_SEARCH_PATH,
                                      nullptr, nullptr, &out, nullptr, status, &error);
    g_strfreev(environment);
    if (!ran) {
        ADD_FAILURE() << command[0] << ": " << error->message;
        g_error_free(error);
        return {};
    }
    std::string result = out ? out : "";
    g_free(out);
    return result;
}

void test_xdotool(const std::vector<std::string> &args)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    int status;
    test_run_command(command, &status);
    EXPECT_EQ(status, 0) << "xdotool " << args[0];
}

std::string test_find_x_window(const std::string &pattern)
{
    std::string id;
    run_until([&] {
        int status;
        const std::string ids =
            test_run_command({"xdotool", "search", "--onlyvisible", "--name", pattern}, &status);
        // From "123\n456\n" this keeps "123"; without a match the output is empty, so `id` stays
        // empty and the polling goes on.
        id = ids.substr(0, ids.find('\n'));
        return !id.empty();
    });
    return id;
}

std::vector<std::pair<std::string, std::string>> test_german_environment()
{
    return {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}};
}

TestProgram::TestProgram()
{
    char *dir = g_dir_make_tmp("velmora-program-XXXXXX", nullptr);
    EXPECT_NE(dir, nullptr);
    config_home_ = dir ? dir : "";
    g_free(dir);
}

TestProgram::~TestProgram()
{
    // The child has to be gone before its folder is removed, or it could still write there.
    stop();
    test_remove_tree(config_home_);
}

void TestProgram::start(const std::string &binary, const std::vector<std::string> &args,
                        const std::vector<std::pair<std::string, std::string>> &env)
{
    std::vector<std::string> command{binary};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char *> argv = argv_of(command);
    // Appended after the caller's pairs, the two folders below win even if `env` names the same
    // variables.
    auto full_env = env;
    // The file chooser's recently used files go there too, not into the user's own.
    full_env.emplace_back("XDG_CONFIG_HOME", config_home_);
    full_env.emplace_back("XDG_DATA_HOME", config_home_);
    char **environment = environment_with(full_env);
    GError *error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself and the waitpid calls
    // would find nothing. PATH is not searched, so `binary` must be a path.
    const gboolean started = g_spawn_async(nullptr, argv.data(), environment,
                                           G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_,
                                           &error);
    g_strfreev(environment);
    ASSERT_TRUE(started) << binary << ": " << error->message;
}

bool TestProgram::wait_for_exit(int *status)
{
    // With WNOHANG waitpid returns 0 while the child runs and its pid once it is reaped; pid_ is
    // then cleared so that stop() cannot signal a pid the system has reused.
    const bool ended = run_until([&] { return waitpid(pid_, status, WNOHANG) == pid_; });
    if (ended)
        pid_ = 0;
    return ended;
}

void TestProgram::stop()
{
    // kill() with pid 0 would signal the test's own process group.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = 0;
}

void test_quit_by_control_q(TestProgram &program, const std::string &window,
                            const std::string &question)
{
    test_xdotool({"windowfocus", "--sync", window});
    test_xdotool({"key", "ctrl+q"});
    // The anchors demand the whole title, and `question` is read as a pattern, not as plain text.
    const std::string dialog = test_find_x_window("^" + question + "$");
    ASSERT_FALSE(dialog.empty()) << "Ctrl+Q asked no \"" << question << "\"";
    test_xdotool({"windowfocus", "--sync", dialog});
    test_xdotool({"key", "Return"});
    int status;
    ASSERT_TRUE(program.wait_for_exit(&status)) << "the program is still running";
    // An exit code exists only after a normal exit, not after death by a signal, so this comes
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

void test_run_german_session(TestProgram &program, const std::string &binary)
{
    // A fatal failure only leaves the function it occurs in, so the wrapper is what ends the
    // session here.
    ASSERT_NO_FATAL_FAILURE(program.start(binary, {}, test_german_environment()));
    const std::string window = test_find_x_window("^Velmora");
    ASSERT_FALSE(window.empty()) << binary << " showed no window";
    int status;
    const std::string title = test_run_command({"xdotool", "getwindowname", window}, &status);
    EXPECT_NE(title.find("Die Velmora-Entwickler"), std::string::npos) << title;

    test_xdotool({"windowfocus", "--sync", window});
    test_xdotool({"key", "alt+t"});
    // The opened menu is a window of its own, shown beside the main window.
    const std::string pid = std::to_string(program.pid());
    ASSERT_TRUE(run_until([&] {
        // With main window 123 alone the output is "123\n", which equals window + "\n";
        // "123\n456\n" differs and ends the wait.
        const std::string shown =
            test_run_command({"xdotool", "search", "--onlyvisible", "--pid", pid}, &status);
        return shown.find_first_not_of('\n') != std::string::npos && shown != window + "\n";
    })) << "Alt+T opened no menu";
    test_xdotool({"key", "Return"});
    const std::string chooser = test_find_x_window("^Projektdatei öffnen$");
    ASSERT_FALSE(chooser.empty()) << "Alt+T and Return opened no German project chooser";
    test_xdotool({"windowfocus", "--sync", chooser});
    test_xdotool({"key", "Escape"});
    ASSERT_TRUE(run_until([&] {
        return test_run_command({"xdotool", "search", "--onlyvisible", "--name",
                                 "^Projektdatei öffnen$"},
                                &status)
            .empty();
    })) << "Escape left the chooser open";

    ASSERT_NO_FATAL_FAILURE(test_quit_by_control_q(program, window, "Rückfrage"));
}
