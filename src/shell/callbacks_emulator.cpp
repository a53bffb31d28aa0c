// SPDX-License-Identifier: GPL-2.0-or-later
// Tools > Run in emulator: the work's program, as the export with the built-in cruncher
// writes it, started in the emulator of the preferences without waiting for it. Each run
// keeps its temporary folder until its emulator ends, or until the editor quits; its end is
// told, with its reason and last words when it failed at once.
#include <array>
#include <cerrno>
#include <list>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <glib-unix.h>
#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/emulator.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/export_target.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/window_work.h"

namespace {

// The machines as the status bar names them, in the order of EmulatorMachine.
constexpr const char *machine_names[emulator_machine_count] = {N_("PAL"), N_("NTSC"),
                                                               N_("old NTSC"), N_("PAL-N")};

// An emulator that ends this soon after its start with a failure failed to run the work at
// all (a missing ROM, an option it does not know), which the user must see.
constexpr gint64 early_end_us = 5 * G_USEC_PER_SEC;
// How much of the end of the emulator's error output is kept, and how many of its last
// lines the error shows.
constexpr std::size_t kept_error_output = 4096;
constexpr int shown_error_lines = 6;

// A started emulator, the folder of the program it was given, and its error output, which
// is passed on to the editor's own and whose end is kept.
struct EmulatorRun {
    GPid pid;
    EmulatorProgram program;
    std::string name;  // the program as the messages name it
    gint64 started_us;
    int error_fd = -1;
    guint error_watch = 0;
    std::string error_tail;
};

// The runs whose emulator has not ended yet.
std::list<EmulatorRun> runs;

// Reads what the emulator wrote to its error output and can be read now; passes it on and
// keeps its end. FALSE once the output is closed.
bool emulator_read_errors(EmulatorRun &run)
{
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t length = read(run.error_fd, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return length < 0 && errno == EAGAIN;
        for (ssize_t written = 0; written < length;) {
            const ssize_t step = write(STDERR_FILENO, buffer.data() + written, length - written);
            if (step > 0)
                written += step;
            else if (errno != EINTR)
                break;
        }
        run.error_tail.append(buffer.data(), std::size_t(length));
        if (run.error_tail.size() > kept_error_output)
            run.error_tail.erase(0, run.error_tail.size() - kept_error_output);
    }
}

void emulator_close_errors(EmulatorRun &run)
{
    if (run.error_watch)
        g_source_remove(run.error_watch);
    run.error_watch = 0;
    if (run.error_fd >= 0)
        close(run.error_fd);
    run.error_fd = -1;
}

gboolean emulator_errors_arrived(gint, GIOCondition, gpointer pid)
{
    for (EmulatorRun &run : runs)
        if (run.pid == GPOINTER_TO_INT(pid)) {
            if (emulator_read_errors(run))
                return G_SOURCE_CONTINUE;
            run.error_watch = 0;
            emulator_close_errors(run);
            return G_SOURCE_REMOVE;
        }
    return G_SOURCE_REMOVE;
}

// The last lines of what the emulator wrote to its error output, as valid text.
std::string emulator_last_lines(const std::string &tail)
{
    std::string text = tail;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::size_t start = text.size();
    for (int lines = 0; lines < shown_error_lines && start != std::string::npos; ++lines)
        start = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
    text.erase(0, start == std::string::npos ? 0 : start + 1);
    const StringHolder valid(g_utf8_make_valid(text.c_str(), gssize(text.size())));
    return valid.get();
}

// Tells how the run ended: an error with the reason and its last words when it failed soon
// after its start, otherwise that it has ended.
void emulator_report_end(const EmulatorRun &run, int wait_status)
{
    const bool failed = !WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0;
    if (!failed || g_get_monotonic_time() - run.started_us > early_end_us) {
        controls_report_info(_("The emulator has ended"));
        return;
    }
    const StringHolder message(
        WIFSIGNALED(wait_status)
            ? g_strdup_printf(_("The emulator \"%s\" was stopped by signal %d (%s)"),
                              run.name.c_str(), WTERMSIG(wait_status),
                              g_strsignal(WTERMSIG(wait_status)))
            : g_strdup_printf(_("The emulator \"%s\" ended with exit status %d"),
                              run.name.c_str(), WEXITSTATUS(wait_status)));
    const std::string last = emulator_last_lines(run.error_tail);
    if (last.empty()) {
        controls_report_error(message.get(), _("It wrote nothing to its error output."));
        return;
    }
    const StringHolder details(
        g_strdup_printf(_("The last lines of its error output:\n%s"), last.c_str()));
    controls_report_error(message.get(), details.get());
}

void emulator_run_ended(GPid pid, gint wait_status, gpointer)
{
    for (auto run = runs.begin(); run != runs.end(); ++run)
        if (run->pid == pid) {
            // What it wrote last may not have been read yet.
            if (run->error_fd >= 0)
                emulator_read_errors(*run);
            emulator_close_errors(*run);
            emulator_remove_program(run->program);
            const EmulatorRun ended = std::move(*run);
            runs.erase(run);
            emulator_report_end(ended, wait_status);
            break;
        }
    g_spawn_close_pid(pid);
}

// What the dialog adds when no emulator was found: how to get one.
std::string emulator_missing_details()
{
    // The menu items' labels without their mnemonics.
    const StringHolder details(g_strdup_printf(
        _("Install VICE, whose \"%s\" is then found on the PATH, or choose the emulator's "
          "program in %s > \"%s\"."),
        emulator_path_programs[0], _("Preferences"), _("Emulator program...")));
    return details.get();
}

// Starts `program` on `file` without waiting for it; its standard output goes to the
// editor's own, its error output into `error_fd`.
gboolean emulator_spawn(const char *program, const char *file, GPid &pid, int &error_fd,
                        GError **error)
{
    const auto machine = EmulatorMachine(options_emulator_machine);
    std::vector<std::string> arguments = emulator_arguments(program, machine, file);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                    nullptr, nullptr, &pid, nullptr, nullptr, &error_fd, error);
}

}  // namespace

