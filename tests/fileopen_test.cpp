// SPDX-License-Identifier: GPL-2.0-or-later
// The file choosers, exercised through the real dialogs: the two shells, each chooser's
// title, filters, start folder, proposed name and overwrite question, the remembered
// folders and filter, and the live preview of the picture chooser.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "shell/callbacks.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/project_fixtures.h"

namespace {

// GTK hands over a newly made list whose entries still belong to the chooser. The pointers
// returned here, in the order the chooser holds its filters, are therefore only good while the
// dialog exists, and the tests use them inside the window handler.
std::vector<GtkFileFilter *> chooser_filters(GtkFileChooser *chooser)
{
    std::vector<GtkFileFilter *> filters;
    GSList *list = gtk_file_chooser_list_filters(chooser);
    for (GSList *l = list; l; l = l->next)
        filters.push_back(GTK_FILE_FILTER(l->data));
    // Frees the list links alone; unreferencing the filters as well would take them away from the
    // chooser.
    g_slist_free(list);
    return filters;
}

// Copies the labels into strings, so that a test can compare them after the dialog has been
// closed.
std::vector<std::string> filter_names(GtkFileChooser *chooser)
{
    std::vector<std::string> names;
    for (GtkFileFilter *filter : chooser_filters(chooser))
        names.emplace_back(gtk_file_filter_get_name(filter));
    return names;
}

// A chooser without a current filter gives an empty string, so a comparison with a label fails
// cleanly instead of building a string from null.
std::string current_filter_name(GtkFileChooser *chooser)
{
    GtkFileFilter *filter = gtk_file_chooser_get_filter(chooser);
    return filter ? gtk_file_filter_get_name(filter) : "";
}

// Asks the filter itself, with no file on disk. Only the display name is filled in, and `contains`
// tells GTK so; that is the field its pattern rules look at.
bool filter_accepts(GtkFileFilter *filter, const char *name)
{
    GtkFileFilterInfo info = {};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name;
    return gtk_file_filter_filter(filter, &info);
}

// Finds the filter by its exact label, blanks included. If no label matches, the current filter
// stays as it is.
void select_filter(GtkFileChooser *chooser, const std::string &name)
{
    for (GtkFileFilter *filter : chooser_filters(chooser))
        if (name == gtk_file_filter_get_name(filter))
            gtk_file_chooser_set_filter(chooser, filter);
}

// The labels are compared character by character, so the blanks at both ends count. The remembered
// filter test also tells these constants apart by address, so they have to stay single named
// objects.
const std::string all_files = "  All files (*) ";
const std::string supported_images =
    "  Supported image files "
    "(.ip64h;.ish;.aas;.art;.hpi;.dd;.ddl;.ocp;.a64;.blp;.pi;.koa;.kla;.vid;.pet) ";
const std::string prg_images = "  Image files as non-executable PRG files (.prg) ";
const std::string projects = "  Project files (.ini) ";

// One of the five choosers as its caller runs it.
struct ChooserCase {
    // Serves both as the title the dialog must carry and as the key by which a test waits for its
    // window.
    const char *title;
    // In the order the chooser lists them; the first is the one expected to be current when it
    // opens.
    std::vector<std::string> filters;
    // The address of the setting, not its value, so that a test can overwrite it before a run and
    // read afterwards what the chooser stored.
    char **folder;
    // True for the choosers that propose a name and ask before overwriting.
    bool save;
    // Blocks until the dialog is answered. It gives 1 and a path that the caller releases with
    // g_free, or 0 with the path left null.
    std::function<int(const char *proposed, char **path)> run;
};

// Built on the first call and shared by the tests that loop over the choosers.
const std::vector<ChooserCase> &chooser_cases()
{
    // The two open functions take no proposed name, so small lambdas drop that argument to fit
    // `run`. The first three cases share the picture folder setting: confirming one of them moves
    // the start folder of the other two.
    static const std::vector<ChooserCase> cases = {
        {"Select a picture file", {supported_images, prg_images, all_files},
         &options_picture_dir_string, false,
         [](const char *, char **path) { return fileopen_open_picture_file(path); }},
        {"Open a project file", {projects, all_files}, &options_picture_dir_string, false,
         [](const char *, char **path) { return fileopen_open_project_file(path); }},
        {"Save project file", {projects, all_files}, &options_picture_dir_string, true,
         fileopen_save_project_file},
        {"Save screenshot file", {"  PNG files (.png) ", all_files},
         &options_export_png_dir_string, true, fileopen_save_png_file},
        {"Save executable file", {"  PRG files (.prg) ", all_files}, &options_export_dir_string,
         true, fileopen_save_executable_file},
    };
    return cases;
}

// Gives each test its own start folder and points the three remembered folders at it, then puts
// the earlier values back, so that no test depends on the folders another one left behind.
class ChooserTest : public testing::Test {
protected:
    // The old values are read before anything is overwritten, since TearDown has no other source
    // for them.
    void SetUp() override
    {
        test_app_start();
        for (char **slot : {&options_picture_dir_string, &options_export_png_dir_string,
                            &options_export_dir_string})
            saved_.push_back(text_of(*slot));
        for (char **slot : {&options_picture_dir_string, &options_export_png_dir_string,
                            &options_export_dir_string})
            set_text(slot, start_);
    }

