// SPDX-License-Identifier: GPL-2.0-or-later
// Answering the editor's file choosers from a test: letting the chooser load its folder,
// confirming a file in it, or cancelling it. A chooser sets its folder and file name
// asynchronously after it is shown, then reads the folder; these helpers wait for them
// (see support/app.h).
//
// A chooser is answered only once it has read its folder. One destroyed while still
// reading it outlives its dialog for as long as the toolkit has other lookups of its own
// pending, keeps reading meanwhile, and when the reading ends it hands the result to the
// list of files that went with the dialog: a crash inside the toolkit, during whatever
// dialog runs the main loop next.
#pragma once

#include <source_location>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/window/app.h"

inline std::string chooser_filename(GtkFileChooser *chooser)
{
    char *name = gtk_file_chooser_get_filename(chooser);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

// The chooser's list of files: the tree view showing the toolkit's file-system model, which
// the chooser hands it once it has read the folder, or half a second into a long read.
inline GtkTreeView *chooser_file_list(GtkWidget *widget)
{
    if (GTK_IS_TREE_VIEW(widget)) {
        GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
        if (model && g_str_equal(G_OBJECT_TYPE_NAME(model), "GtkFileSystemModel"))
            return GTK_TREE_VIEW(widget);
    }
    GtkTreeView *found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList *l = children; l && !found; l = l->next)
            found = chooser_file_list(GTK_WIDGET(l->data));
        g_list_free(children);
    }
    return found;
}

// TRUE once the shown chooser `window` has read the folder it shows: its list of files has
// the folder's model, and the busy cursor that the chooser puts on its window from asking
// for a folder until it has read it is gone.
inline bool chooser_folder_read(GtkWindow *window)
{
    GdkWindow *gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk_window && !gdk_window_get_cursor(gdk_window) &&
           chooser_file_list(GTK_WIDGET(window));
}

// Gives the chooser `window` the answer `response` once it has read its folder; when it
// never does, answers all the same, so that the failed test goes on.
inline void answer_chooser(GtkWindow *window, gint response,
                           std::source_location where = std::source_location::current())
{
    run_until([&] { return chooser_folder_read(window); }, "the chooser to read its folder",
              test_wait_ms, where);
    gtk_dialog_response(GTK_DIALOG(window), response);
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

// Picks `path` in an open chooser and confirms it once the chooser has it selected and has
// read its folder. A chooser that is still loading the folder it opened on may drop a
// selection made meanwhile, so the file is selected again every half second until the
// selection holds. When it never does, the chooser is cancelled rather than confirmed
// empty, so that the failed test goes on to its next check instead of waiting in a dialog
// of the editor's.
inline void confirm_file(GtkWindow *window, const std::string &path)
{
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
    SCOPED_TRACE("confirming " + path);
    constexpr gint64 reselect_us = 500000;
    gint64 next_select = 0;
    const bool selected = run_until([&] {
        if (chooser_filename(chooser) == path)
            return chooser_folder_read(window);
        const gint64 now = g_get_monotonic_time();
        if (now >= next_select) {
            gtk_file_chooser_select_filename(chooser, path.c_str());
            next_select = now + reselect_us;
        }
        return false;
    });
    answer_chooser(window, selected ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
}

// Types `name` into a save chooser showing `folder` and confirms it once the chooser names
// that file and has read the folder, setting both again every half second until it names
// the file, since a folder the chooser was still loading can take the place of the one
// set. When it never names the file the chooser is cancelled, as in confirm_file.
inline bool confirm_new_file(GtkWindow *window, const std::string &folder,
                             const std::string &name,
                             std::source_location where = std::source_location::current())
{
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
    const std::string target = folder + "/" + name;
    SCOPED_TRACE("confirming " + target);
    constexpr gint64 reset_us = 500000;
    gint64 next_set = 0;
    const bool named = run_until(
        [&] {
            if (chooser_filename(chooser) == target)
                return chooser_folder_read(window);
            const gint64 now = g_get_monotonic_time();
            if (now >= next_set) {
                gtk_file_chooser_set_current_folder(chooser, folder.c_str());
                gtk_file_chooser_set_current_name(chooser, name.c_str());
                next_set = now + reset_us;
            }
            return false;
        },
        test_wait_ms, where);
    answer_chooser(window, named ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL, where);
    return named;
}

inline void cancel_chooser(GtkWindow *window)
{
    answer_chooser(window, GTK_RESPONSE_CANCEL);
}
