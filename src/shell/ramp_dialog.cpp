// SPDX-License-Identifier: GPL-2.0-or-later
// The ramp dialog's widgets and what they read as. The preset swatches and the colour lists
// show the colours in the palette of the window; the ramp itself depends on no palette. The
// dialog stands where it hides no part of the border while the border previews the ramp.
#include "shell/ramp_dialog.h"

#include <algorithm>
#include <array>

#include <glib/gi18n.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "picture/palette.h"
#include "shell/controls.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

// Lets the user pick a range of border lines and a ramp for them, and turns the state of the
// widgets into a RampChoice. The run builds the widgets from the remembered settings; after that
// each change signal ends in on_changed, which reads the widgets afresh and hands the result to
// the caller's preview. While the dialog is open the widgets alone hold the choice, and the
// remembered settings are replaced only on OK. The handlers point to a RampDialog on the stack of
// the running function, so the dialog has to be destroyed before that function returns.
const char *const color_names[16] = {
    N_("Black"), N_("White"),      N_("Red"),       N_("Cyan"),
    N_("Purple"), N_("Green"),      N_("Blue"),      N_("Yellow"),
    N_("Orange"), N_("Brown"),      N_("Light red"), N_("Dark grey"),
    N_("Grey"),   N_("Light green"), N_("Light blue"), N_("Light grey")};

struct PresetInfo {
    RampPreset preset;
    const char *name;    // the swatch's tooltip
    const char *widget;  // the swatch's registered name
};

// The position of an entry here is also the index of its button in RampDialog::presets:
// build_colors fills that array and read_settings maps it back by the same index. N_ only marks
// the names for translation, so they go through _() where they are shown.
const PresetInfo preset_infos[] = {
    {RampPreset::grey, N_("Grey"), "radiobutton_ramp_grey"},
    {RampPreset::blue, N_("Blue"), "radiobutton_ramp_blue"},
    {RampPreset::red, N_("Red"), "radiobutton_ramp_red"},
    {RampPreset::green, N_("Green"), "radiobutton_ramp_green"},
    {RampPreset::gold, N_("Brown and gold"), "radiobutton_ramp_gold"},
    {RampPreset::purple, N_("Purple"), "radiobutton_ramp_purple"},
    {RampPreset::all, N_("All 16 colours"), "radiobutton_ramp_all"},
};
constexpr std::size_t preset_count = std::size(preset_infos);
// Compares the counts only: a preset added to ramp_presets without an entry here stops the build,
// but a duplicated entry would not.
static_assert(preset_count == ramp_presets.size());

constexpr int swatch_width = 40;
constexpr int swatch_height = 16;
constexpr int color_swatch_width = 24;
constexpr int color_swatch_height = 12;
constexpr int min_period = 2;
constexpr int spacing = 6;

// What the dialog shows, kept for its next run.
struct RampSettings {
    std::optional<RampPreset> preset = RampPreset::grey;  // none: from a colour to another
    // Both colours are colour numbers 0 to 15, which are also the row numbers in the colour lists.
    int from_color = 0;
    int to_color = 1;
    RampShape shape = RampShape::one_way;
    bool repeat = false;
    // Kept even while `repeat` is off, so the number is still there when the user ticks the box
    // again.
    int period = 16;
    bool reverse = false;
    bool dither = false;
};
// Lasts as long as the process. The line range is not part of it, since the caller passes that in
// for each run.
RampSettings ramp_settings;

// The widget pointers are borrowed: the dialog's widget tree owns the widgets, and the pointers
// end with gtk_widget_destroy. The signal handlers get the address of this struct, so it must not
// be copied or moved elsewhere once building has begun.
struct RampDialog {
    GtkWidget *dialog = nullptr;
    GtkWidget *first = nullptr, *last = nullptr;
    std::array<GtkWidget *, preset_count> presets{};
    GtkWidget *preset_label = nullptr;
    GtkWidget *between = nullptr, *from_color = nullptr, *to_color = nullptr;
    GtkWidget *one_way = nullptr, *there_and_back = nullptr;
    GtkWidget *repeat = nullptr, *period = nullptr;
    GtkWidget *reverse = nullptr, *dither = nullptr;
    // Borrowed from the caller of ramp_dialog_run. It must be set before `built` becomes true,
    // because on_changed calls through it without a check.
    const std::function<void(const RampChoice &)> *preview = nullptr;
    bool built = false;  // changes made while building it preview nothing
};

