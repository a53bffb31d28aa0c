// SPDX-License-Identifier: GPL-2.0-or-later
// The main window is built in one go from the tables below: the menus and the toolbar are
// described as data, the C64 screen and the bar-list controls as a short widget tree.
#include "shell/interface.h"

#include <span>

#include <gdk/gdkkeysyms.h>
#include <glib/gi18n.h>

#include "core/geometry.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/recent.h"
#include "shell/support.h"

namespace {

// The kind decides two things: which widget new_menu_item makes, and how build_menu goes on
// afterwards. A submenu makes it descend, an end makes it return, and a recent entry gets a menu
// filled elsewhere. A new kind needs its own case in new_menu_item, because the nullptr returned
// otherwise would go straight into named, which shows and registers whatever it is given.
enum class MenuKind { item, check, radio, stock, separator, submenu, recent, end };

// One line of the menu description. A submenu entry opens the menu that the following
// entries fill, up to its matching end entry; an end entry's name is the registered name of
// the submenu it closes. A recent entry opens the menu of recently used files. Consecutive
// radio entries form one group.
struct MenuEntry {
    // For a submenu or end entry the kind also carries the nesting, so such entries must stay
    // paired. A lost end would let the following top-level menus be built inside the menu left
    // open.
    MenuKind kind;
    const char *name;
    // N_ only marks the text for the translators and leaves it as it is; new_menu_item translates
    // it with _ when the window is built. The table is initialised before main runs, too early for
    // a language that the program sets up at its start. A stock id is used as a key and not
    // translated. Separators and end entries have no label.
    const char *label;  // or the stock id of a stock item
    const char *icon;
    // Zero means no accelerator. A stock item also has zero here, since GTK brings along the key
    // that belongs to the stock id, if it has one.
    guint key;
    GdkModifierType mods;
    const char *tooltip;
    // Connected to "activate" with no user data. G_CALLBACK casts the function's type away, so the
    // compiler does not notice a handler with the wrong parameters. Null for entries that do
    // nothing by themselves, such as submenus and separators.
    GCallback handler;
    // A second key for the same item, where the keys users of desktop programs know join
    // the editor's own F-keys.
    guint key2 = 0;
    // The default values of the second key let a row with a single key, or with none, end after
    // its handler.
    GdkModifierType mods2 = GdkModifierType(0);
};

// C++ does not convert a plain 0 to the enum type GdkModifierType, hence the cast. For the same
// reason two of these constants joined with | give an integer, which the rows for Shift+Control
// cast back.
constexpr auto none = GdkModifierType(0);
constexpr auto shift = GDK_SHIFT_MASK;
constexpr auto alt = GDK_MOD1_MASK;
constexpr auto control = GDK_CONTROL_MASK;

// Builds the handler's name from the widget's name: HANDLER(menuitem_undo) becomes
// G_CALLBACK(on_menuitem_undo_activate). Renaming a handler therefore means changing the argument
// here, while the registered name in the same row is a separate string that lookups depend on.
#define HANDLER(name) G_CALLBACK(on_##name##_activate)

// The order of the rows is the order on screen, and the nesting follows from the submenu and end
// pairs. The File menu, for example, opens at index 0 and is closed by the end entry at index 17,
// so the entries 1 to 17 belong to it and Edit starts at index 18. The names are the keys under
// which the widgets are registered, so changing one breaks the code that looks the widget up by
// it.
const MenuEntry menu_entries[] = {
    {MenuKind::submenu, "menuitem_file", N_("_File"), "gtk-floppy", 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_new_project", N_("_New project"), "gtk-new", GDK_n, control,
     N_("Start a new project without a picture or bars"), HANDLER(menuitem_new_project)},
    {MenuKind::item, "menuitem_open_project", N_("_Open project..."), "gtk-open", GDK_F1, none,
     N_("Open a saved project"), HANDLER(menuitem_open_project), GDK_o, control},
    {MenuKind::item, "menuitem_save_project", N_("_Save project"), "gtk-save", GDK_F2, none,
     N_("Save the current project to an existing file"), HANDLER(menuitem_save_project), GDK_s,
     control},
    {MenuKind::item, "menuitem_save_project_as", N_("Save project _as..."), "gtk-save-as", GDK_F2,
     shift, N_("Save the current project to a new file"), HANDLER(menuitem_save_project_as), GDK_s,
     GdkModifierType(shift | control)},
    {MenuKind::recent, "menuitem_open_recent", N_("Open Recen_t"), nullptr, 0, none,
     N_("Open one of the projects and pictures used last"), nullptr},
    {MenuKind::separator, "separator1", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_open_picture", N_("Load _picture..."), "gtk-open", GDK_F3, none,
     N_("Load a picture"), HANDLER(menuitem_open_picture)},
    {MenuKind::item, "menuitem_reload_picture", N_("_Reload picture"), "gtk-refresh", GDK_F4, none,
     N_("Reload the current picture to pick up any changes that might have occurred since it "
        "was last opened"),
     HANDLER(menuitem_reload_picture)},
    {MenuKind::separator, "separator3", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_export_to_png", N_("Export to PNG _image..."), "gtk-select-color", 0,
     none,
     N_("Export the project to a PNG image that can be used as a release screenshot for CSDb"),
     HANDLER(menuitem_export_to_png)},
    {MenuKind::item, "menuitem_export", N_("Export to _executable..."), "gtk-convert", 0, none,
     N_("Export project to a self-contained executable that can be used to release to CSDb"),
     HANDLER(menuitem_export)},
    {MenuKind::item, "menuitem_export_builtin", N_("Export to executable with _built-in cruncher..."),
     "gtk-convert", 0, none,
     N_("Export project to a self-contained executable, crunched by the editor itself without "
        "any outside program"),
     HANDLER(menuitem_export_builtin)},
    {MenuKind::item, "menuitem_export_d64", N_("Export to _disk image (.d64)..."), "gtk-floppy", 0,
     none,
     N_("Export project to a self-contained executable on a D64 disk image, crunched by the "
        "editor itself, that LOAD\"*\",8,1 and RUN or an emulator's autostart start"),
     HANDLER(menuitem_export_d64)},
    {MenuKind::item, "menuitem_export_tables", N_("Export raster tab_les..."), "gtk-index", 0,
     none,
     N_("Export the colour tables of the left and right border as binary data or as assembler "
        "or C source, for a program of your own"),
     HANDLER(menuitem_export_tables)},
    {MenuKind::separator, "separator4", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::stock, "menuitem_quit", "gtk-quit", nullptr, 0, none, nullptr,
     HANDLER(menuitem_quit)},
    {MenuKind::end, "menuitem_file_menu", nullptr, nullptr, 0, none, nullptr, nullptr},

    // The colour keys act with any modifier, so Edit takes neither Alt+E, Alt+I nor Control+Y;
    // Alt+D is the Pixcen palette's, so Edit takes the t, and Tools its o.
    // The tooltips of Undo and Redo name the step and follow the history.
    {MenuKind::submenu, "menuitem_edit", N_("_Edit"), "gtk-edit", 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_undo", N_("_Undo"), "gtk-undo", GDK_z, control, nullptr,
     HANDLER(menuitem_undo)},
    {MenuKind::item, "menuitem_redo", N_("_Redo"), "gtk-redo", GDK_z,
     GdkModifierType(shift | control), nullptr, HANDLER(menuitem_redo)},
    {MenuKind::separator, "separator_edit_clipboard", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_cut", N_("Cu_t"), "gtk-cut", GDK_x, control,
     N_("Put the colours of the selected lines on the clipboard as text and erase them"),
     HANDLER(menuitem_cut)},
    {MenuKind::item, "menuitem_copy", N_("_Copy"), "gtk-copy", GDK_c, control,
     N_("Put the colours of the selected lines on the clipboard as text, one colour a line"),
     HANDLER(menuitem_copy)},
    {MenuKind::item, "menuitem_paste", N_("_Paste"), "gtk-paste", GDK_v, control,
     N_("Paint the colours on the clipboard from the first selected line down"),
     HANDLER(menuitem_paste)},
    {MenuKind::end, "menuitem_edit_menu", nullptr, nullptr, 0, none, nullptr, nullptr},

    {MenuKind::submenu, "menuitem_preferences", N_("_Preferences"), "gtk-preferences", 0, none,
     nullptr, nullptr},
    {MenuKind::submenu, "menuitem_interface", N_("_Input mode"), nullptr, 0, none, nullptr,
     nullptr},
    {MenuKind::radio, "menuitem_interface_extended", N_("_Extended"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_interface_extended)},
    {MenuKind::radio, "menuitem_interface_compact", N_("_Compact"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_interface_compact)},
    {MenuKind::end, "menuitem_interface_menu", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::submenu, "menuitem_palette", N_("_Palette"), nullptr, 0, none, nullptr, nullptr},
    {MenuKind::radio, "menuitem_palette_peptos", N_("_Pepto"), nullptr, GDK_a, alt, nullptr,
     HANDLER(menuitem_palette_peptos)},
    {MenuKind::radio, "menuitem_palette_high_contrast", N_("_High contrast"), nullptr, GDK_s, alt,
     nullptr, HANDLER(menuitem_palette_high_contrast)},
    {MenuKind::radio, "menuitem_palette_pixcen", N_("Pi_xcen"), nullptr, GDK_d, alt, nullptr,
     HANDLER(menuitem_palette_pixcen)},
    {MenuKind::radio, "menuitem_palette_ccs64", N_("CC_S64"), nullptr, GDK_g, alt, nullptr,
     HANDLER(menuitem_palette_ccs64)},
    {MenuKind::radio, "menuitem_palette_colodore", N_("_Colodore"), nullptr, GDK_j, alt, nullptr,
     HANDLER(menuitem_palette_colodore)},
    {MenuKind::end, "menuitem_palette_menu", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::submenu, "menuitem_zoom", N_("_Zoom"), "gtk-zoom-in", 0, none, nullptr, nullptr},
    {MenuKind::radio, "menuitem_zoom_1x", N_("_1x"), nullptr, GDK_F5, none, nullptr,
     HANDLER(menuitem_zoom_1x)},
    {MenuKind::radio, "menuitem_zoom_2x", N_("_2x"), nullptr, GDK_F6, none, nullptr,
     HANDLER(menuitem_zoom_2x)},
    {MenuKind::radio, "menuitem_zoom_3x", N_("_3x"), nullptr, GDK_F7, none, nullptr,
     HANDLER(menuitem_zoom_3x)},
    {MenuKind::radio, "menuitem_zoom_4x", N_("_4x"), nullptr, GDK_F8, none, nullptr,
     HANDLER(menuitem_zoom_4x)},
    {MenuKind::end, "menuitem_zoom_menu", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::check, "menuitem_reencode_graphics", N_("_Re-encode graphics"), nullptr, 0, none,
     N_("If enabled, upon exporting a project to an executable, graphic data for MC pictures is "
        "re-encoded so that they might compress better"),
     HANDLER(menuitem_reencode_graphics)},
    {MenuKind::item, "menuitem_emulator_program", N_("Emulator pro_gram..."), nullptr, 0, none,
     N_("Choose the emulator that Run in emulator starts, or let it be looked for on the PATH"),
     HANDLER(menuitem_emulator_program)},
    {MenuKind::submenu, "menuitem_emulator_machine", N_("Emulator _machine"), nullptr, 0, none,
     nullptr, nullptr},
    {MenuKind::radio, "menuitem_emulator_pal", N_("_PAL"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_emulator_pal)},
    {MenuKind::radio, "menuitem_emulator_ntsc", N_("_NTSC"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_emulator_ntsc)},
    {MenuKind::radio, "menuitem_emulator_ntsc_old", N_("_Old NTSC"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_emulator_ntsc_old)},
    {MenuKind::radio, "menuitem_emulator_pal_n", N_("PAL-N (_Drean)"), nullptr, 0, none, nullptr,
     HANDLER(menuitem_emulator_pal_n)},
    {MenuKind::end, "menuitem_emulator_machine_menu", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::end, "menuitem_preferences_menu", nullptr, nullptr, 0, none, nullptr, nullptr},

    {MenuKind::submenu, "menuitem_border", N_("_Border"), "gtk-select-all", 0, none, nullptr,
     nullptr},
    {MenuKind::item, "menuitem_select_left_border", N_("Select _left border"), nullptr, GDK_z, alt,
     nullptr, HANDLER(menuitem_select_left_border)},
    {MenuKind::item, "menuitem_select_right_border", N_("Select _right border"), nullptr, GDK_x,
     alt, nullptr, HANDLER(menuitem_select_right_border)},
    // Every modifier of the arrow and page keys moves the cursor in compact mode, and the
    // colour keys act with any modifier: the moves take Control with j and k.
    {MenuKind::separator, "separator_border_sides", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_copy_left_to_right", N_("_Copy left to right"), nullptr, 0, none,
     N_("Give the right border the bars of the left one"), HANDLER(menuitem_copy_left_to_right)},
    {MenuKind::item, "menuitem_copy_right_to_left", N_("Copy right _to left"), nullptr, 0, none,
     N_("Give the left border the bars of the right one"), HANDLER(menuitem_copy_right_to_left)},
    {MenuKind::item, "menuitem_swap_sides", N_("_Swap sides"), nullptr, 0, none,
     N_("Swap the bars of the left and the right border"), HANDLER(menuitem_swap_sides)},
    {MenuKind::item, "menuitem_mirror_vertically", N_("_Mirror vertically"), nullptr, 0, none,
     N_("Put the colours of the selected lines in reverse order"),
     HANDLER(menuitem_mirror_vertically)},
    {MenuKind::item, "menuitem_move_up", N_("Move _up"), "gtk-go-up", GDK_k, control,
     N_("Move the selected lines or bar one line up"), HANDLER(menuitem_move_up)},
    {MenuKind::item, "menuitem_move_down", N_("Move _down"), "gtk-go-down", GDK_j, control,
     N_("Move the selected lines or bar one line down"), HANDLER(menuitem_move_down)},
    // Control with g: g is no colour key, and ramps are gradients.
    {MenuKind::item, "menuitem_fill_with_ramp", N_("Fill with r_amp..."), nullptr, GDK_g,
     control,
     N_("Fill the selected lines of the focused border with a ramp of colours ordered by "
        "brightness"),
     HANDLER(menuitem_fill_with_ramp)},
    {MenuKind::end, "menuitem_border_menu", nullptr, nullptr, 0, none, nullptr, nullptr},

    {MenuKind::submenu, "menuitem_tools", N_("_Tools"), "gtk-execute", 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_tools_auto_expand_picture", N_("_Auto extend picture"),
     "gtk-zoom-fit", GDK_F12, none,
     N_("Automatically create raster bars by simply extending a picture at its edges"),
     HANDLER(menuitem_tools_auto_expand_picture)},
    // F10 belongs to the menu bar.
    {MenuKind::item, "menuitem_tools_run_in_emulator", N_("_Run in emulator"), "gtk-media-play",
     GDK_F9, none,
     N_("Run the work in the C64 emulator on the machine chosen in the preferences, as the "
        "export with the built-in cruncher would write it"),
     HANDLER(menuitem_tools_run_in_emulator)},
    {MenuKind::separator, "separator_music", nullptr, nullptr, 0, none, nullptr, nullptr},
    {MenuKind::item, "menuitem_tools_choose_music", N_("Choose _music..."), nullptr, 0, none,
     N_("Choose a SID tune that the exported program plays, and its sub-tune"),
     HANDLER(menuitem_tools_choose_music)},
    {MenuKind::item, "menuitem_tools_no_music", N_("_No music"), nullptr, 0, none,
     N_("Export the program without its SID tune"), HANDLER(menuitem_tools_no_music)},
    {MenuKind::check, "menuitem_tools_exit_on_space", N_("Exit on _SPACE"), nullptr, 0, none,
     N_("SPACE, or fire on joystick port 2, ends the exported program by resetting the C64"),
     HANDLER(menuitem_tools_exit_on_space)},
    {MenuKind::end, "menuitem_tools_menu", nullptr, nullptr, 0, none, nullptr, nullptr},

    {MenuKind::submenu, "menuitem_help", N_("_Help"), "gtk-help", 0, none, nullptr, nullptr},
    {MenuKind::stock, "menuitem_about", "gtk-about", nullptr, 0, none, nullptr,
     HANDLER(menuitem_about)},
    {MenuKind::end, "menuitem_help_menu", nullptr, nullptr, 0, none, nullptr, nullptr},
};

#undef HANDLER

// One entry of the vertical toolbar. A button needs the icon, label, tooltip and handler; a
// separator has only its name, and build_toolbar reads none of the other fields once it has found
// the icon to be null.
struct ToolEntry {
    const char *name;
    const char *icon;  // none for a separator
    const char *label;
    const char *tooltip;
    GCallback handler;
};

// The buttons stand from top to bottom in this order. Left and right buttons share their icons and
// differ by label and tooltip, which is why the labels are given here and not taken from the stock
// items.
const ToolEntry tool_entries[] = {
    {"toolbutton_add_bar_left", "gtk-add", N_("Left"), N_("Add a raster bar on the left border"),
     G_CALLBACK(on_toolbutton_add_bar_left_clicked)},
    {"toolbutton_remove_bar_left", "gtk-remove", N_("Left"),
     N_("Remove the selected raster bar from the left border"),
     G_CALLBACK(on_toolbutton_remove_bar_left_clicked)},
    {"separatortoolitem2", nullptr, nullptr, nullptr, nullptr},
    {"toolbutton_add_bar_right", "gtk-add", N_("Right"), N_("Add a raster bar on the right border"),
     G_CALLBACK(on_toolbutton_add_bar_right_clicked)},
    {"toolbutton_remove_bar_right", "gtk-remove", N_("Right"),
     N_("Remove the selected raster bar from the right border"),
     G_CALLBACK(on_toolbutton_remove_bar_right_clicked)},
    {"separatortoolitem1", nullptr, nullptr, nullptr, nullptr},
    {"toolbutton_delete_all_bars", "gtk-delete", N_("All"), N_("Delete all raster bars"),
     G_CALLBACK(on_toolbutton_delete_all_bars_clicked)},
};

// The window under construction with its tooltips and accelerators.
struct Builder {
    // Set before the first call of named, since the window is also the object under which the
    // widgets are registered and later found by name.
    GtkWidget *window;
    // A borrowed pointer: create_window_main gives up its own reference right after registering
    // the tooltips with the window, and the builders go on using them through this field.
    GtkTooltips *tooltips;
    // Collects the accelerators while the menus are built. They act only once the group is
    // attached to the window, which create_window_main does at its end.
    GtkAccelGroup *accel_group;
};

// Shows a new widget and registers it under its name.
GtkWidget *named(const Builder &b, GtkWidget *widget, const char *name)
{
    // Showing a child while the window itself is still hidden puts nothing on the screen; it only
    // makes the child appear together with the window. So no builder needs a final call that shows
    // the whole tree, and a widget made without this function has to be shown by hand. Returning
    // the widget lets calls be nested into the packing code.
    gtk_widget_show(widget);
    support_register_widget(b.window, widget, name);
    return widget;
}

// Children appear in the order of the calls, from the left or from the top. `fill` matters only
// together with `expand`, as it says whether the child or empty space takes the extra room. Across
// the box's direction a child gets the full size in any case.
void pack(GtkWidget *box, GtkWidget *child, gboolean expand, gboolean fill)
{
    gtk_box_pack_start(GTK_BOX(box), child, expand, fill, 0);
}

// Makes the bare item for one entry; build_menu then shows, registers and connects it and attaches
// its submenu. `radio_group` is read and updated for radio entries only and carries the group from
// one call to the next.
GtkWidget *new_menu_item(const Builder &b, const MenuEntry &e, GSList **radio_group)
{
    GtkWidget *item = nullptr;
    switch (e.kind) {
    case MenuKind::stock:
        // The stock id supplies the translated label, the icon and, through the accelerator group,
        // the usual key. This is why the two stock rows name neither key nor icon.
        return gtk_image_menu_item_new_from_stock(e.label, b.accel_group);
    case MenuKind::separator:
        item = gtk_separator_menu_item_new();
        gtk_widget_set_sensitive(item, FALSE);
        return item;
    case MenuKind::check:
        return gtk_check_menu_item_new_with_mnemonic(_(e.label));
    case MenuKind::radio:
        // A null group starts a new one; otherwise the item joins the group passed in. The group
        // has to be fetched again after each item, because GTK puts the new item at the head of
        // the list and the old pointer would no longer be its start. When the choice changes, GTK
        // activates the item that loses the mark as well, so a radio handler also runs for the
        // item switched off.
        item = gtk_radio_menu_item_new_with_mnemonic(*radio_group, _(e.label));
        *radio_group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
        return item;
    // The three kinds look alike at this point, a label with or without an icon. The submenu of
    // the latter two is attached in build_menu.
    case MenuKind::item:
    case MenuKind::submenu:
    case MenuKind::recent:
        if (!e.icon)
            return gtk_menu_item_new_with_mnemonic(_(e.label));
        item = gtk_image_menu_item_new_with_mnemonic(_(e.label));
        gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(item),
                                      gtk_image_new_from_stock(e.icon, GTK_ICON_SIZE_MENU));
        return item;
    // build_menu handles an end entry before it would call this function, so the case is here only
    // to complete the switch.
    case MenuKind::end:
        break;
    }
    return nullptr;
}

