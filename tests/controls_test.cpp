// SPDX-License-Identifier: GPL-2.0-or-later
// The ways the editor speaks to the user, on the real main window: the status bar, the
// message dialog, the confirmation dialog, the title, the icon and the about box.
#include <set>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/window/app.h"
#include "support/window/driver.h"

namespace {

// Drives the real GTK main window and inspects the widgets that result. A test calls a controls
// function or activates a menu item, finds the new top-level window by its title, reads its
// widgets and then closes it. test_app_start runs before each test body, and the fixture itself
// keeps no state. What the tests share is global: window_main, options_expansion and the open
// windows, so a dialog left open could be mistaken for the next one with the same title.
// WindowWatch tells whether a dialog was really destroyed, while collect_labels and find_child
// search the widget tree of the about box.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override { test_app_start(); }
};

TEST_F(ControlsTest, StatusBarKeepsOnlyTheLatestMessage)
{
    controls_update_main_statusbar(" Info: Picture opened");
    controls_update_main_statusbar(" Error: No such file");
    EXPECT_EQ(test_statusbar_text(), " Error: No such file");
    GtkStatusbar *statusbar = GTK_STATUSBAR(test_widget("statusbar_main"));
    // GtkStatusbar keeps a stack and displays its top entry, so the text alone would look right
    // even if old messages piled up underneath. The length of the stack shows that the second
    // message replaced the first.
    EXPECT_EQ(g_slist_length(statusbar->messages), 1u);
}

// Watches a top-level window for its destruction.
struct WindowWatch {
    explicit WindowWatch(GtkWindow *w) : window(GTK_WIDGET(w))
    {
        // A weak pointer takes no reference, so watching does not keep the window alive; GObject
        // sets the member to null when the window is disposed. It remembers the address of this
        // very member, so a registered watch must not be copied or moved.
        g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&window));
    }
    ~WindowWatch()
    {
        // A window that outlives the watch must forget the member's address, or GObject would
        // later write null into a dead stack slot. If the member is already null, the registration
        // went with the window and there is nothing to remove.
        if (window)
            g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&window));
    }
    // Null once the window is destroyed, which is what the tests compare it with.
    GtkWidget *window;
};

TEST_F(ControlsTest, MessageDialogShowsItsTextLiterallyUnderTheTitleOfItsKind)
{
    // Only error and information have titles of their own. A question, and a number such as 17
    // that is not in the list of kinds, both fall back to "Warning".
    const struct {
        int kind;
        const char *title;
    } kinds[] = {{GTK_MESSAGE_ERROR, "Error"},   {GTK_MESSAGE_INFO, "Information"},
                 {GTK_MESSAGE_WARNING, "Warning"}, {GTK_MESSAGE_QUESTION, "Warning"},
                 {17, "Warning"}};
    // Tags and a bare ampersand would be altered or rejected if the text were parsed as markup,
    // and the percent sign would be taken for a conversion if it were used as a format string.
    const char *text = "Cannot open <b>a&b.kla</b>: 100% wrong";
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.title);
        controls_show_message_dialog(text, k.kind);  // returns before any answer
        GtkWindow *dialog = test_find_window(k.title);
        // Asserted, not just expected, because the lines below use the dialog's fields.
        ASSERT_NE(dialog, nullptr);
        // The watch has to start while the dialog is alive, that is, before the response is sent.
        WindowWatch watch(dialog);
        EXPECT_TRUE(gtk_window_get_modal(dialog));
        EXPECT_EQ(gtk_window_get_transient_for(dialog), GTK_WINDOW(window_main));
        GtkWidget *label = GTK_MESSAGE_DIALOG(dialog)->label;
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), text);
        EXPECT_FALSE(gtk_label_get_use_markup(GTK_LABEL(label)));
        // No events are processed between this response and the check, so the dialog must be
        // destroyed by its response handler itself. That also matters for the next row: three rows
        // share the title "Warning" and each must find its own dialog.
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
        EXPECT_EQ(watch.window, nullptr);
    }
}

