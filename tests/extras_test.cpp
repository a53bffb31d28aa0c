// SPDX-License-Identifier: GPL-2.0-or-later
// The Tools menu's extras on the real main window: "Choose music..." through its chooser
// and the sub-tune dialog, the refusal of a tune the program cannot play, "No music",
// "Exit on SPACE", and all of them carried by the project, the unsaved mark and the export.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/holders.h"
#include "export/raster_routine.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/unsaved.h"
#include "shell/window_work.h"
#include "support/core/files.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/raster_fixtures.h"

namespace {

constexpr char music_chooser_title[] = "Choose a SID tune";
constexpr char song_dialog_title[] = "Choose the sub-tune";

// The widget named `name` inside `widget`, or none.
GtkWidget *find_named(GtkWidget *widget, const char *name)
{
    if (g_strcmp0(gtk_widget_get_name(widget), name) == 0)
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget *found = nullptr;
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *child = children; child && !found; child = child->next)
        found = find_named(GTK_WIDGET(child->data), name);
    g_list_free(children);
    return found;
}

class ExtrasTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        g_free(options_picture_dir_string);
        options_picture_dir_string = g_strdup(folder_.path().c_str());
        const FixtureFormat &f = fixture_format(2);  // hires: $0D01-$1FFF is free
        picture_ = folder_.write(f.file_name, fixture_picture_bytes(f));
        ASSERT_EQ(open_picture(picture_.c_str(), 1), 1);
        state_set_extras({});
        callbacks_show_extras();
        unsaved_mark_saved(nullptr);
    }

    void TearDown() override
    {
        while (!take_error_dialog(0).empty()) {
        }
        state_set_extras({});
        callbacks_show_extras();
        state_name_project(nullptr);
        unsaved_mark_saved(nullptr);
    }

    static GtkWidget *item(const char *name) { return lookup_widget(window_main, name); }

    // As a click on the item does.
    static void activate(const char *name)
    {
        gtk_menu_item_activate(GTK_MENU_ITEM(item(name)));
        test_process_events();
    }

    static bool exit_item_checked()
    {
        return gtk_check_menu_item_get_active(
                   GTK_CHECK_MENU_ITEM(item("menuitem_tools_exit_on_space"))) != FALSE;
    }

    // Chooses `tune` through the real chooser; with several sub-tunes the dialog that asks
    // for one is answered with `song` (0: cancelled).
    void choose_music(const std::string &tune, int song = 0)
    {
        test_when_window(music_chooser_title,
                         [tune](GtkWindow *window) { confirm_file(window, tune); });
        if (song >= 0) {
            test_when_window(song_dialog_title, [song](GtkWindow *window) {
                GtkWidget *spin = find_named(GTK_WIDGET(window), "spinbutton_song");
                ASSERT_NE(spin, nullptr);
                gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), song);
                gtk_dialog_response(GTK_DIALOG(window),
                                    song ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
            });
        }
        activate("menuitem_tools_choose_music");
    }

    FixtureFolder folder_;
    std::string picture_;
};

TEST_F(ExtrasTest, ChosenTuneAndSubTuneGoIntoTheWorkAndItsExport)
{
    EXPECT_FALSE(gtk_widget_is_sensitive(item("menuitem_tools_no_music")));
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100, 3)));
    choose_music(tune, 2);
    EXPECT_EQ(program_extras.music, tune);
    EXPECT_EQ(program_extras.song, 2);
    EXPECT_EQ(test_statusbar_text(), " Info: Music: tune.sid, sub-tune 2 of 3");
    EXPECT_TRUE(gtk_widget_is_sensitive(item("menuitem_tools_no_music")));
    EXPECT_TRUE(unsaved_changes());

    GError *error = nullptr;
    const std::vector<guint8> image = window_work_build_export_image(ExportKind::hires, &error);
    ASSERT_FALSE(image.empty()) << error->message;
    const auto at = [&image](unsigned address) {
        return image.at(address - raster_routine_address + 2);
    };
    EXPECT_EQ(at(raster_routine_music_song), 1);
    EXPECT_EQ(at(raster_routine_music_play), raster_routine_opcode_jsr);
    EXPECT_EQ(at(fixture_player_play), 0xEE);

    activate("menuitem_tools_no_music");
    EXPECT_TRUE(program_extras.music.empty());
    EXPECT_EQ(test_statusbar_text(), " Info: No music");
    EXPECT_FALSE(gtk_widget_is_sensitive(item("menuitem_tools_no_music")));
    EXPECT_FALSE(unsaved_changes());
}

