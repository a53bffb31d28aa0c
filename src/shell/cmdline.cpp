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
#include <string_view>
#include <vector>

#include <glib/gi18n.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include "export/cruncher.h"
#include "export/executable.h"
#include "export/image.h"
#include "export/sfx.h"
#include "picture/c64pixbufs.h"
#include "picture/hiresdecoder.h"
#include "raster/rasterarray.h"
#include "shell/callbacks.h"
#include "shell/holders.h"
#include "shell/keyfiles.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/screenshot.h"
#include "shell/startup.h"
#include "shell/state.h"

namespace {

constexpr int status_failed = 1;
constexpr int status_bad_usage = 2;

constexpr const char *palette_names[] = {"pepto", "high-contrast", "pixcen", "ccs64"};

enum class Cruncher { exomizer, builtin, none };

// The values of the options, as GLib's parser leaves them.
struct Options {
    gboolean version = FALSE;
    char *export_prg = nullptr;
    char *export_png = nullptr;
    char *project = nullptr;
    char *picture = nullptr;
    char *base = nullptr;
    gboolean reencode = FALSE;
    char *palette = nullptr;
    char *cruncher = nullptr;
    char **files = nullptr;
};

Options options;

// What an export is asked for, once the options have been checked.
struct ExportRequest {
    int palette = 0;
    std::optional<int> base;
    std::optional<Cruncher> cruncher;  // none named: the default of the program's folder
};

int report_usage_error(const std::string &message)
{
    g_printerr("%s: %s\n", g_get_prgname(), message.c_str());
    g_printerr(_("Try \"%s --help\" for more information.\n"), g_get_prgname());
    return status_bad_usage;
}

// "velmora: FILE: message" on standard error, the form of every failed export.
int report_failure(const char *file, const char *message)
{
    const StringHolder name(g_filename_display_name(file));
    g_printerr("%s: %s: %s\n", g_get_prgname(), name.get(), message);
    return status_failed;
}

int report_failure(const char *file, GError *error)
{
    report_failure(file, error->message);
    g_error_free(error);
    return status_failed;
}

// The cruncher when none is named: the one in the program's folder if it is there.
Cruncher default_cruncher()
{
    const StringHolder program(g_build_filename(app_folder, export_cruncher_name, nullptr));
    return g_file_test(program.get(), G_FILE_TEST_IS_EXECUTABLE) ? Cruncher::exomizer
                                                                  : Cruncher::none;
}

// Checks the export options; an error message when they do not fit together.
std::optional<std::string> check_export_options(ExportRequest &request)
{
    if (!options.export_prg && !options.export_png) {
        if (options.project || options.picture || options.base || options.palette ||
            options.cruncher || options.reencode)
            return std::string(_("These options need --export-prg or --export-png"));
        return std::nullopt;
    }
    if (!options.project == !options.picture)
        return std::string(_("Give either --project FILE or --picture FILE to export"));
    if (options.files)
        return std::string(_("An export opens no other file"));
    if (options.base) {
        if (options.project)
            return std::string(_("--base is for --picture: a project has its own base colour"));
        char *end = nullptr;
        errno = 0;
        const long base = std::strtol(options.base, &end, 10);
        if (errno != 0 || end == options.base || *end != '\0' || base < 0 || base > 15)
            return std::string(_("--base takes a colour number from 0 to 15"));
        request.base = static_cast<int>(base);
    }
    if (options.palette) {
        int found = -1;
        for (int i = 0; i < int(std::size(palette_names)); ++i)
            if (g_str_equal(options.palette, palette_names[i]))
                found = i;
        if (found < 0)
            return std::string(
                _("--palette takes pepto, high-contrast, pixcen or ccs64"));
        request.palette = found;
    }
    if (!options.cruncher)
        return std::nullopt;
    if (g_str_equal(options.cruncher, "exomizer"))
        request.cruncher = Cruncher::exomizer;
    else if (g_str_equal(options.cruncher, "builtin"))
        request.cruncher = Cruncher::builtin;
    else if (g_str_equal(options.cruncher, "none"))
        request.cruncher = Cruncher::none;
    else
        return std::string(_("--cruncher takes exomizer, builtin or none"));
    return std::nullopt;
}

// Decodes the picture into the editor's record and buffer; on failure reports it.
bool load_picture(const char *path)
{
    GError *error = nullptr;
    if (!hiresdecoder_decode_hires_screen_file(path, 0, &pixbuf_picture, &picture_data, &error)) {
        report_failure(path, error);
        return false;
    }
    picture_loaded = 1;
    if (picture_data.border_color != -1)
        border_color_index = picture_data.border_color & 15;
    return true;
}

// Takes the work from the project or the picture the options name, into the line arrays:
// without a window there are no bar lists.
bool load_work(const ExportRequest &request)
{
    interface_extended = 0;
    rasterarray_delete_all_bars();
    if (options.picture) {
        if (!load_picture(options.picture))
            return false;
        if (request.base)
            border_color_index = *request.base;
        return true;
    }
    const KeyFileHolder project(g_key_file_new());
    GError *error = nullptr;
    if (!keyfiles_load_from_file(project.get(), options.project, G_KEY_FILE_NONE, &error)) {
        report_failure(options.project, error);
        return false;
    }
    const StringHolder picture = project_picture_path(project.get(), options.project);
    if (!picture) {
        report_failure(options.project, _("The project names no picture"));
        return false;
    }
    if (!load_picture(picture.get()))
        return false;
    // As when the project is opened in the window: its base colour wins over the picture's.
    if (const std::optional<int> base = project_base_color(project.get()))
        border_color_index = *base;
    rasterarray_fill_models_from_key_file(project.get());
    return true;
}

// A file in the folder of `target`, made to be renamed over it once it is complete, so
// that `target` is never left half written.
struct PendingFile {
    std::string target;
    std::string path;

    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    explicit PendingFile(const char *target_path) : target(target_path) {}
    ~PendingFile()
    {
        if (!path.empty())
            g_unlink(path.c_str());
    }

