// SPDX-License-Identifier: GPL-2.0-or-later
// Unsaved changes as the history's revision and the picture path of the work last saved,
// compared with those of the work now; and the title that shows them.
#include "shell/unsaved.h"

#include <glib.h>

#include "core/holders.h"
#include "shell/controls.h"
#include "shell/state.h"

namespace {

unsigned unsaved_present_revision = 0;
unsigned unsaved_saved_revision = 0;
// The picture and the extras of the saved work; none for a fresh one.
StringHolder unsaved_saved_picture;
ProgramExtras unsaved_saved_extras;

bool unsaved_picture_changed()
{
    return g_strcmp0(utf8_path_and_filename_picture, unsaved_saved_picture.get()) != 0;
}

StringHolder unsaved_display_basename(const char *path)
{
    return StringHolder(g_filename_display_basename(path));
}

void unsaved_show_title(const char *project_path)
{
    const bool modified = unsaved_changes();
    const char *picture = utf8_path_and_filename_picture;
    if (!project_path && !picture) {
        controls_set_start_window_title(window_main, modified);
        return;
    }
    if (!project_path) {
        controls_update_main_window_title(unsaved_display_basename(picture).get(), modified);
        return;
    }
    const StringHolder project = unsaved_display_basename(project_path);
    // A picture loaded into the project is named beside it, so it is plain which file Save
    // writes.
    if (!picture || !unsaved_picture_changed()) {
        controls_update_main_window_title(project.get(), modified);
        return;
    }
    const StringHolder both(
        g_strdup_printf("%s (%s)", project.get(), unsaved_display_basename(picture).get()));
    controls_update_main_window_title(both.get(), modified);
}

}  // namespace

void unsaved_note_revision(unsigned revision)
{
    const bool modified = unsaved_changes();
    unsaved_present_revision = revision;
    if (unsaved_changes() != modified)
        unsaved_update_title();
}

void unsaved_mark_saved(const char *project_path)
{
    unsaved_saved_revision = unsaved_present_revision;
    unsaved_saved_picture.reset(g_strdup(utf8_path_and_filename_picture));
    unsaved_saved_extras = program_extras;
    unsaved_show_title(project_path);
}

// A work without a picture cannot be saved as a project, so it has nothing to lose.
bool unsaved_changes()
{
    if (!utf8_path_and_filename_picture)
        return false;
    return unsaved_present_revision != unsaved_saved_revision || unsaved_picture_changed() ||
           program_extras != unsaved_saved_extras;
}

void unsaved_update_title()
{
    unsaved_show_title(utf8_path_and_filename_project);
}