// Fills `shell` from the entries starting at `entries`; returns how many were used, up to
// and including the end entry that closes this menu.
size_t build_menu(const Builder &b, GtkWidget *shell, std::span<const MenuEntry> entries)
{
    // Local to one call, so a group cannot reach from one menu into another: the input modes,
    // palettes, zoom steps and machines each start from null in the recursive call that builds
    // their menu.
    GSList *radio_group = nullptr;
    size_t i = 0;
    // A submenu's call stops at its end entry. The call for the menu bar meets no end entry of its
    // own and runs until the table is used up, so the menu bar gets its name from
    // create_window_main and not from here.
    while (i < entries.size()) {
        // The index moves on before the entry is used, so further down `i` already points at the
        // first entry of a submenu just opened.
        const MenuEntry &e = entries[i++];
        if (e.kind == MenuKind::end) {
            // Only here does a submenu get its registered name, after its items have been added.
            // Code that looks a menu up by name, as create_window_main does for the preferences,
            // must therefore run after build_menu.
            named(b, shell, e.name);
            break;
        }
        if (e.kind != MenuKind::radio)
            radio_group = nullptr;
        // The item must exist and be registered before anything is attached to it below. Adding it
        // to the shell then gives the shell ownership, as the new widget's reference is still
        // floating.
        GtkWidget *item = named(b, new_menu_item(b, e, &radio_group), e.name);
        gtk_container_add(GTK_CONTAINER(shell), item);
        if (e.key)
            gtk_widget_add_accelerator(item, "activate", b.accel_group, e.key, e.mods,
                                       GTK_ACCEL_VISIBLE);
        // Both keys act; the menu item shows one of them.
        if (e.key2)
            gtk_widget_add_accelerator(item, "activate", b.accel_group, e.key2, e.mods2,
                                       GTK_ACCEL_VISIBLE);
        // Undo and Redo have no tooltip in the table and so get none here.
        if (e.tooltip)
            gtk_tooltips_set_tip(b.tooltips, item, _(e.tooltip), nullptr);
        if (e.handler)
            g_signal_connect(item, "activate", e.handler, nullptr);
        // The recursive call gets the rest of the table and reports how many entries it used, its
        // end entry included. For File, `i` is 1 after the submenu entry; the call uses 17
        // entries, `i` becomes 18, and the loop continues with Edit. Without this addition the
        // submenu's items would be built a second time in the parent menu.
        if (e.kind == MenuKind::submenu) {
            GtkWidget *menu = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
            i += build_menu(b, menu, entries.subspan(i));
        }
        if (e.kind == MenuKind::recent)
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item),
                                      named(b, recent_new_menu(), "menuitem_open_recent_menu"));
    }
    // Counted from the start of the span passed in and not from the start of the table, which is
    // what the caller needs to add it to its own index.
    return i;
}