    void TearDown() override
    {
        // Must list the settings in the same order as SetUp, because the saved values are matched
        // to them by index alone.
        char **slots[] = {&options_picture_dir_string, &options_export_png_dir_string,
                          &options_export_dir_string};
        // Runs over what was saved, so a setting that SetUp did not record is not touched.
        for (std::size_t i = 0; i < saved_.size(); ++i)
            set_text(slots[i], saved_[i]);
    }

    // Declared before `start_`, whose initialiser uses it; members are built in order of
    // declaration, so swapping the two would call into a folder not yet constructed.
    FixtureFolder folder_;
    const std::string start_ = folder_.subfolder("start");
    std::vector<std::string> saved_;
};

// Creates the two bare dialogs directly, without running them, so no window handler is needed and
// the properties can be read at once.
TEST_F(ChooserTest, ShellsAreModalCentredDialogsWithTheirButtons)
{
    struct Case {
        GtkWidget *(*create)();
        const char *title;
        GtkFileChooserAction action;
        const char *affirmative;
    };
    const Case cases[] = {
        {create_filechooserdialog_open, "Open picture file", GTK_FILE_CHOOSER_ACTION_OPEN,
         GTK_STOCK_OPEN},
        {create_filechooserdialog_save, "Save work to file", GTK_FILE_CHOOSER_ACTION_SAVE,
         GTK_STOCK_SAVE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        GtkWidget *dialog = c.create();
        GtkWindow *window = GTK_WINDOW(dialog);
        EXPECT_STREQ(gtk_window_get_title(window), c.title);
        EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)), c.action);
        EXPECT_TRUE(gtk_window_get_modal(window));
        EXPECT_EQ(gtk_window_get_transient_for(window), nullptr);
        EXPECT_EQ(gtk_window_get_type_hint(window), GDK_WINDOW_TYPE_HINT_DIALOG);
        GtkWindowPosition position = GTK_WIN_POS_NONE;
        // Read as a property because GTK offers a setter for the window position but no getter
        // function.
        g_object_get(dialog, "window-position", &position, nullptr);
        EXPECT_EQ(position, GTK_WIN_POS_CENTER);
        EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(dialog)), 5u);

        // The buttons are looked up by the response they send, so the check does not depend on
        // their place in the dialog.
        GtkWidget *cancel_button =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        GtkWidget *ok_button =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        // Fatal checks, because the lines below cast and read both buttons.
        ASSERT_NE(cancel_button, nullptr);
        ASSERT_NE(ok_button, nullptr);
        // A stock button reports its stock id as its label, so the comparison holds whatever
        // language the user sees.
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(cancel_button)), GTK_STOCK_CANCEL);
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(ok_button)), c.affirmative);
        EXPECT_TRUE(gtk_button_get_use_stock(GTK_BUTTON(ok_button)));
        // The default widget is what Enter activates, so Enter confirms the choice and does not
        // cancel it.
        EXPECT_EQ(gtk_window_get_default_widget(window), ok_button);
        // GTK keeps its own reference to a toplevel window, so it has to be destroyed explicitly.
        gtk_widget_destroy(dialog);
    }
}

