// SPDX-License-Identifier: GPL-2.0-or-later
// Answering the editor's file choosers from a test: letting the chooser load its folder,
// confirming a file in it, or cancelling it. A chooser sets its folder and file name
// asynchronously after it is shown; these helpers wait for them (see support/app.h).
#pragma once

#include <source_location>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/app.h"

inline std::string chooser_filename(GtkFileChooser *chooser)
{
    char *name = gtk_file_chooser_get_filename(chooser);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

// The chooser's current folder, once the toolkit has set it.
inline std::string chooser_settled_folder(
    GtkFileChooser *chooser, std::source_location where = std::source_location::current())
{
    std::string folder;
    run_until(
        [&] {
            char *current = gtk_file_chooser_get_current_folder(chooser);
            folder = current ? current : "";
            g_free(current);
            return !folder.empty();
        },
        test_wait_ms, where);
    return folder;
}

// Picks `path` in an open chooser and confirms it once the chooser has it selected. A
// chooser that is still loading the folder it opened on may drop a selection made
// meanwhile, so the file is selected again every half second until the selection holds.
// When it never does, the chooser is cancelled rather than confirmed empty, so that the
// failed test goes on to its next check instead of waiting in a dialog of the editor's.
inline void confirm_file(GtkWindow *window, const std::string &path)
{
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
    SCOPED_TRACE("confirming " + path);
    constexpr gint64 reselect_us = 500000;
    gint64 next_select = 0;
    const bool selected = run_until([&] {
        if (chooser_filename(chooser) == path)
            return true;
        const gint64 now = g_get_monotonic_time();
        if (now >= next_select) {
            gtk_file_chooser_select_filename(chooser, path.c_str());
            next_select = now + reselect_us;
        }
        return false;
    });
    gtk_dialog_response(GTK_DIALOG(window), selected ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
}

inline void cancel_chooser(GtkWindow *window)
{
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
}
