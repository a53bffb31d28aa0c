// SPDX-License-Identifier: GPL-2.0-or-later
// Starting the outside cruncher: "sfx 2061 <file> -o <file> -n" crunches the file in place into a
// program that jumps to 2061 once unpacked.
#include "export/outside_cruncher.h"

#include <cerrno>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "core/pending_file.h"

namespace {

// In the child before the cruncher starts: a process group of its own, which a signal that
// ends the editor stops as a whole, and the signals the editor held off.
void outside_cruncher_child_setup(gpointer)
{
    setpgid(0, 0);
    PendingFileSignalsHeld::release_in_child();
}

// Starts the cruncher of `argv` and waits for it to end, its wait status in `status`. While
// it runs it is known as the writer of the pending file, from before it starts until it was
// waited for. FALSE with `error` set when it could not be started.
gboolean outside_cruncher_wait(const char *const *argv, int &status, GError **error)
{
    GPid pid = 0;
    {
        const PendingFileSignalsHeld held;
        // Its standard input is /dev/null: the cruncher has nothing to ask the user.
        if (!g_spawn_async(nullptr, const_cast<char **>(argv), nullptr,
                           G_SPAWN_DO_NOT_REAP_CHILD, outside_cruncher_child_setup, nullptr,
                           &pid, error))
            return FALSE;
        // Made here as well, so that the group exists whichever process runs first.
        setpgid(pid, pid);
        pending_file_set_writer(pid);
    }
    pid_t waited = 0;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    const int saved_errno = errno;
    const PendingFileSignalsHeld held;
    pending_file_set_writer(0);
    if (waited == pid)
        return TRUE;
    g_set_error(error, G_SPAWN_ERROR, G_SPAWN_ERROR_FAILED, "%s", g_strerror(saved_errno));
    return FALSE;
}

}  // namespace

gboolean outside_cruncher_run(const char *folder, const char *path, GError **error)
{
    const StringHolder program(g_build_filename(folder, outside_cruncher_name, nullptr));
    // A relative name that begins with a dash would be read as an option.
    const std::string file = path[0] == '-' ? std::string("./") + path : std::string(path);
    const std::string start = std::to_string(outside_cruncher_start_address);
    const char *argv[] = {program.get(), "sfx",        start.c_str(), file.c_str(),
                          "-o",          file.c_str(), "-n",          nullptr};
    int status = 0;
    if (!outside_cruncher_wait(argv, status, error))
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

gboolean outside_cruncher_not_started(const GError *error)
{
    // A signal is the one report of a started cruncher in the spawn domain.
    return error->domain == G_SPAWN_ERROR && error->code != G_SPAWN_ERROR_FAILED;
}
