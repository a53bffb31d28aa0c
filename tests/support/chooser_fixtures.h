// Answering the editor's file choosers from a test: letting the chooser load its folder,
// confirming a file in it, or cancelling it.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

// Lets the toolkit run until `condition` holds, inside a dialog's own loop as well.
inline bool run_until(const std::function<bool()> &condition, int timeout_ms = 5000)
{
    const gint64 deadline = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
    while (!condition()) {
        if (g_get_monotonic_time() > deadline)
            return false;
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        g_usleep(2000);
    }
    return true;
}

inline std::string chooser_filename(GtkFileChooser *chooser)
{
    char *name = gtk_file_chooser_get_filename(chooser);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

// Picks `path` in an open chooser and confirms it once the chooser has it selected.
inline void confirm_file(GtkWindow *window, const std::string &path)
{
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
    gtk_file_chooser_select_filename(chooser, path.c_str());
    EXPECT_TRUE(run_until([&] { return chooser_filename(chooser) == path; })) << path;
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
}

inline void cancel_chooser(GtkWindow *window)
{
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
}
