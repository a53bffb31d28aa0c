// SPDX-License-Identifier: GPL-2.0-or-later
// The roads on which the window opens a file that the user names outside its choosers (a
// drop, an Open Recent item), driven through the cases that matter to the work: a project
// with an unsaved bar, and a picture or another project opened over it with the question
// about unsaved changes answered "Close without Saving" or "Save". Each road must open the
// file as the editor opens one named on its command line: as a new work.
#pragma once

#include <functional>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/raster_fixtures.h"

// Opens the file at the path given on the road under test.
using OpenRoad = std::function<void(const std::string &path)>;

// A project of the picture `picture` with one left bar (line 100, 4 lines, colour 7) and base
// colour 6, written as `name` in `folder`.
inline std::string open_fixture_write_project(const FixtureFolder &folder, const std::string &name,
                                              const std::string &picture)
{
    const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    return folder.write_text(name, "# Velmora 1.4.2 project file - do NOT edit\n\n[image]\nfile=" +
                                 std::string(uri.get()) +
                                 "\n\n[colors]\nbase=6\n\n[left]\nstart=100;\nheight=4;\n"
                                 "color=7;\n\n[right]\nstart=\nheight=\ncolor=\n");
}

// For each of a picture and a project, answered "Close without Saving" and "Save": opens
// p1.ini, adds a bar with the toolbar (an unsaved change), opens the other file on `open`
// and checks that nothing of p1's work stays, that p1.ini holds the bar only after "Save",
// and that the next Save writes no file without asking for a name when the work has no
// project.
inline void expect_opening_starts_a_new_work(const OpenRoad &open, const FixtureFolder &folder)
{
    const std::string pic01 = folder.write("pic01.art", fixture_picture_bytes(fixture_format(2), 3));
    const std::string pic02 = folder.write("pic02.kla", fixture_picture_bytes(fixture_format(7)));
    const std::string p2 = open_fixture_write_project(folder, "p2.ini", pic02);

    const struct {
        const char *name;
        std::string file;  // what is opened over p1
        TestSaveAnswer answer;
    } cases[] = {
        {"picture, close without saving", pic02, TestSaveAnswer::drop},
        {"picture, save", pic02, TestSaveAnswer::save},
        {"project, close without saving", p2, TestSaveAnswer::drop},
        {"project, save", p2, TestSaveAnswer::save},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p1 = open_fixture_write_project(folder, "p1.ini", pic01);
        test_choose_radio_item("menuitem_interface_extended");
        callbacks_open_project_file(p1.c_str());
        ASSERT_EQ(picture_loaded, 1);
        g_signal_emit_by_name(test_widget("toolbutton_add_bar_left"), "clicked");
        test_handle_pending_events();
        const std::vector<RasterBar> bars = raster_bars_of(model_rasters_left);
        ASSERT_EQ(bars.size(), 2u);
        ASSERT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window_main))),
                  "*Velmora - p1.ini");
        const std::string p1_before = fixture_read_file(p1);

        TestSaveQuestion shown;
        test_answer_save_question(c.answer, &shown);
        open(c.file);

        EXPECT_EQ(shown.asked, 1);
        const StringHolder name(g_path_get_basename(c.file.c_str()));
        EXPECT_EQ(shown.text,
                  std::string("Save changes to \"p1.ini\" before opening \"") + name.get() + "\"?");
        if (c.answer == TestSaveAnswer::save) {
            EXPECT_NE(fixture_read_file(p1), p1_before) << "Save did not save p1.ini first";
            EXPECT_TRUE(fixture_has_line(fixture_read_file(p1),
                                         "start=" + std::to_string(bars[0].start) + ";" +
                                             std::to_string(bars[1].start) + ";"))
                << fixture_read_file(p1);
        } else {
            EXPECT_EQ(fixture_read_file(p1), p1_before);
        }
        const std::string p1_after = fixture_read_file(p1);

        // Nothing of p1's work stays: not its bars in either form, not its project, not its
        // history; and the file opened is no change.
        EXPECT_EQ(picture_loaded, 1);
        EXPECT_EQ(undo_undo_steps(), 0);
        EXPECT_EQ(colors_left, bars_empty_lines());
        if (c.file == pic02) {
            EXPECT_STREQ(utf8_path_and_filename_picture, pic02.c_str());
            EXPECT_EQ(utf8_path_and_filename_project, nullptr);
            EXPECT_TRUE(raster_bars_of(model_rasters_left).empty());
            EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window_main))),
                      "Velmora - pic02.kla");
            // Save has no project to write: it asks for a name.
            bool chooser_shown = false;
            test_when_window("Save project file", [&](GtkWindow *window) {
                chooser_shown = true;
                cancel_chooser(window);
            });
            test_send_key(window_main, GDK_s, GDK_CONTROL_MASK);
            EXPECT_TRUE(chooser_shown);
        } else {
            EXPECT_STREQ(utf8_path_and_filename_project, p2.c_str());
            EXPECT_EQ(raster_bars_of(model_rasters_left), (std::vector<RasterBar>{{100, 4, 7}}));
            EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window_main))),
                      "Velmora - p2.ini");
        }
        EXPECT_EQ(fixture_read_file(p1), p1_after);
    }
}
