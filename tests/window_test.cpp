// SPDX-License-Identifier: GPL-2.0-or-later
// The real main window: its widget tree and names, menus, accelerators and tooltips, the
// area sizes per zoom, the focus commands, and leaving the editor with and without Yes.
#include <string>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/window/app.h"
#include "support/window/driver.h"

namespace {

// The tests share one running application, so what a test leaves behind in the window or the
// global state is what the next one starts from. That is why several tests below undo their
// changes by hand.
class WindowTest : public testing::Test {
protected:
    // GoogleTest builds the fixture and its members before it calls SetUp, so the state guard
    // already exists when the application is started, and it is destroyed only after TearDown.
    void SetUp() override { test_app_start(); }
    TestStateGuard state_;
};

// One expected widget: the name it is looked up by, its exact type and the name of its parent.
struct TreeEntry {
    const char *name;
    // GTK registers its types at run time, so a GType is not a constant that could stand in a
    // static table. The row keeps the getter instead, and the test calls it when it compares.
    GType (*type)();
    const char *parent;  // none for the window
};

// The order of rows matters: rows with the same parent must follow the packing order, as
// ChildrenArePackedInTableOrder builds its expectation from it. Rows of other parents may stand
// between them: hbox_drawingareas holds the left border, vbox_drawingareas and the right border,
// though three children of the inner box are listed in the middle.
const TreeEntry widget_tree[] = {
    {"window_main", gtk_window_get_type, nullptr},
    {"vbox_topmost", gtk_vbox_get_type, "window_main"},
    {"menubar_main", gtk_menu_bar_get_type, "vbox_topmost"},
    {"hbox_topmost", gtk_hbox_get_type, "vbox_topmost"},
    {"aspectframe_drawingareas", gtk_aspect_frame_get_type, "hbox_topmost"},
    {"alignment_drawingareas", gtk_alignment_get_type, "aspectframe_drawingareas"},
    {"hbox_drawingareas", gtk_hbox_get_type, "alignment_drawingareas"},
    {"drawingarea_left_border", gtk_drawing_area_get_type, "hbox_drawingareas"},
    {"vbox_drawingareas", gtk_vbox_get_type, "hbox_drawingareas"},
    {"drawingarea_upper_border", gtk_drawing_area_get_type, "vbox_drawingareas"},
    {"drawingarea_picture", gtk_drawing_area_get_type, "vbox_drawingareas"},
    {"drawingarea_lower_border", gtk_drawing_area_get_type, "vbox_drawingareas"},
    {"drawingarea_right_border", gtk_drawing_area_get_type, "hbox_drawingareas"},
    {"hbox_controls", gtk_hbox_get_type, "hbox_topmost"},
    {"toolbar_main", gtk_toolbar_get_type, "hbox_controls"},
    {"toolbutton_add_bar_left", gtk_tool_button_get_type, "toolbar_main"},
    {"toolbutton_remove_bar_left", gtk_tool_button_get_type, "toolbar_main"},
    {"separatortoolitem2", gtk_separator_tool_item_get_type, "toolbar_main"},
    {"toolbutton_add_bar_right", gtk_tool_button_get_type, "toolbar_main"},
    {"toolbutton_remove_bar_right", gtk_tool_button_get_type, "toolbar_main"},
    {"separatortoolitem1", gtk_separator_tool_item_get_type, "toolbar_main"},
    {"toolbutton_delete_all_bars", gtk_tool_button_get_type, "toolbar_main"},
    {"vbox_left_rasterbars", gtk_vbox_get_type, "hbox_controls"},
    {"label_left_rasterbars", gtk_label_get_type, "vbox_left_rasterbars"},
    {"scrolledwindow_rasters_left", gtk_scrolled_window_get_type, "vbox_left_rasterbars"},
    {"treeview_rasters_left", gtk_tree_view_get_type, "scrolledwindow_rasters_left"},
    {"vbox_right_rasterbars", gtk_vbox_get_type, "hbox_controls"},
    {"label_right_raster_bars", gtk_label_get_type, "vbox_right_rasterbars"},
    {"scrolledwindow_rasters_right", gtk_scrolled_window_get_type, "vbox_right_rasterbars"},
    {"treeview_rasters_right", gtk_tree_view_get_type, "scrolledwindow_rasters_right"},
    {"hbox_zoom", gtk_hbox_get_type, "vbox_topmost"},
    {"label_border_color", gtk_label_get_type, "hbox_zoom"},
    {"aspectframe_border_color", gtk_aspect_frame_get_type, "hbox_zoom"},
    {"alignment_border_color", gtk_alignment_get_type, "aspectframe_border_color"},
    {"drawingarea_border_color", gtk_drawing_area_get_type, "alignment_border_color"},
    {"statusbar_main", gtk_statusbar_get_type, "vbox_topmost"},
};

TEST_F(WindowTest, EveryWidgetIsRegisteredUnderItsNameInItsPlace)
{
    for (const TreeEntry &entry : widget_tree) {
        SCOPED_TRACE(entry.name);
        GtkWidget *widget = test_widget(entry.name);
        // A fatal check, because the lines after it read the type and flags through this pointer.
        ASSERT_NE(widget, nullptr);
        // The types must be equal, not merely related: a subclass of the listed type fails here,
        // where a GTK_IS_ check would let it pass.
        EXPECT_EQ(G_OBJECT_TYPE(widget), entry.type());
        // This reads the widget's own visible flag and says nothing of its ancestors, which have
        // rows of their own.
        EXPECT_TRUE(gtk_widget_get_visible(widget));
        if (entry.parent) {
            // Both sides are compared as pointers, so the parent has to be the very widget
            // registered under that name, not just one of the right type.
            EXPECT_EQ(gtk_widget_get_parent(widget), test_widget(entry.parent));
        }
    }
    EXPECT_EQ(test_widget("window_main"), window_main);
}

TEST_F(WindowTest, ChildrenArePackedInTableOrder)
{
    // Among the children of one parent, the table lists them in packing order.
    for (const TreeEntry &entry : widget_tree) {
        // Only GtkBox parents are compared. The toolbar, the frames, the alignments, the scrolled
        // windows and the top window are containers but no boxes, so the order of the tool buttons
        // is not checked here. A box is checked once for each of its rows, vbox_topmost four
        // times, with the same result.
        if (!entry.parent || !GTK_IS_BOX(test_widget(entry.parent)))
            continue;
        // For a box, GTK lists the children packed at the start first and then those packed at the
        // end, so moving a child to the other end can change this order even if its place on the
        // screen looks right.
        GList *children = gtk_container_get_children(GTK_CONTAINER(test_widget(entry.parent)));
        std::vector<GtkWidget *> expected;
        for (const TreeEntry &other : widget_tree)
            if (other.parent && g_str_equal(other.parent, entry.parent))
                expected.push_back(test_widget(other.name));
        // Comparing whole vectors also catches a child that the table does not list: one extra
        // widget in a box makes the lengths differ.
        std::vector<GtkWidget *> actual;
        for (GList *l = children; l; l = l->next)
            actual.push_back(GTK_WIDGET(l->data));
        // The list is a fresh copy that belongs to the caller, while the widgets in it still
        // belong to the container. Only the list cells are freed.
        g_list_free(children);
        EXPECT_EQ(actual, expected) << "children of " << entry.parent;
    }
}

TEST_F(WindowTest, WindowIsFixedSizeAndStartsWithTheProductTitle)
{
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window_main)));
    // Only the start of the title is fixed, so the rest may vary with the state of the editor.
    EXPECT_TRUE(g_str_has_prefix(gtk_window_get_title(GTK_WINDOW(window_main)), "Velmora"));
    EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(window_main)), nullptr);
    // A plain drawing area cannot take the focus by default. The border areas need this flag, or
    // the commands that select a border could not move the focus to them.
    EXPECT_TRUE(gtk_widget_get_can_focus(test_widget("drawingarea_left_border")));
    EXPECT_TRUE(gtk_widget_get_can_focus(test_widget("drawingarea_right_border")));
    EXPECT_FALSE(gtk_statusbar_get_has_resize_grip(GTK_STATUSBAR(test_widget("statusbar_main"))));
}

