// In-process test support: the real editor started once per test program, with a fresh
// settings folder, and helpers to let the toolkit draw, read drawn pixels back and answer
// modal dialogs.
#pragma once

#include <functional>
#include <string>

#include <gtk/gtk.h>

// Points XDG_CONFIG_HOME at a fresh temporary folder and runs the editor's start-up,
// once per process; later calls only process pending events.
void test_app_start();

// The temporary XDG_CONFIG_HOME of this process (made on first use, removed at exit).
const std::string &test_config_home();

// Removes a folder with everything in it (symbolic links are removed, not followed).
void test_remove_tree(const std::string &path);

// Lets the toolkit handle every pending event and paint every queued redraw.
void test_process_events();

// The pixels a widget draws, painted into a snapshot of its own (caller unrefs).
GdkPixbuf *test_read_widget_pixels(GtkWidget *widget);

// The RGB bytes of one pixel of a pixel buffer, packed as 0xRRGGBB.
guint32 test_pixel(GdkPixbuf *pixbuf, int x, int y);

// Schedules `action` for the first top-level window titled `title` once it is shown, for
// answering a modal dialog that the code under test is about to run. Gives up after
// `timeout_ms` and records a test failure.
void test_when_window(const char *title, std::function<void(GtkWindow *)> action,
                      int timeout_ms = 5000);

// Finds a shown top-level window by title, or none.
GtkWindow *test_find_window(const char *title);