bool active(GtkWidget *toggle)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(toggle));
}

int spin_value(GtkWidget *spin)
{
    return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin));
}

RampSettings read_settings(const RampDialog &d)
{
    RampSettings s;
    // A fresh RampSettings starts with the grey preset. Without the reset, a ramp from one colour
    // to another would be read as grey, since no preset button is active then.
    s.preset.reset();
    // The presets share one radio group with the "From colour" button, so at most one of them
    // matches, and none does when that button is on.
    for (std::size_t i = 0; i < preset_count; i++)
        if (active(d.presets[i]))
            s.preset = preset_infos[i].preset;
    // The combo box answers -1 when no row is active; that becomes colour 0, so a negative number
    // never gets into the settings.
    s.from_color = std::max(0, gtk_combo_box_get_active(GTK_COMBO_BOX(d.from_color)));
    s.to_color = std::max(0, gtk_combo_box_get_active(GTK_COMBO_BOX(d.to_color)));
    s.shape = active(d.there_and_back) ? RampShape::there_and_back : RampShape::one_way;
    s.repeat = active(d.repeat);
    s.period = spin_value(d.period);
    s.reverse = active(d.reverse);
    s.dither = active(d.dither);
    return s;
}

// Turns the settings into what the ramp code takes: a sorted line range and a plain list of
// colours, whichever of the two kinds of ramp they come from.
RampChoice read_choice(const RampDialog &d)
{
    const RampSettings s = read_settings(d);
    RampChoice choice;
    const int first = spin_value(d.first), last = spin_value(d.last);
    choice.lines = {std::min(first, last), std::max(first, last)};
    if (s.preset) {
        const std::span<const int> colors = ramp_preset_colors(*s.preset);
        // The preset's colours are copied, so the reversal below changes this choice and not the
        // preset itself.
        choice.spec.colors.assign(colors.begin(), colors.end());
    } else {
        choice.spec.colors = ramp_between(s.from_color, s.to_color);
    }
    // Reverses the list of colours, not the lines: colours a, b, c become c, b, a, and the shape
    // is then applied to that order.
    if (s.reverse)
        std::reverse(choice.spec.colors.begin(), choice.spec.colors.end());
    choice.spec.shape = s.shape;
    // A period of 0 stands for a ramp that does not repeat. It cannot be mistaken for an entered
    // period, as the field starts at min_period.
    choice.spec.period = s.repeat ? s.period : 0;
    choice.spec.dither = s.dither;
    return choice;
}

// Every change of a control: the label of the presets leads to the chosen one, the period
// takes input only while the ramp repeats, and the border shows the new choice.
void on_changed(RampDialog &d)
{
    // Reading the choice needs all the widgets, and some of the pointers are still null until
    // build has finished.
    if (!d.built)
        return;
    // While "From colour" is chosen no preset is active, so the label keeps leading to the preset
    // chosen last, and its key brings the user back to that one.
    for (GtkWidget *preset : d.presets)
        if (active(preset))
            gtk_label_set_mnemonic_widget(GTK_LABEL(d.preset_label), preset);
    gtk_widget_set_sensitive(d.period, active(d.repeat));
    (*d.preview)(read_choice(d));
}

// Going from one preset to another emits "toggled" twice, and only the button that goes on leads
// to a preview. Check boxes pass in both directions, because no second signal follows when they go
// off.
void on_toggled(GtkToggleButton *toggle, gpointer dialog)
{
    // A radio button that goes off is followed by the one that goes on.
    if (GTK_IS_RADIO_BUTTON(toggle) && !gtk_toggle_button_get_active(toggle))
        return;
    on_changed(*static_cast<RampDialog *>(dialog));
}

void on_value_changed(GtkSpinButton *, gpointer dialog)
{
    on_changed(*static_cast<RampDialog *>(dialog));
}

// Choosing a colour means a ramp from one colour to another.
void on_color_changed(GtkComboBox *, gpointer dialog)
{
    RampDialog &d = *static_cast<RampDialog *>(dialog);
    // Switching the radio button on emits "toggled", and on_toggled then calls on_changed. Calling
    // it here as well would preview the same choice twice, so the direct call is only for when the
    // button is already on.
    if (d.built && !active(d.between))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(d.between), TRUE);
    else
        on_changed(d);
}

