// SPDX-License-Identifier: GPL-2.0-or-later
// The real main window built in German, from the catalogue the build compiled: its labels
// are the German ones, every menu item has a mnemonic of its own within its menu, and no
// mnemonic of the menu bar is hidden behind an Alt accelerator, which the window offers a
// key first.
#include <map>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "support/window/app.h"
#include "support/window/driver.h"
#include "support/window/e2e.h"

namespace {

class GermanWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const auto &[name, value] : e2e_german_environment())
            g_setenv(name.c_str(), value.c_str(), TRUE);
        test_app_start();
    }
};

// The label of a menu item: its mnemonic text, "" for a separator.
GtkLabel *item_label(GtkWidget *item)
{
    GtkWidget *child = gtk_bin_get_child(GTK_BIN(item));
    return child && GTK_IS_LABEL(child) ? GTK_LABEL(child) : nullptr;
}

// Checks the items of `shell` and of every submenu below it; `path` names the menu.
void check_mnemonics(GtkWidget *shell, const std::string &path)
{
    std::map<guint, std::string> taken;
    GList *items = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList *l = items; l; l = l->next) {
        GtkWidget *item = GTK_WIDGET(l->data);
        GtkLabel *label = item_label(item);
        if (!label)
            continue;
        const std::string text = gtk_label_get_label(label);
        const guint key = gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(label));
        EXPECT_NE(key, guint(GDK_VoidSymbol)) << path << ": \"" << text << "\" has no mnemonic";
        if (key != GDK_VoidSymbol) {
            const auto [other, fresh] = taken.emplace(key, text);
            EXPECT_TRUE(fresh) << path << ": \"" << text << "\" and \"" << other->second
                               << "\" share their mnemonic";
        }
        // The recent files' menu lists file names, which the toolkit fills in.
        GtkWidget *submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
        if (submenu && !GTK_IS_RECENT_CHOOSER(submenu))
            check_mnemonics(submenu, path + " > " + text);
    }
    g_list_free(items);
}

TEST_F(GermanWindow, MenusAreGerman)
{
    const std::pair<const char *, const char *> labels[] = {
        {"menuitem_file", "Da_tei"},
        {"menuitem_open_project", "Projekt _öffnen..."},
        {"menuitem_export", "Als _Programm exportieren..."},
        {"menuitem_edit", "_Bearbeiten"},
        {"menuitem_preferences", "Ei_nstellungen"},
        {"menuitem_interface_compact", "_Kompakt"},
        {"menuitem_border", "Rah_men"},
        {"menuitem_select_left_border", "_Linken Rahmen wählen"},
        {"menuitem_fill_with_ramp", "Mit _Farbverlauf füllen..."},
        {"menuitem_tools", "Wer_kzeuge"},
        {"menuitem_help", "_Hilfe"},
    };
    for (const auto &[name, label] : labels)
        EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(test_widget(name))), label) << name;
}

TEST_F(GermanWindow, EveryMenuItemHasAMnemonicOfItsOwn)
{
    check_mnemonics(test_widget("menubar_main"), "menu bar");
}

TEST_F(GermanWindow, NoMenuBarMnemonicIsAnAltAccelerator)
{
    GSList *groups = gtk_accel_groups_from_object(G_OBJECT(window_main));
    ASSERT_NE(groups, nullptr);
    GList *items = gtk_container_get_children(GTK_CONTAINER(test_widget("menubar_main")));
    for (GList *l = items; l; l = l->next) {
        GtkLabel *label = item_label(GTK_WIDGET(l->data));
        ASSERT_NE(label, nullptr);
        const guint key = gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(label));
        for (GSList *g = groups; g; g = g->next) {
            guint count = 0;
            gtk_accel_group_query(GTK_ACCEL_GROUP(g->data), key, GDK_MOD1_MASK, &count);
            EXPECT_EQ(count, 0u) << "Alt+" << gdk_keyval_name(key) << " of \""
                                 << gtk_label_get_label(label) << "\" is an accelerator";
        }
    }
    g_list_free(items);
}

// The ramp dialog in German: its title, and a mnemonic of its own for every control.
TEST_F(GermanWindow, TheRampDialogIsGermanWithAMnemonicForEachControl)
{
    test_take_picture();
    std::string title;
    std::vector<std::string> problems;
    test_when_window("Mit Farbverlauf füllen", [&](GtkWindow *dialog) {
        title = gtk_window_get_title(dialog);
        problems = test_mnemonic_clashes(GTK_WIDGET(dialog));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    });
    test_activate("menuitem_fill_with_ramp");
    state_drop_picture();
    EXPECT_EQ(title, "Mit Farbverlauf füllen");
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(GermanWindow, WindowAndMessagesAreGerman)
{
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(test_widget("label_border_color"))),
                 "Grundfarbe: ");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window_main)),
                 "Velmora (© 2026 Die Velmora-Entwickler)");
    ASSERT_EQ(picture_loaded, 0);
    test_activate("menuitem_tools_auto_expand_picture");
    EXPECT_EQ(test_statusbar_text(), " Info: Öffnen Sie zuerst ein Bild oder ein Projekt");
}

// The catalogues of a tree are found from its program's folder, wherever the tree is; a
// folder without them, or one not named by an absolute path, gets the configured place.
TEST(LocaleDir, FollowsTheProgramToItsTree)
{
    char *made = g_dir_make_tmp("velmora-tree-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    const std::string tree = made;
    g_free(made);
    const std::string bin = tree + "/bin";
    const StringHolder locale(g_build_filename(bin.c_str(), VELMORA_RELATIVE_LOCALEDIR, nullptr));
    ASSERT_EQ(g_mkdir_with_parents(bin.c_str(), 0700), 0);

    EXPECT_STREQ(StringHolder(startup_find_locale_dir(bin.c_str())).get(), VELMORA_LOCALEDIR);
    ASSERT_EQ(g_mkdir_with_parents(locale.get(), 0700), 0);
    const StringHolder canonical(g_canonicalize_filename(locale.get(), nullptr));
    EXPECT_STREQ(StringHolder(startup_find_locale_dir(bin.c_str())).get(), canonical.get());
    const StringHolder working(g_get_current_dir());
    ASSERT_EQ(g_chdir(tree.c_str()), 0);
    EXPECT_STREQ(StringHolder(startup_find_locale_dir("bin")).get(), VELMORA_LOCALEDIR);
    ASSERT_EQ(g_chdir(working.get()), 0);
    test_remove_tree(tree);
}

}  // namespace
