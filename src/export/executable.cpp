// The exporters of the three picture kinds: they gather what the image is made of from
// the editor's state, build it whole and write it in one step.
#include "export/executable.h"

#include <span>

#include "raster/geometry.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/holders.h"
#include "shell/options.h"
#include "shell/state.h"

namespace {

static_assert(export_table_size == picture_height);

// Writes the image through a temporary file that replaces the target, so a failed write
// leaves no partial file.
int export_write_image(const char *path, std::span<const guint8> image)
{
    GError *error = nullptr;
    if (g_file_set_contents(path, reinterpret_cast<const char *>(image.data()),
                            static_cast<gssize>(image.size()), &error))
        return 1;
    controls_report_error(error->message);
    g_error_free(error);
    return 0;
}

int export_to_executable(ExportKind kind, const char *path)
{
    return export_write_image(path, export_build_work_image(kind));
}

}  // namespace

std::vector<guint8> export_build_work_image(ExportKind kind)
{
    ExportTable left, right;
    export_get_tables(left, right);
    const ExportSource source = {picture_data, left, right, border_color_index,
                                 options_reencode_graphics != 0};
    return export_build_image(kind, source);
}

void export_get_tables(ExportTable &left, ExportTable &right)
{
    if (interface_extended == 1) {
        rastermodel_get_bars_left(left.data(), border_color_index);
        rastermodel_get_bars_right(right.data(), border_color_index);
    } else {
        rasterarray_get_bars_left(left.data(), border_color_index);
        rasterarray_get_bars_right(right.data(), border_color_index);
    }
}

int export_hires_to_executable(const char *path)
{
    return export_to_executable(ExportKind::hires, path);
}

int export_mc_to_executable(const char *path)
{
    return export_to_executable(ExportKind::multicolour, path);
}

int export_petscii_to_executable(const char *path)
{
    return export_to_executable(ExportKind::petscii, path);
}

Exporter export_exporter_of_kind(ExportKind kind)
{
    switch (kind) {
    case ExportKind::petscii:
        return export_petscii_to_executable;
    case ExportKind::hires:
        return export_hires_to_executable;
    case ExportKind::multicolour:
        return export_mc_to_executable;
    case ExportKind::none:
        break;
    }
    return nullptr;
}