// The presets' label leads to the chosen preset, which takes the focus, so that the arrow
// keys go on from there to the other presets.
gboolean on_preset_mnemonic(GtkWidget *preset, gboolean, gpointer)
{
    gtk_widget_grab_focus(preset);
    // When the preset was not active, this emits "toggled" and so previews it; when it already
    // was, nothing but the focus changes.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(preset), TRUE);
    // TRUE marks the mnemonic as handled, so the toolkit's default handling does not run after
    // this.
    return TRUE;
}

// A preset's colours side by side, dark to light, in the window's palette.
gboolean on_swatch_expose(GtkWidget *area, GdkEventExpose *, gpointer preset)
{
    // The preset travels as a number inside the user-data pointer, as build_colors packs it, so
    // there is nothing to allocate or free for it.
    const std::span<const int> colors =
        ramp_preset_colors(static_cast<RampPreset>(GPOINTER_TO_INT(preset)));
    GtkAllocation size;
    gtk_widget_get_allocation(area, &size);
    const CairoHolder cr(gdk_cairo_create(gtk_widget_get_window(area)));
    // Without antialiasing the edges between neighbouring colours stay sharp instead of blending.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    const int count = static_cast<int>(colors.size());
    for (int i = 0; i < count; i++) {
        double rgb[3];
        palette_get_rgb_double_at_index(options_palette, colors[static_cast<std::size_t>(i)],
                                        rgb);
        cairo_set_source_rgb(cr.get(), rgb[0], rgb[1], rgb[2]);
        // Each bar ends where the next one begins, and the rounding is spread over the bars, so no
        // gap is left at the right. Seven colours in a width of 40 start at 0, 5, 11, 17, 22, 28
        // and 34, and the last one ends at 40.
        const int x = size.width * i / count;
        cairo_rectangle(cr.get(), x, 0, size.width * (i + 1) / count - x, size.height);
        cairo_fill(cr.get());
    }
    return TRUE;
}

// Returns the widget it was given, so that a widget can be created, registered and stored in one
// expression. The dialog has to exist by then.
GtkWidget *named(GtkWidget *dialog, GtkWidget *widget, const char *name)
{
    support_register_widget(dialog, widget, name);
    return widget;
}

// A label cannot take input itself, so its underlined key is passed on to `widget`, which must
// therefore be created before the label.
GtkWidget *mnemonic_label(const char *text, GtkWidget *widget)
{
    GtkWidget *label = gtk_label_new_with_mnemonic(text);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), widget);
    return label;
}

// The spin button holds `line` within the editable lines, so a value outside them shows as the
// nearest limit. The value is set before the signal is connected, so the initial value does not
// count as a change by the user.
GtkWidget *new_line_spin(RampDialog &d, const char *name, int line)
{
    GtkWidget *spin = named(d.dialog,
                            gtk_spin_button_new_with_range(first_editable_line,
                                                           last_editable_line, 1),
                            name);
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), TRUE);
    // Return takes the typed line and confirms the dialog.
    gtk_entry_set_activates_default(GTK_ENTRY(spin), TRUE);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), line);
    g_signal_connect(spin, "value-changed", G_CALLBACK(on_value_changed), &d);
    return spin;
}

// A list of the sixteen colours, each with its swatch, number and name.
GtkWidget *new_color_combo(RampDialog &d, const char *name, int color)
{
    // The rows are appended in the order of the colour numbers, so row 5 is colour 5.
    // read_settings takes the active row as the colour and depends on this order.
    GtkListStore *store = gtk_list_store_new(2, GDK_TYPE_PIXBUF, G_TYPE_STRING);
    for (int c = 0; c < 16; c++) {
        const PixbufHolder swatch(
            gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, color_swatch_width, color_swatch_height));
        guint8 rgb[3];
        palette_get_rgb_at_index(options_palette, c, rgb);
        // The fill colour is packed as red, green, blue and alpha from the top byte down: 0x12,
        // 0x34, 0x56 give 0x123456FF. The casts come before the shifts because a guint8 is
        // promoted to a signed int, which a value of 128 or more shifted by 24 would overflow.
        gdk_pixbuf_fill(swatch.get(), guint32(rgb[0]) << 24 | guint32(rgb[1]) << 16 |
                                          guint32(rgb[2]) << 8 | 0xFF);
        const StringHolder text(g_strdup_printf("%2d  %s", c, _(color_names[c])));
        // The store takes its own reference to the swatch and its own copy of the text, so both
        // holders may let go at the end of each pass.
        gtk_list_store_insert_with_values(store, nullptr, -1, 0, swatch.get(), 1, text.get(), -1);
    }
    GtkWidget *combo = named(d.dialog, gtk_combo_box_new_with_model(GTK_TREE_MODEL(store)), name);
    // The combo box holds its own reference to the model; dropping this one leaves the list to be
    // freed along with the combo box.
    g_object_unref(store);
    GtkCellRenderer *pixbuf = gtk_cell_renderer_pixbuf_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), pixbuf, FALSE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), pixbuf, "pixbuf", 0);
    GtkCellRenderer *text = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), text, TRUE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), text, "text", 1);
    // Four columns of four, as the picker shows the colours in a row of sixteen.
    gtk_combo_box_set_wrap_width(GTK_COMBO_BOX(combo), 4);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), color);
    g_signal_connect(combo, "changed", G_CALLBACK(on_color_changed), &d);
    return combo;
}