// Auto extend can fill a list with 200 bars; its vertical scroll bar must not cut a column.
TEST_F(WindowTest, BarListsKeepTheirColumnsWholeWhenTheyScroll)
{
    GtkListStore *list = model_rasters_left;
    for (int line = 51; line < 111; line++)
        gtk_list_store_insert_with_values(list, nullptr, -1, RASTERBAR_COLUMN_LINE, line,
                                          RASTERBAR_COLUMN_HEIGHT, 1, RASTERBAR_COLUMN_COLOR, 1,
                                          -1);
    // Scroll bars and allocations change only when GTK runs its pending layout, so measuring
    // before this would read the sizes from before the rows were added.
    test_process_events();

    auto *scrolled = GTK_SCROLLED_WINDOW(test_widget("scrolledwindow_rasters_left"));
    EXPECT_TRUE(gtk_widget_get_visible(gtk_scrolled_window_get_vscrollbar(scrolled)));
    // No horizontal bar may show up: the vertical one takes width from the list, and the window
    // has to make up for it.
    EXPECT_FALSE(gtk_widget_get_visible(gtk_scrolled_window_get_hscrollbar(scrolled)));
    GtkRequisition wanted;
    gtk_widget_size_request(test_widget("treeview_rasters_left"), &wanted);
    GtkAllocation given;
    gtk_widget_get_allocation(test_widget("treeview_rasters_left"), &given);
    // The request is the width that the columns need and the allocation is what the tree view got.
    // A smaller allocation would mean that a column is cut.
    EXPECT_GE(given.width, wanted.width);

    // The store is the global model behind the visible list, so the rows are taken out and the
    // layout is run once more before other tests use the window.
    gtk_list_store_clear(list);
    test_process_events();
}