GtkWidget *build_toolbar(const Builder &b)
{
    GtkWidget *toolbar = named(b, gtk_toolbar_new(), "toolbar_main");
    gtk_orientable_set_orientation(GTK_ORIENTABLE(toolbar), GTK_ORIENTATION_VERTICAL);
    gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_BOTH);
    // The images below are made by hand and do not follow the toolbar by themselves, so its icon
    // size is asked for here and used for them.
    GtkIconSize icon_size = gtk_toolbar_get_icon_size(GTK_TOOLBAR(toolbar));
    for (const ToolEntry &e : tool_entries) {
        GtkToolItem *item;
        if (e.icon) {
            GtkWidget *image = gtk_image_new_from_stock(e.icon, icon_size);
            // The image has no registered name and so does not pass through named; without this
            // call the button would show its label alone.
            gtk_widget_show(image);
            item = gtk_tool_button_new(image, _(e.label));
            gtk_tool_item_set_tooltip(item, b.tooltips, _(e.tooltip), nullptr);
            g_signal_connect(item, "clicked", e.handler, nullptr);
        } else {
            item = gtk_separator_tool_item_new();
        }
        named(b, GTK_WIDGET(item), e.name);
        // The position -1 appends, which keeps the order of the table.
        gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
    }
    return toolbar;
}