// Sets the state before connecting, so the toggle's own handler does not run for its initial
// state. Passing false for the first radio button of a group does not switch it off, as a group
// keeps one button on; it goes off when a later one is set.
GtkWidget *new_toggle(RampDialog &d, GtkWidget *toggle, const char *name, bool on)
{
    named(d.dialog, toggle, name);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), on);
    g_signal_connect(toggle, "toggled", G_CALLBACK(on_toggled), &d);
    return toggle;
}

GtkWidget *hbox_of(std::initializer_list<GtkWidget *> children)
{
    GtkWidget *box = gtk_hbox_new(FALSE, spacing);
    for (GtkWidget *child : children)
        gtk_box_pack_start(GTK_BOX(box), child, FALSE, FALSE, 0);
    return box;
}

// The colours: a swatch for each preset, or a ramp from one colour to another; both kinds
// are one group of choices.
GtkWidget *build_colors(RampDialog &d, const RampSettings &s)
{
    GtkWidget *table = gtk_table_new(2, 2, FALSE);
    gtk_table_set_row_spacings(GTK_TABLE(table), spacing);
    gtk_table_set_col_spacings(GTK_TABLE(table), spacing);
    GtkWidget *swatches = gtk_hbox_new(FALSE, spacing);
    GSList *group = nullptr;
    for (std::size_t i = 0; i < preset_count; i++) {
        const PresetInfo &info = preset_infos[i];
        // With its indicator the swatch is a radio button the arrow keys choose as well.
        GtkWidget *button = gtk_radio_button_new(group);
        // Each new button changes the head of the group's list, so the list is fetched again for
        // the next button. It belongs to the buttons and is not freed here.
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(button));
        const std::span<const int> colors = ramp_preset_colors(info.preset);
        std::string numbers;
        for (int color : colors)
            numbers += (numbers.empty() ? "" : " ") + std::to_string(color);
        const StringHolder tip(g_strdup_printf("%s: %s", _(info.name), numbers.c_str()));
        gtk_widget_set_tooltip_text(button, tip.get());
        GtkWidget *area = gtk_drawing_area_new();
        gtk_widget_set_size_request(area, swatch_width, swatch_height);
        g_signal_connect(area, "expose-event", G_CALLBACK(on_swatch_expose),
                         GINT_TO_POINTER(static_cast<int>(info.preset)));
        gtk_container_add(GTK_CONTAINER(button), area);
        g_signal_connect(button, "mnemonic-activate", G_CALLBACK(on_preset_mnemonic), nullptr);
        // An empty `s.preset` equals no preset, and in that case `between` is switched on below,
        // so exactly one button of the group starts as chosen.
        d.presets[i] = new_toggle(d, button, info.widget, s.preset == info.preset);
        gtk_box_pack_start(GTK_BOX(swatches), button, FALSE, FALSE, 0);
    }
    // The first preset is only a starting target; the on_changed call in ramp_dialog_run points
    // the label to the chosen preset, if there is one.
    d.preset_label = mnemonic_label(_("_Preset:"), d.presets[0]);
    gtk_misc_set_alignment(GTK_MISC(d.preset_label), 0, 0.5);
    gtk_table_attach(GTK_TABLE(table), d.preset_label, 0, 1, 0, 1, GTK_FILL, GTK_FILL, 0, 0);
    gtk_table_attach(GTK_TABLE(table), swatches, 1, 2, 0, 1, GTK_FILL, GTK_FILL, 0, 0);

    d.between = new_toggle(d, gtk_radio_button_new_with_mnemonic(group, _("Fro_m colour")),
                           "radiobutton_ramp_between", !s.preset);
    d.from_color = new_color_combo(d, "combobox_ramp_from", s.from_color);
    d.to_color = new_color_combo(d, "combobox_ramp_to", s.to_color);
    gtk_table_attach(GTK_TABLE(table), d.between, 0, 1, 1, 2, GTK_FILL, GTK_FILL, 0, 0);
    gtk_table_attach(GTK_TABLE(table),
                     hbox_of({d.from_color, mnemonic_label(_("_to"), d.to_color), d.to_color}),
                     1, 2, 1, 2, GTK_FILL, GTK_FILL, 0, 0);
    return table;
}

