// SPDX-License-Identifier: GPL-2.0-or-later
// Starting the cruncher: "sfx 2061 <file> -o <file> -n" crunches the file in place into a
// program that jumps to 2061 once unpacked.
#include "export/cruncher.h"

#include <string>

#include <sys/wait.h>

#include <glib/gi18n.h>

#include "core/holders.h"

gboolean export_run_cruncher(const char *folder, const char *path, GError **error)
{
    const StringHolder program(g_build_filename(folder, export_cruncher_name, nullptr));
    // A relative name that begins with a dash would be read as an option.
    const std::string file = path[0] == '-' ? std::string("./") + path : std::string(path);
    const std::string start = std::to_string(export_cruncher_start_address);
    const char *argv[] = {program.get(), "sfx",        start.c_str(), file.c_str(),
                          "-o",          file.c_str(), "-n",          nullptr};
    int status = 0;
    // Its standard input is /dev/null: the cruncher has nothing to ask the user.
    if (!g_spawn_sync(nullptr, const_cast<char **>(argv), nullptr, G_SPAWN_DEFAULT, nullptr,
                      nullptr, nullptr, nullptr, &status, error))
        return FALSE;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return TRUE;
    if (WIFSIGNALED(status))
        g_set_error(error, G_SPAWN_ERROR, G_SPAWN_ERROR_FAILED,
                    _("The cruncher \"%s\" was stopped by signal %d (%s)"), program.get(),
                    WTERMSIG(status), g_strsignal(WTERMSIG(status)));
    else
        g_set_error(error, G_SPAWN_EXIT_ERROR, WEXITSTATUS(status),
                    _("The cruncher \"%s\" ended with exit status %d"), program.get(),
                    WEXITSTATUS(status));
    return FALSE;
}

gboolean export_cruncher_not_started(const GError *error)
{
    // A signal is the one report of a started cruncher in the spawn domain.
    return error->domain == G_SPAWN_ERROR && error->code != G_SPAWN_ERROR_FAILED;
}
