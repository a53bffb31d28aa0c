// The built or an installed program started as a user starts it, in a process of its own
// with a settings and data folder of its own, and driven through the X server with xdotool. Every
// wait is bounded (run_until, support/app.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glib.h>

// Runs a command to its end with `env` added to the environment; returns its standard
// output and puts its wait status into *status (-1 when it could not be started).
std::string test_run_command(const std::vector<std::string> &command, int *status,
                             const std::vector<std::pair<std::string, std::string>> &env = {});

// Runs xdotool with `args`, which must succeed.
void test_xdotool(const std::vector<std::string> &args);

// The first window id that xdotool finds shown under a title matching `pattern`, once one
// is; "" when none appears.
std::string test_find_x_window(const std::string &pattern);

// The environment that makes the program speak German: the language, and a locale that is
// not "C", in which gettext would ignore the language.
std::vector<std::pair<std::string, std::string>> test_german_environment();

class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram &) = delete;
    TestProgram &operator=(const TestProgram &) = delete;

    // Starts `binary` with `args`, `env` added to the environment.
    void start(const std::string &binary, const std::vector<std::string> &args = {},
               const std::vector<std::pair<std::string, std::string>> &env = {});
    // Waits for the program to end; TRUE with its wait status when it did.
    bool wait_for_exit(int *status);
    // Ends it with SIGTERM and waits for it.
    void stop();

    GPid pid() const { return pid_; }
    const std::string &config_home() const { return config_home_; }
    std::string settings_file() const { return config_home_ + "/velmora/user.ini"; }

private:
    std::string config_home_;
    GPid pid_ = 0;
};

// Quits the program as a user does: Ctrl+Q in its window `window`, and Return in the
// question titled `question` that it asks; it must end with status 0.
void test_quit_by_control_q(TestProgram &program, const std::string &window,
                            const std::string &question);

// Starts `binary` in German and uses it as a German user would: the start title carries
// the German notice; the File menu opens on its German mnemonic, Alt+T, which no English
// menu has first in its menu bar, and Return on its first item shows the German project
// chooser; Escape closes it, and Ctrl+Q quits once the German question is answered with
// Return, with status 0.
void test_run_german_session(TestProgram &program, const std::string &binary);
