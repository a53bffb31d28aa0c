// SPDX-License-Identifier: GPL-2.0-or-later
// The settings values and the settings file velmora/user.ini in the user's configuration
// folder: where it lives, its exact text, and the validation of every key read from it.
#include "shell/options.h"

#include <cerrno>

#include <glib/gi18n.h>
#include <sys/stat.h>

#include "core/holders.h"
#include "core/keyfiles.h"
#include "core/pending_file.h"
#include "export/emulator.h"
#include "picture/palette.h"
#include "shell/state.h"

char *options_picture_dir_string = nullptr;
char *options_export_png_dir_string = nullptr;
char *options_export_dir_string = nullptr;
int options_input_mode = 1;
int options_palette = 0;
int options_expansion = 1;
int options_expansion_kept = 0;
int options_reencode_graphics = 0;
char *options_emulator_program = nullptr;
int options_emulator_machine = 0;
int *options_window_position = nullptr;
char *utf8_path_configfile = nullptr;

namespace {

constexpr const char config_folder_name[] = "velmora";
constexpr const char config_file_name[] = "user.ini";
// What a damaged settings file is kept as, beside it.
constexpr const char backup_suffix[] = ".bak";
// Part of the file format, not of the interface, so it is never translated.
constexpr const char config_comment[] = " Velmora config file - do NOT edit";
// Written for a folder that is not set; reading it back leaves the folder unset.
constexpr const char unset_folder_text[] = "(NULL)";

constexpr const char group_directories[] = "directories";
constexpr const char group_interface[] = "interface";
constexpr const char group_misc[] = "misc";
constexpr const char group_application[] = "application";
constexpr const char group_emulator[] = "emulator";

constexpr const char key_picture_dir[] = "picture_dir";
constexpr const char key_export_png_dir[] = "export_png_dir";
constexpr const char key_export_dir[] = "export_dir";
constexpr const char key_input_mode[] = "input_mode";
constexpr const char key_palette[] = "palette";
constexpr const char key_expansion[] = "expansion";
constexpr const char key_reencode_graphics[] = "reencode_graphics";
constexpr const char key_position[] = "position";
constexpr const char key_emulator_program[] = "program";
constexpr const char key_emulator_machine[] = "machine";

// The three remembered folders in the order the file lists them.
struct FolderSetting {
    const char *key;
    char **value;
};
const FolderSetting folder_settings[] = {
    {key_picture_dir, &options_picture_dir_string},
    {key_export_png_dir, &options_export_png_dir_string},
    {key_export_dir, &options_export_dir_string},
};

// A folder or the emulator program as the file stores it: its file URI, or the unset marker
// when there is none (or when it cannot be expressed as a URI, as a relative path cannot).
char *path_to_config_text(const char *path)
{
    char *uri = path ? g_filename_to_uri(path, nullptr, nullptr) : nullptr;
    return uri ? uri : g_strdup(unset_folder_text);
}

// The emulator program the file names: the path of its file URI when that is an absolute
// one; none (look on the PATH) for the unset marker and for anything else.
char *emulator_program_from_config(GKeyFile *key_file)
{
    const StringHolder uri(keyfiles_get_string(key_file, group_emulator, key_emulator_program));
    StringHolder path(uri ? g_filename_from_uri(uri.get(), nullptr, nullptr) : nullptr);
    return path && g_path_is_absolute(path.get()) ? path.release() : nullptr;
}

// The integer of a key, 0 when its value is not an integer; `fallback` when it is missing.
int read_integer(GKeyFile *key_file, const char *group, const char *key, int fallback)
{
    if (!g_key_file_has_key(key_file, group, key, nullptr))
        return fallback;
    return g_key_file_get_integer(key_file, group, key, nullptr);
}

// Set once a failed save has been told, so that the saves of one run tell it only once.
bool save_failure_told = false;

// Why the settings folder could not be made at start, 0 when it exists: a save into it can
// only fail, and this, not the missing folder, is what the user must hear.
int folder_errno = 0;

// "velmora: message" on standard error, the message made of the printf `format`.
void options_tell(const char *format, const char *detail)
{
    const StringHolder message(g_strdup_printf(format, detail));
    g_printerr("%s: %s\n", g_get_prgname(), message.get());
}

// Copies the damaged settings file's bytes to user.ini.bak beside it.
void options_keep_damaged_file(const char *text, gsize length)
{
    const StringHolder backup(g_strconcat(utf8_path_configfile, backup_suffix, nullptr));
    GError *error = nullptr;
    if (g_file_set_contents(backup.get(), text, gssize(length), &error))
        return;
    options_tell(_("The damaged settings could not be kept: %s"), error->message);
    g_error_free(error);
}

}  // namespace