// A long file name has nowhere a line may break between words; the message wraps within
// it all the same, so the dialog keeps a readable width and its Close button is on the
// screen.
TEST_F(ControlsTest, MessageDialogWrapsALongName)
{
    // The file name is 248 letters and the extension, 252 characters in a row without a blank.
    const std::string path = "/home/artist/" + std::string(248, 'n') + ".ini";
    const std::string text = "Failed to write file \u201c" + path + "\u201d: No space left";
    controls_show_message_dialog(text.c_str(), GTK_MESSAGE_ERROR);
    GtkWindow *dialog = test_find_window("Error");
    ASSERT_NE(dialog, nullptr);
    WindowWatch watch(dialog);
    GtkWidget *close = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
    ASSERT_NE(close, nullptr);
    // Sizes and positions mean something only after the window has been mapped, which takes a few
    // turns of the main loop.
    ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(close); }, "the dialog shown"));
    test_process_events();

    const int screen_width = gdk_screen_get_width(gtk_window_get_screen(dialog));
    GtkAllocation window_area, button_area;
    gtk_widget_get_allocation(GTK_WIDGET(dialog), &window_area);
    gtk_widget_get_allocation(close, &button_area);
    // Unwrapped, the name would stretch the window. On a screen 1280 pixels wide, for example, the
    // dialog may take 640 at most.
    EXPECT_LE(window_area.width, screen_width / 2);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(close), &x, &y);
    EXPECT_GE(x, 0);
    EXPECT_LE(x + button_area.width, screen_width);
    // The wrapping belongs to the layout alone: the label's text has gained no line breaks or
    // hyphens.
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(GTK_MESSAGE_DIALOG(dialog)->label)), text.c_str());
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
    EXPECT_EQ(watch.window, nullptr);
}

// The tests above end the dialog with its Close response. Here the window itself is closed, which
// GtkDialog reports as a different response, so the dialog has to go away whatever the answer is.
TEST_F(ControlsTest, MessageDialogGoesAwayWhenClosedByTheWindow)
{
    controls_show_message_dialog("Gone", GTK_MESSAGE_ERROR);
    GtkWindow *dialog = test_find_window("Error");
    ASSERT_NE(dialog, nullptr);
    WindowWatch watch(dialog);
    test_close_window(dialog);
    EXPECT_EQ(watch.window, nullptr);
}

TEST_F(ControlsTest, ConfirmationDialogIsBuiltWithItsNamedWidgets)
{
    // The dialog is only built here, not run, so it has no parent window yet and its question is
    // still empty.
    GtkWidget *dialog = create_dialog_yes_no_confirmation();
    EXPECT_EQ(lookup_widget(dialog, "dialog_yes_no_confirmation"), dialog);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Confirmation request");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), nullptr);
    EXPECT_EQ(gtk_window_get_type_hint(GTK_WINDOW(dialog)), GDK_WINDOW_TYPE_HINT_DIALOG);

    GtkWidget *vbox = lookup_widget(dialog, "vbox_yes_no_confirmation");
    GtkWidget *label = lookup_widget(dialog, "label_yes_no_confirmation");
    EXPECT_EQ(vbox, gtk_dialog_get_content_area(GTK_DIALOG(dialog)));
    EXPECT_EQ(gtk_widget_get_parent(label), vbox);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "");
    EXPECT_EQ(gtk_label_get_justify(GTK_LABEL(label)), GTK_JUSTIFY_CENTER);

    GtkWidget *buttonbox = lookup_widget(dialog, "hbuttonbox_yes_no_confirmation");
    EXPECT_EQ(gtk_button_box_get_layout(GTK_BUTTON_BOX(buttonbox)), GTK_BUTTONBOX_SPREAD);
    const struct {
        const char *name, *stock;
        int response;
    } buttons[] = {{"button_yes_no_confirmation_yes", GTK_STOCK_YES, GTK_RESPONSE_YES},
                   {"button_yes_no_confirmation_no", GTK_STOCK_NO, GTK_RESPONSE_NO}};
    for (const auto &b : buttons) {
        GtkWidget *button = lookup_widget(dialog, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(gtk_widget_get_parent(button), buttonbox);
        // For a stock button the label property holds the stock id, not the translated text on the
        // screen, so this comparison does not depend on the language.
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(button)), b.stock);
        EXPECT_EQ(gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), button), b.response);
        EXPECT_TRUE(gtk_widget_get_can_default(button));
    }
    // GTK holds its own reference to a top-level window until it is destroyed, so dropping the
    // pointer would leave the dialog in existence.
    gtk_widget_destroy(dialog);
}

