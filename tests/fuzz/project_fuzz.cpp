// SPDX-License-Identifier: GPL-2.0-or-later
// The project readers of both input modes on any text, each followed by the writer: what
// is read holds only bars on the picture's lines in colours 0..15, and the file the writer
// makes of it reads back as the same base colour, picture and bars.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bars/bars.h"
#include "bars/keyfile_bars.h"
#include "core/holders.h"
#include "export/project_file.h"
#include "fuzz_support.h"

namespace {

// What a read in `form` holds: only bars on the picture's lines in colours 0..15, the lists
// sorted by start line.
void check_on_picture(const Bars &bars)
{
    for (const SideBars &side : bars.sides) {
        if (bars.form == BarForm::lists) {
            const std::vector<RasterBar> &list = side.list;
            for (size_t i = 0; i < list.size(); i++) {
                fuzz_check(keyfile_bars_within_picture(list[i]), "a read bar lies on the picture");
                fuzz_check(list[i].color >= 0 && list[i].color <= 15, "a read bar has a colour");
                fuzz_check(i == 0 || list[i - 1].start <= list[i].start,
                           "a read list is sorted by start line");
            }
            continue;
        }
        for (int line = 0; line < raster_lines; line++) {
            const bool editable = line >= first_editable_line && line <= last_editable_line;
            fuzz_check(side.lines[line] == raster_no_bar ||
                           (editable && side.lines[line] >= 0 && side.lines[line] <= 15),
                       "a read line holds no bar or a colour, on the picture's lines only");
        }
    }
}

// The bars of the active form of both sides are the same.
bool same_active_bars(const Bars &a, const Bars &b)
{
    for (int side : {side_left, side_right}) {
        const bool same = a.form == BarForm::lists ? a.sides[side].list == b.sides[side].list
                                                   : a.sides[side].lines == b.sides[side].lines;
        if (!same)
            return false;
    }
    return a.form == b.form;
}

std::string scratch_path(const char *name)
{
    StringHolder path(g_build_filename(fuzz_scratch_folder().c_str(), name, nullptr));
    return path.get();
}

// The picture path a project read back from `project_path` names, when the writer stored
// the absolute path `picture`: the path itself when a file is there, else the name beside the
// project when a file is there, else the path itself again.
std::string expected_picture_path(const std::string &picture, const std::string &project_path)
{
    if (g_file_test(picture.c_str(), G_FILE_TEST_IS_REGULAR))
        return picture;
    const StringHolder name(g_path_get_basename(picture.c_str()));
    const StringHolder folder(g_path_get_dirname(project_path.c_str()));
    const StringHolder beside(g_build_filename(folder.get(), name.get(), nullptr));
    return g_file_test(beside.get(), G_FILE_TEST_IS_REGULAR) ? beside.get() : picture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_make_glib_complaints_fatal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const KeyFileHolder input(g_key_file_new());
    if (!g_key_file_load_from_data(input.get(), reinterpret_cast<const char *>(data), size,
                                   G_KEY_FILE_KEEP_COMMENTS, nullptr))
        return 0;
    const std::string input_path = scratch_path("input.ini");
    const std::string written_path = scratch_path("written.ini");
    // The base colour as opening the project reads it, none when the file is refused.
    fuzz_check(g_file_set_contents(input_path.c_str(), reinterpret_cast<const char *>(data),
                                   static_cast<gssize>(size), nullptr),
               "the input is written");
    ProjectContent opened;
    const std::optional<int> base =
        project_read(input_path.c_str(), BarForm::lists, opened, nullptr) ? opened.base_color
                                                                           : std::nullopt;
    fuzz_check(!base || (*base >= 0 && *base <= 15), "the base colour is a colour");
    const StringHolder named = project_picture_path(input.get(), input_path.c_str());
    // The writer stores an absolute path only; a project naming none keeps a stand-in.
    const std::string picture = named && g_path_is_absolute(named.get())
                                    ? std::string(named.get())
                                    : scratch_path("picture.kla");

    for (BarForm form : {BarForm::lists, BarForm::lines}) {
        Bars read = bars_new(form);
        std::vector<std::string> problems;
        bars_read_groups(read, input.get(), problems);
        check_on_picture(read);

        GError *error = nullptr;
        fuzz_check(project_write(written_path.c_str(), picture.c_str(), base.value_or(0), read,
                                 &error),
                   "the project is written");
        fuzz_check(project_is_project_file(written_path.c_str()),
                   "the written file is known as a project");

        ProjectContent written;
        fuzz_check(project_read(written_path.c_str(), form, written, nullptr),
                   "the written project loads");
        fuzz_check(written.problems.empty(), "the written project reads without a problem");
        fuzz_check(written.base_color == base.value_or(0), "the written base colour reads back");
        fuzz_check(written.picture &&
                       written.picture.get() == expected_picture_path(picture, written_path),
                   "the written picture path reads back");
        fuzz_check(same_active_bars(written.bars, read), "the written bars read back the same");
    }
    return 0;
}