void options_module_init()
{
    // The settings belong in their own folder only: when it cannot be made, the saves fail
    // and say so, and the values of this run stay in memory.
    const StringHolder folder(
        g_build_filename(g_get_user_config_dir(), config_folder_name, nullptr));
    folder_errno = 0;
    if (!g_file_test(folder.get(), G_FILE_TEST_IS_DIR) && mkdir(folder.get(), 0700) != 0)
        folder_errno = errno;
    g_free(utf8_path_configfile);
    utf8_path_configfile = g_build_filename(folder.get(), config_file_name, nullptr);

    if (!g_file_test(utf8_path_configfile, G_FILE_TEST_EXISTS)) {
        options_save_to_file();
        return;
    }
    // A FIFO or device is left unread; the next save replaces it.
    if (keyfiles_is_special_file(utf8_path_configfile))
        return;
    char *contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(utf8_path_configfile, &contents, &length, nullptr))
        return;
    const StringHolder text(contents);
    const KeyFileHolder key_file(g_key_file_new());
    if (!g_key_file_load_from_data(key_file.get(), text.get(), length, G_KEY_FILE_KEEP_COMMENTS,
                                   nullptr)) {
        // A damaged file gives what it still holds, and is kept for its owner before the
        // first save replaces it.
        options_keep_damaged_file(text.get(), length);
        keyfiles_load_valid_lines(key_file.get(), text.get(), length, G_KEY_FILE_KEEP_COMMENTS);
    }
    set_options_from_config(key_file.get());
}

int options_save_to_file()
{
    if (!utf8_path_configfile)
        return 0;
    const KeyFileHolder holder(g_key_file_new());
    GKeyFile *key_file = holder.get();
    g_key_file_set_comment(key_file, nullptr, nullptr, config_comment, nullptr);
    for (const FolderSetting &folder : folder_settings) {
        const StringHolder text(path_to_config_text(*folder.value));
        g_key_file_set_string(key_file, group_directories, folder.key, text.get());
    }
    g_key_file_set_integer(key_file, group_interface, key_input_mode, options_input_mode);
    g_key_file_set_integer(key_file, group_interface, key_palette, options_palette);
    g_key_file_set_integer(key_file, group_interface, key_expansion,
                           options_expansion_kept ? options_expansion_kept : options_expansion);
    g_key_file_set_boolean(key_file, group_misc, key_reencode_graphics,
                           options_reencode_graphics == 1);
    if (window_main) {
        int position[2];
        gtk_window_get_position(GTK_WINDOW(window_main), &position[0], &position[1]);
        g_key_file_set_integer_list(key_file, group_application, key_position, position, 2);
    }
    const StringHolder emulator(path_to_config_text(options_emulator_program));
    g_key_file_set_string(key_file, group_emulator, key_emulator_program, emulator.get());
    g_key_file_set_integer(key_file, group_emulator, key_emulator_machine,
                           options_emulator_machine);
    // Written as projects are, so that a failed write never leaves a half-written settings
    // file behind, and a settings file that is a link into a folder of dotfiles stays one,
    // with the permissions of the file it names. The window goes on without them, so a
    // failure is told once, on standard error.
    gsize length = 0;
    const StringHolder text(g_key_file_to_data(key_file, &length, nullptr));
    PendingFile file(utf8_path_configfile);
    GError *error = nullptr;
    if (file.write({text.get(), length}, &error) && file.commit(&error))
        return 1;
    if (!save_failure_told) {
        save_failure_told = true;
        const StringHolder folder(g_path_get_dirname(utf8_path_configfile));
        const StringHolder shown(g_filename_display_name(folder.get()));
        const StringHolder cause(
            folder_errno && !g_file_test(folder.get(), G_FILE_TEST_IS_DIR)
                ? g_strdup_printf(_("The folder \"%s\" could not be made: %s"), shown.get(),
                                  g_strerror(folder_errno))
                : g_strdup(error->message));
        options_tell(_("The settings could not be saved: %s"), cause.get());
    }
    g_error_free(error);
    return 0;
}

void set_options_from_config(GKeyFile *key_file)
{
    if (g_key_file_has_key(key_file, group_application, key_position, nullptr)) {
        g_free(options_window_position);
        options_window_position = nullptr;
        gsize length = 0;
        int *position =
            keyfiles_get_integer_list(key_file, group_application, key_position, &length);
        if (position && length == 2)
            options_window_position = position;
        else
            g_free(position);
    }

    for (const FolderSetting &folder : folder_settings) {
        if (!g_key_file_has_key(key_file, group_directories, folder.key, nullptr))
            continue;
        const StringHolder uri(keyfiles_get_string(key_file, group_directories, folder.key));
        StringHolder path(uri ? g_filename_from_uri(uri.get(), nullptr, nullptr) : nullptr);
        if (path && g_file_test(path.get(), G_FILE_TEST_IS_DIR)) {
            g_free(*folder.value);
            *folder.value = path.release();
        }
    }

    const int input_mode = read_integer(key_file, group_interface, key_input_mode, 1);
    options_input_mode = input_mode == 0 ? 0 : 1;

    const int palette = read_integer(key_file, group_interface, key_palette, 0);
    options_palette = palette >= 0 && palette < palette_count ? palette : 0;

    const int expansion = read_integer(key_file, group_interface, key_expansion, 1);
    options_expansion = expansion >= 1 && expansion <= options_max_expansion ? expansion : 1;

    options_reencode_graphics =
        g_key_file_get_boolean(key_file, group_misc, key_reencode_graphics, nullptr) ? 1 : 0;

    g_free(options_emulator_program);
    options_emulator_program = emulator_program_from_config(key_file);

    const int machine = read_integer(key_file, group_emulator, key_emulator_machine, 0);
    options_emulator_machine = machine >= 0 && machine < emulator_machine_count ? machine : 0;
}