TEST_F(ControlsTest, ConfirmationIsYesOnlyForYes)
{
    // Escape and the window's close button are neither of the two buttons; both must count as a
    // refusal, so that dismissing the question never confirms it.
    const struct {
        TestAnswer answer;
        gboolean result;
    } cases[] = {{TestAnswer::yes, TRUE},
                 {TestAnswer::no, FALSE},
                 {TestAnswer::escape, FALSE},
                 {TestAnswer::close, FALSE}};
    for (const auto &c : cases) {
        std::string shown;
        // The answer is arranged beforehand because the confirmation call returns only once the
        // question is answered. The text is captured during that call, so the string must stay in
        // scope until it is over.
        test_answer_confirmation(c.answer, &shown);
        EXPECT_EQ(controls_get_user_confirmation("<b>WARNING!!!</b>\n\nAre you sure?"), c.result);
        // The question is markup: the tags make it bold and do not show.
        EXPECT_EQ(shown, "WARNING!!!\n\nAre you sure?");
        // The dialog must be gone after every kind of answer, or the next round could meet the old
        // one.
        EXPECT_EQ(test_find_window("Confirmation request"), nullptr);
    }
}

TEST_F(ControlsTest, TitleNamesTheFileOrTheProduct)
{
    controls_update_main_window_title("sunset <1>.kla");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window_main)), "Velmora - sunset <1>.kla");
    // Called while a file's name is still in the title, so this also shows that the start title
    // replaces it whole.
    controls_set_start_window_title(window_main);
    const std::string start = gtk_window_get_title(GTK_WINDOW(window_main));
    // Searching backwards from position 0 can match only at position 0, so this tests for a
    // prefix. The next check rules out the form with a dash that introduces a file name.
    EXPECT_EQ(start.rfind("Velmora", 0), 0u);
    EXPECT_EQ(start.find("Velmora - "), std::string::npos);
}