GtkWidget *new_drawing_area(const Builder &b, const char *name, int width, int height)
{
    GtkWidget *area = named(b, gtk_drawing_area_new(), name);
    // This is the least size the area asks for. As the main window cannot be resized by the user,
    // the sizes requested by its contents determine how large it is.
    gtk_widget_set_size_request(area, width, height);
    return area;
}

// A side border takes the keyboard focus and answers clicks and keys.
GtkWidget *new_side_border(const Builder &b, const char *name, GCallback configure,
                           GCallback expose, GCallback button_press, GCallback key_press,
                           GCallback motion_notify)
{
    GtkWidget *area = new_drawing_area(b, name, vert_border_width, vert_border_height);
    // A drawing area does not accept the focus by default, and without it the key presses would
    // not reach the side border's handler.
    gtk_widget_set_can_focus(area, TRUE);
    // A drawing area receives no pointer or key events unless they are asked for. With the motion
    // hint GDK sends a single motion event and then waits until the pointer's position is queried,
    // so a handler that does not query it gets no steady stream of motions.
    gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK | GDK_POINTER_MOTION_HINT_MASK |
                                    GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    g_signal_connect(area, "configure_event", configure, nullptr);
    g_signal_connect(area, "expose_event", expose, nullptr);
    g_signal_connect(area, "button_press_event", button_press, nullptr);
    g_signal_connect(area, "key_press_event", key_press, nullptr);
    g_signal_connect(area, "motion_notify_event", motion_notify, nullptr);
    return area;
}

