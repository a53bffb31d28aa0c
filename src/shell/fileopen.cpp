// SPDX-License-Identifier: GPL-2.0-or-later
// The file choosers. Each starts in its remembered folder (without one beside the work,
// else at home), remembers the folder it was confirmed in, and hands the chosen path to its
// caller; the picture chooser also shows the picture under the cursor and remembers which
// filter was current. The emulator chooser starts at the chosen program and remembers no
// folder; it can also send the emulator back to the PATH.
#include "shell/fileopen.h"

#include <array>
#include <memory>
#include <span>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "picture/hiresdecoder.h"
#include "shell/filenames.h"
#include "shell/options.h"
#include "shell/state.h"

namespace {

// The filter last current in the picture chooser: 0 supported images, 1 PRG files, 2 all
// files. Kept for the run only.
int filter_lastopen = 0;

enum { filter_images, filter_prg, filter_all };

constexpr const char *image_patterns[] = {"*.ip64h", "*.ish", "*.aas", "*.art", "*.hpi",
                                          "*.dd",    "*.ddl", "*.ocp", "*.a64", "*.blp",
                                          "*.pi",    "*.koa", "*.kla", "*.vid", "*.pet"};
constexpr const char *prg_patterns[] = {"*.PRG", "*.Prg", "*.prg"};
constexpr const char *project_patterns[] = {"*.INI", "*.Ini", "*.ini"};
constexpr const char *png_patterns[] = {"*.PNG", "*.Png", "*.png"};
constexpr const char *music_patterns[] = {"*.SID", "*.Sid", "*.sid"};
constexpr const char *all_patterns[] = {"*"};
constexpr const char *binary_patterns[] = {"*.BIN", "*.Bin", "*.bin"};
constexpr const char *acme_patterns[] = {"*.a", "*.asm", "*.s", "*.A", "*.ASM", "*.S"};
constexpr const char *asm_patterns[] = {"*.asm", "*.s", "*.ASM", "*.S"};
constexpr const char *c_patterns[] = {"*.c", "*.h", "*.C", "*.H"};
constexpr const char *d64_patterns[] = {"*.D64", "*.d64"};

// Where the emulator chooser starts without a chosen program: where packages put programs.
constexpr char system_programs_folder[] = "/usr/bin";
// The response of the emulator chooser's "Look on PATH" button.
constexpr int response_look_on_path = 1;

struct ChooserFilter {
    const char *name;  // untranslated; the blanks around it are part of the name shown
    std::span<const char *const> patterns;
};

constexpr ChooserFilter all_files_filter = {N_("  All files (*) "), all_patterns};

// In the order of filter_images, filter_prg, filter_all.
constexpr ChooserFilter picture_filters[] = {
    {N_("  Supported image files "
        "(.ip64h;.ish;.aas;.art;.hpi;.dd;.ddl;.ocp;.a64;.blp;.pi;.koa;.kla;.vid;.pet) "),
     image_patterns},
    {N_("  Image files as non-executable PRG files (.prg) "), prg_patterns},
    all_files_filter,
};
constexpr ChooserFilter project_filters[] = {
    {N_("  Project files (.ini) "), project_patterns},
    all_files_filter,
};
constexpr ChooserFilter png_filters[] = {
    {N_("  PNG files (.png) "), png_patterns},
    all_files_filter,
};
constexpr ChooserFilter music_filters[] = {
    {N_("  SID tunes (.sid) "), music_patterns},
    all_files_filter,
};
constexpr ChooserFilter executable_filters[] = {
    {N_("  PRG files (.prg) "), prg_patterns},
    all_files_filter,
};
// In the order of FileopenTablesFilter.
constexpr ChooserFilter tables_filters[] = {
    {N_("  Binary tables (.bin) "), binary_patterns},
    {N_("  Binary tables with a load address (.prg) "), prg_patterns},
    {N_("  ACME source (.a; .asm; .s) "), acme_patterns},
    {N_("  64tass source (.asm; .s) "), asm_patterns},
    {N_("  KickAssembler source (.asm; .s) "), asm_patterns},
    {N_("  ca65 source (.s; .asm) "), asm_patterns},
    {N_("  C source (.c; .h) "), c_patterns},
    all_files_filter,
};
static_assert(std::size(tables_filters) == fileopen_tables_all + 1);
constexpr ChooserFilter disk_image_filters[] = {
    {N_("  D64 disk images (.d64) "), d64_patterns},
    all_files_filter,
};

struct Chooser {
    GtkFileChooserAction action;  // open or save
    const char *title;            // untranslated
    std::span<const ChooserFilter> filters;
    char **folder;       // the remembered start folder, replaced after a confirmed choice
    int *filter_memory;  // the filter to make current and to remember, or none
    bool preview;        // shows the picture under the cursor
    // The filter to make current, by its place in `filters`, and afterwards the one current
    // at confirmation; or none.
    int *filter_index = nullptr;
};

const Chooser picture_chooser = {GTK_FILE_CHOOSER_ACTION_OPEN, N_("Select a picture file"),
                                 picture_filters, &options_picture_dir_string,
                                 &filter_lastopen, true};
const Chooser project_open_chooser = {GTK_FILE_CHOOSER_ACTION_OPEN, N_("Open a project file"),
                                      project_filters, &options_picture_dir_string, nullptr,
                                      false};
const Chooser project_save_chooser = {GTK_FILE_CHOOSER_ACTION_SAVE, N_("Save project file"),
                                      project_filters, &options_picture_dir_string, nullptr,
                                      false};
const Chooser png_chooser = {GTK_FILE_CHOOSER_ACTION_SAVE, N_("Save screenshot file"),
                             png_filters, &options_export_png_dir_string, nullptr, false};
// Tunes are looked for where the pictures are.
const Chooser music_chooser = {GTK_FILE_CHOOSER_ACTION_OPEN, N_("Choose a SID tune"),
                               music_filters, &options_picture_dir_string, nullptr, false};
const Chooser executable_chooser = {GTK_FILE_CHOOSER_ACTION_SAVE, N_("Save executable file"),
                                    executable_filters, &options_export_dir_string, nullptr,
                                    false};
const Chooser disk_image_chooser = {GTK_FILE_CHOOSER_ACTION_SAVE, N_("Save disk image file"),
                                    disk_image_filters, &options_export_dir_string, nullptr,
                                    false};

// A name as the chooser's name field takes it.
struct ChooserName {
    StringHolder shown;  // UTF-8
    bool exact;          // the chooser turns `shown` back into the very bytes of the name
};

ChooserName chooser_name_of(const char *name)
{
    StringHolder utf8(g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr));
    if (utf8) {
        const StringHolder back(g_filename_from_utf8(utf8.get(), -1, nullptr, nullptr, nullptr));
        if (back && g_str_equal(back.get(), name))
            return {std::move(utf8), true};
    }
    return {StringHolder(g_filename_display_name(name)), false};
}