// A tune the program cannot play is refused with its reason and leaves the work's tune; a
// cancelled sub-tune dialog chooses nothing.
TEST_F(ExtrasTest, RefusedOrCancelledTuneLeavesTheWorksOwn)
{
    const std::string good =
        folder_.write("good.sid", fixture_sid_file(fixture_counting_player(100)));
    choose_music(good, -1);
    ASSERT_EQ(program_extras.music, good);

    FixtureSid low = fixture_counting_player(100);
    low.data[1] = 0x04;  // loads at $0400
    low.init = 0x0400;
    low.play = 0x0410;
    const std::string under = folder_.write("low.sid", fixture_sid_file(low));
    choose_music(under, -1);
    EXPECT_NE(take_error_dialog().find("begins below $0801"), std::string::npos);
    EXPECT_EQ(program_extras.music, good);

    const std::string several =
        folder_.write("several.sid", fixture_sid_file(fixture_counting_player(100, 4)));
    choose_music(several, 0);
    EXPECT_EQ(program_extras.music, good);
}

// The way out and the tune are saved in the project and come back with it; a new project
// has neither.
TEST_F(ExtrasTest, ProjectCarriesTheExtras)
{
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100)));
    choose_music(tune, -1);
    activate("menuitem_tools_exit_on_space");
    EXPECT_TRUE(program_extras.exit_on_space);
    EXPECT_TRUE(unsaved_changes());
    const std::string project = folder_.file("work.ini");
    ASSERT_EQ(save_project_to_file(project.c_str()), 1);
    EXPECT_FALSE(unsaved_changes());
    const std::string text = fixture_read_file(project);
    EXPECT_NE(text.find("[music]\nfile=file://" + tune + "\nsong=1\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[program]\nexit_on_space=true\n"), std::string::npos) << text;

    activate("menuitem_new_project");
    EXPECT_EQ(program_extras, ProgramExtras{});
    EXPECT_FALSE(exit_item_checked());

    ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
    EXPECT_EQ(program_extras, (ProgramExtras{tune, 1, true}));
    EXPECT_TRUE(exit_item_checked());
    EXPECT_FALSE(unsaved_changes());
    activate("menuitem_tools_exit_on_space");
    EXPECT_FALSE(program_extras.exit_on_space);
    EXPECT_TRUE(unsaved_changes());
}

// The tune is checked again when the program is made: a picture loaded since whose data
// lie where the tune does makes the export refuse, naming the tune.
TEST_F(ExtrasTest, ExportRefusesATuneThePictureNowCovers)
{
    const std::string tune =
        folder_.write("tune.sid", fixture_sid_file(fixture_counting_player(100)));
    choose_music(tune, -1);
    ASSERT_EQ(program_extras.music, tune);
    const FixtureFormat &tessaline = fixture_format(1);
    const std::string petscii =
        folder_.write(tessaline.file_name, fixture_picture_bytes(tessaline));
    ASSERT_EQ(open_picture(petscii.c_str(), 1), 1);
    GError *error = nullptr;
    EXPECT_TRUE(window_work_build_export_image(ExportKind::petscii, &error).empty());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error->message).rfind("tune.sid: The SID tune at $1000-$10FF overlaps "
                                                "the picture data at $1000-$17D0.",
                                                0),
              0u)
        << error->message;
    g_error_free(error);
}

}  // namespace
