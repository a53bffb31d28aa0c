// SPDX-License-Identifier: GPL-2.0-or-later
// The Help menu: the about box, with the version, the build, the supported formats, the
// rights and licence notices and the home page.
#include <string>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/state.h"

namespace {

// The link button at the foot of the box is made from this address alone, so the address is also
// the text the user sees.
constexpr const char home_page[] = "https://velmora.example.org/";

// A label of the about box: markup, packed tight with 5 pixels of space on every side.
void about_label(GtkWidget *box, const char *markup, GtkJustification justification)
{
    // The label starts empty because its text is Pango markup, set on the next line. Text put
    // together at run time must be escaped before it gets here: a stray "&" or "<" makes the parse
    // fail and leaves the label blank.
    GtkWidget *label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    gtk_label_set_justify(GTK_LABEL(label), justification);
    gtk_misc_set_padding(GTK_MISC(label), 5, 5);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
}

}  // namespace

// Builds a new box on each call, filling it from top to bottom in packing order, and returns as
// soon as it is shown. No nested main loop waits for the answer; the response handler connected at
// the end destroys the dialog.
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
    // With the focus on OK, the keyboard can close the box at once and does not start on the link
    // button.
    gtk_widget_grab_focus(ok);

    GtkWidget *vbox = gtk_vbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(vbox), 6);
    GtkWidget *content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_box_pack_start(GTK_BOX(content), vbox, FALSE, FALSE, 0);

    // The image takes its own reference to the pixbuf, so the holder may drop its one when this
    // statement ends. Without an icon the box simply starts with the name.
    if (const PixbufHolder icon{controls_new_icon_pixbuf()})
        gtk_box_pack_start(GTK_BOX(vbox), gtk_image_new_from_pixbuf(icon.get()), FALSE, FALSE, 5);

    // Only the inserted name and version are escaped; the span and bold tags of the format stay
    // live markup.
    const StringHolder name(g_markup_printf_escaped(
        "<span size=\"xx-large\"><b>%s %s</b></span>", controls_product_name, VELMORA_VERSION));
    about_label(vbox, name.get(), GTK_JUSTIFY_CENTER);
    about_label(vbox,
                _("Velmora for Commodore 64 Graphics\n<i>An attempt to empower graphic designers\n"
                  "and rid the C64 scene of bad raster coding</i> =)"),
                GTK_JUSTIFY_CENTER);

    GtkWidget *formats = gtk_hbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(formats), 6);
    gtk_box_pack_start(GTK_BOX(vbox), formats, FALSE, FALSE, 0);
    // The closing newline evens out the columns: a heading, four formats and an empty line make
    // six lines, as do the heading and five formats beside it. Labels are centred vertically, so
    // unequal counts would set the two headings at different heights.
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

    // __DATE__ is fixed when this source file is compiled, so rebuilding other sources alone
    // leaves the date shown unchanged.
    const std::string date = controls_format_build_date(__DATE__);
    const StringHolder compiled_on(g_strdup_printf(_("Compiled on: %s"), date.c_str()));
    const StringHolder compiler(g_strdup_printf(_("Compiled with gcc version: %d.%d.%d"),
                                                __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__));
    // These are variables of the loaded library, read at run time, unlike the compiler's version
    // above, which is fixed by macros.
    const StringHolder toolkit(g_strdup_printf(_("GTK+ runtime in use: %u.%u.%u"),
                                               gtk_major_version, gtk_minor_version,
                                               gtk_micro_version));
    // The three lines are plain, translated text, escaped together here because about_label parses
    // what it gets as markup.
    const StringHolder build(g_markup_printf_escaped("%s\n%s\n%s", compiled_on.get(),
                                                     compiler.get(), toolkit.get()));
    about_label(vbox, build.get(), GTK_JUSTIFY_CENTER);

    // The licence in one line: its full text is the COPYING file installed with the program.
    const StringHolder notice(g_markup_printf_escaped(
        "<small>%s\n%s</small>", _(controls_rights_notice),
        _("Velmora is free software under the GNU General Public License, version 2 or later.")));
    about_label(vbox, notice.get(), GTK_JUSTIFY_CENTER);
    gtk_box_pack_start(GTK_BOX(vbox), gtk_link_button_new(home_page), FALSE, FALSE, 0);

    // Swapping makes the dialog the handler's first argument, as gtk_widget_destroy expects. OK,
    // Escape and the window's close button all arrive as a response, so each of them ends the box.
    g_signal_connect_swapped(dialog, "response", G_CALLBACK(gtk_widget_destroy), dialog);
    gtk_widget_show_all(dialog);
}