    bool write(std::string_view bytes)
    {
        const StringHolder folder(g_path_get_dirname(target.c_str()));
        const StringHolder name(g_path_get_basename(target.c_str()));
        const StringHolder pattern(g_strdup_printf(".%s.XXXXXX", name.get()));
        StringHolder temporary(g_build_filename(folder.get(), pattern.get(), nullptr));
        // The name is taken here; the content then replaces the empty file in one step.
        const int fd = g_mkstemp(temporary.get());
        if (fd < 0)
            return fail(g_strerror(errno));
        g_close(fd, nullptr);
        path = temporary.get();
        GError *error = nullptr;
        if (!g_file_set_contents(path.c_str(), bytes.data(), gssize(bytes.size()), &error)) {
            fail(error->message);
            g_error_free(error);
            return false;
        }
        return true;
    }

    bool commit()
    {
        if (g_rename(path.c_str(), target.c_str()) != 0)
            return fail(g_strerror(errno));
        path.clear();
        return true;
    }

    bool fail(const char *message)
    {
        report_failure(target.c_str(), message);
        return false;
    }
};

// Builds the program, writes it beside its target and crunches it there.
bool prepare_prg(const ExportRequest &request, PendingFile &prg)
{
    options_reencode_graphics = options.reencode ? 1 : 0;
    const std::vector<guint8> image =
        export_build_work_image(export_kind_of_format(picture_data.format));
    const Cruncher cruncher = request.cruncher.value_or(default_cruncher());
    if (cruncher == Cruncher::builtin) {
        std::vector<guint8> program;
        GError *error = nullptr;
        if (!sfx_build(image, program, &error)) {
            report_failure(prg.target.c_str(), error);
            return false;
        }
        return prg.write({reinterpret_cast<const char *>(program.data()), program.size()});
    }
    if (!prg.write({reinterpret_cast<const char *>(image.data()), image.size()}))
        return false;
    if (cruncher == Cruncher::none)
        return true;
    GError *error = nullptr;
    if (!export_run_cruncher(app_folder, prg.path.c_str(), &error)) {
        report_failure(prg.target.c_str(), error);
        return false;
    }
    return true;
}

bool prepare_png(PendingFile &png)
{
    const SurfaceHolder surface(screenshot_new_surface());
    std::string bytes;
    GError *error = nullptr;
    if (!screenshot_encode_png(surface.get(), bytes, &error)) {
        report_failure(png.target.c_str(), error);
        return false;
    }
    return png.write(bytes);
}

// The exports the options ask for. Both files are made complete beside their targets
// before either replaces its target, so a failure leaves every target as it was.
int run_export(const ExportRequest &request, const char *argv0)
{
    app_folder = startup_find_app_folder(argv0);
    options_palette = request.palette;
    c64pixbufs_module_init();
    if (!load_work(request))
        return status_failed;

    std::optional<PendingFile> prg, png;
    if (options.export_prg && !prepare_prg(request, prg.emplace(options.export_prg)))
        return status_failed;
    if (options.export_png && !prepare_png(png.emplace(options.export_png)))
        return status_failed;
    for (std::optional<PendingFile> *pending : {&prg, &png})
        if (*pending && !(*pending)->commit())
            return status_failed;
    return 0;
}

char *file_argument;

}  // namespace