// The font map made early at start is the one the window's texts are laid out with, and
// they are: start-up made no second one beside the toolkit's.
TEST_F(ControlsTest, WindowTextUsesTheFontMapMadeAtStart)
{
    GtkWidget *label = lookup_widget(window_main, "label_border_color");
    ASSERT_TRUE(GTK_IS_LABEL(label));
    // Pango's default Cairo font map is one shared object per thread, so comparing the pointers is
    // enough to tell whether a second map was made.
    EXPECT_EQ(pango_context_get_font_map(gtk_widget_get_pango_context(label)),
              pango_cairo_font_map_get_default());
    int width = 0;
    int height = 0;
    // A size above zero shows that the label really has text laid out with that map, not merely a
    // context that points to it.
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

TEST_F(ControlsTest, IconShowsSevenColouredBarsSymmetricAboutItsMiddle)
{
    // The caller owns the new pixbuf and releases it below; the window's icon, read later, is
    // borrowed and must not be released.
    GdkPixbuf *icon = controls_new_icon_pixbuf();
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(gdk_pixbuf_get_width(icon), 64);
    ASSERT_EQ(gdk_pixbuf_get_height(icon), 64);
    std::set<guint32> colours;
    // Each pixel is compared with the first one in its row, so a row has a single colour and the
    // later checks need to look at column 0 only.
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++)
            ASSERT_EQ(test_pixel(icon, x, y), test_pixel(icon, 0, y)) << "row " << y;
        // Row 0 pairs with row 63 and row 31 with row 32. Thanks to this symmetry the table of
        // rows below can stop just past the middle.
        EXPECT_EQ(test_pixel(icon, 0, y), test_pixel(icon, 0, 63 - y)) << "row " << y;
        colours.insert(test_pixel(icon, 0, y));
    }
    EXPECT_EQ(colours, (std::set<guint32>{0x6c6c6c, 0x444444, 0x000000, 0x433900, 0x6f4f25,
                                          0xb8c76f, 0xffffff}));
    // From the top: grey, dark grey, black, brown, orange, brown, orange, yellow, orange,
    // yellow, white, yellow and the middle four rows white.
    const std::pair<int, guint32> rows[] = {
        {0, 0x6c6c6c},  {1, 0x6c6c6c},  {2, 0x444444},  {4, 0x000000},  {7, 0x000000},
        {8, 0x433900},  {10, 0x6f4f25}, {12, 0x433900}, {14, 0x6f4f25}, {17, 0x6f4f25},
        {18, 0xb8c76f}, {20, 0x6f4f25}, {22, 0xb8c76f}, {25, 0xb8c76f}, {26, 0xffffff},
        {28, 0xb8c76f}, {30, 0xffffff}, {33, 0xffffff},
    };
    for (const auto &[y, rgb] : rows)
        EXPECT_EQ(test_pixel(icon, 0, y), rgb) << "row " << y;
    g_object_unref(icon);

    GdkPixbuf *window_icon = gtk_window_get_icon(GTK_WINDOW(window_main));
    ASSERT_NE(window_icon, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(window_icon), 64);
}

// The compiler's __DATE__ pads a one-digit day with a blank, giving two blanks after the month.
// Only that padding goes; the 0 in "10" and two-digit days stay.
TEST_F(ControlsTest, BuildDateDropsThePaddingOfAOneDigitDay)
{
    EXPECT_EQ(controls_format_build_date("Jul  1 2023"), "Jul 1 2023");
    EXPECT_EQ(controls_format_build_date("Jul 10 2023"), "Jul 10 2023");
    EXPECT_EQ(controls_format_build_date("Dec 31 1999"), "Dec 31 1999");
}

// Walks the tree depth first, parents before children, and appends a copy of each label's text, so
// the result stays valid after the widgets are gone.
void collect_labels(GtkWidget *widget, std::vector<std::string> *texts)
{
    if (GTK_IS_LABEL(widget))
        texts->emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList *l = children; l; l = l->next)
            collect_labels(GTK_WIDGET(l->data), texts);
        // The list belongs to the caller but the widgets in it do not, so only the list is freed.
        g_list_free(children);
    }
}

// Returns the first widget of the type, or of a type derived from it, in depth-first order. The
// starting widget itself counts, and null means there is none.
GtkWidget *find_child(GtkWidget *widget, GType type)
{
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type))
        return widget;
    GtkWidget *found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
        // The loop ends at the first hit through its condition instead of returning, so the list
        // is still freed below.
        for (GList *l = children; l && !found; l = l->next)
            found = find_child(GTK_WIDGET(l->data), type);
        g_list_free(children);
    }
    return found;
}

// Takes the user's way through the menu. The box is looked up right after the activation, so the
// menu handler must return while the box is still open. Gives null if no such window appeared.
GtkWindow *open_about_box()
{
    test_activate("menuitem_about");
    return test_find_window("About Velmora");
}