// The handler is registered first because `run` does not return until the dialog is answered. It
// copies what it sees into locals and cancels; the expectations are checked once `run` is back.
TEST_F(ChooserTest, EachChooserShowsItsFiltersAndStartFolderAndCancelChangesNothing)
{
    for (const ChooserCase &c : chooser_cases()) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> names;
        std::string current;
        std::string folder;
        std::string name;
        bool overwrite = false;
        bool preview = false;
        test_when_window(c.title, [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            names = filter_names(chooser);
            current = current_filter_name(chooser);
            folder = chooser_settled_folder(chooser);
            // The proposed name joins the folder once the chooser shows it.
            if (c.save)
                run_until([&] { return !chooser_filename(chooser).empty(); });
            name = chooser_filename(chooser);
            overwrite = gtk_file_chooser_get_do_overwrite_confirmation(chooser);
            preview = gtk_file_chooser_get_preview_widget(chooser) != nullptr;
            cancel_chooser(window);
        });
        // Starts as null, so the check after the run also shows that a cancelled chooser hands out
        // no path, and there is nothing to free.
        char *path = nullptr;
        EXPECT_EQ(c.run("proposed.name", &path), 0);
        EXPECT_EQ(path, nullptr);
        EXPECT_EQ(names, c.filters);
        EXPECT_EQ(current, c.filters.front());
        EXPECT_EQ(folder, start_);
        EXPECT_EQ(overwrite, c.save);
        EXPECT_EQ(preview, c.title == std::string("Select a picture file"));
        // Save choosers propose the caller's name in the start folder; open choosers none.
        EXPECT_EQ(name, c.save ? start_ + "/proposed.name" : "");
        EXPECT_EQ(text_of(*c.folder), start_);
    }
}

TEST_F(ChooserTest, ConfirmedChoiceReturnsThePathAndRemembersItsFolder)
{
    // Differs from the start folder, so a remembered folder can be told from one that was left
    // unchanged.
    const std::string chosen_folder = folder_.subfolder("chosen");
    for (const ChooserCase &c : chooser_cases()) {
        SCOPED_TRACE(c.title);
        // Three cases share one setting. Without this reset the second and third would begin with
        // the chosen folder already stored, and the check at the end of the loop would pass even
        // if they remembered nothing.
        set_text(c.folder, start_);
        // Names the first filter shows, so that the remembered filter stays as it was.
        const char *name = c.title == std::string("Select a picture file") ? "old.kla"
                           : c.save                                       ? "new.file"
                                                                          : "old.ini";
        const std::string target = chosen_folder + "/" + name;
        // A file to open has to exist. A save target must not, or the overwrite question would
        // come up in the middle of the confirmation.
        if (!c.save)
            folder_.write_text(std::string("chosen/") + name, "content");
        test_when_window(c.title, [&](GtkWindow *window) {
            if (c.save)
                confirm_new_file(window, chosen_folder, name);
            else
                confirm_file(window, target);
        });
        char *path = nullptr;
        // Fatal, like the next check, because the path is turned into a string right after.
        ASSERT_EQ(c.run("proposed.name", &path), 1);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(std::string(path), target);
        // The caller owns the returned path.
        g_free(path);
        EXPECT_EQ(text_of(*c.folder), chosen_folder);
    }
    // Pictures and projects share their folder: the project chooser now starts there.
    std::string folder;
    // The last write to the shared setting came from the save project case, so this open chooser
    // is reading a folder that another chooser stored.
    test_when_window("Open a project file", [&](GtkWindow *window) {
        folder = chooser_settled_folder(GTK_FILE_CHOOSER(window));
        cancel_chooser(window);
    });
    char *path = nullptr;
    EXPECT_EQ(fileopen_open_project_file(&path), 0);
    EXPECT_EQ(folder, chosen_folder);
}