// For the areas that only draw: they ask for neither clicks nor keys and cannot take the focus,
// unlike the side borders.
GtkWidget *new_screen_area(const Builder &b, const char *name, int width, int height,
                           GCallback configure, GCallback expose)
{
    GtkWidget *area = new_drawing_area(b, name, width, height);
    g_signal_connect(area, "configure_event", configure, nullptr);
    g_signal_connect(area, "expose_event", expose, nullptr);
    return area;
}

GtkWidget *new_centred_frame(const Builder &b, const char *frame_name, const char *alignment_name)
{
    // The final TRUE makes the frame keep the proportions its child asks for; the ratio 1.0 before
    // it is then ignored.
    GtkWidget *frame = named(b, gtk_aspect_frame_new(nullptr, 0.5, 0.5, 1.0, TRUE), frame_name);
    // With both scales at 1.0 the child fills the alignment completely. Callers put their content
    // into this alignment, which they reach as the frame's only child, and not into the frame
    // itself, which can hold just one widget.
    GtkWidget *alignment = named(b, gtk_alignment_new(0.5, 0.5, 1.0, 1.0), alignment_name);
    gtk_container_add(GTK_CONTAINER(frame), alignment);
    return frame;
}

// Expects a text that is already translated. The padding applies to both the left and the right
// side.
GtkWidget *new_padded_label(const Builder &b, const char *name, const char *text, int xpad)
{
    GtkWidget *label = named(b, gtk_label_new(text), name);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_misc_set_padding(GTK_MISC(label), xpad, 0);
    return label;
}

