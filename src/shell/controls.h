// SPDX-License-Identifier: GPL-2.0-or-later
// How the editor speaks to the user: status bar, message and confirmation dialogs, window
// title and icon; and bringing the main window in line with the settings.
#pragma once

#include <span>
#include <string>
#include <utility>

#include <glib/gi18n.h>
#include <gtk/gtk.h>

// The product name of the start title; the about box adds the version of the build.
inline constexpr char controls_product_name[] = "Velmora";
// The maker's notice, marked for translation and shown through _(): part of the start
// title and small print of the about box.
inline constexpr char controls_rights_notice[] = N_("© 2026 The Velmora developers");

// Replaces the one message of the status bar (context 0) with `text`.
void controls_update_main_statusbar(const char *text);
// The status bar says " Info: <message>".
void controls_report_info(const char *message);
// The status bar says " Error: <message>" and an error dialog shows `message`, with
// `details`, when given, under it.
void controls_report_error(const char *message, const char *details = nullptr);
// Reports `error`'s message, with `details`, as controls_report_error does, then frees the
// error.
void controls_report_gerror(GError *error, const char *details = nullptr);
// Shows `text` literally in a modal dialog of the given GtkMessageType; returns at once
// with the dialog, which destroys itself when answered.
GtkWidget *controls_show_message_dialog(const char *text, int kind);
// A modal dialog over the main window with Cancel and OK, OK the default; the caller adds
// its content and runs it.
GtkWidget *controls_new_ok_cancel_dialog(const char *title);
// Asks a yes/no question given in markup; TRUE only for Yes. With `default_no` Return
// answers No, for a question whose Yes gives something up.
gboolean controls_get_user_confirmation(const char *markup, bool default_no = false);
// Gives `window` the start title, the product name with the maker's notice, which the main
// window shows until a file is opened; with `modified` led by "*", as for unsaved changes.
void controls_set_start_window_title(GtkWidget *window, bool modified = false);
// Titles the main window "Velmora - <basename>" for the file just opened; with `modified`
// led by "*".
void controls_update_main_window_title(const char *basename, bool modified = false);

// The answers to the question before unsaved changes are dropped.
enum class ControlsSaveAnswer { drop, cancel, save };
// Asks `question` with "Close without Saving", Cancel and Save, the default; Escape and
// closing the dialog answer Cancel. With `cannot_save`, which says why the work cannot be
// saved now, Save is not offered and Cancel is the default.
ControlsSaveAnswer controls_ask_save_changes(const char *question,
                                             const char *cannot_save = nullptr);
void controls_attach_icon_to_window(GtkWidget *window);
// The 64 x 64 icon of horizontal raster bars, new and owned by the caller; none on failure.
GdkPixbuf *controls_new_icon_pixbuf();
GtkWidget *create_dialog_yes_no_confirmation();

// Shows the busy (watch) pointer over the main window for as long as it lives, and the
// default pointer again when it goes, however the scope is left.
class ControlsBusyCursor {
public:
    ControlsBusyCursor();
    ~ControlsBusyCursor();
    ControlsBusyCursor(const ControlsBusyCursor &) = delete;
    ControlsBusyCursor &operator=(const ControlsBusyCursor &) = delete;
};
// Brings the window in line with the settings at start. A remembered zoom at which the
// window would not fit on the screen is lowered to the largest that fits, with a note in the
// status bar; the settings keep the remembered one for a larger screen.
void controls_adjust_from_options();

// The window's size at `zoom` in the present input mode: its size request with every drawing
// area at its unzoomed size times `zoom`.
GtkRequisition controls_window_size_for_zoom(int zoom);
// The part of the screen the window may fill: the monitor under it, within the desktop's
// work area when the root window names one.
GdkRectangle controls_window_work_area();
// Makes the zoom items whose window would not fit in the work area insensitive, with a
// tooltip that says so, and the others sensitive without one.
void controls_update_zoom_items();
// Where a window of the given size remembered at (x, y) goes: a place where its top-left
// corner or a grip-sized part of its title area is on one of `monitors` stays exactly as it
// is; any other is brought onto the nearest monitor, as far in as the window fits.
std::pair<int, int> controls_reachable_window_position(int x, int y, int width, int height,
                                                       std::span<const GdkRectangle> monitors);

// The compiler's build date "Mmm dd yyyy" (day padded with a blank) as "Mmm d yyyy".
std::string controls_format_build_date(const char *compiler_date);
