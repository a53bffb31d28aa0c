// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's list of recently used files: what the editor opens, saves and exports goes
// there with the editor's name and the file's type, and File > Open Recent lists the
// editor's own projects and pictures and opens them as the command line does.
#include <algorithm>
#include <string>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/recent.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/open_fixtures.h"
#include "support/window/project_fixtures.h"

namespace {

// GTK owns this one shared instance for the whole process, so callers use it freely but must not
// unref it.
GtkRecentManager *manager() { return gtk_recent_manager_get_default(); }

// The list is keyed by URI, not by path, so lookups and expectations go through here. The path
// must be absolute: g_filename_to_uri returns null for a relative one, and a std::string cannot be
// built from null.
std::string uri_of(const std::string &path)
{
    return StringHolder(g_filename_to_uri(path.c_str(), nullptr, nullptr)).get();
}

// What the list says of `path`: its type when the editor registered it, else "".
std::string registered_type(const std::string &path)
{
    // The lookup hands back a reference of our own, or null when the URI is not listed; the unref
    // below gives it back.
    GtkRecentInfo *info = gtk_recent_manager_lookup_item(manager(), uri_of(path).c_str(), nullptr);
    if (!info)
        return "";
    // The type string belongs to `info`, so it is copied into `type` before the unref. A file that
    // only another program registered gives "", just like a file that is not listed.
    std::string type = gtk_recent_info_has_application(info, "velmora")
                           ? gtk_recent_info_get_mime_type(info)
                           : "";
    gtk_recent_info_unref(info);
    return type;
}

// The labels of the Open Recent menu's file items, in their order.
std::vector<std::string> recent_menu_labels()
{
    std::vector<std::string> labels;
    GList *items =
        gtk_container_get_children(GTK_CONTAINER(test_widget("menuitem_open_recent_menu")));
    for (GList *l = items; l; l = l->next) {
        GtkWidget *item = GTK_WIDGET(l->data);
        // Only entries a user could choose count: separators name no file, and the placeholder GTK
        // shows for an empty list is insensitive.
        if (!gtk_widget_get_visible(item) || !gtk_widget_is_sensitive(item) ||
            GTK_IS_SEPARATOR_MENU_ITEM(item))
            continue;
        labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(item)));
    }
    // This frees only the list cells; the items still belong to the menu.
    g_list_free(items);
    return labels;
}

// Chooses the item `label` as a click does: the pointer selects it, the click activates it.
void activate_recent_item(const std::string &label)
{
    GtkWidget *menu = test_widget("menuitem_open_recent_menu");
    GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList *l = items; l; l = l->next) {
        const char *text =
            GTK_IS_MENU_ITEM(l->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)) : nullptr;
        // This compares the text, not the pointers. When no item carries the label nothing is
        // activated and nothing fails here, so callers must check the effect themselves.
        if (text && label == text) {
            gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), GTK_WIDGET(l->data));
            gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), GTK_WIDGET(l->data), TRUE);
        }
    }
    g_list_free(items);
}

// Gives each test an emptied list and a folder of its own with one picture in it. The list, the
// file names and the raster bars are global to the process, so they are reset afterwards or the
// next test would see them.
class RecentTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        // Entries that were there before the test would show up in the menu and break the exact
        // comparison of its labels.
        gtk_recent_manager_purge_items(manager(), nullptr);
        picture_ = folder_.write("tree.art", fixture_picture_bytes(fixture_format(2), 14));
        for (char **slot : {&options_export_png_dir_string, &options_export_dir_string})
            set_text(slot, folder_.path());
    }
    void TearDown() override
    {
        rastermodel_delete_all_bars();
        state_name_project(nullptr);
        set_text(&utf8_path_and_filename_picture, "");
        undo_clear();
        gtk_recent_manager_purge_items(manager(), nullptr);
        // Lets the work queued by the purge run now, while the fixture's folder and state guard
        // still exist.
        test_process_events();
    }

    // Runs the export `item` whose chooser `title` is confirmed with `name` in the folder.
    void export_through_chooser(const char *item, const char *title, const std::string &name)
    {
        // The answer is registered before the item is activated, so it is in place when the
        // chooser opens. The lambda refers to `name`, so it must have run before this method
        // returns.
        test_when_window(title, [&](GtkWindow *window) {
            confirm_new_file(window, folder_.path(), name);
        });
        test_activate(item);
    }

    FixtureFolder folder_;
    std::string picture_;
    TestStateGuard state_;
};