// One expected menu item. The empty values differ in meaning: a null label or a key of 0 skips
// that check, but a null tooltip demands that the item has none.
struct MenuEntry {
    const char *name;
    const char *menu;  // the menu that holds the item
    const char *label;  // none for separators and stock items
    guint key;
    guint mods;
    const char *tooltip;
};

// The zoom tooltips contain real window sizes, so a change to the layout can change these texts.
// From zoom 3 to 4 the width grows by 416 (1633 to 2049), the width of the drawing areas, and the
// height by 312 (992 to 1304), which is 296 for the areas and 16 for the color picker. One step
// down, zoom 2 comes to 1217 x 680 and fits. Zoom 3 fails on its width alone, zoom 4 on both.
const MenuEntry menu_items[] = {
    {"menuitem_file", "menubar_main", "_File", 0, 0, nullptr},
    {"menuitem_new_project", "menuitem_file_menu", "_New project", GDK_n, GDK_CONTROL_MASK,
     "Start a new project without a picture or bars"},
    {"menuitem_open_project", "menuitem_file_menu", "_Open project...", GDK_F1, 0,
     "Open a saved project"},
    {"menuitem_save_project", "menuitem_file_menu", "_Save project", GDK_F2, 0,
     "Save the current project to an existing file"},
    {"menuitem_save_project_as", "menuitem_file_menu", "Save project _as...", GDK_F2,
     GDK_SHIFT_MASK, "Save the current project to a new file"},
    {"separator1", "menuitem_file_menu", nullptr, 0, 0, nullptr},
    {"menuitem_open_picture", "menuitem_file_menu", "Load _picture...", GDK_F3, 0,
     "Load a picture"},
    {"menuitem_reload_picture", "menuitem_file_menu", "_Reload picture", GDK_F4, 0,
     "Reload the current picture to pick up any changes that might have occurred since it was "
     "last opened"},
    {"separator3", "menuitem_file_menu", nullptr, 0, 0, nullptr},
    {"menuitem_export_to_png", "menuitem_file_menu", "Export to PNG _image...", 0, 0,
     "Export the project to a PNG image that can be used as a release screenshot for CSDb"},
    {"menuitem_export", "menuitem_file_menu", "Export to _executable...", 0, 0,
     "Export project to a self-contained executable that can be used to release to CSDb"},
    {"separator4", "menuitem_file_menu", nullptr, 0, 0, nullptr},
    {"menuitem_quit", "menuitem_file_menu", nullptr, GDK_q, GDK_CONTROL_MASK, nullptr},
    {"menuitem_preferences", "menubar_main", "_Preferences", 0, 0, nullptr},
    {"menuitem_interface", "menuitem_preferences_menu", "_Input mode", 0, 0, nullptr},
    {"menuitem_interface_extended", "menuitem_interface_menu", "_Extended", 0, 0, nullptr},
    {"menuitem_interface_compact", "menuitem_interface_menu", "_Compact", 0, 0, nullptr},
    {"menuitem_palette", "menuitem_preferences_menu", "_Palette", 0, 0, nullptr},
    {"menuitem_palette_peptos", "menuitem_palette_menu", "_Pepto", GDK_a, GDK_MOD1_MASK, nullptr},
    {"menuitem_palette_high_contrast", "menuitem_palette_menu", "_High contrast", GDK_s,
     GDK_MOD1_MASK, nullptr},
    {"menuitem_palette_pixcen", "menuitem_palette_menu", "Pi_xcen", GDK_d, GDK_MOD1_MASK, nullptr},
    {"menuitem_palette_ccs64", "menuitem_palette_menu", "CC_S64", GDK_g, GDK_MOD1_MASK, nullptr},
    {"menuitem_palette_colodore", "menuitem_palette_menu", "_Colodore", GDK_j, GDK_MOD1_MASK,
     nullptr},
    {"menuitem_zoom", "menuitem_preferences_menu", "_Zoom", 0, 0, nullptr},
    {"menuitem_zoom_1x", "menuitem_zoom_menu", "_1x", GDK_F5, 0, nullptr},
    {"menuitem_zoom_2x", "menuitem_zoom_menu", "_2x", GDK_F6, 0, nullptr},
    // On the 1600 x 1200 test screen the window in extended mode fits up to zoom 2.
    {"menuitem_zoom_3x", "menuitem_zoom_menu", "_3x", GDK_F7, 0,
     "At this zoom the window would be 1633 x 992 pixels, larger than the screen's 1600 x 1200"},
    {"menuitem_zoom_4x", "menuitem_zoom_menu", "_4x", GDK_F8, 0,
     "At this zoom the window would be 2049 x 1304 pixels, larger than the screen's 1600 x "
     "1200"},
    {"menuitem_reencode_graphics", "menuitem_preferences_menu", "_Re-encode graphics", 0, 0,
     "If enabled, upon exporting a project to an executable, graphic data for MC pictures is "
     "re-encoded so that they might compress better"},
    {"menuitem_border", "menubar_main", "_Border", 0, 0, nullptr},
    {"menuitem_select_left_border", "menuitem_border_menu", "Select _left border", GDK_z,
     GDK_MOD1_MASK, nullptr},
    {"menuitem_select_right_border", "menuitem_border_menu", "Select _right border", GDK_x,
     GDK_MOD1_MASK, nullptr},
    {"menuitem_tools", "menubar_main", "_Tools", 0, 0, nullptr},
    {"menuitem_tools_auto_expand_picture", "menuitem_tools_menu", "_Auto extend picture", GDK_F12,
     0, "Automatically create raster bars by simply extending a picture at its edges"},
    {"menuitem_help", "menubar_main", "_Help", 0, 0, nullptr},
    {"menuitem_about", "menuitem_help_menu", nullptr, 0, 0, nullptr},
};

