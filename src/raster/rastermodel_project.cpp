// SPDX-License-Identifier: GPL-2.0-or-later
// The bar lists in a project file: every row written as it stands, and the lists rebuilt
// from the file's entries that lie on the picture's lines.
#include "raster/rastermodel.h"

void rastermodel_dump_models_to_key_file(GKeyFile *key_file)
{
    bars_write_groups(rastermodel_bars(), key_file);
}

void rastermodel_fill_models_from_key_file(GKeyFile *key_file)
{
    Bars bars = bars_new(BarForm::lists);
    // What cannot be read is told by the project's reader, not here.
    std::vector<std::string> problems;
    bars_read_groups(bars, key_file, problems);
    rastermodel_clear_list(model_rasters_left);
    rastermodel_clear_list(model_rasters_right);
    for (GtkListStore *list : {model_rasters_left, model_rasters_right})
        for (const RasterBar &bar : bars.sides[rastermodel_side_of(list)].list)
            rastermodel_append_bar(list, bar);
}
