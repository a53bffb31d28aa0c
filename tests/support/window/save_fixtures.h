// SPDX-License-Identifier: GPL-2.0-or-later
// Answering the save choosers of the project and screenshot commands as a user would, and
// making file writes fail (support/file_size_limit.h).
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/core/file_size_limit.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"

// The first shown text entry inside `widget`, internal children included: in a save
// chooser, the field of the file name.
inline GtkEntry *save_chooser_name_entry(GtkWidget *widget)
{
    if (GTK_IS_ENTRY(widget))
        return gtk_widget_get_visible(widget) ? GTK_ENTRY(widget) : nullptr;
    GtkEntry *found = nullptr;
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget *child, gpointer data) {
                auto *entry = static_cast<GtkEntry **>(data);
                if (!*entry)
                    *entry = save_chooser_name_entry(child);
            },
            &found);
    return found;
}

// The name the save chooser `window` proposes, once its name field shows one; "" when none
// appears in time (recorded as a failure).
inline std::string save_chooser_proposed_name(GtkWindow *window)
{
    GtkEntry *entry = nullptr;
    EXPECT_TRUE(run_until([&] {
        entry = save_chooser_name_entry(GTK_WIDGET(window));
        return entry && *gtk_entry_get_text(entry);
    })) << "the chooser proposed no name";
    return entry ? gtk_entry_get_text(entry) : "";
}

// Schedules confirming the save chooser titled `title` with the name it proposes: once the
// chooser shows that name in `folder`, stores it in *shown (as the chooser's name field
// shows it, in UTF-8), puts `listed` in its place when given, as a click on the file of that
// name in the chooser's list does, and confirms. Untouched, the proposed name may have been
// completed by the chooser to the name of a file it lists.
inline void confirm_proposed_name(const char *title, const std::string &folder,
                                  std::string *shown, const std::string &listed = "")
{
    test_when_window(title, [=](GtkWindow *window) {
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
        const std::string name_shown = save_chooser_proposed_name(window);
        *shown = name_shown;
        if (!listed.empty())
            gtk_file_chooser_set_current_name(chooser, listed.c_str());
        const std::string start = folder + "/" + (listed.empty() ? *shown : listed);
        EXPECT_TRUE(run_until([&] { return chooser_filename(chooser).starts_with(start); }))
            << start;
        answer_chooser(window, GTK_RESPONSE_OK);
    });
}

// Schedules the answer to the save chooser titled `title`: once the chooser shows its
// proposed name, stores that name in *proposed (when given), then types `name` into
// `folder` and confirms. The chooser should start in `folder`, or the toolkit may still be
// loading another folder when the name is typed; and `name` must not begin the name of a
// file in `folder`, or the chooser's completion may lengthen it.
inline void answer_save_chooser(const char *title, const std::string &folder,
                                const std::string &name, std::string *proposed = nullptr)
{
    test_when_window(title, [=](GtkWindow *window) {
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
        const std::string name_shown = save_chooser_proposed_name(window);
        if (proposed)
            *proposed = name_shown;
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
        gtk_file_chooser_set_current_name(chooser, name.c_str());
        const std::string target = folder + "/" + name;
        EXPECT_TRUE(run_until([&] { return chooser_filename(chooser) == target; })) << target;
        answer_chooser(window, GTK_RESPONSE_OK);
    });
}
