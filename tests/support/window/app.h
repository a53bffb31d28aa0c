// SPDX-License-Identifier: GPL-2.0-or-later
// In-process test support: the real editor started once per test program, with a fresh
// settings folder, and helpers to let the toolkit draw, read drawn pixels back, answer
// modal dialogs and wait for what settles later.
//
// Waiting rule for every test: state that the toolkit, the X server or another process
// settles later -- a chooser's folder or file name, a window mapped, focused or resized,
// pixels after a queued redraw, a dialog appearing, a key press reaching a window, a file
// the program writes -- is read only after waiting for it with the helpers below: run_until
// for a condition, test_process_events for pending events and redraws, test_when_window for
// a dialog. Each wait is bounded and records a failure at its caller's line when its
// deadline passes. Never a fixed sleep, never a read that is merely late enough on a fast
// machine: the suite runs on two processors under a sanitizer and under load.
#pragma once

#include <functional>
#include <source_location>
#include <string>

#include <gtk/gtk.h>

#include "support/core/files.h"

// How long a wait lasts before it counts as a failure: generous, since a slow machine is
// no fault, while a condition that never holds still ends the test.
inline constexpr int test_wait_ms = 20000;

// Runs the main loop (a dialog's own loop as well, when called inside it) until `condition`
// holds; after `timeout_ms` records a failure at the caller's line and answers false.
// Works without the toolkit too, for polling another process.
bool run_until(const std::function<bool()> &condition, int timeout_ms = test_wait_ms,
               std::source_location where = std::source_location::current());
// The same, with the failure naming what was waited for ("the window titled Error").
bool run_until(const std::function<bool()> &condition, const std::string &what,
               int timeout_ms = test_wait_ms,
               std::source_location where = std::source_location::current());

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at fresh temporary folders and runs the editor's
// start-up, once per process; later calls only process pending events.
void test_app_start();

// The temporary XDG_CONFIG_HOME of this process (made on first use, removed at exit).
const std::string &test_config_home();
// The temporary XDG_DATA_HOME of this process, where the toolkit keeps recently-used.xbel;
// inside the former and removed with it.
const std::string &test_data_home();

// Lets the toolkit settle: handles every event the X server has sent in answer to the
// requests made so far, every pending resize (a top-level window waits for the server to
// confirm its new size) and paints every queued redraw.
void test_process_events(std::source_location where = std::source_location::current());

// Handles the events and idle work pending now. Unlike test_process_events it gives the X
// server no rounds to answer in, which only drawn pixels need, and test_read_widget_pixels
// waits for those itself; the lists, arrays and selections are up to date without them.
void test_handle_pending_events();

// The pixels a widget draws once the toolkit has settled, painted into a snapshot of its
// own (caller unrefs).
GdkPixbuf *test_read_widget_pixels(GtkWidget *widget,
                                   std::source_location where = std::source_location::current());

// The RGB bytes of one pixel of a pixel buffer, packed as 0xRRGGBB.
guint32 test_pixel(GdkPixbuf *pixbuf, int x, int y);

// Schedules `action` for the first top-level window titled `title` once it is shown, for
// answering a modal dialog that the code under test is about to run. Gives up after
// `timeout_ms` and records a failure at the caller's line.
void test_when_window(const char *title, std::function<void(GtkWindow *)> action,
                      int timeout_ms = test_wait_ms,
                      std::source_location where = std::source_location::current());

// Finds a shown top-level window by title, or none.
GtkWindow *test_find_window(const char *title);