// Without a remembered folder every chooser starts beside the project, else beside the
// picture, else at home; never on the recently used files, which have no folder.
TEST_F(ChooserTest, WithoutARememberedFolderChoosersStartBesideTheWork)
{
    const std::string project_folder = folder_.subfolder("project");
    const std::string picture_folder = folder_.subfolder("picture");
    // The fixture restores only the folder settings, so the test saves these two names and puts
    // them back itself.
    const std::string saved_project = text_of(utf8_path_and_filename_project);
    const std::string saved_picture = text_of(utf8_path_and_filename_picture);
    // The first row sets both a project and a picture, in different folders, and expects the
    // project's: this is what proves the precedence. The second row leaves out the project, the
    // third leaves out both.
    const struct {
        const char *name;
        std::string project, picture, expected;
    } cases[] = {
        {"project", project_folder + "/p.ini", picture_folder + "/a.kla", project_folder},
        {"picture", "", picture_folder + "/a.kla", picture_folder},
        {"nothing", "", "", g_get_home_dir()},
    };
    for (const auto &c : cases) {
        set_text(&utf8_path_and_filename_project, c.project);
        set_text(&utf8_path_and_filename_picture, c.picture);
        for (const ChooserCase &chooser : chooser_cases()) {
            SCOPED_TRACE(std::string(c.name) + ": " + chooser.title);
            // Cleared before each chooser, not once per row, so that none can start from a folder
            // stored during an earlier run.
            for (char **slot : {&options_picture_dir_string, &options_export_png_dir_string,
                                &options_export_dir_string})
                set_text(slot, "");
            std::string folder;
            test_when_window(chooser.title, [&](GtkWindow *window) {
                folder = chooser_settled_folder(GTK_FILE_CHOOSER(window));
                cancel_chooser(window);
            });
            char *path = nullptr;
            EXPECT_EQ(chooser.run("proposed.name", &path), 0);
            EXPECT_EQ(folder, c.expected);
        }
    }
    set_text(&utf8_path_and_filename_project, saved_project);
    set_text(&utf8_path_and_filename_picture, saved_picture);
}

// A file named on the command line (or dropped on the window) is taken as a confirmed
// chooser takes it: Save as then proposes its name in its folder.
TEST_F(ChooserTest, AFileOpenedWithoutAChooserSetsTheRememberedFolder)
{
    const TestStateGuard state;
    const std::string where = folder_.subfolder("work");
    const std::string picture =
        folder_.write("work/p2.art", fixture_picture_bytes(fixture_format(2), 3));
    // Shares the stem p2 with the picture, so both passes can expect the same proposal, p2.ini in
    // the work folder.
    const std::string project = where + "/p2.ini";
    callbacks_open_picture_file(picture.c_str());
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
    for (const std::string &path : {picture, project}) {
        SCOPED_TRACE(path);
        // Puts a different folder back before each opening; otherwise the second pass would find
        // the work folder left by the first and prove nothing.
        set_text(&options_picture_dir_string, start_);
        callbacks_open_file(path.c_str());
        EXPECT_EQ(text_of(options_picture_dir_string), where);
        std::string proposed;
        test_when_window("Save project file", [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            run_until([&] { return !chooser_filename(chooser).empty(); });
            proposed = chooser_filename(chooser);
            cancel_chooser(window);
        });
        // The menu item brings up the chooser, and the handler registered above reads its proposal
        // and cancels it.
        test_activate("menuitem_save_project_as");
        EXPECT_EQ(proposed, project);
    }
    state_name_project(nullptr);
}

