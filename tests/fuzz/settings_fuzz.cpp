// SPDX-License-Identifier: GPL-2.0-or-later
// The settings reader on any text, a damaged one read line by line: every value it takes
// over is in range, a remembered folder is a folder, the emulator program an absolute path,
// and what the writer then saves reads back as the same settings.
#include <cstdint>
#include <optional>
#include <string>

#include "core/holders.h"
#include "core/keyfiles.h"
#include "export/emulator.h"
#include "fuzz_support.h"
#include "picture/palette.h"
#include "shell/options.h"

namespace {

struct Settings {
    std::optional<std::string> folders[3];
    int input_mode, palette, expansion, reencode;
    std::optional<std::string> emulator_program;
    int emulator_machine;
    bool operator==(const Settings &) const = default;
};

std::optional<std::string> text_of(const char *value)
{
    return value ? std::optional<std::string>(value) : std::nullopt;
}

Settings current_settings()
{
    return {{text_of(options_picture_dir_string), text_of(options_export_png_dir_string),
             text_of(options_export_dir_string)},
            options_input_mode,
            options_palette,
            options_expansion,
            options_reencode_graphics,
            text_of(options_emulator_program),
            options_emulator_machine};
}

// The values a fresh start has before its settings file is read.
void reset_settings()
{
    for (char **folder : {&options_picture_dir_string, &options_export_png_dir_string,
                          &options_export_dir_string, &options_emulator_program}) {
        g_free(*folder);
        *folder = nullptr;
    }
    g_free(options_window_position);
    options_window_position = nullptr;
    options_input_mode = 1;
    options_palette = 0;
    options_expansion = 1;
    options_reencode_graphics = 0;
    options_emulator_machine = 0;
}

void check_in_range(const Settings &settings)
{
    fuzz_check(settings.input_mode == 0 || settings.input_mode == 1, "input mode 0 or 1");
    fuzz_check(settings.palette >= 0 && settings.palette < palette_count, "a palette");
    fuzz_check(settings.expansion >= 1 && settings.expansion <= 4, "zoom 1..4");
    fuzz_check(settings.reencode == 0 || settings.reencode == 1, "re-encoding 0 or 1");
    fuzz_check(settings.emulator_machine >= 0 && settings.emulator_machine < emulator_machine_count,
               "a machine");
    fuzz_check(!settings.emulator_program || g_path_is_absolute(settings.emulator_program->c_str()),
               "the emulator program is an absolute path");
    for (const std::optional<std::string> &folder : settings.folders)
        fuzz_check(!folder || g_file_test(folder->c_str(), G_FILE_TEST_IS_DIR),
                   "a remembered folder is a folder");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_make_glib_complaints_fatal();
    g_free(utf8_path_configfile);
    utf8_path_configfile = g_build_filename(fuzz_scratch_folder().c_str(), "user.ini", nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reset_settings();
    const KeyFileHolder input(g_key_file_new());
    const char *text = reinterpret_cast<const char *>(data);
    // A text GLib refuses gives its valid lines, as the start reads a damaged file.
    if (!g_key_file_load_from_data(input.get(), text, size, G_KEY_FILE_KEEP_COMMENTS, nullptr))
        keyfiles_load_valid_lines(input.get(), text, size, G_KEY_FILE_KEEP_COMMENTS);
    set_options_from_config(input.get());
    const Settings read = current_settings();
    check_in_range(read);

    fuzz_check(options_save_to_file() == 1, "the settings file is written");
    reset_settings();
    const KeyFileHolder written(g_key_file_new());
    fuzz_check(g_key_file_load_from_file(written.get(), utf8_path_configfile,
                                         G_KEY_FILE_KEEP_COMMENTS, nullptr),
               "the written settings file loads");
    set_options_from_config(written.get());
    fuzz_check(current_settings() == read, "the written settings read back the same");
    return 0;
}