TEST_F(RecentTest, OpenedSavedAndExportedFilesJoinTheListWithTheirTypes)
{
    const std::string project = folder_.file("scene.ini");
    // A different name from the opened project: scene.ini stands for opening and saved.ini for
    // saving, so neither entry can hide that the other is missing.
    const std::string saved = folder_.file("saved.ini");
    callbacks_open_picture_file(picture_.c_str());
    ASSERT_EQ(picture_loaded, 1);
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
    callbacks_open_project_file(project.c_str());
    ASSERT_EQ(save_project_to_file(saved.c_str()), 1);
    export_through_chooser("menuitem_export_to_png", "Save screenshot file", "shot.png");
    export_through_chooser("menuitem_export_builtin", "Save executable file", "demo.prg");
    export_through_chooser("menuitem_export_tables", "Save raster tables file", "bars.c");
    export_through_chooser("menuitem_export_d64", "Save disk image file", "demo.d64");

    const struct {
        std::string path;
        const char *type;
    } cases[] = {
        {picture_, recent_picture_type},
        {project, recent_project_type},
        {saved, recent_project_type},
        {folder_.file("shot.png"), "image/png"},
        {folder_.file("demo.prg"), "application/x-c64-program"},
        {folder_.file("bars.c"), "text/x-csrc"},
        {folder_.file("demo.d64"), "application/x-d64"},
    };
    // A missing entry reads as "", which equals none of the expected types, so one comparison
    // checks both presence and type.
    for (const auto &c : cases)
        EXPECT_EQ(registered_type(c.path), c.type) << c.path;
}

