// SPDX-License-Identifier: GPL-2.0-or-later
// End-to-end test support: the built or an installed program started as a user starts it,
// with a settings folder and an environment of its own, and driven only as a person drives
// it -- key presses, mouse clicks and paths entered into its choosers through the X server --
// while the test reads what a person would see: the window's pixels, its title, its status
// bar, the files it writes.
//
// Every wait here follows the waiting rule of support/app.h: bounded, for a condition
// (a window shown, a file written, a pixel changed), never a fixed sleep.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "core/holders.h"

// Variables set in a started program's environment, as name and value.
using E2eEnvironment = std::vector<std::pair<std::string, std::string>>;

// Runs a command found through PATH to its end, with `env` set in its environment; its
// standard output, and its wait status in *status when given (-1 when it could not be
// started, which also fails the test).
std::string e2e_run(const std::vector<std::string> &command, int *status = nullptr,
                    const E2eEnvironment &env = {},
                    std::source_location where = std::source_location::current());

// Runs xdotool with `args`; a failure names the first argument at the caller's line.
void e2e_xdotool(const std::vector<std::string> &args,
                 std::source_location where = std::source_location::current());

// The program under test: VELMORA_BINARY, unless a copy stands elsewhere.
std::string e2e_binary();

// The environment that makes the program speak German: the language, and a locale that is
// not "C", in which gettext would ignore the language.
E2eEnvironment e2e_german_environment();

// One run of `binary` (the program under test when empty), with XDG_CONFIG_HOME at
// `config_home`, in the working folder `cwd` (the test's own when empty), with the
// command-line arguments `args` and `env` set in its environment, its standard error
// written into the file `errors_path` when one is named; ended by TERM when the object
// goes, unless it ended before.
class E2eProgram {
public:
    E2eProgram(const std::string &config_home, const std::string &cwd = "",
               const std::vector<std::string> &args = {}, const std::string &binary = "",
               const E2eEnvironment &env = {}, const std::string &errors_path = "");
    ~E2eProgram();
    E2eProgram(const E2eProgram &) = delete;
    E2eProgram &operator=(const E2eProgram &) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const;

    // The id of the first shown window of this run whose title matches `pattern`, once
    // there is one; "" (and a failure) when none appears in time.
    std::string window(const std::string &pattern = "^Velmora",
                       std::source_location where = std::source_location::current()) const;
    // TRUE when a shown window of this run is titled by `pattern` now.
    bool shows(const std::string &pattern) const;
    // TRUE when a shown window of this run other than `window` is there now (an opened
    // menu is a window of its own).
    bool shows_other_than(const std::string &window) const;

    // Waits for the run to end; TRUE with its wait status in *status when it did.
    bool wait_for_exit(int *status, std::source_location where = std::source_location::current());
    // Ends the run by TERM and reaps it.
    void stop();
    // Sends the run `signal_number`; TRUE when it was sent.
    bool send_signal(int signal_number) const;

private:
    // TRUE once the run has ended and been reaped, its wait status kept.
    bool reaped() const;

    GPid pid_ = 0;
    mutable std::optional<int> exit_status_;
};

// Quits `program` as a user does: Ctrl+Q in its window `window`, and Return in the question
// titled `question` that it asks; it must end with status 0.
void e2e_quit_by_control_q(E2eProgram &program, const std::string &window,
                           const std::string &question = "Confirmation request",
                           std::source_location where = std::source_location::current());

// Starts `binary` in German, with a settings folder of its own, and uses it as a German
// user would: the start title carries the German notice; the File menu opens on its German
// mnemonic, Alt+T, which no English menu has first in its menu bar, and Return on its second
// item shows the German project chooser; Escape closes it, and Ctrl+Q quits once the German
// question is answered with Return, with status 0.
void e2e_run_german_session(const std::string &binary,
                            std::source_location where = std::source_location::current());

struct E2eGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's place on the screen and its size, as the X server reports them.
E2eGeometry e2e_geometry(const std::string &window);

// Gives `window` the keyboard focus and presses the keys (xdotool's names: "F3",
// "shift+F2", "alt+p") one after the other.
void e2e_keys(const std::string &window, const std::vector<std::string> &keys,
              std::source_location where = std::source_location::current());

// Clicks the first mouse button at (x, y) of `window`, then takes the pointer off every
// window, so that no tooltip opens over what the test reads next.
void e2e_click(const std::string &window, int x, int y,
               std::source_location where = std::source_location::current());

// Offers `text` on the clipboard, from this process, as another program a person copied
// from would; and waits until a program has fetched it since (FALSE, and a failure at the
// caller's line, when none did in time).
void e2e_offer_clipboard(const std::string &text);
bool e2e_wait_for_clipboard_delivery(std::source_location where = std::source_location::current());

// Enters `path` into the file chooser `dialog` and confirms it, as a person pastes a path:
// the location field opened with Ctrl+L where `open_location` is set (an open chooser),
// the path pasted from the clipboard, which this process holds, over the field's text,
// then Return.
void e2e_enter_path(const std::string &dialog, const std::string &path, bool open_location,
                    std::source_location where = std::source_location::current());

// The pixels `window` shows now, read from the X server (none when it cannot be read).
PixbufHolder e2e_window_pixels(const std::string &window);

// Waits until the pixels `window` shows satisfy `condition`; TRUE when they did, a failure
// naming `what` at the caller's line when they never did.
bool e2e_wait_for_pixels(const std::string &window,
                         const std::function<bool(GdkPixbuf *)> &condition, const std::string &what,
                         std::source_location where = std::source_location::current());

// TRUE when the rectangle (x, y, width, height) of `pixels` is one colour, 0xRRGGBB.
bool e2e_area_is(GdkPixbuf *pixels, int x, int y, int width, int height, guint32 color);

// The main window as this process builds it, never shown on screen: the same toolkit,
// theme and fonts lay it out as the program lays out its own, so it tells where the
// program's widgets are, and how its status bar looks with a given text.
class E2eWindowMap {
public:
    E2eWindowMap();
    ~E2eWindowMap();
    E2eWindowMap(const E2eWindowMap &) = delete;
    E2eWindowMap &operator=(const E2eWindowMap &) = delete;

    // Lays the window out as the program's window at `zoom` in the extended input mode
    // (bar lists shown) or the compact one.
    void lay_out(int zoom, bool extended);
    // The window's size.
    E2eGeometry size() const;
    // The place of the widget registered under `name`, in window coordinates.
    E2eGeometry place(const char *name) const;
    // The status bar's pixels with `text` shown in it.
    PixbufHolder statusbar_showing(const std::string &text) const;

private:
    GtkWidget *window_;
};

// TRUE when the window's status bar (at the place `map` gives) shows `text`.
bool e2e_statusbar_shows(GdkPixbuf *pixels, const E2eWindowMap &map, const std::string &text);