// The name the chooser lists for the file at `path` (as its completion puts it in the name
// field), in the file-name encoding as the chooser turns it into a path; none when there is
// no such file.
StringHolder chooser_listed_name(const char *path)
{
    const std::unique_ptr<GFile, GObjectUnrefDeleter> file(g_file_new_for_path(path));
    const std::unique_ptr<GFileInfo, GObjectUnrefDeleter> info(
        g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                          G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return {};
    return StringHolder(
        g_filename_from_utf8(g_file_info_get_display_name(info.get()), -1, nullptr, nullptr,
                             nullptr));
}

// The path the user meant by `chosen`: the proposed name's own bytes when the chooser was
// confirmed with the name it showed for it, or with the name it lists for that file, both
// of which stand in for bytes it cannot show. Empty when that name's file exists and the
// user keeps it; the chooser asked only about the name it showed.
StringHolder chooser_meant_path(StringHolder chosen, const char *proposed, const ChooserName &name)
{
    if (!proposed || name.exact)
        return chosen;
    const StringHolder folder(g_path_get_dirname(chosen.get()));
    StringHolder meant(g_build_filename(folder.get(), proposed, nullptr));
    const StringHolder base(g_path_get_basename(chosen.get()));
    const StringHolder shown(
        g_filename_from_utf8(name.shown.get(), -1, nullptr, nullptr, nullptr));
    const StringHolder listed = chooser_listed_name(meant.get());
    const auto is_base = [&](const StringHolder &candidate) {
        return candidate && g_str_equal(base.get(), candidate.get());
    };
    if (!is_base(shown) && !is_base(listed))
        return chosen;
    if (!filenames_may_replace(meant.get(), chosen.get()))
        return {};
    return meant;
}

// Where a chooser without a remembered folder starts: beside the project, else beside the
// picture, else at home; never on the toolkit's view of recently used files, where a typed
// path opens nothing and Save asks for a folder first.
StringHolder default_start_folder()
{
    for (const char *work_file : {utf8_path_and_filename_project, utf8_path_and_filename_picture})
        if (work_file)
            return StringHolder(g_path_get_dirname(work_file));
    return StringHolder(g_strdup(g_get_home_dir()));
}

// The common shell of both chooser kinds: no parent, modal, centred, the buttons at the
// end of the action area with the affirmative one as default.
GtkWidget *new_chooser_shell(const char *title, GtkFileChooserAction action,
                             const char *affirmative_stock)
{
    GtkWidget *dialog = gtk_file_chooser_dialog_new(title, nullptr, action, nullptr, nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(dialog), 5);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(dialog), GDK_WINDOW_TYPE_HINT_DIALOG);
    GtkWidget *action_area = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
    gtk_button_box_set_layout(GTK_BUTTON_BOX(action_area), GTK_BUTTONBOX_END);
    gtk_dialog_add_button(GTK_DIALOG(dialog), GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL);
    GtkWidget *affirmative =
        gtk_dialog_add_button(GTK_DIALOG(dialog), affirmative_stock, GTK_RESPONSE_OK);
    gtk_widget_set_can_default(affirmative, TRUE);
    gtk_widget_grab_default(affirmative);
    return dialog;
}