int cmdline_run(int *argc, char ***argv)
{
    const GOptionEntry entries[] = {
        {"export-prg", 0, 0, G_OPTION_ARG_FILENAME, &options.export_prg,
         N_("Export the work as a C64 program to OUT, without a window"), N_("OUT")},
        {"export-png", 0, 0, G_OPTION_ARG_FILENAME, &options.export_png,
         N_("Export the work as a PNG screenshot to OUT, without a window"), N_("OUT")},
        {"project", 0, 0, G_OPTION_ARG_FILENAME, &options.project,
         N_("The project to export"), N_("FILE")},
        {"picture", 0, 0, G_OPTION_ARG_FILENAME, &options.picture,
         N_("The picture to export without bars"), N_("FILE")},
        {"base", 0, 0, G_OPTION_ARG_STRING, &options.base,
         N_("The base colour 0 to 15 of a picture exported without a project"), N_("N")},
        {"reencode", 0, 0, G_OPTION_ARG_NONE, &options.reencode,
         N_("Re-encode multicolour graphics in the exported program"), nullptr},
        {"palette", 0, 0, G_OPTION_ARG_STRING, &options.palette,
         N_("The screenshot's palette: pepto (the default), high-contrast, pixcen or ccs64"),
         N_("NAME")},
        {"cruncher", 0, 0, G_OPTION_ARG_STRING, &options.cruncher,
         N_("The program's cruncher: exomizer (the default when it is in the program's "
            "folder), builtin (the editor's own) or none"),
         N_("NAME")},
        {"version", 0, 0, G_OPTION_ARG_NONE, &options.version, N_("Show the version and end"),
         nullptr},
        {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, &options.files, nullptr,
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
    if (options.version) {
        std::printf("velmora %s\n", VELMORA_VERSION);
        return 0;
    }

    ExportRequest request;
    if (const std::optional<std::string> problem = check_export_options(request))
        return report_usage_error(*problem);
    if (options.export_prg || options.export_png)
        return run_export(request, argv0);

    if (options.files && g_strv_length(options.files) > 1)
        return report_usage_error(_("Give at most one file to open"));
    file_argument = options.files ? options.files[0] : nullptr;
    return -1;
}

void cmdline_open_file_argument()
{
    if (!file_argument)
        return;
    if (project_is_project_file(file_argument))
        callbacks_open_project_file(file_argument);
    else
        callbacks_open_picture_file(file_argument);
}
