// SPDX-License-Identifier: GPL-2.0-or-later
// The project in the window: the work written from and read into the editor's state, and
// the save flows.
#include "shell/project.h"

#include <string>
#include <vector>

#include <glib/gi18n.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include "core/geometry.h"
#include "core/holders.h"
#include "core/pending_file.h"
#include "raster/bars_window.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/fileopen.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/recent.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "shell/unsaved.h"

namespace {

constexpr char project_extension[] = ".ini";

// The project file as this editor last read or wrote it, which tells a change that another
// program made since.
struct KnownProjectFile {
    std::string path;
    FileStamp stamp;
};
KnownProjectFile known_project_file;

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

// A warning that names what of a damaged project could not be read, one line each.
void project_show_problems(const std::vector<std::string> &problems)
{
    std::string text = _("The project was opened, but not all of it could be read:");
    for (const std::string &problem : problems)
        text += "\n" + problem;
    controls_show_message_dialog(text.c_str(), GTK_MESSAGE_WARNING);
}

// The work written to `path`; `written`, when given, receives the stamp of the file.
gboolean project_write_stamped(const char *path, FileStamp *written, GError **error)
{
    if (!utf8_path_and_filename_picture) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("First open a picture or project"));
        return FALSE;
    }
    return project_write(path, utf8_path_and_filename_picture, border_color_index,
                         bars_window_get(state_bars_form()), error, written, program_extras);
}

// TRUE when the file at `path` (links followed) may be replaced as far as its permissions
// go: its owner may write it, or the user lets it be replaced all the same. Its mode bits
// decide, not whether this process could write it, so that it reads the same to every user.
gboolean project_may_replace_read_only(const char *path)
{
    GStatBuf status;
    if (g_stat(path, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR))
        return TRUE;
    const StringHolder name(g_filename_display_basename(path));
    const StringHolder question(
        g_markup_printf_escaped(_("\"%s\" is read-only. Replace it anyway?"), name.get()));
    return controls_get_user_confirmation(question.get(), true);
}

// TRUE when Save may write the project at `path` again: no folder is there, the file is as
// this editor last read or wrote it, gone, or the user lets it be replaced, and a read-only
// one the user lets be replaced too.
gboolean project_may_replace_known_file(const char *path)
{
    if (filenames_refuse_folder(path))
        return FALSE;
    const FileStamp now = pending_file_stamp(path);
    if (now.exists && !(known_project_file.path == path && known_project_file.stamp == now) &&
        !controls_get_user_confirmation(_("The project file was changed by another program "
                                          "since it was opened. Replace it?")))
        return FALSE;
    return project_may_replace_read_only(path);
}

}  // namespace

gboolean project_open_file(const char *path, GError **error, bool as_new_work)
{
    // Taken before the file is read: a change while it is read is a change since.
    const FileStamp stamp = pending_file_stamp(path);
    ProjectContent content;
    if (!project_read(path, state_bars_form(), content, error))
        return FALSE;
    // `path` may be the very project path it replaces.
    StringHolder project_path(g_strdup(path));
    if (as_new_work)
        project_start_new_work();
    known_project_file = {project_path.get(), stamp};
    recent_add(project_path.get(), recent_project_type);

    if (content.picture)
        loading_open_project_picture(content.picture.get(), 1);
    // After the picture, so the project's base colour wins over one stored in the picture.
    state_set_base_color(
        project_work_base_color(content, picture_loaded == 1 ? &picture_data : nullptr));
    // Only the bars of the active form come from the file; the other form keeps its own.
    Bars bars = bars_window_get(state_bars_form());
    bars_take_active_form(bars, content.bars);
    bars_window_set(bars);
    state_set_extras(content.extras);
    callbacks_show_extras();
    // The project is a new piece of work: nothing before it can be undone into it.
    undo_clear();
    unsaved_mark_saved(project_path.get());

    project_queue_redraws();
    // Replaces an error text of the picture; its error dialog stays open.
    if (state_picture_missing())
        controls_report_info(_("Project opened without its picture: give it one with Load "
                               "picture (F3)"));
    else if (content.problems.empty())
        controls_report_info(_("Project opened"));
    else
        controls_report_info(_("Project opened with problems"));
    if (!content.problems.empty())
        project_show_problems(content.problems);
    options_save_to_file();
    state_name_project(project_path.get());
    return TRUE;
}

int save_project_to_file(const char *path)
{
    GError *error = nullptr;
    FileStamp written;
    if (!project_write_stamped(path, &written, &error)) {
        controls_report_gerror(error);
        return 0;
    }
    known_project_file = {path, written};
    recent_add(path, recent_project_type);
    controls_report_info(_("Project saved"));
    options_save_to_file();
    unsaved_mark_saved(path);
    return 1;
}

int save_project_to_known_file()
{
    // The path is the one it replaces when the save succeeds.
    const StringHolder path(g_strdup(utf8_path_and_filename_project));
    return project_may_replace_known_file(path.get()) ? save_project_to_file(path.get()) : 0;
}

void project_start_new_work()
{
    bars_window_reset();
    state_start_new_work();
    callbacks_show_extras();
    undo_clear();
    unsaved_mark_saved(nullptr);
    controls_update_main_statusbar("");
    screen_queue_redraw_all();
}

void choose_name_and_save_project_to_file()
{
    const StringHolder proposed =
        utf8_path_and_filename_project
            ? StringHolder(g_path_get_basename(utf8_path_and_filename_project))
            : filenames_proposed_name(utf8_path_and_filename_picture, project_extension);
    char *chosen = nullptr;
    if (!fileopen_save_project_file(proposed.get(), &chosen))
        return;
    const StringHolder chosen_path(chosen);
    StringHolder target = filenames_with_suffix(chosen, {".INI", ".ini"}, project_extension);
    if (!filenames_may_replace(target.get(), chosen) ||
        !project_may_replace_read_only(target.get()))
        return;
    // A write that failed leaves the project where it was, which the title still names, so
    // that the next save goes there.
    if (save_project_to_file(target.get()))
        state_name_project(target.get());
}
