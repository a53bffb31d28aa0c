// The project readers of both input modes on any text, each followed by the writer: what
// is read holds only bars on the picture's lines in colours 0..15, and the file the writer
// makes of it reads back as the same base colour, picture and bars.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "raster/keyfile_bars.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/holders.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/support.h"

namespace {

// The bars of one input mode as they stand after a read.
struct Work {
    std::vector<RasterBar> lists[2];
    RasterLineColors arrays[2];
    bool operator==(const Work &) const = default;
};

Work current_work(int extended)
{
    Work work{};
    work.arrays[0].fill(raster_no_bar);
    work.arrays[1].fill(raster_no_bar);
    if (extended) {
        work.lists[0] = rastermodel_get_all_bars(model_rasters_left);
        work.lists[1] = rastermodel_get_all_bars(model_rasters_right);
    } else {
        work.arrays[0] = colors_left;
        work.arrays[1] = colors_right;
    }
    return work;
}

void check_on_picture(const Work &work)
{
    for (const std::vector<RasterBar> &bars : work.lists) {
        for (size_t i = 0; i < bars.size(); i++) {
            fuzz_check(keyfile_bars_within_picture(bars[i]), "a read bar lies on the picture");
            fuzz_check(bars[i].color >= 0 && bars[i].color <= 15, "a read bar has a colour");
            fuzz_check(i == 0 || bars[i - 1].start <= bars[i].start,
                       "a read list is sorted by start line");
        }
    }
    for (const RasterLineColors &colors : work.arrays) {
        for (int line = 0; line < raster_lines; line++) {
            const bool editable = line >= first_editable_line && line <= last_editable_line;
            fuzz_check(colors[line] == raster_no_bar ||
                           (editable && colors[line] >= 0 && colors[line] <= 15),
                       "a read line holds no bar or a colour, on the picture's lines only");
        }
    }
}

void read_bars(GKeyFile *project, int extended)
{
    interface_extended = extended;
    if (extended)
        rastermodel_fill_models_from_key_file(project);
    else
        rasterarray_fill_models_from_key_file(project);
}

std::string scratch_path(const char *name)
{
    StringHolder path(g_build_filename(fuzz_scratch_folder().c_str(), name, nullptr));
    return path.get();
}

// The picture path a project read back from `project_path` names, when the writer stored
// `picture`: the path itself when a file is there, else the name beside the project.
std::string expected_picture_path(const std::string &picture, const std::string &project_path)
{
    if (g_file_test(picture.c_str(), G_FILE_TEST_IS_REGULAR))
        return picture;
    const StringHolder name(g_path_get_basename(picture.c_str()));
    const StringHolder folder(g_path_get_dirname(project_path.c_str()));
    return StringHolder(g_build_filename(folder.get(), name.get(), nullptr)).get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start_toolkit();
    window_main = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    for (const char *name : {"treeview_rasters_left", "treeview_rasters_right"}) {
        GtkWidget *treeview = gtk_tree_view_new();
        support_register_widget(window_main, treeview, name);
    }
    rastermodel_module_init();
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
    const std::optional<int> base = project_base_color(input.get());
    fuzz_check(!base || (*base >= 0 && *base <= 15), "the base colour is a colour");
    const StringHolder named = project_picture_path(input.get(), input_path.c_str());
    // The writer stores an absolute path only; a project naming none keeps a stand-in.
    const std::string picture = named && g_path_is_absolute(named.get())
                                    ? std::string(named.get())
                                    : scratch_path("picture.kla");

    for (int extended : {1, 0}) {
        read_bars(input.get(), extended);
        const Work read = current_work(extended);
        check_on_picture(read);

        border_color_index = base.value_or(0);
        g_free(utf8_path_and_filename_picture);
        utf8_path_and_filename_picture = g_strdup(picture.c_str());
        GError *error = nullptr;
        fuzz_check(project_write_file(written_path.c_str(), &error), "the project is written");
        fuzz_check(project_is_project_file(written_path.c_str()),
                   "the written file is known as a project");

        const KeyFileHolder written(g_key_file_new());
        fuzz_check(g_key_file_load_from_file(written.get(), written_path.c_str(),
                                             G_KEY_FILE_KEEP_COMMENTS, nullptr),
                   "the written project loads");
        fuzz_check(project_base_color(written.get()) == base.value_or(0),
                   "the written base colour reads back");
        const StringHolder written_picture =
            project_picture_path(written.get(), written_path.c_str());
        fuzz_check(written_picture &&
                       written_picture.get() == expected_picture_path(picture, written_path),
                   "the written picture path reads back");
        read_bars(written.get(), extended);
        fuzz_check(current_work(extended) == read, "the written bars read back the same");
    }
    return 0;
}
