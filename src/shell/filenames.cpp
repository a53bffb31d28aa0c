// SPDX-License-Identifier: GPL-2.0-or-later
// Proposed names, suffix rules, the refusal of a folder and the replace question of the
// save commands.
#include "shell/filenames.h"

#include <cstring>

#include <glib/gi18n.h>

#include "core/pending_file.h"
#include "shell/controls.h"
#include "shell/state.h"

// Derives export names from the work's path, completes chosen names, and gates writing: the
// replace check runs the folder check first, then asks only about a name the chooser did not
// confirm.
StringHolder filenames_proposed_name(const char *path, const char *extension)
{
    StringHolder name(g_path_get_basename(path));
    // Only the base name is searched, so a dot in a folder's name cuts nothing; ".kla" leaves an
    // empty stem.
    if (char *dot = std::strrchr(name.get(), '.'))
        *dot = '\0';
    return StringHolder(g_strconcat(name.get(), extension, nullptr));
}

StringHolder filenames_proposed_export_name(const char *extension)
{
    return filenames_proposed_name(utf8_path_and_filename_project ? utf8_path_and_filename_project
                                                                  : utf8_path_and_filename_picture,
                                   extension);
}

StringHolder filenames_with_suffix(const char *chosen, std::initializer_list<const char *> accepted,
                                   const char *appended)
{
    // Case counts: with only ".png" accepted and appended, "a.PNG" becomes "a.PNG.png".
    for (const char *suffix : accepted)
        if (g_str_has_suffix(chosen, suffix))
            return StringHolder(g_strdup(chosen));
    return StringHolder(g_strconcat(chosen, appended, nullptr));
}

gboolean filenames_refuse_folder(const char *target)
{
    GError *error = nullptr;
    if (pending_file_check_target(target, &error))
        return FALSE;
    // This also frees the error, so it must not be freed here.
    controls_report_gerror(error);
    return TRUE;
}

gboolean filenames_may_replace(const char *target, const char *chosen)
{
    if (filenames_refuse_folder(target))
        return FALSE;
    // Compared as text: chosen "a" with target "a.png" goes on to the existence test.
    if (g_str_equal(target, chosen) || !g_file_test(target, G_FILE_TEST_EXISTS))
        return TRUE;
    const StringHolder name(g_filename_display_basename(target));
    // The question is markup, so a name holding "&" or "<" must be escaped.
    const StringHolder question(g_markup_printf_escaped(
        _("A file named \"%s\" already exists.\n\nDo you want to replace it?"), name.get()));
    return controls_get_user_confirmation(question.get());
}