TEST_F(ChooserTest, CancelCloseAndEscapeAllReturnNothing)
{
    // The second response is what a GTK dialog gives when its window is closed instead of answered
    // by a button.
    const gint responses[] = {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT};
    for (gint response : responses) {
        SCOPED_TRACE(response);
        test_when_window("Select a picture file",
                         [&](GtkWindow *window) { answer_chooser(window, response); });
        char *path = nullptr;
        EXPECT_EQ(fileopen_open_picture_file(&path), 0);
        EXPECT_EQ(path, nullptr);
        EXPECT_EQ(text_of(options_picture_dir_string), start_);
    }

    // Escape, as the keyboard delivers it to the dialog.
    test_when_window("Select a picture file", [](GtkWindow *window) {
        run_until([&] { return chooser_folder_read(window); }, "the chooser to read its folder");
        // GTK binds Escape in a dialog to closing it, so this reaches the chooser by the key
        // binding and not by a response sent directly.
        test_send_key(GTK_WIDGET(window), GDK_KEY_Escape);
    });
    char *path = nullptr;
    EXPECT_EQ(fileopen_open_picture_file(&path), 0);
    EXPECT_EQ(path, nullptr);
}

// Accepted spellings are lower case, capitalised and, for some endings, all capitals. For example,
// image.PRG passes the PRG filter while image.pRg passes only the all files filter, and
// PICTURE.KLA is refused by the supported images filter.
TEST_F(ChooserTest, FilterPatternsMatchTheirLetterCasesOnly)
{
    struct Case {
        const char *title;
        const char *name;
        std::vector<bool> accepted;  // by each filter of the chooser, in order
    };
    const Case cases[] = {
        {"Select a picture file", "picture.kla", {true, false, true}},
        {"Select a picture file", "PICTURE.KLA", {false, false, true}},
        {"Select a picture file", "art.ip64h", {true, false, true}},
        {"Select a picture file", "shot.pi", {true, false, true}},
        {"Select a picture file", "screen.pet", {true, false, true}},
        {"Select a picture file", "image.Prg", {false, true, true}},
        {"Select a picture file", "image.PRG", {false, true, true}},
        {"Select a picture file", "image.pRg", {false, false, true}},
        {"Select a picture file", "notes.txt", {false, false, true}},
        {"Open a project file", "work.Ini", {true, true}},
        {"Open a project file", "work.iNI", {false, true}},
        {"Save screenshot file", "shot.Png", {true, true}},
        {"Save screenshot file", "shot.pNg", {false, true}},
        {"Save executable file", "demo.prg", {true, true}},
        {"Save executable file", "demo.kla", {false, true}},
    };
    // Opens each chooser once and tries all of its names while it is up, since the filters go away
    // with the dialog.
    for (const ChooserCase &chooser : chooser_cases()) {
        std::vector<const Case *> mine;
        for (const Case &c : cases)
            if (chooser.title == std::string(c.title))
                mine.push_back(&c);
        // The save project chooser has no row in the table, so it is not opened at all.
        if (mine.empty())
            continue;
        test_when_window(chooser.title, [&](GtkWindow *window) {
            const std::vector<GtkFileFilter *> filters = chooser_filters(GTK_FILE_CHOOSER(window));
            for (const Case *c : mine) {
                SCOPED_TRACE(std::string(c->title) + ": " + c->name);
                // Checked before indexing: a row needs exactly one expected answer for each
                // filter.
                ASSERT_EQ(filters.size(), c->accepted.size());
                for (std::size_t i = 0; i < filters.size(); ++i)
                    EXPECT_EQ(filter_accepts(filters[i], c->name), c->accepted[i]) << i;
            }
            cancel_chooser(window);
        });
        // No name is proposed, as only the filters matter here, and the cancelled run leaves no
        // path to free.
        char *path = nullptr;
        chooser.run(nullptr, &path);
    }
}