void on_menuitem_tools_run_in_emulator_activate(GtkMenuItem *, gpointer)
{
    if (!callbacks_picture_gate())
        return;
    const ExportKind kind = export_kind_of_format(picture_data.format);
    if (kind == ExportKind::none)
        return;

    GError *error = nullptr;
    const StringHolder program(emulator_find_program(options_emulator_program, &error));
    if (!program) {
        controls_report_gerror(error, emulator_missing_details().c_str());
        return;
    }
    EmulatorProgram written;
    {
        // The main loop does not run while the program is crunched.
        const ControlsBusyCursor busy;
        const char *source = utf8_path_and_filename_project ? utf8_path_and_filename_project
                                                            : utf8_path_and_filename_picture;
        const std::vector<guint8> image = window_work_build_export_image(kind, &error);
        if (image.empty() ||
            !emulator_write_program(image, emulator_program_name(source), written, &error)) {
            controls_report_gerror(error);
            return;
        }
    }
    GPid pid = 0;
    int error_fd = -1;
    if (!emulator_spawn(program.get(), written.file.c_str(), pid, error_fd, &error)) {
        emulator_remove_program(written);
        controls_report_gerror(error);
        return;
    }
    g_unix_set_fd_nonblocking(error_fd, TRUE, nullptr);
    const StringHolder name(g_filename_display_name(program.get()));
    EmulatorRun &run = runs.emplace_back(EmulatorRun{pid, written, name.get(),
                                                     g_get_monotonic_time(), error_fd, 0, {}});
    run.error_watch = g_unix_fd_add(error_fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                    emulator_errors_arrived, GINT_TO_POINTER(pid));
    g_child_watch_add(pid, emulator_run_ended, nullptr);
    const StringHolder started(g_strdup_printf(_("Running in emulator (%s)"),
                                               _(machine_names[options_emulator_machine])));
    controls_report_info(started.get());
}

void callbacks_emulator_end_session()
{
    for (EmulatorRun &run : runs) {
        emulator_close_errors(run);
        emulator_remove_program(run.program);
    }
    runs.clear();
}