TEST_F(ControlsTest, AboutBoxTellsNameBuildAndToolkit)
{
    GtkWindow *about = open_about_box();
    ASSERT_NE(about, nullptr);
    WindowWatch watch(about);
    EXPECT_TRUE(gtk_window_get_modal(about));
    EXPECT_FALSE(gtk_window_get_resizable(about));
    EXPECT_EQ(gtk_window_get_transient_for(about), GTK_WINDOW(window_main));
    EXPECT_EQ(gtk_window_get_type_hint(about), GDK_WINDOW_TYPE_HINT_DIALOG);

    std::vector<std::string> texts;
    collect_labels(GTK_WIDGET(about), &texts);
    // Matches a part of any one label. An expected text that contains a line break therefore has
    // to stand in a single label, not be spread over two.
    auto shown = [&texts](const std::string &text) {
        for (const std::string &t : texts)
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(shown("Velmora 1.4.2"));
    EXPECT_TRUE(
        shown("Velmora for Commodore 64 Graphics\nAn attempt to empower graphic designers"));
    EXPECT_TRUE(shown("Supported hires formats\n- Art Studio 1.x (by OCP)"));
    EXPECT_TRUE(shown("Supported multicolor formats\n- Advanced Art Studio 2.0 (by OCP)"));
    EXPECT_TRUE(shown("Supported PETSCII formats\n- Tessaline (by myself)"));
    EXPECT_TRUE(shown("Compiled on: " + controls_format_build_date(__DATE__) + "\n"));
    char versions[200];
    // The compiler's version is fixed when this is built, but the lower-case GTK variables give
    // the library loaded at run time, which may be newer than the headers.
    g_snprintf(versions, sizeof versions,
               "Compiled with gcc version: %d.%d.%d\nGTK+ runtime in use: %u.%u.%u", __GNUC__,
               __GNUC_MINOR__, __GNUC_PATCHLEVEL__, gtk_major_version, gtk_minor_version,
               gtk_micro_version);
    EXPECT_TRUE(shown(versions));
    EXPECT_TRUE(shown("©"));
    EXPECT_TRUE(shown("GNU General Public License, version 2 or later"));

    GtkWidget *link = find_child(GTK_WIDGET(about), GTK_TYPE_LINK_BUTTON);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(g_str_has_prefix(gtk_link_button_get_uri(GTK_LINK_BUTTON(link)), "https://"));
    EXPECT_NE(find_child(GTK_WIDGET(about), GTK_TYPE_IMAGE), nullptr);

    // The OK button must hold the focus from the start. The next test relies on this as well: its
    // "OK" way clicks whichever widget has the focus.
    GtkWidget *focus = gtk_window_get_focus(about);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(gtk_dialog_get_response_for_widget(GTK_DIALOG(about), focus), GTK_RESPONSE_OK);
    gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_OK);
}

TEST_F(ControlsTest, AboutBoxHoldsTheInputUntilClosed)
{
    // The zoom level before any key is sent; it must be unchanged in every round.
    const int zoom = options_expansion;
    // The lambdas capture nothing, so they convert to plain function pointers and each way of
    // closing fits in one table row.
    const struct {
        const char *how;
        void (*close)(GtkWindow *);
    } ways[] = {
        {"OK", [](GtkWindow *w) { gtk_button_clicked(GTK_BUTTON(gtk_window_get_focus(w))); }},
        {"Escape", [](GtkWindow *w) { test_send_key(GTK_WIDGET(w), GDK_Escape); }},
        {"close button", [](GtkWindow *w) { test_close_window(w); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        GtkWindow *about = open_about_box();
        ASSERT_NE(about, nullptr);
        WindowWatch watch(about);
        // A zoom key meant for the main window goes to the modal box instead.
        test_send_key(window_main, GDK_F6);
        // Lets a key that wrongly reached the main window take effect before the zoom level is
        // compared; without this the check could pass too early.
        test_process_events();
        EXPECT_EQ(options_expansion, zoom);
        way.close(about);
        EXPECT_EQ(watch.window, nullptr);
    }
}

}  // namespace