// The C64 screen: upper, picture and lower area stacked between the two side borders.
GtkWidget *build_screen(const Builder &b)
{
    GtkWidget *frame = new_centred_frame(b, "aspectframe_drawingareas", "alignment_drawingareas");
    GtkWidget *hbox = named(b, gtk_hbox_new(FALSE, 0), "hbox_drawingareas");
    // The child of the frame is the alignment made by new_centred_frame.
    gtk_container_add(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(frame))), hbox);

    // The packing order places the parts: left border, then the column with the three screen
    // areas, then the right border. Neither border expands, so extra width does not change them.
    pack(hbox,
         new_side_border(b, "drawingarea_left_border",
                         G_CALLBACK(on_drawingarea_left_border_configure_event),
                         G_CALLBACK(on_drawingarea_left_border_expose_event),
                         G_CALLBACK(on_drawingarea_left_border_button_press_event),
                         G_CALLBACK(on_drawingarea_left_border_key_press_event),
                         G_CALLBACK(on_drawingarea_left_border_motion_notify_event)),
         FALSE, TRUE);
    GtkWidget *vbox = named(b, gtk_vbox_new(FALSE, 0), "vbox_drawingareas");
    pack(hbox, vbox, FALSE, TRUE);
    pack(vbox,
         new_screen_area(b, "drawingarea_upper_border", horiz_border_width, horiz_border_height,
                         G_CALLBACK(on_drawingarea_upper_border_configure_event),
                         G_CALLBACK(on_drawingarea_upper_border_expose_event)),
         TRUE, TRUE);
    pack(vbox,
         new_screen_area(b, "drawingarea_picture", picture_width, picture_height,
                         G_CALLBACK(on_drawingarea_picture_configure_event),
                         G_CALLBACK(on_drawingarea_picture_expose_event)),
         TRUE, TRUE);
    pack(vbox,
         new_screen_area(b, "drawingarea_lower_border", horiz_border_width, horiz_border_height,
                         G_CALLBACK(on_drawingarea_lower_border_configure_event),
                         G_CALLBACK(on_drawingarea_lower_border_expose_event)),
         TRUE, TRUE);
    pack(hbox,
         new_side_border(b, "drawingarea_right_border",
                         G_CALLBACK(on_drawingarea_right_border_configure_event),
                         G_CALLBACK(on_drawingarea_right_border_expose_event),
                         G_CALLBACK(on_drawingarea_right_border_button_press_event),
                         G_CALLBACK(on_drawingarea_right_border_key_press_event),
                         G_CALLBACK(on_drawingarea_right_border_motion_notify_event)),
         FALSE, TRUE);
    return frame;
}

