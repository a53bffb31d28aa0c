// The status bar, the message and confirmation dialogs, the window title, the window icon
// and the about box.
#include "shell/controls.h"

#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

// The status bar keeps one message, always in this context.
constexpr guint statusbar_context = 0;

// The product name of the start title; the about box adds the version of the build.
constexpr const char product_name[] = "Velmora";
// The maker's notice: small print of the about box and part of the start title.
constexpr const char rights_notice[] = N_("© 2026 The Velmora developers");
constexpr const char home_page[] = "https://velmora.example.org/";

void destroy_on_response(GtkDialog *dialog, gint, gpointer)
{
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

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

// A label of the about box: markup, packed tight with 5 pixels of space on every side.
void about_label(GtkWidget *box, const char *markup, GtkJustification justification)
{
    GtkWidget *label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    gtk_label_set_justify(GTK_LABEL(label), justification);
    gtk_misc_set_padding(GTK_MISC(label), 5, 5);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
}

}  // namespace

void controls_update_main_statusbar(const char *text)
{
    GtkWidget *statusbar = lookup_widget(window_main, "statusbar_main");
    if (!statusbar)
        return;
    gtk_statusbar_pop(GTK_STATUSBAR(statusbar), statusbar_context);
    gtk_statusbar_push(GTK_STATUSBAR(statusbar), statusbar_context, text);
}

void controls_report_info(const char *message)
{
    const StringHolder text(g_strdup_printf(_(" Info: %s"), message));
    controls_update_main_statusbar(text.get());
}

void controls_report_error(const char *message)
{
    const StringHolder text(g_strdup_printf(_(" Error: %s"), message));
    controls_update_main_statusbar(text.get());
    controls_show_message_dialog(message, GTK_MESSAGE_ERROR);
}

void controls_show_message_dialog(const char *text, int kind)
{
    // The toolkit refuses message types it does not know; those are shown as warnings.
    const GtkMessageType type = kind >= GTK_MESSAGE_INFO && kind <= GTK_MESSAGE_OTHER
                                    ? static_cast<GtkMessageType>(kind)
                                    : GTK_MESSAGE_WARNING;
    GtkWidget *dialog = gtk_message_dialog_new(GTK_WINDOW(window_main),
                                               GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                               GTK_BUTTONS_CLOSE, "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), message_dialog_title(kind));
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(destroy_on_response), nullptr);
    gtk_widget_show(dialog);
}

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
    gtk_widget_set_can_default(yes, TRUE);
    gtk_widget_show(yes);

    GtkWidget *no = gtk_button_new_from_stock(GTK_STOCK_NO);
    gtk_dialog_add_action_widget(GTK_DIALOG(dialog), no, GTK_RESPONSE_NO);
    gtk_widget_set_can_default(no, TRUE);
    gtk_widget_show(no);

    support_register_widget(dialog, dialog, "dialog_yes_no_confirmation");
    support_register_widget(dialog, vbox, "vbox_yes_no_confirmation");
    support_register_widget(dialog, label, "label_yes_no_confirmation");
    support_register_widget(dialog, buttonbox, "hbuttonbox_yes_no_confirmation");
    support_register_widget(dialog, yes, "button_yes_no_confirmation_yes");
    support_register_widget(dialog, no, "button_yes_no_confirmation_no");
    return dialog;
}

gboolean controls_get_user_confirmation(const char *markup)
{
    GtkWidget *dialog = create_dialog_yes_no_confirmation();
    gtk_label_set_markup(GTK_LABEL(lookup_widget(dialog, "label_yes_no_confirmation")), markup);
    // No, Escape and closing the window all answer with something other than Yes.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_YES;
}

ControlsBusyCursor::ControlsBusyCursor()
{
    GdkWindow *window = window_main ? gtk_widget_get_window(window_main) : nullptr;
    if (!window)
        return;
    GdkCursor *watch = gdk_cursor_new(GDK_WATCH);
    gdk_window_set_cursor(window, watch);
    gdk_cursor_unref(watch);
    // The pointer must change before the caller blocks the main loop.
    gdk_flush();
}

ControlsBusyCursor::~ControlsBusyCursor()
{
    if (GdkWindow *window = window_main ? gtk_widget_get_window(window_main) : nullptr)
        gdk_window_set_cursor(window, nullptr);
}