// The widget that an accelerator of the main window activates, or none.
GtkWidget *accelerator_target(guint key, guint mods)
{
    // The list belongs to the window and is not freed. Only its first accelerator group is
    // searched below, so accelerators have to be in that one to be found.
    GSList *groups = gtk_accel_groups_from_object(G_OBJECT(window_main));
    if (!groups)
        return nullptr;
    guint n = 0;
    // The query matches key and modifiers exactly, which keeps F2 (save) apart from Shift+F2 (save
    // as). The returned array stays the property of the group.
    GtkAccelGroupEntry *entries =
        gtk_accel_group_query(GTK_ACCEL_GROUP(groups->data), key, GdkModifierType(mods), &n);
    // A key bound twice gives n == 2 and counts as no target, so a clash of accelerators fails the
    // test. GTK ties the closure of a widget's accelerator to that widget, which is why its data
    // is the item itself.
    return n == 1 ? GTK_WIDGET(entries[0].closure->data) : nullptr;
}

const char *tooltip_of(GtkWidget *widget)
{
    // This reads the tips of the older GtkTooltips interface, which returns null for a widget that
    // was given none. The string remains owned by the tooltip data and must not be freed.
    GtkTooltipsData *data = gtk_tooltips_data_get(widget);
    return data ? data->tip_text : nullptr;
}