// On an account whose data folder does not exist yet, the first file used makes it, and
// the list is saved there without a warning.
TEST_F(RecentTest, MissingDataFolderIsMadeAndTheListIsSavedThere)
{
    const std::string &data = test_data_home();
    // g_rmdir removes only an empty folder, so its files go first; the assertion after this stops
    // the test if anything is left.
    if (GDir *dir = g_dir_open(data.c_str(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir))
            g_remove((data + "/" + name).c_str());
        g_dir_close(dir);
    }
    ASSERT_EQ(g_rmdir(data.c_str()), 0);
    const std::string list = data + "/recently-used.xbel";
    {
        // The catcher spans both the opening and the later save, because a warning may come from
        // either.
        const TestLogCatcher log;
        callbacks_open_picture_file(picture_.c_str());
        ASSERT_EQ(picture_loaded, 1);
        EXPECT_TRUE(g_file_test(data.c_str(), G_FILE_TEST_IS_DIR));
        // GTK writes the list from the main loop some time after the file is added, so the test
        // polls until the picture's URI is in the file.
        EXPECT_TRUE(run_until(
            [&] { return fixture_read_file(list).find(uri_of(picture_)) != std::string::npos; },
            "the list saved"));
        test_process_events();
        EXPECT_EQ(log.messages(), std::vector<std::string>());
    }
    GStatBuf status;
    ASSERT_EQ(g_stat(data.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 means that only the owner
    // can read, write or enter the folder.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(RecentTest, OpenRecentListsTheEditorsProjectsAndPicturesAndOpensThem)
{
    GtkRecentChooser *chooser = GTK_RECENT_CHOOSER(test_widget("menuitem_open_recent_menu"));
    EXPECT_EQ(gtk_recent_chooser_get_limit(chooser), 10);
    EXPECT_EQ(gtk_recent_chooser_get_sort_type(chooser), GTK_RECENT_SORT_MRU);
    EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(test_widget("menuitem_open_recent"))),
              GTK_WIDGET(chooser));

    callbacks_open_picture_file(picture_.c_str());
    const std::string project = folder_.file("scene.ini");
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
    // The project is only registered here, not opened, so no project is current yet; the check
    // after the cancelled question relies on that.
    recent_add(project.c_str(), recent_project_type);
    // An export of the editor and a project another program used stay out of the menu.
    const std::string shot = folder_.write_text("shot.png", "png");
    recent_add(shot.c_str(), recent_png_type);
    const std::string foreign = folder_.write_text("foreign.ini", "x");
    // The fields not set below stay null or false. The type is the one the menu accepts, so only
    // the application name "other" can keep foreign.ini out, while shot.png has the right
    // application and the wrong type.
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar *>(recent_project_type);
    data.app_name = const_cast<gchar *>("other");
    data.app_exec = const_cast<gchar *>("other %f");
    gtk_recent_manager_add_full(manager(), uri_of(foreign).c_str(), &data);

    std::vector<std::string> labels;
    EXPECT_TRUE(run_until([&] {
        labels = recent_menu_labels();
        // Sorting makes the comparison independent of which entry counts as newer. Comparing the
        // whole vector also proves that shot.png and foreign.ini are absent.
        std::sort(labels.begin(), labels.end());
        return labels == std::vector<std::string>{"scene.ini", "tree.art"};
    }, "the menu of the editor's project and picture"));

    // A project replaces the work, which has changes: it is asked about first.
    rastermodel_append_bar(model_rasters_left, {60, 2, 5});
    undo_begin();
    state_set_base_color(3);
    undo_commit(UndoAction::base_color);
    TestSaveQuestion shown;
    // The answer is set before the click that raises the question. Cancelling must leave the
    // project name null, and dropping the changes must let the same click open the project.
    test_answer_save_question(TestSaveAnswer::cancel, &shown);
    activate_recent_item("scene.ini");
    EXPECT_EQ(shown.asked, 1);
    EXPECT_EQ(utf8_path_and_filename_project, nullptr);

    test_answer_save_question(TestSaveAnswer::drop, &shown);
    activate_recent_item("scene.ini");
    // Stops the test on null, since the next line builds a std::string from this pointer.
    ASSERT_NE(utf8_path_and_filename_project, nullptr);
    EXPECT_EQ(std::string(utf8_path_and_filename_project), project);
    EXPECT_EQ(std::string(options_picture_dir_string), folder_.path());

    // A picture opens as a new work of its own, as on the command line.
    const std::string other =
        folder_.write("other.art", fixture_picture_bytes(fixture_format(2), 3));
    recent_add(other.c_str(), recent_picture_type);
    // The menu catches up through the main loop, and clicking before the label is there would do
    // nothing. Only this label is looked for, as the earlier files are listed too.
    EXPECT_TRUE(run_until([&] {
        const auto now = recent_menu_labels();
        return std::find(now.begin(), now.end(), "other.art") != now.end();
    }, "the new picture in the menu"));
    activate_recent_item("other.art");
    EXPECT_EQ(std::string(utf8_path_and_filename_picture), other);
    // The name of scene.ini, opened just before, must be gone: the picture is not added to that
    // project.
    EXPECT_EQ(utf8_path_and_filename_project, nullptr);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture opened");
}

TEST_F(RecentTest, AProjectOrPictureChosenOverChangesOpensAsANewWork)
{
    // The helper holds the expectations and takes the way of opening as a function; here that is
    // registering the path, waiting for its menu item and clicking it.
    expect_opening_starts_a_new_work(
        [](const std::string &path) {
            // The type has to match the file, because the menu lists entries by type and the wait
            // below needs the item to appear.
            recent_add(path.c_str(), project_is_project_file(path.c_str())
                                         ? recent_project_type
                                         : recent_picture_type);
            const StringHolder name(g_path_get_basename(path.c_str()));
            // A failed ASSERT returns from this lambda only, which skips the click but not the
            // helper's own checks.
            ASSERT_TRUE(run_until([&] {
                const auto now = recent_menu_labels();
                return std::find(now.begin(), now.end(), name.get()) != now.end();
            }, "the file in the menu"));
            activate_recent_item(name.get());
        },
        folder_);
}

}  // namespace
