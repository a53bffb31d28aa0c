// SPDX-License-Identifier: GPL-2.0-or-later
// Conversion between the two forms of the work in the window: the bar lists of extended
// mode and the line arrays of compact mode, rebuilt whenever the input mode changes.
#include "raster/rastermodel.h"

#include "raster/rasterarray.h"

void rastermodel_fill_models_from_arrays_inner(GtkListStore *list)
{
    for (const RasterBar &bar : bars_runs_of_lines(rasterarray_colors(rastermodel_side_of(list))))
        rastermodel_append_bar(list, bar);
}

void rastermodel_fill_models_from_arrays()
{
    rastermodel_clear_list(model_rasters_left);
    rastermodel_clear_list(model_rasters_right);
    rastermodel_fill_models_from_arrays_inner(model_rasters_left);
    rastermodel_fill_models_from_arrays_inner(model_rasters_right);
}

void rastermodel_fill_arrays_from_models_inner(GtkListStore *list, int base_color)
{
    rasterarray_colors(rastermodel_side_of(list)) =
        bars_lines_of_list(rastermodel_get_all_bars(list), base_color);
}

void rastermodel_fill_arrays_from_models(int base_color)
{
    rastermodel_fill_arrays_from_models_inner(model_rasters_left, base_color);
    rastermodel_fill_arrays_from_models_inner(model_rasters_right, base_color);
}