TEST_F(WindowTest, MenusHoldTheirItemsWithLabelsAcceleratorsAndTooltips)
{
    for (const MenuEntry &entry : menu_items) {
        SCOPED_TRACE(entry.name);
        GtkWidget *item = test_widget(entry.name);
        // These two checks are fatal because the later ones cast and read the item.
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(GTK_IS_MENU_ITEM(item));
        // The parent of an item is the menu or menu bar that contains it, not the item that opens
        // this menu. That second link is tested in SubmenusHangFromTheirItems.
        EXPECT_EQ(gtk_widget_get_parent(item), test_widget(entry.menu));
        if (entry.label) {
            EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(item)), entry.label);
        }
        if (entry.key) {
            EXPECT_EQ(accelerator_target(entry.key, entry.mods), item);
        }
        // EXPECT_STREQ accepts two null pointers as equal and a null against a text as different,
        // so rows without a tooltip are checked as well. The zoom 2 item, for one, must not carry
        // the warning about the screen size.
        EXPECT_STREQ(tooltip_of(item), entry.tooltip);
        // The widget's own type decides here, as the table marks separators only by a missing
        // label, which stock items share.
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
            EXPECT_FALSE(gtk_widget_get_sensitive(item));
        }
    }
}

TEST_F(WindowTest, SubmenusHangFromTheirItems)
{
    // A submenu is not a child of the item that opens it, so a walk over parents or children would
    // not show this link. It has to be asked of the item.
    const std::pair<const char *, const char *> submenus[] = {
        {"menuitem_file", "menuitem_file_menu"},
        {"menuitem_preferences", "menuitem_preferences_menu"},
        {"menuitem_interface", "menuitem_interface_menu"},
        {"menuitem_palette", "menuitem_palette_menu"},
        {"menuitem_zoom", "menuitem_zoom_menu"},
        {"menuitem_border", "menuitem_border_menu"},
        {"menuitem_tools", "menuitem_tools_menu"},
        {"menuitem_help", "menuitem_help_menu"},
    };
    for (const auto &[item, menu] : submenus)
        EXPECT_EQ(gtk_menu_item_get_submenu(GTK_MENU_ITEM(test_widget(item))), test_widget(menu))
            << item;
}

