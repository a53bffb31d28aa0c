// SPDX-License-Identifier: GPL-2.0-or-later
// Driving the in-process main window as a user would: its widgets by name, its menu items,
// real key and button events through the toolkit's event dispatch, the status bar's text,
// pending redraws, logged warnings and the editor's state saved and put back around a test.
#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "raster/rasterarray.h"

// The widget registered under `name` on the main window.
GtkWidget *test_widget(const char *name);

// Activates the main window's menu item `name`, as choosing it in its menu does.
void test_activate(const char *name);

// Makes the radio item `name` of the main window the active one, as a click on it would, and
// lets the window settle. An item already active is left alone: nothing changes, so there is
// nothing to wait for.
void test_choose_radio_item(const char *name);

// Sends a key press to the top-level window of `widget`, as the X server would: the window
// matches its accelerators first, then hands the key to its focus widget.
void test_send_key(GtkWidget *widget, guint keyval, guint state = 0);

// Sends a button press (GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, ...) to the window of `area`.
void test_send_button(GtkWidget *area, GdkEventType type, guint button, double x, double y,
                      guint state = 0);

// Asks the window manager's way to close `window`: a delete event, as its close button sends.
void test_close_window(GtkWindow *window);

// How a test answers the confirmation dialog.
enum class TestAnswer { yes, no, escape, close };

// Schedules the answer to the next confirmation dialog; `label_text`, when given, receives
// the question as the dialog shows it.
void test_answer_confirmation(TestAnswer answer, std::string *label_text = nullptr);

// How a test answers the question before unsaved changes are dropped: one of its three
// buttons, Escape or the dialog's close button.
enum class TestSaveAnswer { drop, cancel, save, escape, close };

// What the save question showed: its text, its buttons' labels (sorted) and the default one's.
struct TestSaveQuestion {
    std::string text;
    std::vector<std::string> buttons;
    std::string default_button;
    int asked = 0;
};

// Schedules the answer to the next save question ("Unsaved changes"); `shown`, when given,
// receives what it showed.
void test_answer_save_question(TestSaveAnswer answer, TestSaveQuestion *shown = nullptr);

// The text of the message dialog titled `title` ("Error", "Warning") on screen, which is
// then closed; "" when none appears within `timeout_ms` (0 looks once: a report shows its
// dialog before the command returns, so none there now means none came). `details`, when
// given, receives the dialog's secondary text ("" when it has none).
std::string take_message_dialog(const char *title, int timeout_ms = 2000,
                                std::string *details = nullptr);
// The same for the error dialog.
std::string take_error_dialog(int timeout_ms = 2000, std::string *details = nullptr);

// The message the status bar shows now ("" when none).
std::string test_statusbar_text();

// TRUE when a redraw of `widget` has been queued and not yet painted.
bool test_redraw_pending(GtkWidget *widget);

// Collects the warnings and criticals logged by the program and the toolkit while alive.
class TestLogCatcher {
public:
    TestLogCatcher();
    ~TestLogCatcher();
    TestLogCatcher(const TestLogCatcher &) = delete;
    TestLogCatcher &operator=(const TestLogCatcher &) = delete;

    const std::vector<std::string> &messages() const { return messages_; }

private:
    static void handle(const gchar *domain, GLogLevelFlags level, const gchar *message,
                       gpointer self);
    std::vector<std::string> messages_;
    std::vector<std::pair<const char *, guint>> handlers_;
};

// The editor state that tests change (zoom, input mode, picture, base colour, line
// selections), saved at construction and restored, with the area sizes, at destruction.
class TestStateGuard {
public:
    TestStateGuard();
    ~TestStateGuard();
    TestStateGuard(const TestStateGuard &) = delete;
    TestStateGuard &operator=(const TestStateGuard &) = delete;

private:
    int expansion_, interface_extended_, picture_loaded_, border_color_;
    GdkPixbuf *picture_;
    int selection_[6];
    RasterLineColors colors_left_, colors_right_;
};

// Sets the zoom as the zoom commands do and lets the window take the new sizes.
void test_set_zoom(int zoom);

// Gives the window a picture as opening one does, with no file behind it: a Koala Painter
// record of random blocks and its rendering, so that the commands that need a picture run.
void test_take_picture();

// A 320 x 200 opaque picture whose pixel (x, y) has the colour `color_at(x, y)` (0xRRGGBB).
GdkPixbuf *test_new_picture(guint32 (*color_at)(int x, int y));

// What is wrong with the mnemonics of a window such as a dialog, one text per fault: two
// labels of `root` that share a mnemonic key, and a button with a text but no mnemonic.
// Empty when every control with a text has a mnemonic of its own.
std::vector<std::string> test_mnemonic_clashes(GtkWidget *root);
