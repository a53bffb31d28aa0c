// The project file: its text, the picture found again when a project opens, the base
// colour, and the save flows. The bars are written and read by the module of the active
// input mode.
#include "shell/project.h"

#include <cstdio>
#include <optional>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/holders.h"
#include "shell/keyfiles.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"

namespace {

// Part of the file format, not of the interface, so it is never translated.
#define PROJECT_COMMENT_START " Velmora "
#define PROJECT_COMMENT_END " project file - do NOT edit"
constexpr char project_comment[] = PROJECT_COMMENT_START VELMORA_VERSION PROJECT_COMMENT_END;
constexpr char project_comment_start[] = "#" PROJECT_COMMENT_START;
constexpr char project_comment_end[] = PROJECT_COMMENT_END;
constexpr char group_image[] = "image";
constexpr char key_picture_file[] = "file";
constexpr char group_colors[] = "colors";
constexpr char key_base[] = "base";
constexpr char project_extension[] = ".ini";

StringHolder display_basename(const char *path)
{
    return StringHolder(g_filename_display_basename(path));
}

// Everything that shows the base colour or the bars, and the picture when there is one.
void project_queue_redraws()
{
    for (GtkWidget *area : {drawingarea_upper_border, drawingarea_left_border,
                            drawingarea_right_border, drawingarea_lower_border})
        screen_queue_redraw(area);
    if (picture_loaded == 1)
        screen_queue_redraw(drawingarea_picture);
    screen_queue_redraw(drawingarea_border_color);
}

}  // namespace

StringHolder project_picture_path(GKeyFile *project, const char *project_path)
{
    const StringHolder stored_uri(keyfiles_get_string(project, group_image, key_picture_file));
    if (!stored_uri)
        return {};
    StringHolder stored(g_filename_from_uri(stored_uri.get(), nullptr, nullptr));
    if (!stored)
        stored.reset(g_strdup(stored_uri.get()));
    if (g_file_test(stored.get(), G_FILE_TEST_IS_REGULAR))
        return stored;
    const StringHolder name(g_path_get_basename(stored.get()));
    const StringHolder folder(g_path_get_dirname(project_path));
    return StringHolder(g_build_filename(folder.get(), name.get(), nullptr));
}

std::optional<int> project_base_color(GKeyFile *project)
{
    GError *error = nullptr;
    const int base = g_key_file_get_integer(project, group_colors, key_base, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    return base & 15;
}

gboolean project_is_project_file(const char *path)
{
    char first[sizeof project_comment + 32] = "";
    if (keyfiles_is_special_file(path))
        return FALSE;
    FILE *file = g_fopen(path, "r");
    if (!file)
        return FALSE;
    const bool read = std::fgets(first, sizeof first, file) != nullptr;
    std::fclose(file);
    // Any version of the editor: "# Velmora <version> project file - do NOT edit".
    const StringHolder line(g_strchomp(g_strdup(first)));
    return read && g_str_has_prefix(line.get(), project_comment_start) &&
           g_str_has_suffix(line.get(), project_comment_end);
}

gboolean project_write_file(const char *path, GError **error)
{
    if (!utf8_path_and_filename_picture) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("First open a picture or project"));
        return FALSE;
    }
    const StringHolder uri(g_filename_to_uri(utf8_path_and_filename_picture, nullptr, error));
    if (!uri)
        return FALSE;

    const KeyFileHolder holder(g_key_file_new());
    GKeyFile *project = holder.get();
    g_key_file_set_comment(project, nullptr, nullptr, project_comment, nullptr);
    g_key_file_set_string(project, group_image, key_picture_file, uri.get());
    g_key_file_set_integer(project, group_colors, key_base, border_color_index);
    if (interface_extended == 1)
        rastermodel_dump_models_to_key_file(project);
    else
        rasterarray_dump_models_to_key_file(project);
    // GLib writes a temporary file beside the target and renames it over the target.
    return g_key_file_save_to_file(project, path, error);
}

gboolean project_open_file(const char *path, GError **error)
{
    const KeyFileHolder holder(g_key_file_new());
    GKeyFile *project = holder.get();
    if (!keyfiles_load_from_file(project, path, G_KEY_FILE_KEEP_COMMENTS, error))
        return FALSE;
    // `path` may be the very project path it replaces.
    StringHolder project_path(g_strdup(path));

    controls_update_main_window_title(display_basename(path).get());
    if (const StringHolder picture = project_picture_path(project, path))
        picture_loaded = open_picture(picture.get(), 1);
    // After the picture, so the project's base colour wins over one stored in the picture.
    if (const std::optional<int> base = project_base_color(project))
        border_color_index = *base;
    if (interface_extended == 1)
        rastermodel_fill_models_from_key_file(project);
    else
        rasterarray_fill_models_from_key_file(project);
    // The project is a new piece of work: nothing before it can be undone into it.
    undo_clear();

    project_queue_redraws();
    // Replaces an error text of the picture; its error dialog stays open.
    controls_report_info(_("Project opened"));
    options_save_to_file();
    g_free(utf8_path_and_filename_project);
    utf8_path_and_filename_project = project_path.release();
    return TRUE;
}

int save_project_to_file(const char *path)
{
    GError *error = nullptr;
    if (!project_write_file(path, &error)) {
        controls_report_error(error->message);
        g_error_free(error);
        return 0;
    }
    controls_report_info(_("Project saved"));
    options_save_to_file();
    controls_update_main_window_title(display_basename(path).get());
    return 1;
}

void choose_name_and_save_project_to_file()
{
    const StringHolder proposed =
        utf8_path_and_filename_project
            ? display_basename(utf8_path_and_filename_project)
            : filenames_proposed_name(utf8_path_and_filename_picture, project_extension);
    char *chosen = nullptr;
    if (!fileopen_save_project_file(proposed.get(), &chosen))
        return;
    const StringHolder chosen_path(chosen);
    StringHolder target = filenames_with_suffix(chosen, {".INI", ".ini"}, project_extension);
    if (!filenames_may_replace(target.get(), chosen))
        return;
    // The name is kept even when the write failed, so the next save tries it again.
    save_project_to_file(target.get());
    g_free(utf8_path_and_filename_project);
    utf8_path_and_filename_project = target.release();
}