TEST_F(WindowTest, RadioItemsFormThreeGroups)
{
    // Each inner list must name its whole group, since its length is compared with the number of
    // members.
    const std::vector<std::vector<const char *>> groups = {
        {"menuitem_interface_extended", "menuitem_interface_compact"},
        {"menuitem_palette_peptos", "menuitem_palette_high_contrast", "menuitem_palette_pixcen",
         "menuitem_palette_ccs64", "menuitem_palette_colodore"},
        {"menuitem_zoom_1x", "menuitem_zoom_2x", "menuitem_zoom_3x", "menuitem_zoom_4x"},
    };
    for (const auto &group : groups) {
        // Asking one member is enough, as radio items of a group share a single list. GTK owns it,
        // so it is not freed. Equal length together with each name being found means that the
        // group has exactly these members.
        GSList *members = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(test_widget(group[0])));
        EXPECT_EQ(g_slist_length(members), group.size()) << group[0];
        for (const char *name : group)
            EXPECT_NE(g_slist_find(members, test_widget(name)), nullptr) << name;
    }
    EXPECT_TRUE(GTK_IS_CHECK_MENU_ITEM(test_widget("menuitem_reencode_graphics")));
    // A radio item is also a check item in GTK's class tree, so the check above would pass for
    // one. This line makes sure that the option toggles on its own.
    EXPECT_FALSE(GTK_IS_RADIO_MENU_ITEM(test_widget("menuitem_reencode_graphics")));
}

TEST_F(WindowTest, ToolButtonsCarryIconsLabelsAndTooltips)
{
    struct ToolEntry {
        const char *name, *icon, *label, *tooltip;
    };
    const ToolEntry tools[] = {
        {"toolbutton_add_bar_left", "gtk-add", "Left", "Add a raster bar on the left border"},
        {"toolbutton_remove_bar_left", "gtk-remove", "Left",
         "Remove the selected raster bar from the left border"},
        {"toolbutton_add_bar_right", "gtk-add", "Right", "Add a raster bar on the right border"},
        {"toolbutton_remove_bar_right", "gtk-remove", "Right",
         "Remove the selected raster bar from the right border"},
        {"toolbutton_delete_all_bars", "gtk-delete", "All", "Delete all raster bars"},
    };
    GtkWidget *toolbar = test_widget("toolbar_main");
    EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(toolbar)), GTK_ORIENTATION_VERTICAL);
    // The style shows icon and text together. Both are needed to tell the buttons apart: the label
    // gives the side and the icon tells adding from removing.
    EXPECT_EQ(gtk_toolbar_get_style(GTK_TOOLBAR(toolbar)), GTK_TOOLBAR_BOTH);
    for (const ToolEntry &tool : tools) {
        SCOPED_TRACE(tool.name);
        GtkToolButton *button = GTK_TOOL_BUTTON(test_widget(tool.name));
        EXPECT_STREQ(gtk_tool_button_get_label(button), tool.label);
        gchar *stock = nullptr;
        // The stock name still belongs to the image and is not freed, unlike the tooltip below,
        // which is a copy. The icon size is not wanted, hence the null.
        gtk_image_get_stock(GTK_IMAGE(gtk_tool_button_get_icon_widget(button)), &stock, nullptr);
        EXPECT_STREQ(stock, tool.icon);
        // A tool button hands its tooltip to the button inside it.
        gchar *tooltip = gtk_widget_get_tooltip_text(gtk_bin_get_child(GTK_BIN(button)));
        EXPECT_STREQ(tooltip, tool.tooltip);
        g_free(tooltip);
    }
}

TEST_F(WindowTest, LookupClimbsFromASubmenuItemToTheMainWindow)
{
    // The way up from here crosses two popup menus, zoom and preferences, before it reaches the
    // menu bar. A menu has no parent link to its item, so a lookup that followed plain parents
    // would end at the first menu.
    EXPECT_EQ(lookup_widget(test_widget("menuitem_zoom_3x"), "hbox_controls"),
              test_widget("hbox_controls"));
    // The second case starts in an ordinary branch of the tree and finds a widget in another, so
    // the name is resolved from the top and not just among the ancestors.
    EXPECT_EQ(lookup_widget(test_widget("treeview_rasters_right"), "statusbar_main"),
              test_widget("statusbar_main"));
}

TEST_F(WindowTest, LookupOfAnUnknownNameWarnsAndFindsNothing)
{
    // The catcher has to exist before the lookup, or the warning would be logged without being
    // recorded.
    TestLogCatcher log;
    EXPECT_EQ(lookup_widget(window_main, "drawingarea_nowhere"), nullptr);
    // Exactly one message is demanded, and fatally, since the next line reads the first element.
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0], "Widget not found: drawingarea_nowhere");
}

