// SPDX-License-Identifier: GPL-2.0-or-later
// Files dropped on the main window from a file manager: one project or picture opens as on
// the command line, a project only after the question about unsaved changes; anything else
// opens nothing, and the status bar says why.
#include <string>

#include <gtest/gtest.h>

#include "core/holders.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/driver.h"
#include "support/window/open_fixtures.h"
#include "support/window/project_fixtures.h"

namespace {

// Turns paths into URI lists, hands them to the main window through its drag-data-received signal
// and then reads the outcome from the application's globals, its status bar and its dialogs. The
// window and those globals outlive a single drop, so the fixture puts the changed ones back after
// each test. Where a drop would replace unsaved work, the answer to the question has to be
// arranged before the drop is sent.
std::string uri_of(const std::string &path)
{
    // GLib allocates the URI; the holder frees it at the end of this statement, after the returned
    // string has copied it. The path must be absolute, or GLib returns null.
    return StringHolder(g_filename_to_uri(path.c_str(), nullptr, nullptr)).get();
}

// Drops `uri_list` (text/uri-list: one URI a line) on the main window as a file manager's
// drop delivers it.
void drop(const std::string &uri_list)
{
    const GdkAtom uri_list_type = gdk_atom_intern_static_string("text/uri-list");
    // Must start zeroed, because gtk_selection_data_set frees the old data pointer before it
    // stores its own copy of the bytes.
    GtkSelectionData data = {};
    data.selection = gdk_atom_intern_static_string("XdndSelection");
    data.target = uri_list_type;
    data.display = gdk_display_get_default();
    // The format of 8 bits a unit makes the length a count of bytes; an empty list is sent with
    // length 0.
    gtk_selection_data_set(&data, uri_list_type, 8,
                           reinterpret_cast<const guchar *>(uri_list.data()),
                           static_cast<gint>(uri_list.size()));
    // The emission is synchronous: the handlers have run when it returns, so the data can be freed
    // straight after. The handler gets a null drag context.
    g_signal_emit_by_name(window_main, "drag-data-received", nullptr, 0, 0, &data, 0u, 0u);
    g_free(data.data);
}

class DropTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        picture_ = folder_.write("tree.art", fixture_picture_bytes(fixture_format(2), 14));
        // Opening a file changes the remembered folder, so its value is kept here for TearDown.
        folder_value_ = text_of(options_picture_dir_string);
    }
    void TearDown() override
    {
        // Takes the error dialogs one by one until an empty text says that none is left, so none
        // reaches the next test.
        while (!take_error_dialog(0).empty()) {
        }
        rastermodel_delete_all_bars();
        state_name_project(nullptr);
        set_text(&utf8_path_and_filename_picture, "");
        set_text(&options_picture_dir_string, folder_value_);
        undo_clear();
        test_process_events();
    }

    FixtureFolder folder_;
    std::string picture_, folder_value_;
    // Declared last and so destroyed first, while folder_ still exists.
    TestStateGuard state_;
};

