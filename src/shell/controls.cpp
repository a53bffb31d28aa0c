// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar, the message and confirmation dialogs, the window title and the window
// icon.
#include "shell/controls.h"

#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

// The status bar keeps one message, always in this context.
constexpr guint statusbar_context = 0;

// Ends a dialog that is shown without gtk_dialog_run, whatever the answer was: the Close button,
// Escape and closing the window all arrive here as a response.
void destroy_on_response(GtkDialog *dialog, gint, gpointer)
{
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Takes the caller's number rather than the message type made from it. Both fall back to a warning
// for unknown kinds, so title and icon agree; questions are titled as warnings too. The text
// belongs to gettext and must not be freed.
const char *message_dialog_title(int kind)
{
    switch (kind) {
    case GTK_MESSAGE_ERROR:
        return _("Error");
    case GTK_MESSAGE_INFO:
        return _("Information");
    default:
        return _("Warning");
    }
}

// The message dialog's texts wrap at the toolkit's width for labels, between words where
// they can and anywhere else where they must: a long path or file name has no blank to
// break at, and would make the dialog wider than the screen.
void message_dialog_wrap_anywhere(GtkMessageDialog *dialog)
{
    // The area holds the label for the secondary text from the start, hidden while unused, so a
    // text set after this call wraps the same way.
    GtkWidget *area = gtk_message_dialog_get_message_area(dialog);
    GList *children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList *child = children; child; child = child->next)
        if (GTK_IS_LABEL(child->data))
            gtk_label_set_line_wrap_mode(GTK_LABEL(child->data), PANGO_WRAP_WORD_CHAR);
    // Only the list is the caller's to free; the labels still belong to the area.
    g_list_free(children);
}

}  // namespace

void controls_update_main_statusbar(const char *text)
{
    GtkWidget *statusbar = lookup_widget(window_main, "statusbar_main");
    if (!statusbar)
        return;
    // Popping first keeps one message in the context; pushing alone would pile up every message
    // ever shown. With nothing to pop, the call does nothing.
    gtk_statusbar_pop(GTK_STATUSBAR(statusbar), statusbar_context);
    gtk_statusbar_push(GTK_STATUSBAR(statusbar), statusbar_context, text);
}

void controls_report_info(const char *message)
{
    const StringHolder text(g_strdup_printf(_(" Info: %s"), message));
    controls_update_main_statusbar(text.get());
}

// Shows the message in the status bar, where it stays after the dialog is closed, and in a dialog.
// Returns at once, without waiting for the user; details may be null.
void controls_report_error(const char *message, const char *details)
{
    const StringHolder text(g_strdup_printf(_(" Error: %s"), message));
    controls_update_main_statusbar(text.get());
    GtkWidget *dialog = controls_show_message_dialog(message, GTK_MESSAGE_ERROR);
    if (details)
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", details);
}

// Takes ownership of the error, which must not be null: the caller may neither read nor free it
// afterwards. Freeing it here is possible because the dialog's labels keep copies of the text.
void controls_report_gerror(GError *error, const char *details)
{
    controls_report_error(error->message, details);
    g_error_free(error);
}

// Shows the dialog and returns while it is still open. The caller may add to it straight away, as
// controls_report_error does, but should not keep the pointer: the first response destroys the
// dialog.
GtkWidget *controls_show_message_dialog(const char *text, int kind)
{
    // The toolkit refuses message types it does not know; those are shown as warnings.
    const GtkMessageType type = kind >= GTK_MESSAGE_INFO && kind <= GTK_MESSAGE_OTHER
                                    ? static_cast<GtkMessageType>(kind)
                                    : GTK_MESSAGE_WARNING;
    // The text goes through "%s" because it may hold a percent sign, as in a file name, which must
    // not be read as a format.
    GtkWidget *dialog = gtk_message_dialog_new(GTK_WINDOW(window_main),
                                               GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                               GTK_BUTTONS_CLOSE, "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), message_dialog_title(kind));
    message_dialog_wrap_anywhere(GTK_MESSAGE_DIALOG(dialog));
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    // Modal keeps input from the program's other windows, although the main loop goes on running.
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(destroy_on_response), nullptr);
    gtk_widget_show(dialog);
    return dialog;
}

// Builds the dialog without showing or running it. The label starts empty;
// controls_get_user_confirmation finds it by its registered name, fills it, and destroys the
// dialog after the answer.
GtkWidget *create_dialog_yes_no_confirmation()
{
    GtkWidget *dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), _("Confirmation request"));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);

    GtkWidget *vbox = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_widget_show(vbox);

    GtkWidget *label = gtk_label_new("");
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_box_pack_start(GTK_BOX(vbox), label, FALSE, FALSE, 5);
    gtk_widget_show(label);

    GtkWidget *buttonbox = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
    gtk_button_box_set_layout(GTK_BUTTON_BOX(buttonbox), GTK_BUTTONBOX_SPREAD);
    gtk_widget_show(buttonbox);

    GtkWidget *yes = gtk_button_new_from_stock(GTK_STOCK_YES);
    gtk_dialog_add_action_widget(GTK_DIALOG(dialog), yes, GTK_RESPONSE_YES);
    // A button must be able to be the default before gtk_widget_grab_default accepts it.
    gtk_widget_set_can_default(yes, TRUE);
    gtk_widget_show(yes);

    GtkWidget *no = gtk_button_new_from_stock(GTK_STOCK_NO);
    gtk_dialog_add_action_widget(GTK_DIALOG(dialog), no, GTK_RESPONSE_NO);
    gtk_widget_set_can_default(no, TRUE);
    gtk_widget_show(no);

    // These names are what lookup_widget is asked for, so a renamed label or No button must be
    // renamed in controls_get_user_confirmation as well.
    support_register_widget(dialog, dialog, "dialog_yes_no_confirmation");
    support_register_widget(dialog, vbox, "vbox_yes_no_confirmation");
    support_register_widget(dialog, label, "label_yes_no_confirmation");
    support_register_widget(dialog, buttonbox, "hbuttonbox_yes_no_confirmation");
    support_register_widget(dialog, yes, "button_yes_no_confirmation_yes");
    support_register_widget(dialog, no, "button_yes_no_confirmation_no");
    return dialog;
}