// One side's bar list: a title above a scrolled tree view.
GtkWidget *build_bar_list(const Builder &b, const char *box_name, const char *label_name,
                          const char *label, int label_padding, const char *scrolled_name,
                          const char *treeview_name, GCallback cursor_changed)
{
    GtkWidget *vbox = named(b, gtk_vbox_new(FALSE, 0), box_name);
    pack(vbox, new_padded_label(b, label_name, label, label_padding), FALSE, FALSE);
    GtkWidget *scrolled = named(b, gtk_scrolled_window_new(nullptr, nullptr), scrolled_name);
    // The list is as wide as its three columns: with a horizontal scroll bar the vertical
    // one, appearing once the bars fill the list, would cut the Color column short.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    // The tree view below can scroll by itself and therefore goes into the scrolled window
    // directly, without a viewport. It gets neither model nor columns here, so it stays empty
    // until other code fills it.
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    pack(vbox, scrolled, TRUE, TRUE);
    GtkWidget *treeview = named(b, gtk_tree_view_new(), treeview_name);
    // With the search enabled, typing a letter or digit while the list has the focus would open
    // GTK's search box and the key would not get any further.
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(treeview), FALSE);
    gtk_container_add(GTK_CONTAINER(scrolled), treeview);
    g_signal_connect(treeview, "cursor_changed", cursor_changed, nullptr);
    return vbox;
}

// The extended input mode's controls: the toolbar beside the two bar lists.
GtkWidget *build_controls(const Builder &b)
{
    // The toolbar keeps its natural width, while the two bar lists share the remaining room
    // equally because both expand.
    GtkWidget *hbox = named(b, gtk_hbox_new(FALSE, 0), "hbox_controls");
    pack(hbox, build_toolbar(b), FALSE, FALSE);
    pack(hbox,
         build_bar_list(b, "vbox_left_rasterbars", "label_left_rasterbars", _("Left raster bars"),
                        24, "scrolledwindow_rasters_left", "treeview_rasters_left",
                        G_CALLBACK(on_treeview_rasters_left_cursor_changed)),
         TRUE, TRUE);
    pack(hbox,
         build_bar_list(b, "vbox_right_rasterbars", "label_right_raster_bars",
                        _("Right raster bars"), 20, "scrolledwindow_rasters_right",
                        "treeview_rasters_right",
                        G_CALLBACK(on_treeview_rasters_right_cursor_changed)),
         TRUE, TRUE);
    return hbox;
}

