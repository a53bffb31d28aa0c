// SPDX-License-Identifier: GPL-2.0-or-later
// "Export raster tables...": the two colour tables of the bars for a coder's own program, in
// the format the chosen name's ending tells, else the chooser's filter, else the user's
// answer to a question.
#include <optional>
#include <string>
#include <vector>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "core/pending_file.h"
#include "export/executable.h"
#include "export/tables.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/export_target.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/state.h"
#include "shell/window_work.h"

namespace {

// What the tables are written as: a format, and for a PRG file its load address.
struct TableChoice {
    TableFormat format;
    std::optional<guint16> load_address;
};

// Each choice of the chooser's filters and of the question, with what it is called there
// and the type the list of recent files gives its file.
struct ChoiceInfo {
    int filter;  // FileopenTablesFilter
    TableChoice choice;
    const char *extension;
    const char *label;  // untranslated
    const char *mime_type;
};

const ChoiceInfo choices[] = {
    {fileopen_tables_binary, {TableFormat::binary, std::nullopt}, ".bin", N_("Binary data"),
     "application/octet-stream"},
    {fileopen_tables_prg, {TableFormat::binary, tables_default_load_address}, ".prg",
     N_("Binary data with a load address"), recent_program_type},
    {fileopen_tables_acme, {TableFormat::acme, std::nullopt}, ".a", N_("ACME source"),
     "text/x-asm"},
    {fileopen_tables_64tass, {TableFormat::tass64, std::nullopt}, ".asm", N_("64tass source"),
     "text/x-asm"},
    {fileopen_tables_kickass, {TableFormat::kickass, std::nullopt}, ".asm",
     N_("KickAssembler source"), "text/x-asm"},
    {fileopen_tables_ca65, {TableFormat::ca65, std::nullopt}, ".s", N_("ca65 source"),
     "text/x-asm"},
    {fileopen_tables_c, {TableFormat::c, std::nullopt}, ".c", N_("C array"), "text/x-csrc"},
};

// The filter of the chooser when it was last confirmed; kept for the run only.
int tables_filter = fileopen_tables_binary;

// The choice of a filter; none for "All files".
const ChoiceInfo *choice_of_filter(int filter)
{
    for (const ChoiceInfo &c : choices)
        if (c.filter == filter)
            return &c;
    return nullptr;
}

bool is_source(const ChoiceInfo &c)
{
    return c.choice.format != TableFormat::binary && c.choice.format != TableFormat::c;
}

// Asks which format the tables in `name` are to have; none when the user cancelled. Only the
// assemblers are offered when the name's ending says it is assembler source.
const ChoiceInfo *ask_choice(const char *name, bool source)
{
    GtkWidget *dialog = controls_new_ok_cancel_dialog(_("Raster table format"));
    GtkWidget *box = gtk_vbox_new(FALSE, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 6);
    const StringHolder shown(g_filename_display_basename(name));
    const StringHolder question(
        g_strdup_printf(source ? _("For which assembler is the source \"%s\"?")
                               : _("The name \"%s\" does not tell the tables' format. Which "
                                   "should they have?"),
                        shown.get()));
    GtkWidget *label = gtk_label_new(question.get());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    GtkWidget *combo = gtk_combo_box_text_new();
    gtk_widget_set_name(combo, "combobox_table_format");
    std::vector<const ChoiceInfo *> offered;
    for (const ChoiceInfo &c : choices)
        if (!source || is_source(c)) {
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), _(c.label));
            offered.push_back(&c);
        }
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), 0);
    gtk_box_pack_start(GTK_BOX(box), combo, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), box, TRUE,
                       TRUE, 0);
    gtk_widget_show_all(dialog);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    const int active = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
    gtk_widget_destroy(dialog);
    if (response != GTK_RESPONSE_OK || active < 0)
        return nullptr;
    return offered[std::size_t(active)];
}

// The choice for the name `chosen` confirmed with the filter `filter` current, and whether
// the choice's ending is to be added to the name; none when the user was asked and cancelled.
const ChoiceInfo *choose(const char *chosen, int filter, bool &append)
{
    append = false;
    const ChoiceInfo *filtered = choice_of_filter(filter);
    switch (tables_ending_of(chosen)) {
    case TableEnding::binary:
        return choice_of_filter(fileopen_tables_binary);
    case TableEnding::program:
        return choice_of_filter(fileopen_tables_prg);
    case TableEnding::c:
        return choice_of_filter(fileopen_tables_c);
    case TableEnding::source:
        return filtered && is_source(*filtered) ? filtered : ask_choice(chosen, true);
    case TableEnding::unknown:
        break;
    }
    append = true;
    return filtered ? filtered : ask_choice(chosen, false);
}

}  // namespace

void on_menuitem_export_tables_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const ChoiceInfo *remembered = choice_of_filter(tables_filter);
    const StringHolder proposed = export_target_proposed_name(
        options_export_dir_string, remembered ? remembered->extension : ".bin");
    char *chosen = nullptr;
    int filter = tables_filter;
    if (fileopen_save_tables_file(proposed.get(), &chosen, &filter) != 1)
        return;
    const StringHolder chosen_path(chosen);
    tables_filter = filter;
    bool append = false;
    const ChoiceInfo *choice = choose(chosen, filter, append);
    if (!choice)
        return;
    const StringHolder target(append ? g_strconcat(chosen, choice->extension, nullptr)
                                     : g_strdup(chosen));
    if (!export_target_accept(target.get()) || !filenames_may_replace(target.get(), chosen))
        return;

    ExportTable left, right;
    export_get_tables(window_work_bars(), border_color_index, left, right);
    const std::string bytes = tables_build(choice->choice.format, left, right,
                                           border_color_index, choice->choice.load_address);
    PendingFile file(target.get());
    GError *error = nullptr;
    if (!file.write(bytes, &error) || !file.commit(&error)) {
        controls_report_gerror(error);
        return;
    }
    recent_add(target.get(), choice->mime_type);
    const StringHolder done(g_strdup_printf(_("Raster tables exported as %s"), _(choice->label)));
    controls_report_info(done.get());
}
