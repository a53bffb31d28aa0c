// SPDX-License-Identifier: GPL-2.0-or-later
// Tools > Run in emulator: the work's program, as the export with the built-in cruncher
// writes it, started in the emulator of the preferences without waiting for it. Each run
// keeps its temporary folder until its emulator ends, or until the editor quits.
#include <list>
#include <string>
#include <vector>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/emulator.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/export_target.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/work.h"

namespace {

// The machines as the status bar names them, in the order of EmulatorMachine.
constexpr const char *machine_names[emulator_machine_count] = {N_("PAL"), N_("NTSC"),
                                                               N_("old NTSC"), N_("PAL-N")};

// A started emulator and the folder of the program it was given.
struct EmulatorRun {
    GPid pid;
    EmulatorProgram program;
};

// The runs whose emulator has not ended yet.
std::list<EmulatorRun> runs;

void emulator_run_ended(GPid pid, gint, gpointer)
{
    for (auto run = runs.begin(); run != runs.end(); ++run)
        if (run->pid == pid) {
            emulator_remove_program(run->program);
            runs.erase(run);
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

// Starts `program` on `file` without waiting for it; its output goes to the editor's own.
gboolean emulator_spawn(const char *program, const char *file, GPid &pid, GError **error)
{
    const auto machine = EmulatorMachine(options_emulator_machine);
    std::vector<std::string> arguments = emulator_arguments(program, machine, file);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                         nullptr, &pid, error);
}

void report_and_free(GError *error, const char *details = nullptr)
{
    controls_report_error(error->message, details);
    g_error_free(error);
}

}  // namespace

void on_menuitem_tools_run_in_emulator_activate(GtkMenuItem *, gpointer)
{
    if (!export_target_gate())
        return;
    const ExportKind kind = export_kind_of_format(picture_data.format);
    if (kind == ExportKind::none)
        return;

    GError *error = nullptr;
    const StringHolder program(emulator_find_program(options_emulator_program, &error));
    if (!program) {
        report_and_free(error, emulator_missing_details().c_str());
        return;
    }
    EmulatorProgram written;
    {
        // The main loop does not run while the program is crunched.
        const ControlsBusyCursor busy;
        const char *source = utf8_path_and_filename_project ? utf8_path_and_filename_project
                                                            : utf8_path_and_filename_picture;
        const std::vector<guint8> image = work_build_export_image(kind, &error);
        if (image.empty() ||
            !emulator_write_program(image, emulator_program_name(source), written, &error)) {
            report_and_free(error);
            return;
        }
    }
    GPid pid = 0;
    if (!emulator_spawn(program.get(), written.file.c_str(), pid, &error)) {
        emulator_remove_program(written);
        report_and_free(error);
        return;
    }
    runs.push_back({pid, written});
    g_child_watch_add(pid, emulator_run_ended, nullptr);
    const StringHolder started(g_strdup_printf(_("Running in emulator (%s)"),
                                               _(machine_names[options_emulator_machine])));
    controls_report_info(started.get());
}

void callbacks_emulator_end_session()
{
    for (const EmulatorRun &run : runs)
        emulator_remove_program(run.program);
    runs.clear();
}