// The steps form a chain, so their order matters. Confirming all files in step one makes it
// current in step two; cancelling there leaves it current in step three, which confirms the PRG
// filter for step four. Step four confirms the supported images again, which also leaves the first
// filter current for other tests.
TEST_F(ChooserTest, PictureChooserRemembersTheFilterOfTheLastConfirmedChoice)
{
    const std::string kla = folder_.write_text("start/a.kla", "x");
    const std::string prg = folder_.write_text("start/a.prg", "x");
    // Each step: the filter found current, the filter then selected, and confirm or cancel.
    struct Step {
        // A reference to one of the label constants, as is `selected`, which keeps its address
        // comparable below.
        const std::string &found;
        const std::string &selected;
        bool confirm;
    };
    const Step steps[] = {
        {supported_images, all_files, true},
        {all_files, prg_images, false},  // a cancelled chooser remembers nothing
        {all_files, prg_images, true},
        {prg_images, supported_images, true},
        {supported_images, supported_images, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.found + "-> " + step.selected);
        std::string found;
        test_when_window("Select a picture file", [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            found = current_filter_name(chooser);
            select_filter(chooser, step.selected);
            if (step.confirm) {
                // The file must be one that the selected filter shows: the PRG filter hides a.kla,
                // while the other two filters that are confirmed show it.
                confirm_file(window, &step.selected == &prg_images ? prg : kla);
            } else {
                cancel_chooser(window);
            }
        });
        char *path = nullptr;
        const int result = fileopen_open_picture_file(&path);
        // Also right after a cancelled step, since g_free accepts null.
        g_free(path);
        EXPECT_EQ(found, step.found);
        EXPECT_EQ(result, step.confirm ? 1 : 0);
    }
}