// Runs one chooser modally; 1 with the chosen path in *path, 0 when it was not confirmed.
int run_chooser(const Chooser &chooser, const char *proposed_name, char **path)
{
    GtkWidget *dialog = chooser.action == GTK_FILE_CHOOSER_ACTION_SAVE
                            ? create_filechooserdialog_save()
                            : create_filechooserdialog_open();
    GtkFileChooser *file_chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_title(GTK_WINDOW(dialog), _(chooser.title));

    // Kept to tell afterwards which filter was current; the picture chooser has the most.
    std::array<GtkFileFilter *, std::size(tables_filters)> filters = {};
    static_assert(std::size(tables_filters) >= std::size(picture_filters));
    for (std::size_t i = 0; i < chooser.filters.size(); ++i) {
        GtkFileFilter *filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, _(chooser.filters[i].name));
        for (const char *pattern : chooser.filters[i].patterns)
            gtk_file_filter_add_pattern(filter, pattern);
        gtk_file_chooser_add_filter(file_chooser, filter);
        if (i < filters.size())
            filters[i] = filter;
    }
    if (chooser.filter_index && *chooser.filter_index >= 0 &&
        std::size_t(*chooser.filter_index) < chooser.filters.size())
        gtk_file_chooser_set_filter(file_chooser, filters[*chooser.filter_index]);

    if (int *memory = chooser.filter_memory) {
        const int current = *memory == filter_images ? filter_images
                            : *memory == filter_all  ? filter_all
                                                     : filter_prg;
        gtk_file_chooser_set_filter(file_chooser, filters[current]);
    }
    if (chooser.preview) {
        GtkWidget *preview = gtk_image_new();
        gtk_file_chooser_set_preview_widget(file_chooser, preview);
        g_signal_connect(dialog, "update-preview", G_CALLBACK(fileopen_update_hires_preview_cb),
                         preview);
    }
    gtk_file_chooser_set_current_folder(file_chooser, fileopen_start_folder(*chooser.folder).get());
    const ChooserName name =
        proposed_name ? chooser_name_of(proposed_name) : ChooserName{nullptr, true};
    if (chooser.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
        if (proposed_name)
            gtk_file_chooser_set_current_name(file_chooser, name.shown.get());
        gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
    }

    char *chosen = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK
                       ? gtk_file_chooser_get_filename(file_chooser)
                       : nullptr;
    // A confirmed item without a local file name (a remote location) counts as cancelled.
    if (!chosen) {
        gtk_widget_destroy(dialog);
        return 0;
    }

    // The folder shown at confirmation; a view without one (recently used files) leaves
    // the folder of the chosen file.
    char *folder = gtk_file_chooser_get_current_folder(file_chooser);
    g_free(*chooser.folder);
    *chooser.folder = folder ? folder : g_path_get_dirname(chosen);

    if (int *memory = chooser.filter_memory) {
        GtkFileFilter *current = gtk_file_chooser_get_filter(file_chooser);
        *memory = current == filters[filter_images] ? filter_images
                  : current == filters[filter_prg]  ? filter_prg
                                                    : filter_all;
    }
    if (int *index = chooser.filter_index) {
        GtkFileFilter *current = gtk_file_chooser_get_filter(file_chooser);
        for (std::size_t i = 0; i < chooser.filters.size(); ++i)
            if (filters[i] == current)
                *index = int(i);
    }
    gtk_widget_destroy(dialog);
    StringHolder meant = chooser_meant_path(StringHolder(chosen), proposed_name, name);
    if (!meant)
        return 0;
    *path = meant.release();
    return 1;
}

}  // namespace

GtkWidget *create_filechooserdialog_open()
{
    return new_chooser_shell(_("Open picture file"), GTK_FILE_CHOOSER_ACTION_OPEN,
                             GTK_STOCK_OPEN);
}