// How the ramp runs down the lines.
GtkWidget *build_shape(RampDialog &d, const RampSettings &s)
{
    GtkWidget *box = gtk_vbox_new(FALSE, spacing);
    // The null group starts a second radio group, so choosing a shape leaves the choice of colours
    // alone.
    d.one_way = new_toggle(d, gtk_radio_button_new_with_mnemonic(nullptr, _("O_ne way")),
                           "radiobutton_ramp_one_way", s.shape == RampShape::one_way);
    d.there_and_back = new_toggle(
        d,
        gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(d.one_way),
                                                       _("There and _back")),
        "radiobutton_ramp_there_and_back", s.shape == RampShape::there_and_back);
    gtk_box_pack_start(GTK_BOX(box), hbox_of({d.one_way, d.there_and_back}), FALSE, FALSE, 0);

    d.repeat = new_toggle(d, gtk_check_button_new_with_mnemonic(_("_Repeat every")),
                          "checkbutton_ramp_repeat", s.repeat);
    d.period = named(d.dialog, gtk_spin_button_new_with_range(min_period, picture_height, 1),
                     "spinbutton_ramp_period");
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(d.period), TRUE);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(d.period), s.period);
    gtk_widget_set_sensitive(d.period, s.repeat);
    g_signal_connect(d.period, "value-changed", G_CALLBACK(on_value_changed), &d);
    gtk_box_pack_start(GTK_BOX(box), hbox_of({d.repeat, d.period, gtk_label_new(_("lines"))}),
                       FALSE, FALSE, 0);

    d.reverse = new_toggle(d, gtk_check_button_new_with_mnemonic(_("Re_verse: light first")),
                           "checkbutton_ramp_reverse", s.reverse);
    d.dither =
        new_toggle(d, gtk_check_button_new_with_mnemonic(_("_Dither each step over two lines")),
                   "checkbutton_ramp_dither", s.dither);
    gtk_box_pack_start(GTK_BOX(box), d.reverse, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), d.dither, FALSE, FALSE, 0);
    return box;
}

// A bold heading over a part of the dialog.
GtkWidget *heading(const char *text)
{
    GtkWidget *label = gtk_label_new(nullptr);
    // The text is escaped on its way into the markup, so a translation containing "&" or "<" still
    // shows as written.
    const StringHolder markup(g_markup_printf_escaped("<b>%s</b>", text));
    gtk_label_set_markup(GTK_LABEL(label), markup.get());
    gtk_misc_set_alignment(GTK_MISC(label), 0, 0.5);
    return label;
}

void build(RampDialog &d, int side, RasterLineRange lines, const RampSettings &s)
{
    // The dialog comes first because each widget made after it is registered with it by name.
    d.dialog = controls_new_ok_cancel_dialog(_("Fill with ramp"));
    gtk_window_set_resizable(GTK_WINDOW(d.dialog), FALSE);
    support_register_widget(d.dialog, d.dialog, "dialog_ramp");

    GtkWidget *box = gtk_vbox_new(FALSE, spacing);
    gtk_container_set_border_width(GTK_CONTAINER(box), spacing);
    gtk_box_pack_start(GTK_BOX(box),
                       named(d.dialog,
                             heading(side == side_left ? _("Left border") : _("Right border")),
                             "label_ramp_border"),
                       FALSE, FALSE, 0);
    // Both fields are made before the row that holds them, since their labels need them as
    // mnemonic targets.
    d.first = new_line_spin(d, "spinbutton_ramp_first", lines.first);
    d.last = new_line_spin(d, "spinbutton_ramp_last", lines.last);
    gtk_box_pack_start(GTK_BOX(box),
                       hbox_of({mnemonic_label(_("_First line:"), d.first), d.first,
                                mnemonic_label(_("_Last line:"), d.last), d.last}),
                       FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), heading(_("Colours")), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), build_colors(d, s), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), heading(_("Shape")), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), build_shape(d, s), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(d.dialog))), box, TRUE,
                       TRUE, 0);
    // Shows the contents but not the dialog, which gtk_dialog_run shows later. Hidden children
    // would ask for no space, so place_beside_border needs this to measure the true size.
    gtk_widget_show_all(box);
}