TEST_F(ChooserTest, SaveChooserAsksBeforeReplacingAFile)
{
    // The file already exists under the proposed name, which is what makes the toolkit ask.
    folder_.write_text("start/taken.png", "old");
    bool asked = false;
    bool chooser_still_open = false;
    test_when_window("Save screenshot file", [&](GtkWindow *window) {
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
        // The proposed name shows up some time after the dialog opens; responding earlier would
        // confirm a chooser with no file in it yet.
        run_until([&] { return chooser_filename(chooser) == start_ + "/taken.png"; });
        // The toolkit's question is a message dialog over the chooser; answer it with No.
        const guint answer = g_timeout_add(20, [](gpointer data) -> gboolean {
            GList *toplevels = gtk_window_list_toplevels();
            GtkWidget *question = nullptr;
            for (GList *l = toplevels; l; l = l->next)
                if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
                    question = GTK_WIDGET(l->data);
            // Only the list is ours; the windows in it are not.
            g_list_free(toplevels);
            // Returning TRUE keeps the timer going until the question is there. The FALSE further
            // down removes it after one answer.
            if (!question)
                return TRUE;
            *static_cast<bool *>(data) = true;
            gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
            return FALSE;
        }, &asked);
        // Once the file is to be written, the chooser activates its Save button at once
        // (the button then clicks itself a moment later); answered No, it leaves it alone.
        bool accepted = false;
        GtkWidget *save = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        // The unary plus turns the lambda into a plain function pointer, and the swapped
        // connection passes the address of `accepted` as its first argument.
        const gulong watch = g_signal_connect_swapped(
            save, "activate", G_CALLBACK(+[](bool *seen) { *seen = true; }), &accepted);
        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        // The question comes once the toolkit has looked the file up.
        if (!run_until([&] { return asked; }))
            g_source_remove(answer);
        // The handler points at a local variable, so it must be gone before this function returns.
        g_signal_handler_disconnect(save, watch);
        // Taken before the cancel below, which closes the chooser in any case.
        chooser_still_open = !accepted && gtk_widget_get_visible(GTK_WIDGET(window));
        cancel_chooser(window);
    });
    char *path = nullptr;
    EXPECT_EQ(fileopen_save_png_file("taken.png", &path), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(chooser_still_open);
    EXPECT_EQ(path, nullptr);
}

TEST_F(ChooserTest, PreviewShowsPicturesOnlyAndLeavesTheLoadedPictureAlone)
{
    // A real picture of the tested kind, to be shown in the preview.
    const std::string koala =
        folder_.write("start/multi.kla", fixture_picture_bytes(fixture_format(7)));
    // Carries a picture's ending so that the filter lists it; only its content shows that it is no
    // picture, so the preview cannot go by the name.
    const std::string text = folder_.write_text("start/notes.kla", "not a picture at all");
    // Recognisable values, so that a preview decoding into the loaded picture's data would be
    // noticed in the comparison at the end.
    picture_data.format = 3;
    picture_data.bitmap.fill(0x5A);
    const PictureData before = picture_data;
    GdkPixbuf *const loaded = pixbuf_picture;

    // The defaults stand for nothing seen: if the handler gives up early, the expectations for the
    // koala picture fail.
    struct Seen {
        bool active = false;
        int width = 0, height = 0;
    };
    Seen on_koala;
    Seen on_text;
    test_when_window("Select a picture file", [&](GtkWindow *window) {
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
        GtkImage *image = GTK_IMAGE(gtk_file_chooser_get_preview_widget(chooser));
        // The list gets its model once the folder has been read.
        GtkTreeView *list = nullptr;
        // Two top-level rows, because the start folder holds just the two files written above.
        const bool listed = run_until([&] {
            list = chooser_file_list(GTK_WIDGET(window));
            return list &&
                   gtk_tree_model_iter_n_children(gtk_tree_view_get_model(list), nullptr) == 2;
        });
        if (!listed) {
            ADD_FAILURE() << "the chooser never listed the two files";
            // The chooser has to be answered even on failure, or the call that opened it would go
            // on waiting.
            cancel_chooser(window);
            return;
        }
        // The cursor walks the list as the arrow keys move it: multi.kla first, notes.kla
        // next. (Keys themselves reach a tree view only while its window has the focus,
        // which nothing grants on a virtual screen without a window manager.)
        auto look = [&](int row, const std::string &file, Seen &seen, bool shown) {
            GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
            // Moving the cursor selects the row, and the chooser updates its preview from the
            // selection.
            gtk_tree_view_set_cursor(list, path, nullptr, FALSE);
            gtk_tree_path_free(path);
            // Waits for the file name and the active flag together, because the cursor move alone
            // does not mean the preview has caught up. If the wait runs out, the state is recorded
            // as it stands and the expectations report it.
            run_until([&] {
                char *previewed = gtk_file_chooser_get_preview_filename(chooser);
                const bool there = previewed && file == previewed;
                // GTK returns a new string on each call, so every poll frees its own.
                g_free(previewed);
                return there && gtk_file_chooser_get_preview_widget_active(chooser) == shown;
            });
            seen.active = gtk_file_chooser_get_preview_widget_active(chooser);
            // The pixbuf may only be asked for when the image holds one, so the size otherwise
            // stays at 0.
            if (gtk_image_get_storage_type(image) == GTK_IMAGE_PIXBUF) {
                GdkPixbuf *pixbuf = gtk_image_get_pixbuf(image);
                seen.width = gdk_pixbuf_get_width(pixbuf);
                seen.height = gdk_pixbuf_get_height(pixbuf);
            }
        };
        // The picture comes first, so the inactive preview on the text file shows that it was
        // switched off, and not merely that it had yet to be switched on.
        look(0, koala, on_koala, true);
        look(1, text, on_text, false);
        cancel_chooser(window);
    });
    char *path = nullptr;
    EXPECT_EQ(fileopen_open_picture_file(&path), 0);

    EXPECT_TRUE(on_koala.active);
    EXPECT_EQ(on_koala.width, 320);
    EXPECT_EQ(on_koala.height, 200);
    EXPECT_FALSE(on_text.active);
    EXPECT_EQ(picture_data.format, before.format);
    EXPECT_EQ(picture_data.bitmap, before.bitmap);
    // Compares the pointers: browsing must not have put another pixbuf in place of the loaded one.
    EXPECT_EQ(pixbuf_picture, loaded);
}

}  // namespace