TEST_F(WindowTest, FunctionKeysSizeEveryAreaForTheZoom)
{
    // The sizes are those at zoom 1; the loop multiplies them by the zoom expected after each key.
    const struct {
        const char *name;
        int width, height;
    } areas[] = {
        {"drawingarea_upper_border", 320, 48}, {"drawingarea_lower_border", 320, 48},
        {"drawingarea_left_border", 48, 296},  {"drawingarea_right_border", 48, 296},
        {"drawingarea_picture", 320, 200},     {"drawingarea_border_color", 256, 16},
    };
    // In extended mode the window would outgrow the 1600 x 1200 test screen at zoom 3 and 4,
    // so their keys are refused and the zoom stays.
    const std::pair<guint, int> zooms[] = {{GDK_F6, 2}, {GDK_F7, 2}, {GDK_F8, 2}, {GDK_F5, 1}};
    // The order of the keys matters. F6 goes to 2 first, so that the refused F7 and F8 can be seen
    // to keep 2 rather than some starting value, and F5 comes last to bring the window back to 1.
    for (const auto &[key, zoom] : zooms) {
        SCOPED_TRACE(testing::Message() << gdk_keyval_name(key) << " " << zoom);
        test_send_key(window_main, key);
        // The key changes the requested sizes, but the allocations read below follow only once the
        // pending events are handled.
        test_process_events();
        EXPECT_EQ(options_expansion, zoom);
        for (const auto &area : areas) {
            GtkAllocation allocation;
            gtk_widget_get_allocation(test_widget(area.name), &allocation);
            EXPECT_EQ(allocation.width, area.width * zoom) << area.name;
            EXPECT_EQ(allocation.height, area.height * zoom) << area.name;
        }
        GtkAllocation screen;
        gtk_widget_get_allocation(test_widget("hbox_drawingareas"), &screen);
        // The box must be as large as its parts with no gaps: 48 + 320 + 48 = 416 wide and 48 +
        // 200 + 48 = 296 high, so 832 x 592 at zoom 2.
        EXPECT_EQ(screen.width, 416 * zoom);
        EXPECT_EQ(screen.height, 296 * zoom);
    }
}

TEST_F(WindowTest, SelectBorderAcceleratorsTakeTheFocusFromATreeView)
{
    GtkWidget *treeview = test_widget("treeview_rasters_left");
    const struct {
        guint key;
        const char *area;
    } cases[] = {{GDK_z, "drawingarea_left_border"}, {GDK_x, "drawingarea_right_border"}};
    for (const auto &c : cases) {
        // The focus is put back in the tree view for each case, so that the key has something to
        // change. Without it the second case would start from the left border, where the first one
        // ended.
        gtk_widget_grab_focus(treeview);
        ASSERT_TRUE(gtk_widget_is_focus(treeview));
        test_send_key(window_main, c.key, GDK_MOD1_MASK);
        // This asks for the focus widget within the window and does not need the window itself to
        // be active on the desktop, so it does not depend on a window manager.
        EXPECT_TRUE(gtk_widget_is_focus(test_widget(c.area))) << c.area;
    }
}