// Where the dialog hides no part of the border that previews the ramp: beside the main
// window, on its right or its left, else beside the border itself, else over the middle of
// the main window.
void place_beside_border(GtkWidget *dialog, GtkWidget *border)
{
    GdkWindow *main = gtk_widget_get_window(window_main);
    GdkWindow *strip = border ? gtk_widget_get_window(border) : nullptr;
    // Set first as the fallback: it stays in force when a window is not there yet or when none of
    // the places below fits.
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    if (!main || !strip)
        return;
    GdkRectangle frame;
    // The frame includes the window manager's decorations, so a dialog placed at its edge does not
    // cover them.
    gdk_window_get_frame_extents(main, &frame);
    int strip_x = 0, strip_y = 0;
    // Gives the border's position on the screen, which can be compared with the frame and the
    // monitor; the allocation below is used only for its width.
    gdk_window_get_origin(strip, &strip_x, &strip_y);
    GtkAllocation strip_size;
    gtk_widget_get_allocation(border, &strip_size);
    GdkScreen *screen = gtk_widget_get_screen(window_main);
    GdkRectangle monitor;
    gdk_screen_get_monitor_geometry(screen, gdk_screen_get_monitor_at_window(screen, main),
                                    &monitor);
    GtkRequisition size;
    gtk_widget_size_request(dialog, &size);
    // Left edges to try, best first. On a monitor from 0 to 1920 with a dialog 400 wide, a main
    // window from 200 to 1200 gives 1200, which fits. A window from 800 to 1800 would give 1800,
    // ending at 2200, so the left side is taken: 800 - 400 = 400.
    const int places[] = {frame.x + frame.width, frame.x - size.width,
                          strip_x + strip_size.width, strip_x - size.width};
    for (int x : places)
        if (x >= monitor.x && x + size.width <= monitor.x + monitor.width) {
            // Lines up the dialog's top with the main window's but keeps it on the monitor: with a
            // height of 1080, a dialog 500 high and a frame at 700, y becomes 580. The inner max
            // keeps the upper bound from falling below the lower one, which std::clamp does not
            // allow, so a dialog taller than the monitor starts at its top.
            const int y = std::clamp(frame.y, monitor.y,
                                     std::max(monitor.y, monitor.y + monitor.height - size.height));
            // Centring on the parent has to be switched off, or it would compete with the position
            // given next.
            gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_NONE);
            gtk_window_move(GTK_WINDOW(dialog), x, y);
            return;
        }
}

}  // namespace

// Blocks in a nested main loop until the dialog is answered, and calls `preview` from inside that
// loop. A result other than OK gives nullopt, and nothing here takes back the last preview, so the
// caller has to deal with what its border then shows.
std::optional<RampChoice> ramp_dialog_run(int side, RasterLineRange lines,
                                          const std::function<void(const RampChoice &)> &preview)
{
    GtkWidget *border = side == side_left ? drawingarea_left_border : drawingarea_right_border;
    RampDialog d;
    d.preview = &preview;
    build(d, side, lines, ramp_settings);
    // From here on changes count. The call that follows gives the opening preview and also brings
    // the preset label and the period field in line with the settings.
    d.built = true;
    on_changed(d);
    place_beside_border(d.dialog, border);
    const int response = gtk_dialog_run(GTK_DIALOG(d.dialog));
    // A number typed into a field counts even when the dialog was confirmed from there by
    // a key that left the field no chance to take it.
    for (GtkWidget *spin : {d.first, d.last, d.period})
        gtk_spin_button_update(GTK_SPIN_BUTTON(spin));
    // Read after the fields have taken their typed text and before the dialog is destroyed,
    // because the choice exists only in the widgets.
    const RampChoice choice = read_choice(d);
    if (response == GTK_RESPONSE_OK)
        ramp_settings = read_settings(d);
    // gtk_dialog_run leaves the dialog in existence, so it is destroyed here for either answer,
    // while `d`, which its handlers point to, is still alive.
    gtk_widget_destroy(d.dialog);
    if (response != GTK_RESPONSE_OK)
        return std::nullopt;
    return choice;
}
