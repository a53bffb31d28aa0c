// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the work from its files, by the rules the window follows when it opens them.
#include "export/work.h"

#include <glib/gi18n.h>

#include "export/project_file.h"
#include "picture/hiresdecoder.h"

gboolean work_read_picture(const char *path, BarForm form, int palette, Work &work,
                           GError **error)
{
    work.bars = bars_new(form);
    // The decoder writes only the fields a format carries, so -1 is still here afterwards for a
    // format without a border byte, such as format 7.
    work.picture.border_color = -1;
    GdkPixbuf *pixbuf = nullptr;
    if (!hiresdecoder_decode_hires_screen_file(path, 0, palette, &pixbuf, &work.picture, error))
        return FALSE;
    // The decoded pixbuf belongs to the caller, so the holder takes it over here.
    work.pixbuf.reset(pixbuf);
    work.picture_path = path;
    work.base_color = picture_base_color(work.picture, work.base_color);
    return TRUE;
}

gboolean work_read_project(const char *path, BarForm form, int palette, Work &work,
                           std::vector<std::string> &problems, std::string &failed_file,
                           GError **error)
{
    failed_file = path;
    ProjectContent project;
    if (!project_read(path, form, project, error))
        return FALSE;
    // Handed over before the picture is tried, so the caller gets them even when a later step
    // fails.
    problems = std::move(project.problems);
    if (!project.picture) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("The project names no picture"));
        return FALSE;
    }
    failed_file = project.picture.get();
    if (!work_read_picture(project.picture.get(), form, palette, work, error))
        return FALSE;
    // These assignments must follow work_read_picture, which sets the base colour from the picture
    // and replaces the bars with new ones; run earlier, the project's values would be lost.
    work.base_color = project_work_base_color(project, &work.picture);
    work.bars = std::move(project.bars);
    work.extras = std::move(project.extras);
    return TRUE;
}
