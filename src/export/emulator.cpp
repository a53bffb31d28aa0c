// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's program, its arguments and the work's program in a temporary folder.
#include "export/emulator.h"

#include <algorithm>
#include <string_view>

#include <sys/stat.h>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

#include "core/holders.h"
#include "core/pending_file.h"
#include "export/executable.h"

namespace {

constexpr const char *machine_options[emulator_machine_count] = {"-pal", "-ntsc", "-ntscold",
                                                                  "-paln"};
static_assert(int(EmulatorMachine::pal_n) + 1 == emulator_machine_count);

constexpr char temporary_folder_template[] = "velmora-run-XXXXXX";
constexpr char program_extension[] = ".prg";
constexpr char unnamed_stem[] = "work";
// Long enough for any name a scener gives a picture.
constexpr size_t longest_stem = 40;
// What a run of other characters becomes in the program's name.
constexpr char other_mark = '_';

bool kept_in_name(char c)
{
    return g_ascii_isalnum(c) || c == '-' || c == '_';
}

// Removes `folder` with everything in it; a link is removed, never followed.
void remove_tree(const std::string &folder)
{
    if (GDir *dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir)) {
            const std::string path = folder + G_DIR_SEPARATOR_S + name;
            GStatBuf info;
            if (g_lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                remove_tree(path);
            else
                g_remove(path.c_str());
        }
        g_dir_close(dir);
    }
    g_rmdir(folder.c_str());
}

}  // namespace

const char *emulator_machine_option(EmulatorMachine machine)
{
    return machine_options[int(machine)];
}

char *emulator_find_program(const char *chosen, GError **error)
{
    if (chosen && *chosen) {
        if (g_file_test(chosen, G_FILE_TEST_EXISTS))
            return g_strdup(chosen);
        const StringHolder shown(g_filename_display_name(chosen));
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_NOENT,
                    _("The emulator program \"%s\" chosen in the preferences does not exist"),
                    shown.get());
        return nullptr;
    }
    for (const char *name : emulator_path_programs)
        if (char *found = g_find_program_in_path(name))
            return found;
    const char *path = g_getenv("PATH");
    const StringHolder shown(g_filename_display_name(path ? path : ""));
    g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_NOENT,
                _("No emulator was found: neither \"%s\" nor \"%s\" is in a folder of the PATH, "
                  "\"%s\""),
                emulator_path_programs[0], emulator_path_programs[1], shown.get());
    return nullptr;
}

std::vector<std::string> emulator_arguments(const char *program, EmulatorMachine machine,
                                            const char *file)
{
    // Mode 1 puts the program straight into memory and types RUN, the fast way; the file
    // name comes last, after every option.
    return {program, emulator_machine_option(machine), "-autostartprgmode", "1", "-autostart",
            file};
}

std::string emulator_program_name(const char *source)
{
    std::string stem;
    if (source && *source) {
        const StringHolder base(g_path_get_basename(source));
        const std::string_view name(base.get());
        const size_t dot = name.rfind('.');
        const std::string_view base_stem = name.substr(0, dot == 0 ? name.size() : dot);
        bool in_other = false;
        for (const char c : base_stem) {
            if (kept_in_name(c))
                stem += c;
            else if (!in_other)
                stem += other_mark;
            in_other = !kept_in_name(c);
        }
    }
    const size_t first = stem.find_first_not_of(other_mark);
    if (first == std::string::npos)
        return std::string(unnamed_stem) + program_extension;
    const size_t last = stem.find_last_not_of(other_mark);
    return stem.substr(first, std::min(last + 1 - first, longest_stem)) + program_extension;
}

gboolean emulator_write_program(std::span<const guint8> image, const std::string &name,
                                EmulatorProgram &program, GError **error)
{
    // Known to the signal handler from its first moment, as the pending files are.
    const PendingFileSignalsHeld held;
    const StringHolder folder(g_dir_make_tmp(temporary_folder_template, error));
    if (!folder)
        return FALSE;
    const StringHolder file(g_build_filename(folder.get(), name.c_str(), nullptr));
    // The very operation of the export with the built-in cruncher, so that the emulator runs
    // what that export would write.
    if (export_write_program(file.get(), image, ExportCruncher::builtin, nullptr,
                             ExportCruncherFailure::keep_target, error) != ExportWritten::program) {
        g_rmdir(folder.get());
        return FALSE;
    }
    program = {folder.get(), file.get()};
    pending_file_remove_on_signal(program.folder);
    pending_file_remove_on_signal(program.file);
    return TRUE;
}

void emulator_remove_program(const EmulatorProgram &program)
{
    // The emulator may have left files of its own beside the program.
    remove_tree(program.folder);
    pending_file_forget_on_signal(program.file);
    pending_file_forget_on_signal(program.folder);
}