// The row below the screen with the base-colour picker.
GtkWidget *build_picker_row(const Builder &b)
{
    // The row is registered as "hbox_zoom" although it holds the label and picker of the base
    // colour; lookups have to use that string.
    GtkWidget *hbox = named(b, gtk_hbox_new(FALSE, 0), "hbox_zoom");
    pack(hbox, new_padded_label(b, "label_border_color", _("Base color: "), 5), FALSE, FALSE);
    GtkWidget *frame = new_centred_frame(b, "aspectframe_border_color", "alignment_border_color");
    pack(hbox, frame, FALSE, FALSE);
    GtkWidget *picker =
        new_drawing_area(b, "drawingarea_border_color", palette_width, palette_height);
    // Clicks have to be asked for, as with the side borders. The picker does not take the focus,
    // so a click on it leaves the keyboard where it was.
    gtk_widget_add_events(picker, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(picker, "configure_event",
                     G_CALLBACK(on_drawingarea_border_color_configure_event), nullptr);
    g_signal_connect(picker, "expose_event", G_CALLBACK(on_drawingarea_border_color_expose_event),
                     nullptr);
    g_signal_connect(picker, "button_press_event",
                     G_CALLBACK(on_drawingarea_border_color_button_press_event), nullptr);
    gtk_container_add(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(frame))), picker);
    return hbox;
}

}  // namespace

// Builds the complete window and returns it still hidden; showing it is up to the caller. The
// order matters: the window comes first because the registrations hang on it, then the menus,
// because one of them is looked up afterwards, and the accelerator group is attached last.
GtkWidget *create_window_main()
{
    Builder b{};
    b.tooltips = gtk_tooltips_new();
    // A new GtkTooltips has a floating reference. Sinking it makes it a real one held by this
    // function, so the object lives until it is registered with the window; the unref below then
    // gives that reference back, and the one held by the registration has to keep the tooltips
    // alive.
    g_object_ref_sink(b.tooltips);
    b.accel_group = gtk_accel_group_new();

    b.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The window is registered directly and not through named, which would also show it before it
    // has any content.
    support_register_widget(b.window, b.window, "window_main");
    support_register_widget(b.window, b.tooltips, "tooltips");
    g_object_unref(b.tooltips);
    controls_set_start_window_title(b.window);
    gtk_window_set_position(GTK_WINDOW(b.window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(b.window), FALSE);
    g_signal_connect(b.window, "delete_event", G_CALLBACK(on_window_main_delete_event), nullptr);
    // A handler connected this way runs before the window's own one, which tries the accelerators
    // and passes the key to the focused widget. If it returns TRUE, the key reaches neither of
    // them.
    g_signal_connect(b.window, "key_press_event", G_CALLBACK(on_window_main_key_press_event),
                     nullptr);
    // Files dropped from a file manager come as a list of URIs.
    static const GtkTargetEntry drop_targets[] = {{const_cast<gchar *>("text/uri-list"), 0, 0}};
    // With GTK_DEST_DEFAULT_ALL GTK itself checks the offered type, highlights the window,
    // requests the data on a drop and finishes the drag. Only the handler that takes the received
    // data is needed.
    gtk_drag_dest_set(b.window, GTK_DEST_DEFAULT_ALL, drop_targets, G_N_ELEMENTS(drop_targets),
                      GDK_ACTION_COPY);
    g_signal_connect(b.window, "drag-data-received",
                     G_CALLBACK(on_window_main_drag_data_received), nullptr);

    GtkWidget *vbox = named(b, gtk_vbox_new(FALSE, 0), "vbox_topmost");
    gtk_container_add(GTK_CONTAINER(b.window), vbox);

    GtkWidget *menubar = named(b, gtk_menu_bar_new(), "menubar_main");
    pack(vbox, menubar, FALSE, FALSE);
    // The whole table is used up in this call, so the returned count is of no interest. The lookup
    // that follows relies on it, as "menuitem_preferences_menu" is registered only when its end
    // entry is reached.
    build_menu(b, menubar, menu_entries);
    // The emulator's item names the program in use, which the PATH may change meanwhile.
    g_signal_connect(lookup_widget(b.window, "menuitem_preferences_menu"), "map",
                     G_CALLBACK(on_menuitem_preferences_menu_map), nullptr);

    GtkWidget *hbox = named(b, gtk_hbox_new(FALSE, 0), "hbox_topmost");
    pack(vbox, hbox, TRUE, TRUE);
    // The screen does not expand, so spare width goes to the controls packed after it.
    pack(hbox, build_screen(b), FALSE, TRUE);
    pack(hbox, build_controls(b), TRUE, TRUE);

    pack(vbox, build_picker_row(b), FALSE, FALSE);

    GtkWidget *statusbar = named(b, gtk_statusbar_new(), "statusbar_main");
    // A grip would offer to resize a window whose size is fixed.
    gtk_statusbar_set_has_resize_grip(GTK_STATUSBAR(statusbar), FALSE);
    pack(vbox, statusbar, FALSE, FALSE);

    // The window takes its own reference to the group, so the one from its creation can be dropped
    // next and the group goes away with the window. From here on the keys act without their menu
    // being open.
    gtk_window_add_accel_group(GTK_WINDOW(b.window), b.accel_group);
    g_object_unref(b.accel_group);
    return b.window;
}
