// The bar lists in a project file: every row written as it stands, and the lists rebuilt
// from the file's entries that lie on the picture's lines.
#include "raster/keyfile_bars.h"
#include "raster/rastermodel.h"

namespace {

// A row of height below 1 is kept: it colours no line, as such a row does when edited in.
void rastermodel_fill_list_from_key_file(GtkListStore *list, GKeyFile *key_file,
                                         const char *group)
{
    for (const RasterBar &bar : keyfile_bars_read(key_file, group))
        if (keyfile_bars_within_picture(bar))
            rastermodel_append_bar(list, bar);
}

}  // namespace

void rastermodel_dump_models_to_key_file(GKeyFile *key_file)
{
    keyfile_bars_write(key_file, keyfile_group_left, rastermodel_get_all_bars(model_rasters_left));
    keyfile_bars_write(key_file, keyfile_group_right,
                       rastermodel_get_all_bars(model_rasters_right));
}

void rastermodel_fill_models_from_key_file(GKeyFile *key_file)
{
    rastermodel_clear_list(model_rasters_left);
    rastermodel_clear_list(model_rasters_right);
    rastermodel_fill_list_from_key_file(model_rasters_left, key_file, keyfile_group_left);
    rastermodel_fill_list_from_key_file(model_rasters_right, key_file, keyfile_group_right);
}
