// SPDX-License-Identifier: GPL-2.0-or-later
// The command line. Without export options the editor starts as usual and opens the one
// file it may be given; with them it exports a project or a picture and ends, without a
// window and without a display, and neither reads nor writes the settings file: a build
// that runs it must not depend on how the editor was last used.
#include "shell/cmdline.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <glib/gi18n.h>
#include <gtk/gtk.h>

#include "bars/bars.h"
#include "core/holders.h"
#include "core/pending_file.h"
#include "core/same_file.h"
#include "export/disk.h"
#include "export/executable.h"
#include "export/image.h"
#include "export/outside_cruncher.h"
#include "export/screenshot.h"
#include "export/tables.h"
#include "export/work.h"
#include "picture/c64pixbufs.h"
#include "shell/callbacks.h"
#include "shell/startup.h"

namespace {

constexpr int status_failed = 1;
constexpr int status_bad_usage = 2;

constexpr const char *palette_names[] = {"pepto", "high-contrast", "pixcen", "ccs64",
                                         "colodore"};

// The values of the command-line arguments, as GLib's parser leaves them.
struct Arguments {
    gboolean version = FALSE;
    char *export_prg = nullptr;
    char *export_png = nullptr;
    char *export_tables = nullptr;
    char *table_format = nullptr;
    char *load_address = nullptr;
    char *export_d64 = nullptr;
    char *project = nullptr;
    char *picture = nullptr;
    char *base = nullptr;
    gboolean reencode = FALSE;
    char *palette = nullptr;
    char *cruncher = nullptr;
    char *input_mode = nullptr;
    char *music = nullptr;
    char *song = nullptr;
    char **files = nullptr;
};

Arguments arguments;

// What an export is asked for, once the options have been checked.
struct ExportRequest {
    int palette = 0;
    std::optional<int> base;
    std::optional<ExportCruncher> cruncher;  // none named: the default of the program's folder
    BarForm form = BarForm::lists;           // the extended input mode, as a fresh editor's
    std::optional<int> song;                 // none named: the project's, or the tune's own
    TableFormat table_format = TableFormat::binary;
    std::optional<guint16> load_address;  // the binary tables' PRG header
};

// Whether the options ask for any export.
bool exporting()
{
    return arguments.export_prg || arguments.export_png || arguments.export_tables ||
           arguments.export_d64;
}

int report_usage_error(const std::string &message)
{
    g_printerr("%s: %s\n", g_get_prgname(), message.c_str());
    g_printerr(_("Try \"%s --help\" for more information.\n"), g_get_prgname());
    return status_bad_usage;
}

// "velmora: FILE: message" on standard error, the form of every failed export and of
// every warning.
void report_about_file(const char *file, const char *message)
{
    const StringHolder name(g_filename_display_name(file));
    g_printerr("%s: %s: %s\n", g_get_prgname(), name.get(), message);
}

int report_failure(const char *file, const char *message)
{
    report_about_file(file, message);
    return status_failed;
}

int report_failure(const char *file, GError *error)
{
    report_failure(file, error->message);
    g_error_free(error);
    return status_failed;
}

// An address 0 to 65535: hexadecimal after "$" or "0x", else decimal. A decimal number with
// a leading 0 is refused: "0801" is more likely meant as $0801 than as 801.
std::optional<guint16> parse_address(const char *text)
{
    int base = 10;
    if (text[0] == '$') {
        text += 1;
        base = 16;
    } else if (g_str_has_prefix(text, "0x") || g_str_has_prefix(text, "0X")) {
        text += 2;
        base = 16;
    }
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = g_ascii_strtoull(text, &end, guint(base));
    if (errno != 0 || end == text || *end != '\0' || !g_ascii_isxdigit(text[0]) || value > 0xFFFF ||
        (base == 10 && text[0] == '0' && text[1] != '\0'))
        return std::nullopt;
    return guint16(value);
}

// A decimal number from `low` to `high`, the whole text; nothing for anything else.
std::optional<int> parse_number(const char *text, long low, long high)
{
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

// The format of the tables: the one named, else the one the target's ending tells; a PRG
// file loads at the address given, else at the usual one.
std::optional<std::string> check_table_options(ExportRequest &request)
{
    if (!arguments.export_tables) {
        if (arguments.table_format || arguments.load_address)
            return std::string(_("--table-format and --load-address are for --export-tables"));
        return std::nullopt;
    }
    const TableEnding ending = tables_ending_of(arguments.export_tables);
    if (arguments.table_format) {
        const std::optional<TableFormat> format = tables_format_of_name(arguments.table_format);
        if (!format)
            return std::string(_("--table-format takes bin, acme, 64tass, kickass, ca65 or c"));
        request.table_format = *format;
    } else if (ending == TableEnding::binary || ending == TableEnding::program) {
        request.table_format = TableFormat::binary;
    } else if (ending == TableEnding::c) {
        request.table_format = TableFormat::c;
    } else if (ending == TableEnding::source) {
        return std::string(_("Give --table-format acme, 64tass, kickass or ca65: the name's "
                             "ending does not tell which assembler the source is for"));
    } else {
        return std::string(_("Give --table-format: only the endings .bin, .prg, .c and .h tell "
                             "the tables' format"));
    }
    if (arguments.load_address) {
        if (request.table_format != TableFormat::binary)
            return std::string(_("--load-address is for the binary tables"));
        request.load_address = parse_address(arguments.load_address);
        if (!request.load_address)
            return std::string(_("--load-address takes an address from 0 to 65535, such as "
                                 "$C000 or 49152"));
    } else if (request.table_format == TableFormat::binary && ending == TableEnding::program) {
        request.load_address = tables_default_load_address;
    }
    return std::nullopt;
}

// Checks the export options; an error message when they do not fit together.
std::optional<std::string> check_export_options(ExportRequest &request)
{
    if (!exporting()) {
        if (arguments.project || arguments.picture || arguments.base || arguments.palette ||
            arguments.cruncher || arguments.reencode || arguments.input_mode || arguments.music ||
            arguments.song || arguments.table_format || arguments.load_address)
            return std::string(_("These options need --export-prg, --export-png, "
                                 "--export-tables or --export-d64"));
        return std::nullopt;
    }
    if (!arguments.project == !arguments.picture)
        return std::string(_("Give either --project FILE or --picture FILE to export"));
    if (arguments.files)
        return std::string(_("An export opens no other file"));
    if (arguments.base) {
        if (arguments.project)
            return std::string(_("--base is for --picture: a project has its own base colour"));
        request.base = parse_number(arguments.base, 0, 15);
        if (!request.base)
            return std::string(_("--base takes a colour number from 0 to 15"));
    }
    if (arguments.song) {
        if (!arguments.music && !arguments.project)
            return std::string(_("--song is for a tune: give --music FILE or a project with one"));
        request.song = parse_number(arguments.song, 1, 256);
        if (!request.song)
            return std::string(_("--song takes a sub-tune number from 1 to 256"));
    }
    if (arguments.palette) {
        int found = -1;
        for (int i = 0; i < int(std::size(palette_names)); ++i)
            if (g_str_equal(arguments.palette, palette_names[i]))
                found = i;
        if (found < 0)
            return std::string(
                _("--palette takes pepto, high-contrast, pixcen, ccs64 or colodore"));
        request.palette = found;
    }
    if (arguments.input_mode) {
        if (g_str_equal(arguments.input_mode, "extended"))
            request.form = BarForm::lists;
        else if (g_str_equal(arguments.input_mode, "compact"))
            request.form = BarForm::lines;
        else
            return std::string(_("--input-mode takes extended or compact"));
    }
    if (const std::optional<std::string> problem = check_table_options(request))
        return problem;
    if (!arguments.cruncher)
        return std::nullopt;
    if (g_str_equal(arguments.cruncher, "exomizer"))
        request.cruncher = ExportCruncher::outside;
    else if (g_str_equal(arguments.cruncher, "builtin"))
        request.cruncher = ExportCruncher::builtin;
    else if (g_str_equal(arguments.cruncher, "none"))
        request.cruncher = ExportCruncher::none;
    else
        return std::string(_("--cruncher takes exomizer, builtin or none"));
    return std::nullopt;
}

// Takes the work from the project or the picture the options name, with the bars in the
// form of the input mode, as a fresh editor in that mode reads them.
bool load_work(const ExportRequest &request, Work &work)
{
    GError *error = nullptr;
    if (arguments.picture) {
        if (!work_read_picture(arguments.picture, request.form, request.palette, work, &error)) {
            report_failure(arguments.picture, error);
            return false;
        }
        if (request.base)
            work.base_color = *request.base;
        return true;
    }
    std::string failed_file;
    std::vector<std::string> problems;
    const gboolean read = work_read_project(arguments.project, request.form, request.palette,
                                            work, problems, failed_file, &error);
    // A damaged project is exported with what could be read of it.
    for (const std::string &problem : problems)
        report_about_file(arguments.project, problem.c_str());
    if (!read)
        report_failure(failed_file.c_str(), error);
    return read;
}

// The cruncher when none is named: the one in the program's folder if it is there, also
// when it cannot be executed, which is then reported rather than passed over.
ExportCruncher default_cruncher(const char *folder)
{
    const StringHolder program(g_build_filename(folder, outside_cruncher_name, nullptr));
    return g_file_test(program.get(), G_FILE_TEST_EXISTS) ? ExportCruncher::outside
                                                           : ExportCruncher::none;
}

// FALSE, once reported, when a target is the picture, the project, the tune (the one
// --music names, else the project's) or another target.
bool check_targets(const Work &work)
{
    const char *const targets[] = {arguments.export_prg, arguments.export_png,
                                   arguments.export_tables, arguments.export_d64};
    const char *music = arguments.music;
    if (!music && !work.extras.music.empty())
        music = work.extras.music.c_str();
    for (const char *target : targets) {
        for (const char *other : targets) {
            GError *error = nullptr;
            if (target && !same_file_check_target(target,
                                                  {work.picture_path.c_str(), arguments.project,
                                                   other == target ? nullptr : other, music},
                                                  &error)) {
                report_failure(target, error);
                return false;
            }
        }
    }
    return true;
}

// The exports the options ask for. Every file is made complete beside its target before
// any replaces its target, so a failure leaves every target as it was; a target that is one
// of the files the work is read from, or two targets in one, is refused before anything is
// written.
int run_export(const ExportRequest &request, const char *argv0)
{
    const StringHolder folder(startup_find_app_folder(argv0));
    c64pixbufs_module_init();
    Work work;
    if (!load_work(request, work) || !check_targets(work))
        return status_failed;

    std::optional<PendingFile> prg, png, tables, disk;
    GError *error = nullptr;
    // The program of the PRG file and of the disk image, with the extras.
    std::vector<guint8> image;
    if (arguments.export_prg || arguments.export_d64) {
        const ExportKind kind = export_kind_of_format(work.picture.format);
        ProgramExtras extras = work.extras;
        if (arguments.music) {
            extras.music = arguments.music;
            extras.song = 0;
        }
        if (request.song)
            extras.song = *request.song;
        ExportExtras ready;
        if (request.song && extras.music.empty())
            return report_failure(arguments.project,
                                  _("--song is for a tune, and the project has none"));
        if (!extras_prepare(extras, kind, ready, &error))
            return report_failure(extras.music.c_str(), error);
        image = export_build_work_image(kind, work.picture, work.bars, work.base_color,
                                        arguments.reencode != FALSE, ready);
    }
    if (arguments.export_prg) {
        if (!export_prepare_program(prg.emplace(arguments.export_prg), image,
                                    request.cruncher.value_or(default_cruncher(folder.get())),
                                    folder.get(), &error))
            return report_failure(arguments.export_prg, error);
    }
    if (arguments.export_png &&
        !screenshot_prepare_png({work.pixbuf.get(), work.base_color, work.bars, request.palette},
                                png.emplace(arguments.export_png), &error))
        return report_failure(arguments.export_png, error);
    if (arguments.export_tables) {
        ExportTable left, right;
        export_get_tables(work.bars, work.base_color, left, right);
        if (!tables.emplace(arguments.export_tables)
                 .write(tables_build(request.table_format, left, right, work.base_color,
                                     request.load_address),
                        &error))
            return report_failure(arguments.export_tables, error);
    }
    bool disk_name_changed = false;
    std::string disk_name;
    if (arguments.export_d64) {
        disk_name = disk_name_of(arguments.project ? arguments.project : arguments.picture,
                                 disk_name_changed);
        if (!disk_prepare_image(disk.emplace(arguments.export_d64), image, disk_name,
                                request.cruncher.value_or(ExportCruncher::builtin), folder.get(),
                                &error))
            return report_failure(arguments.export_d64, error);
    }
    for (std::optional<PendingFile> *pending : {&prg, &png, &tables, &disk})
        if (*pending && !(*pending)->commit(&error))
            return report_failure((*pending)->target.c_str(), error);
    if (disk_name_changed) {
        const StringHolder note(g_strdup_printf(_("The disk and its program are named \"%s\": a "
                                                  "disk's name holds at most 16 characters, in "
                                                  "upper case, of those PETSCII has"),
                                                disk_name.c_str()));
        report_about_file(arguments.export_d64, note.get());
    }
    return 0;
}

char *file_argument;

}  // namespace

int cmdline_run(int *argc, char ***argv)
{
    const GOptionEntry entries[] = {
        {"export-prg", 0, 0, G_OPTION_ARG_FILENAME, &arguments.export_prg,
         N_("Export the work as a C64 program to OUT, without a window"), N_("OUT")},
        {"export-png", 0, 0, G_OPTION_ARG_FILENAME, &arguments.export_png,
         N_("Export the work as a PNG screenshot to OUT, without a window"), N_("OUT")},
        {"export-tables", 0, 0, G_OPTION_ARG_FILENAME, &arguments.export_tables,
         N_("Export the raster tables to OUT, without a window"), N_("OUT")},
        {"table-format", 0, 0, G_OPTION_ARG_STRING, &arguments.table_format,
         N_("The raster tables' format: bin, acme, 64tass, kickass, ca65 or c; without it the "
            "ending of OUT tells (.bin, .prg, .c, .h)"),
         N_("FORMAT")},
        {"load-address", 0, 0, G_OPTION_ARG_STRING, &arguments.load_address,
         N_("Begin the binary raster tables with this load address, as a PRG file (.prg: $C000 "
            "without it)"),
         N_("ADDRESS")},
        {"export-d64", 0, 0, G_OPTION_ARG_FILENAME, &arguments.export_d64,
         N_("Export the work as a C64 program on a disk image to OUT, without a window"),
         N_("OUT")},
        {"project", 0, 0, G_OPTION_ARG_FILENAME, &arguments.project,
         N_("The project to export"), N_("FILE")},
        {"picture", 0, 0, G_OPTION_ARG_FILENAME, &arguments.picture,
         N_("The picture to export without bars"), N_("FILE")},
        {"base", 0, 0, G_OPTION_ARG_STRING, &arguments.base,
         N_("The base colour 0 to 15 of a picture exported without a project"), N_("N")},
        {"reencode", 0, 0, G_OPTION_ARG_NONE, &arguments.reencode,
         N_("Re-encode multicolour graphics in the exported program"), nullptr},
        {"palette", 0, 0, G_OPTION_ARG_STRING, &arguments.palette,
         N_("The screenshot's palette: pepto (the default), high-contrast, pixcen, ccs64 or "
            "colodore"),
         N_("NAME")},
        {"cruncher", 0, 0, G_OPTION_ARG_STRING, &arguments.cruncher,
         N_("The program's cruncher: exomizer (the default when it is in the program's "
            "folder; on a disk image builtin is), builtin (the editor's own) or none"),
         N_("NAME")},
        {"input-mode", 0, 0, G_OPTION_ARG_STRING, &arguments.input_mode,
         N_("How a project's bars are read: extended (the default) or compact, as the "
            "editor reads them in that input mode"),
         N_("MODE")},
        {"music", 0, 0, G_OPTION_ARG_FILENAME, &arguments.music,
         N_("The SID tune the exported program plays, in place of the project's"), N_("FILE")},
        {"song", 0, 0, G_OPTION_ARG_STRING, &arguments.song,
         N_("The sub-tune it plays, from 1 (the default: the project's, else the tune's own)"),
         N_("N")},
        {"version", 0, 0, G_OPTION_ARG_NONE, &arguments.version, N_("Show the version and end"),
         nullptr},
        {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, &arguments.files, nullptr,
         N_("[FILE]")},
        {}};

    const char *argv0 = *argc > 0 ? (*argv)[0] : "velmora";
    g_set_prgname("velmora");
    GOptionContext *context = g_option_context_new(nullptr);
    g_option_context_set_summary(
        context, _("Adds raster bars to a C64 picture. FILE, a project or a picture, is opened "
                   "in the editor's window; the export options make files without a window."));
    g_option_context_set_translation_domain(context, GETTEXT_PACKAGE);
    g_option_context_add_main_entries(context, entries, GETTEXT_PACKAGE);
    // The toolkit's options are parsed here too, but no display is opened: an export
    // needs none, and the editor opens it when it starts its window.
    g_option_context_add_group(context, gtk_get_option_group(FALSE));
    GError *error = nullptr;
    const gboolean parsed = g_option_context_parse(context, argc, argv, &error);
    g_option_context_free(context);
    if (!parsed) {
        const int status = report_usage_error(error->message);
        g_error_free(error);
        return status;
    }
    if (arguments.version) {
        std::printf("velmora %s\n", VELMORA_VERSION);
        return 0;
    }

    ExportRequest request;
    if (const std::optional<std::string> problem = check_export_options(request))
        return report_usage_error(*problem);
    if (exporting())
        return run_export(request, argv0);

    if (arguments.files && g_strv_length(arguments.files) > 1)
        return report_usage_error(_("Give at most one file to open"));
    file_argument = arguments.files ? arguments.files[0] : nullptr;
    return -1;
}

void cmdline_open_file_argument()
{
    if (!file_argument)
        return;
    callbacks_open_file(file_argument);
}