// The caller fills, runs and destroys the dialog. OK is the default response.
GtkWidget *controls_new_ok_cancel_dialog(const char *title)
{
    GtkWidget *dialog = gtk_dialog_new_with_buttons(
        title, GTK_WINDOW(window_main),
        GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_STOCK_CANCEL,
        GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return dialog;
}

// Blocks in a main loop of its own until the user answers. The text is Pango markup, so a file
// name put into it must be escaped first: a bare "&" or "<" makes it invalid.
gboolean controls_get_user_confirmation(const char *markup, bool default_no)
{
    GtkWidget *dialog = create_dialog_yes_no_confirmation();
    gtk_label_set_markup(GTK_LABEL(lookup_widget(dialog, "label_yes_no_confirmation")), markup);
    if (default_no) {
        GtkWidget *no = lookup_widget(dialog, "button_yes_no_confirmation_no");
        gtk_widget_grab_default(no);
        // A focused button takes Enter itself, so No needs the focus as well as the default.
        gtk_widget_grab_focus(no);
    }
    // No, Escape and closing the window all answer with something other than Yes.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_YES;
}

// Shows the watch for as long as the object lives. Without a main window, or before it is
// realized, there is nothing to change.
ControlsBusyCursor::ControlsBusyCursor()
{
    GdkWindow *window = window_main ? gtk_widget_get_window(window_main) : nullptr;
    if (!window)
        return;
    GdkCursor *watch = gdk_cursor_new(GDK_WATCH);
    gdk_window_set_cursor(window, watch);
    // The window holds its own reference to the cursor.
    gdk_cursor_unref(watch);
    // The pointer must change before the caller blocks the main loop.
    gdk_flush();
}

// Goes back to the inherited cursor, not to a remembered one, so of two nested objects the first
// to end removes the watch. The window is fetched afresh, as it may have gone meanwhile.
ControlsBusyCursor::~ControlsBusyCursor()
{
    if (GdkWindow *window = window_main ? gtk_widget_get_window(window_main) : nullptr)
        gdk_window_set_cursor(window, nullptr);
}

namespace {

// Leads the title of unsaved work, as GTK programs mark it.
constexpr char modified_title_mark[] = "*";

void set_window_title(GtkWidget *window, const char *title, bool modified)
{
    // The unmodified case needs an empty string, not null: g_strconcat stops at the first null and
    // would drop the title.
    const StringHolder shown(g_strconcat(modified ? modified_title_mark : "", title, nullptr));
    gtk_window_set_title(GTK_WINDOW(window), shown.get());
}

}  // namespace

void controls_set_start_window_title(GtkWidget *window, bool modified)
{
    const StringHolder title(g_strdup_printf("%s (%s)", controls_product_name, _(controls_rights_notice)));
    set_window_title(window, title.get(), modified);
}

// With "a.prj" and unsaved work the title reads "*Velmora - a.prj".
void controls_update_main_window_title(const char *basename, bool modified)
{
    const StringHolder title(g_strdup_printf(_("Velmora - %s"), basename));
    set_window_title(window_main, title.get(), modified);
}

// Blocks until answered. A non-null cannot_save is shown as the reason and leaves out the Save
// button, so the answer is then drop or cancel.
ControlsSaveAnswer controls_ask_save_changes(const char *question, const char *cannot_save)
{
    GtkWidget *dialog = gtk_message_dialog_new(
        GTK_WINDOW(window_main), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", question);
    gtk_window_set_title(GTK_WINDOW(dialog), _("Unsaved changes"));
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    message_dialog_wrap_anywhere(GTK_MESSAGE_DIALOG(dialog));
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), _("Close _without Saving"), GTK_RESPONSE_NO,
                           GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, nullptr);
    if (cannot_save) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", cannot_save);
        // Without a Save button Enter cancels, so that it cannot discard the work.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    } else {
        gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_SAVE, GTK_RESPONSE_YES);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    }
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    switch (response) {
    case GTK_RESPONSE_NO:
        return ControlsSaveAnswer::drop;
    case GTK_RESPONSE_YES:
        return ControlsSaveAnswer::save;
    // Escape and closing the window come here too: only an explicit button drops the work.
    default:
        return ControlsSaveAnswer::cancel;
    }
}

// Without an icon the window is left as it is.
void controls_attach_icon_to_window(GtkWidget *window)
{
    const PixbufHolder icon(controls_new_icon_pixbuf());
    if (icon)
        gtk_window_set_icon(GTK_WINDOW(window), icon.get());
}

// Expects the form of __DATE__, never null: "Jul  1 2023" becomes "Jul 1 2023", while "Jul 12
// 2023" has a digit at index 4 and stays unchanged.
std::string controls_format_build_date(const char *compiler_date)
{
    std::string date = compiler_date;
    // "Jul  1 2023": the day of a one-digit date is padded with a blank after the month.
    if (date.size() > 4 && date[3] == ' ' && date[4] == ' ')
        date.erase(4, 1);
    return date;
}
