// SPDX-License-Identifier: GPL-2.0-or-later
// The project file's text: its header line, the picture's file URI, the base colour, the
// bar groups and the groups of the extras: [music] with the tune's file URI and sub-tune,
// [program] with the way out.
#include "export/project_file.h"

#include <cstdio>
#include <cstring>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

#include "core/keyfiles.h"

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
constexpr char group_music[] = "music";
constexpr char key_music_file[] = "file";
constexpr char key_song[] = "song";
constexpr char group_program[] = "program";
constexpr char key_exit_on_space[] = "exit_on_space";

// The file a URI of `group` names: the stored path when a regular file is there, otherwise
// the file of that name beside the project at `project_path`, as after both were moved
// together. Found in neither place, it is the file the project names where it names it; a
// relative name counts from the project's folder. A plain path stands in for a file URI.
StringHolder project_file_path(GKeyFile *project, const char *group, const char *key,
                               const char *project_path)
{
    // A file name is bytes: a hand-made file may hold one that is not UTF-8.
    const StringHolder stored_uri(keyfiles_get_bytes(project, group, key));
    if (!stored_uri)
        return {};
    StringHolder stored(g_filename_from_uri(stored_uri.get(), nullptr, nullptr));
    if (!stored)
        stored.reset(g_strdup(stored_uri.get()));
    if (g_file_test(stored.get(), G_FILE_TEST_IS_REGULAR))
        return stored;
    const StringHolder name(g_path_get_basename(stored.get()));
    const StringHolder folder(g_path_get_dirname(project_path));
    StringHolder beside(g_build_filename(folder.get(), name.get(), nullptr));
    if (g_file_test(beside.get(), G_FILE_TEST_IS_REGULAR) || !g_path_is_absolute(stored.get()))
        return beside;
    return stored;
}

// The extras' groups; a project without them has none. A sub-tune that is no number counts
// as the tune's default, and is named as a problem.
ProgramExtras project_read_extras(GKeyFile *project, const char *path,
                                  std::vector<std::string> &problems)
{
    ProgramExtras extras;
    if (const StringHolder music = project_file_path(project, group_music, key_music_file, path))
        extras.music = music.get();
    if (!extras.music.empty() && g_key_file_has_key(project, group_music, key_song, nullptr)) {
        const StringHolder text(g_key_file_get_value(project, group_music, key_song, nullptr));
        int song = 0;
        if (keyfiles_parse_integer(text.get(), song) == KeyfilesInteger::valid && song >= 1)
            extras.song = song;
        else
            problems.push_back(
                keyfiles_problem(_("The sub-tune \"%s\" is no number from 1 on"), text.get()));
    }
    extras.exit_on_space =
        g_key_file_get_boolean(project, group_program, key_exit_on_space, nullptr) != FALSE;
    return extras;
}

// TRUE when the project has the entry `key` of `group`; otherwise names the group or the
// key as missing.
bool project_has_entry(GKeyFile *project, const char *group, const char *key,
                       std::vector<std::string> &problems)
{
    if (!g_key_file_has_group(project, group))
        problems.push_back(keyfiles_problem(_("The group [%s] is missing"), group));
    else if (!g_key_file_has_key(project, group, key, nullptr))
        problems.push_back(
            keyfiles_problem(_("The key %s in the group [%s] is missing"), key, group));
    else
        return true;
    return false;
}

// The base colour by its low four bits; none, and a problem, when there is no integer.
std::optional<int> project_read_base_color(GKeyFile *project, std::vector<std::string> &problems)
{
    if (!project_has_entry(project, group_colors, key_base, problems))
        return std::nullopt;
    const StringHolder text(g_key_file_get_value(project, group_colors, key_base, nullptr));
    int base = 0;
    switch (keyfiles_parse_integer(text.get(), base)) {
    case KeyfilesInteger::valid:
        return base & 15;
    case KeyfilesInteger::out_of_range:
        problems.push_back(
            keyfiles_problem(_("The base colour \"%s\" is out of range"), text.get()));
        break;
    case KeyfilesInteger::not_a_number:
        problems.push_back(
            keyfiles_problem(_("The base colour \"%s\" is not a number"), text.get()));
        break;
    }
    return std::nullopt;
}

// The key file's text written to `path` as a pending file, which replaces the file there
// (or the file its links end in) once it is complete.
gboolean project_write_text(GKeyFile *project, const char *path, FileStamp *written,
                            GError **error)
{
    gsize length = 0;
    const StringHolder text(g_key_file_to_data(project, &length, nullptr));
    PendingFile file(path);
    if (!file.write({text.get(), length}, error) || !file.commit(error))
        return FALSE;
    if (written)
        *written = file.committed;
    return TRUE;
}

