// SPDX-License-Identifier: GPL-2.0-or-later
// Real events through gtk_main_do_event, and the editor state put back after a test.
#include "support/window/driver.h"

#include <algorithm>
#include <map>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "picture/hiresdecoder.h"
#include "shell/callbacks.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"

namespace {

// A new event of `type` on the window of `widget`, flagged as sent by a client.
GdkEvent *new_sent_event(GdkEventType type, GtkWidget *widget)
{
    GdkEvent *event = gdk_event_new(type);
    // The event owns a reference to its window, which gdk_event_free drops, so one is taken here.
    // The widget must be realized, or there is no window to send to.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->any.send_event = TRUE;
    return event;
}

// Hands `event` to the toolkit's dispatch, as the main loop would, and frees it.
void dispatch(GdkEvent *event)
{
    // Handlers run inside this call, so their effects are in place when it returns.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

GtkWidget *test_widget(const char *name)
{
    return lookup_widget(window_main, name);
}

void test_activate(const char *name)
{
    // A handler that runs a modal dialog holds this call until the dialog closes, so the answer
    // has to be scheduled with test_when_window beforehand.
    gtk_menu_item_activate(GTK_MENU_ITEM(test_widget(name)));
}

void test_choose_radio_item(const char *name)
{
    GtkCheckMenuItem *item = GTK_CHECK_MENU_ITEM(test_widget(name));
    // Setting an active item active again emits nothing; returning here also skips the event
    // processing.
    if (gtk_check_menu_item_get_active(item))
        return;
    gtk_check_menu_item_set_active(item, TRUE);
    test_process_events();
}

void test_send_key(GtkWidget *widget, guint keyval, guint state)
{
    // The key goes to the top-level window, which tries its accelerators and its focus widget;
    // `widget` only picks the window.
    GdkEvent *event = new_sent_event(GDK_KEY_PRESS, gtk_widget_get_toplevel(widget));
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    // The window matches its accelerators by hardware key code, as for a real key.
    GdkKeymapKey *keys = nullptr;
    gint n_keys = 0;
    // The first key that yields `keyval` is taken, and its shift level is not turned into
    // modifiers: a keyval typed with Shift needs GDK_SHIFT_MASK in `state`. Without a match the
    // key code stays 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n_keys) &&
        n_keys > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    dispatch(event);
}

void test_send_button(GtkWidget *area, GdkEventType type, guint button, double x, double y,
                      guint state)
{
    // `type` must be a button event, as the button fields are filled in below. The position counts
    // from the origin of the area's window, and a press brings no release with it.
    GdkEvent *event = new_sent_event(type, area);
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.state = state;
    event->button.button = button;
    event->button.device = gdk_device_get_core_pointer();
    dispatch(event);
}

void test_close_window(GtkWindow *window)
{
    // The toolkit destroys the window after this event unless a delete-event handler returns TRUE.
    dispatch(new_sent_event(GDK_DELETE, GTK_WIDGET(window)));
}

// Returns at once, before the dialog exists, so it is called ahead of the code that asks.
// `label_text` is written later, from the main loop, and must live until then.
void test_answer_confirmation(TestAnswer answer, std::string *label_text)
{
    test_when_window("Confirmation request", [answer, label_text](GtkWindow *dialog) {
        GtkWidget *widget = GTK_WIDGET(dialog);
        if (label_text)
            *label_text = gtk_label_get_text(
                GTK_LABEL(lookup_widget(widget, "label_yes_no_confirmation")));
        switch (answer) {
        case TestAnswer::yes:
            gtk_button_clicked(GTK_BUTTON(lookup_widget(widget, "button_yes_no_confirmation_yes")));
            break;
        case TestAnswer::no:
            gtk_button_clicked(GTK_BUTTON(lookup_widget(widget, "button_yes_no_confirmation_no")));
            break;
        case TestAnswer::escape:
            test_send_key(widget, GDK_Escape);
            break;
        case TestAnswer::close:
            test_close_window(dialog);
            break;
        }
    });
}

namespace {

// Labels are compared as they were set, mnemonic underscore included; a stock button reports its
// stock id, such as "gtk-cancel", not the translated text.
GtkWidget *dialog_button_labelled(GtkWindow *dialog, const char *label)
{
    GtkWidget *found = nullptr;
    GList *buttons = gtk_container_get_children(
        GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
    for (GList *l = buttons; l && !found; l = l->next)
        if (g_strcmp0(gtk_button_get_label(GTK_BUTTON(l->data)), label) == 0)
            found = GTK_WIDGET(l->data);
    g_list_free(buttons);
    return found;
}

void note_save_question(GtkWindow *dialog, TestSaveQuestion &shown)
{
    char *text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    shown.text = text ? text : "";
    g_free(text);
    GList *buttons = gtk_container_get_children(
        GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
    for (GList *l = buttons; l; l = l->next)
        shown.buttons.push_back(gtk_button_get_label(GTK_BUTTON(l->data)));
    g_list_free(buttons);
    // Sorted, so that a comparison does not depend on the button order of the dialog. By byte
    // value "Close _without Saving" comes before "gtk-cancel" and "gtk-save".
    std::sort(shown.buttons.begin(), shown.buttons.end());
    if (GtkWidget *button = gtk_window_get_default_widget(dialog))
        shown.default_button = gtk_button_get_label(GTK_BUTTON(button));
    shown.asked++;
}

}  // namespace

void test_answer_save_question(TestSaveAnswer answer, TestSaveQuestion *shown)
{
    test_when_window("Unsaved changes", [answer, shown](GtkWindow *dialog) {
        // Noted before the answer, which may destroy the dialog.
        if (shown)
            note_save_question(dialog, *shown);
        const char *label = nullptr;
        switch (answer) {
        case TestSaveAnswer::drop: label = "Close _without Saving"; break;
        case TestSaveAnswer::cancel: label = GTK_STOCK_CANCEL; break;
        case TestSaveAnswer::save: label = GTK_STOCK_SAVE; break;
        case TestSaveAnswer::escape: test_send_key(GTK_WIDGET(dialog), GDK_Escape); return;
        case TestSaveAnswer::close: test_close_window(dialog); return;
        }
        GtkWidget *button = dialog_button_labelled(dialog, label);
        // A missing button is recorded as a test failure here instead of being clicked as a null
        // pointer.
        EXPECT_NE(button, nullptr) << "the save question has no button " << label;
        if (button)
            gtk_button_clicked(GTK_BUTTON(button));
    });
}

// With a `timeout_ms` of 0 it looks just once and a missing dialog is no failure; a positive one
// waits and records a failure when it runs out. An empty result means no dialog or one without
// text, and `details` is cleared first so that no earlier text survives.
std::string take_message_dialog(const char *title, int timeout_ms, std::string *details)
{
    if (details)
        details->clear();
    GtkWindow *dialog = test_find_window(title);
    if (!dialog && timeout_ms > 0)
        run_until([&] { return (dialog = test_find_window(title)) != nullptr; }, timeout_ms);
    if (!dialog)
        return "";
    char *text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    std::string message = text ? text : "";
    g_free(text);
    if (details) {
        char *secondary = nullptr;
        g_object_get(dialog, "secondary-text", &secondary, nullptr);
        *details = secondary ? secondary : "";
        g_free(secondary);
    }
    // Once destroyed, the dialog is no longer found by its title, so the next call gets the next
    // one.
    gtk_widget_destroy(GTK_WIDGET(dialog));
    return message;
}

std::string take_error_dialog(int timeout_ms, std::string *details)
{
    return take_message_dialog("Error", timeout_ms, details);
}

std::string test_statusbar_text()
{
    GtkWidget *statusbar = test_widget("statusbar_main");
    GtkWidget *box = gtk_statusbar_get_message_area(GTK_STATUSBAR(statusbar));
    std::string text;
    GList *children = gtk_container_get_children(GTK_CONTAINER(box));
    // The last label in the message area wins; without one the text stays empty.
    for (GList *l = children; l; l = l->next)
        if (GTK_IS_LABEL(l->data))
            text = gtk_label_get_text(GTK_LABEL(l->data));
    g_list_free(children);
    return text;
}

bool test_redraw_pending(GtkWidget *widget)
{
    GdkWindow *window = gtk_widget_get_window(widget);
    // Reading the update area takes it away; give it back so the paint still happens.
    GdkRegion *region = gdk_window_get_update_area(window);
    if (!region)
        return false;
    // Only this window gets its area back, not its child windows (FALSE). Ask before
    // test_process_events, which paints and so empties the area.
    gdk_window_invalidate_region(window, region, FALSE);
    gdk_region_destroy(region);
    return true;
}

TestLogCatcher::TestLogCatcher()
{
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    // The null domain stands for messages logged without one. Its cast gives the list a single
    // element type, which a bare nullptr beside string literals would not. Each handler keeps
    // `this`, so the catcher must stay at its address while registered.
    for (const char *domain : {static_cast<const char *>(nullptr), "Gtk", "Gdk", "GLib", "GLib-GObject"})
        handlers_.emplace_back(domain, g_log_set_handler(domain, levels, handle, this));
}

TestLogCatcher::~TestLogCatcher()
{
    // GLib finds a handler by domain and id together, hence the stored pairs.
    for (const auto &[domain, id] : handlers_)
        g_log_remove_handler(domain, id);
}

void TestLogCatcher::handle(const gchar *, GLogLevelFlags, const gchar *message, gpointer self)
{
    static_cast<TestLogCatcher *>(self)->messages_.emplace_back(message);
}

// The guard takes its own reference to the picture, so it outlives a test that replaces and
// releases the global one. It is the same object, not a copy: pixels painted into it stay painted.
TestStateGuard::TestStateGuard()
    : expansion_(options_expansion),
      interface_extended_(interface_extended),
      picture_loaded_(picture_loaded),
      border_color_(border_color_index),
      picture_(pixbuf_picture ? GDK_PIXBUF(g_object_ref(pixbuf_picture)) : nullptr),
      selection_{selection_start_left,  selection_end_left,  selection_active_left,
                 selection_start_right, selection_end_right, selection_active_right},
      colors_left_(colors_left),
      colors_right_(colors_right)
{
}

TestStateGuard::~TestStateGuard()
{
    // Drops the reference the test left in the global, then hands over the guard's own, so no
    // further unref is due. For an unchanged picture held once before the guard, the count goes
    // from 2 back to 1.
    g_clear_object(&pixbuf_picture);
    pixbuf_picture = picture_;
    picture_loaded = picture_loaded_;
    interface_extended = interface_extended_;
    border_color_index = border_color_;
    selection_start_left = selection_[0];
    selection_end_left = selection_[1];
    selection_active_left = selection_[2];
    selection_start_right = selection_[3];
    selection_end_right = selection_[4];
    selection_active_right = selection_[5];
    colors_left = colors_left_;
    colors_right = colors_right_;
    // Comes last because it applies the zoom and processes events: the handlers that run then find
    // the other globals already restored.
    test_set_zoom(expansion_);
}

void test_set_zoom(int zoom)
{
    // set_zoom_level takes no argument, so the zoom has to be in the global before the call.
    options_expansion = zoom;
    set_zoom_level();
    test_process_events();
}

void test_take_picture()
{
    PictureData record = fixture_random_picture(1);
    record.format = fixture_format(7).number;
    GError *error = nullptr;
    GdkPixbuf *rendering = hiresdecoder_render_picture(record, options_palette, &error);
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(rendering) << error->message;
    state_take_picture(rendering, record, nullptr);
}

// `color_at` gives 0xRRGGBB for each pixel, row by row, and being a plain function pointer it
// takes no lambda with captures. The caller owns the returned picture.
GdkPixbuf *test_new_picture(guint32 (*color_at)(int x, int y))
{
    GdkPixbuf *picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 320, 200);
    guchar *pixels = gdk_pixbuf_get_pixels(picture);
    const int rowstride = gdk_pixbuf_get_rowstride(picture);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // Four bytes a pixel, since the buffer has alpha; rows are stepped by rowstride, which
            // may exceed 320 * 4 = 1280. A colour of 0x123456 is stored as 12 34 56 ff.
            guchar *p = pixels + y * rowstride + x * 4;
            const guint32 rgb = color_at(x, y);
            p[0] = static_cast<guchar>(rgb >> 16);
            p[1] = static_cast<guchar>(rgb >> 8);
            p[2] = static_cast<guchar>(rgb);
            p[3] = 0xff;
        }
    return picture;
}

namespace {

struct MnemonicWalk {
    std::map<guint, std::string> taken;  // key to the label that has it
    std::vector<std::string> problems;
};

void collect_mnemonics(GtkWidget *widget, gpointer data)
{
    auto &walk = *static_cast<MnemonicWalk *>(data);
    // A hidden widget ends the walk of its whole subtree, so labels inside it neither take a key
    // nor count as problems.
    if (!gtk_widget_get_visible(widget))
        return;
    if (GTK_IS_LABEL(widget)) {
        const std::string text = gtk_label_get_label(GTK_LABEL(widget));
        // Lower case makes "_Save" and "_size" compete for the same key.
        const guint key = gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(widget)));
        if (key != GDK_KEY_VoidSymbol) {
            // emplace keeps the first holder of a key. Three labels on one key thus give two
            // problems, both naming the first label.
            const auto [other, fresh] = walk.taken.emplace(key, text);
            if (!fresh)
                walk.problems.push_back("\"" + text + "\" and \"" + other->second +
                                        "\" share their mnemonic");
        } else if (gtk_widget_get_ancestor(widget, GTK_TYPE_BUTTON) && !text.empty()) {
            // Only labels inside a button, check and radio buttons included, must have a mnemonic;
            // an empty label is exempt.
            walk.problems.push_back("the button \"" + text + "\" has no mnemonic");
        }
    }
    // forall also visits internal children, which gtk_container_get_children may leave out.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), collect_mnemonics, data);
}

}  // namespace

// An empty result means no problem was found, which is also the answer for a hidden `root`.
std::vector<std::string> test_mnemonic_clashes(GtkWidget *root)
{
    MnemonicWalk walk;
    collect_mnemonics(root, &walk);
    return walk.problems;
}