TEST_F(DropTest, APictureOrProjectOpensAndItsFolderIsRemembered)
{
    // The window takes file managers' drops: lists of URIs.
    GtkTargetList *targets = gtk_drag_dest_get_target_list(window_main);
    ASSERT_NE(targets, nullptr);
    guint info = 0;
    EXPECT_TRUE(gtk_target_list_find(targets, gdk_atom_intern_static_string("text/uri-list"),
                                     &info));

    drop(uri_of(picture_) + "\r\n");
    EXPECT_EQ(text_of(utf8_path_and_filename_picture), picture_);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture opened");
    EXPECT_EQ(text_of(options_picture_dir_string), folder_.path());

    const std::string project = folder_.file("scene.ini");
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
    // Emptied so that the folder check after the loop proves the project's drop set it; the
    // picture's drop had already stored the same folder.
    set_text(&options_picture_dir_string, "");
    // The work has unsaved changes: a project that would replace it is asked about first.
    rastermodel_append_bar(model_rasters_left, {60, 2, 5});
    undo_begin();
    state_set_base_color(3);
    undo_commit(UndoAction::base_color);
    // Cancel comes first: it leaves the changes unsaved, so the second drop must ask again. Only
    // then does the answer that drops the changes let the project open.
    const struct {
        TestSaveAnswer answer;
        bool opens;
    } answers[] = {{TestSaveAnswer::cancel, false}, {TestSaveAnswer::drop, true}};
    for (const auto &a : answers) {
        SCOPED_TRACE(a.opens);
        TestSaveQuestion shown;
        // Set before the drop, because the question is asked and answered while drop() runs.
        test_answer_save_question(a.answer, &shown);
        drop(uri_of(project) + "\r\n");
        EXPECT_EQ(shown.asked, 1);
        EXPECT_EQ(text_of(utf8_path_and_filename_project), a.opens ? project : "");
    }
    EXPECT_EQ(test_statusbar_text(), " Info: Project opened");
    EXPECT_EQ(text_of(options_picture_dir_string), folder_.path());

    // A picture dropped on a work with unsaved changes is asked about too.
    const std::string other = folder_.write("other.kla", fixture_picture_bytes(fixture_format(7)));
    // The project just opened replaced the changed work, so a new change is needed for the
    // question to come up again.
    undo_begin();
    state_set_base_color(4);
    undo_commit(UndoAction::base_color);
    TestSaveQuestion shown;
    test_answer_save_question(TestSaveAnswer::cancel, &shown);
    drop(uri_of(other) + "\r\n");
    EXPECT_EQ(shown.asked, 1);
    EXPECT_EQ(text_of(utf8_path_and_filename_picture), picture_);
}

TEST_F(DropTest, APictureOrProjectDroppedOnChangesOpensAsANewWork)
{
    // The shared check is given a drop as its way of opening a path.
    expect_opening_starts_a_new_work([](const std::string &path) { drop(uri_of(path) + "\r\n"); },
                                     folder_);
}

TEST_F(DropTest, AnythingElseOpensNothingAndTheStatusBarSaysWhy)
{
    const std::string notes = folder_.write_text("notes.txt", "shopping list");
    // A valid picture as well, so the two-file case can only be refused for the number of files.
    const std::string other =
        folder_.write("other.art", fixture_picture_bytes(fixture_format(2), 3));
    const std::string sub = folder_.subfolder("pictures");
    // The web address and the missing file both end like pictures, which shows that the ending
    // alone does not get a drop accepted.
    const struct {
        const char *name;
        std::string uri_list;
        std::string status;
    } cases[] = {
        {"two files", uri_of(picture_) + "\r\n" + uri_of(other) + "\r\n",
         " Info: Not opened: drop one file at a time"},
        {"a folder", uri_of(sub) + "\r\n", " Info: Not opened: “pictures” is a folder"},
        {"a web address", "https://example.org/tree.art\r\n",
         " Info: Not opened: only files on this computer can be opened"},
        {"neither project nor picture", uri_of(notes) + "\r\n",
         " Info: Not opened: “notes.txt” is neither a project nor a picture"},
        {"a missing file", uri_of(folder_.file("gone.kla")) + "\r\n",
         " Info: Not opened: “gone.kla” is neither a project nor a picture"},
        {"an empty list", "", " Info: Not opened: nothing that names a file was dropped"},
    };
    // The expected texts all differ, so a message left over from the case before cannot pass for
    // the new one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        drop(c.uri_list);
        EXPECT_EQ(test_statusbar_text(), c.status);
        // These compare the pointers themselves: no path may have been stored at all, not even an
        // empty one.
        EXPECT_EQ(utf8_path_and_filename_picture, nullptr);
        EXPECT_EQ(utf8_path_and_filename_project, nullptr);
        // An empty text means no dialog was shown; the status bar alone carries the refusal.
        EXPECT_EQ(take_error_dialog(0), "");
    }
}

}  // namespace