// The settings path below the configuration directory of the tests. The quit tests delete this
// file first and then look whether quitting wrote it.
std::string settings_file()
{
    char *path = g_build_filename(test_config_home().c_str(), "velmora", "user.ini", nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

// A quit that went through released the picker's surface; the editor of the tests after
// it goes on, so the picker gets one again, as the toolkit's next configure event gives it.
void give_back_the_picker_surface()
{
    on_drawingarea_border_color_configure_event(drawingarea_border_color, nullptr, nullptr);
}

TEST_F(WindowTest, QuitAnsweredNoLeavesEverythingAsItWas)
{
    // The global and a local copy hold the same pointer, so the checks at the end can tell the
    // same picture from a new one with equal pixels.
    GdkPixbuf *picture = pixbuf_picture = test_new_picture([](int, int) { return 0x123456u; });
    cairo_surface_t *surface = surface_border_color;
    ASSERT_NE(surface, nullptr);
    g_remove(settings_file().c_str());

    // Refusing by button, by the Escape key and by closing the dialog must all count as No, both
    // for the menu command and for the window's close button.
    for (TestAnswer answer : {TestAnswer::no, TestAnswer::escape, TestAnswer::close}) {
        // The answer is set up ahead of the command because the question is asked and answered
        // inside the call. It is set again before the second command, which asks anew.
        test_answer_confirmation(answer);
        on_menuitem_quit_activate(GTK_MENU_ITEM(test_widget("menuitem_quit")), nullptr);
        test_answer_confirmation(answer);
        // TRUE tells GTK that the delete event is dealt with, which keeps it from destroying the
        // window. FALSE here would close the editor despite the No.
        EXPECT_TRUE(on_window_main_delete_event(window_main, nullptr, nullptr));
    }
    EXPECT_EQ(pixbuf_picture, picture);
    EXPECT_EQ(surface_border_color, surface);
    EXPECT_TRUE(gtk_widget_get_visible(window_main));
    // The file was removed at the start, so its absence shows that none of the six refused
    // attempts saved the settings.
    EXPECT_FALSE(g_file_test(settings_file().c_str(), G_FILE_TEST_EXISTS));
}

// An answer Yes releases the picker's surface, which the window makes only when the picker is
// configured; so that the tests after it find the window as it was, the picker is given its
// surface again the way the toolkit does.
class WindowQuitTest : public WindowTest {
protected:
    // GoogleTest runs TearDown even after a fatal failure in the test body, so the surface comes
    // back in that case too.
    void TearDown() override
    {
        on_drawingarea_border_color_configure_event(drawingarea_border_color, nullptr, nullptr);
    }
};

TEST_F(WindowQuitTest, CloseAnsweredYesSavesTheSettingsAndLetsTheWindowGo)
{
    // The picture is handed over through the state function here, so that the checks below cover
    // the loaded flag along with the pointer.
    state_take_rendering(test_new_picture([](int, int) { return 0x123456u; }));
    g_remove(settings_file().c_str());
    std::string question;
    test_answer_confirmation(TestAnswer::yes, &question);
    // FALSE lets GTK go on to destroy the window. As the handler is called directly and not
    // through a real event, nothing acts on the result and the window survives for the tests that
    // follow.
    EXPECT_FALSE(on_window_main_delete_event(window_main, nullptr, nullptr));
    EXPECT_EQ(question, "Are you sure you want to quit?");
    // The buffer is let go, and with it the picture: none is loaded without its buffer.
    EXPECT_EQ(pixbuf_picture, nullptr);
    EXPECT_EQ(picture_loaded, 0);
    EXPECT_EQ(surface_border_color, nullptr);
    EXPECT_TRUE(g_file_test(settings_file().c_str(), G_FILE_TEST_IS_REGULAR));
    give_back_the_picker_surface();
}

TEST_F(WindowQuitTest, QuitAnsweredYesEndsTheMainLoop)
{
    pixbuf_picture = test_new_picture([](int, int) { return 0x123456u; });
    g_remove(settings_file().c_str());
    test_answer_confirmation(TestAnswer::yes);
    // The command has to run inside a main loop to be able to end it, so it is queued as an idle
    // call before the loop starts.
    g_idle_add(
        [](gpointer) -> gboolean {
            test_activate("menuitem_quit");
            // FALSE removes the idle source after one run, so the quit command is not given a
            // second time.
            return FALSE;
        },
        nullptr);
    gtk_main();  // returns only when the quit command leaves the loop
    EXPECT_EQ(pixbuf_picture, nullptr);
    EXPECT_TRUE(g_file_test(settings_file().c_str(), G_FILE_TEST_IS_REGULAR));
    // Leaving the loop does not hide or destroy the window, and the tests after this one rely on
    // that.
    EXPECT_TRUE(gtk_widget_get_visible(window_main));
    give_back_the_picker_surface();
}

}  // namespace