// How much of a line that no key file holds a message quotes: enough to recognise it, never
// a whole picture.
constexpr std::size_t project_quoted_bytes = 40;

// Loads the project at `path`. A file that is no key file (a picture opened as a project)
// is named as no project, or as a damaged one when it begins as a project does, with the
// number and the start of the first line that no key file holds, never all of it.
gboolean project_load(GKeyFile *project, const char *path, GError **error)
{
    char *contents = nullptr;
    gsize length = 0;
    // A special file, or one that cannot be read, is refused as GLib's loader words it.
    if (keyfiles_is_special_file(path) || !g_file_get_contents(path, &contents, &length, nullptr))
        return keyfiles_load_from_file(project, path, G_KEY_FILE_KEEP_COMMENTS, error);
    const StringHolder text(contents);
    // GLib reads a line only up to a zero byte, so a picture (whose load address mostly
    // begins with one) would read as an empty key file; no text holds one.
    const bool binary = std::memchr(text.get(), '\0', length) != nullptr;
    GError *parse_error = nullptr;
    if (!binary && g_key_file_load_from_data(project, text.get(), length,
                                             G_KEY_FILE_KEEP_COMMENTS, &parse_error))
        return TRUE;
    int number = 0;
    const std::string line =
        keyfiles_first_refused_line(text.get(), length, project_quoted_bytes, &number);
    if (number == 0 && parse_error) {
        g_propagate_error(error, parse_error);
        return FALSE;
    }
    g_clear_error(&parse_error);
    const StringHolder name(g_filename_display_basename(path));
    if (project_is_project_file(path))
        g_set_error(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE,
                    _("The project \"%s\" is damaged: its line %d, \"%s\", is neither a "
                      "group, a key nor a comment"),
                    name.get(), number, line.c_str());
    else
        g_set_error(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE,
                    _("\"%s\" is not a Velmora project: its line %d, \"%s\", is neither a "
                      "group, a key nor a comment"),
                    name.get(), number, line.c_str());
    return FALSE;
}

}  // namespace

StringHolder project_picture_path(GKeyFile *project, const char *project_path)
{
    return project_file_path(project, group_image, key_picture_file, project_path);
}

int project_work_base_color(const ProjectContent &project, const PictureData *picture)
{
    if (project.base_color)
        return *project.base_color;
    return picture ? picture_base_color(*picture, 0) : 0;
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

gboolean project_read(const char *path, BarForm form, ProjectContent &content, GError **error)
{
    const KeyFileHolder project(g_key_file_new());
    if (!project_load(project.get(), path, error))
        return FALSE;
    content.problems.clear();
    if (project_has_entry(project.get(), group_image, key_picture_file, content.problems))
        content.picture = project_picture_path(project.get(), path);
    else
        content.picture.reset();
    content.base_color = project_read_base_color(project.get(), content.problems);
    content.bars = bars_new(form);
    bars_read_groups(content.bars, project.get(), content.problems);
    content.extras = project_read_extras(project.get(), path, content.problems);
    return TRUE;
}

gboolean project_write(const char *path, const char *picture_path, int base_color,
                       const Bars &bars, GError **error, FileStamp *written,
                       const ProgramExtras &extras)
{
    const StringHolder uri(g_filename_to_uri(picture_path, nullptr, error));
    if (!uri)
        return FALSE;
    StringHolder music_uri;
    if (!extras.music.empty()) {
        const StringHolder absolute(g_canonicalize_filename(extras.music.c_str(), nullptr));
        music_uri.reset(g_filename_to_uri(absolute.get(), nullptr, error));
        if (!music_uri)
            return FALSE;
    }
    const KeyFileHolder holder(g_key_file_new());
    GKeyFile *project = holder.get();
    g_key_file_set_comment(project, nullptr, nullptr, project_comment, nullptr);
    g_key_file_set_string(project, group_image, key_picture_file, uri.get());
    g_key_file_set_integer(project, group_colors, key_base, base_color);
    bars_write_groups(bars, project);
    if (music_uri) {
        g_key_file_set_string(project, group_music, key_music_file, music_uri.get());
        if (extras.song >= 1)
            g_key_file_set_integer(project, group_music, key_song, extras.song);
    }
    if (extras.exit_on_space)
        g_key_file_set_boolean(project, group_program, key_exit_on_space, TRUE);
    return project_write_text(project, path, written, error);
}