void controls_set_start_window_title(GtkWidget *window)
{
    const StringHolder title(g_strdup_printf("%s (%s)", product_name, _(rights_notice)));
    gtk_window_set_title(GTK_WINDOW(window), title.get());
}

void controls_update_main_window_title(const char *basename)
{
    const StringHolder title(g_strdup_printf(_("Velmora - %s"), basename));
    gtk_window_set_title(GTK_WINDOW(window_main), title.get());
}

void controls_attach_icon_to_window(GtkWidget *window)
{
    const PixbufHolder icon(controls_new_icon_pixbuf());
    if (icon)
        gtk_window_set_icon(GTK_WINDOW(window), icon.get());
}

std::string controls_format_build_date(const char *compiler_date)
{
    std::string date = compiler_date;
    // "Jul  1 2023": the day of a one-digit date is padded with a blank after the month.
    if (date.size() > 4 && date[3] == ' ' && date[4] == ' ')
        date.erase(4, 1);
    return date;
}

void on_menuitem_about_activate(GtkMenuItem *, gpointer)
{
    GtkWidget *dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), _("About Velmora"));
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(window_main));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    GtkWidget *ok = gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_OK, GTK_RESPONSE_OK);
    gtk_widget_grab_focus(ok);

    GtkWidget *vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(vbox), 6);
    GtkWidget *content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_box_pack_start(GTK_BOX(content), vbox, FALSE, FALSE, 0);

    if (const PixbufHolder icon{controls_new_icon_pixbuf()})
        gtk_box_pack_start(GTK_BOX(vbox), gtk_image_new_from_pixbuf(icon.get()), FALSE, FALSE, 5);

    const StringHolder name(g_markup_printf_escaped(
        "<span size=\"xx-large\"><b>%s %s</b></span>", product_name, VELMORA_VERSION));
    about_label(vbox, name.get(), GTK_JUSTIFY_CENTER);
    about_label(vbox,
                _("Velmora for Commodore 64 Graphics\n<i>An attempt to empower graphic designers\n"
                  "and rid the C64 scene of bad raster coding</i> =)"),
                GTK_JUSTIFY_CENTER);

    GtkWidget *formats = gtk_hbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(formats), 6);
    gtk_box_pack_start(GTK_BOX(vbox), formats, FALSE, FALSE, 0);
    about_label(formats,
                _("<b>Supported hires formats</b>\n- <i>Art Studio 1.x (by OCP)</i>\n"
                  "- <i>Doodle (by OMNI)</i>\n- <i>Image System</i>\n- <i>Interpaint Hires</i>\n"),
                GTK_JUSTIFY_LEFT);
    about_label(formats,
                _("<b>Supported multicolor formats</b>\n- <i>Advanced Art Studio 2.0 (by OCP)</i>\n"
                  "- <i>Blazing Paddles</i>\n- <i>Koala Painter 2 (by Audio Light)</i>\n"
                  "- <i>Vidcom 64 (by Omega)</i>\n- <i>Wigmore Artist 64 (by Wigmore)</i>"),
                GTK_JUSTIFY_LEFT);
    about_label(vbox, _("<b>Supported PETSCII formats</b>\n- <i>Tessaline (by myself)</i>"),
                GTK_JUSTIFY_LEFT);

    const std::string date = controls_format_build_date(__DATE__);
    const StringHolder compiled_on(g_strdup_printf(_("Compiled on: %s"), date.c_str()));
    const StringHolder compiler(g_strdup_printf(_("Compiled with gcc version: %d.%d.%d"),
                                                __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__));
    const StringHolder toolkit(g_strdup_printf(_("GTK+ runtime in use: %u.%u.%u"),
                                               gtk_major_version, gtk_minor_version,
                                               gtk_micro_version));
    const StringHolder build(g_markup_printf_escaped("%s\n%s\n%s", compiled_on.get(),
                                                     compiler.get(), toolkit.get()));
    about_label(vbox, build.get(), GTK_JUSTIFY_CENTER);

    const StringHolder notice(g_markup_printf_escaped("<small>%s</small>", _(rights_notice)));
    about_label(vbox, notice.get(), GTK_JUSTIFY_CENTER);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_link_button_new(home_page), FALSE, FALSE, 0);

    g_signal_connect(dialog, "response", G_CALLBACK(destroy_on_response), nullptr);
    gtk_widget_show_all(dialog);
}