GtkWidget *create_filechooserdialog_save()
{
    return new_chooser_shell(_("Save work to file"), GTK_FILE_CHOOSER_ACTION_SAVE,
                             GTK_STOCK_SAVE);
}

StringHolder fileopen_start_folder(const char *remembered)
{
    return remembered ? StringHolder(g_strdup(remembered)) : default_start_folder();
}

int fileopen_open_picture_file(char **path)
{
    return run_chooser(picture_chooser, nullptr, path);
}

int fileopen_open_project_file(char **path)
{
    return run_chooser(project_open_chooser, nullptr, path);
}

int fileopen_save_project_file(const char *proposed_name, char **path)
{
    return run_chooser(project_save_chooser, proposed_name, path);
}

int fileopen_save_png_file(const char *proposed_name, char **path)
{
    return run_chooser(png_chooser, proposed_name, path);
}

int fileopen_save_executable_file(const char *proposed_name, char **path)
{
    return run_chooser(executable_chooser, proposed_name, path);
}

int fileopen_open_music_file(const char *current, char **path)
{
    if (!current || !g_file_test(current, G_FILE_TEST_IS_REGULAR))
        return run_chooser(music_chooser, nullptr, path);
    // A chooser of its own, started at the tune: the remembered folder is the pictures'.
    const StringHolder folder(g_path_get_dirname(current));
    char *remembered = g_strdup(folder.get());
    Chooser at_tune = music_chooser;
    at_tune.folder = &remembered;
    const int chosen = run_chooser(at_tune, nullptr, path);
    g_free(remembered);
    return chosen;
}

int fileopen_save_tables_file(const char *proposed_name, char **path, int *filter)
{
    Chooser tables_chooser = {GTK_FILE_CHOOSER_ACTION_SAVE, N_("Save raster tables file"),
                              tables_filters, &options_export_dir_string, nullptr, false};
    tables_chooser.filter_index = filter;
    return run_chooser(tables_chooser, proposed_name, path);
}

int fileopen_save_disk_image_file(const char *proposed_name, char **path)
{
    return run_chooser(disk_image_chooser, proposed_name, path);
}

FileopenEmulatorChoice fileopen_choose_emulator_program(const char *current, char **path)
{
    GtkWidget *dialog = new_chooser_shell(_("Choose the emulator program"),
                                          GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_OPEN);
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
    GtkWidget *look_on_path =
        gtk_dialog_add_button(GTK_DIALOG(dialog), _("_Look on PATH"), response_look_on_path);
    // Apart from Cancel and Open, at the other end of the buttons.
    gtk_button_box_set_child_secondary(
        GTK_BUTTON_BOX(gtk_dialog_get_action_area(GTK_DIALOG(dialog))), look_on_path, TRUE);
    gtk_widget_set_tooltip_text(look_on_path,
                                _("Forget the chosen program and look for the emulator on the "
                                  "PATH"));
    if (current && g_file_test(current, G_FILE_TEST_EXISTS)) {
        gtk_file_chooser_set_filename(chooser, current);
    } else {
        const StringHolder folder(current ? g_path_get_dirname(current)
                                          : g_strdup(system_programs_folder));
        gtk_file_chooser_set_current_folder(chooser, folder.get());
    }

    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    char *chosen =
        response == GTK_RESPONSE_OK ? gtk_file_chooser_get_filename(chooser) : nullptr;
    gtk_widget_destroy(dialog);
    if (response == response_look_on_path)
        return FileopenEmulatorChoice::look_on_path;
    // A confirmed item without a local file name (a remote location) counts as cancelled.
    if (!chosen)
        return FileopenEmulatorChoice::cancelled;
    *path = chosen;
    return FileopenEmulatorChoice::program;
}

void fileopen_update_hires_preview_cb(GtkFileChooser *chooser, gpointer preview)
{
    const StringHolder filename(gtk_file_chooser_get_preview_filename(chooser));
    if (!filename) {
        gtk_file_chooser_set_preview_widget_active(chooser, FALSE);
        return;
    }
    // No record is given, so the loaded picture and its record stay as they are.
    GdkPixbuf *decoded_pixbuf = nullptr;
    GError *error = nullptr;
    const gboolean decoded =
        hiresdecoder_decode_hires_screen_file(filename.get(), 0, options_palette, &decoded_pixbuf,
                                              nullptr, &error);
    g_clear_error(&error);
    if (const PixbufHolder pixbuf{decoded_pixbuf})
        gtk_image_set_from_pixbuf(GTK_IMAGE(preview), pixbuf.get());
    gtk_file_chooser_set_preview_widget_active(chooser, decoded);
}
