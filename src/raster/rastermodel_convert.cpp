// Conversion between the two forms of the work: the bar lists of extended mode and the
// line arrays of compact mode, rebuilt whenever the input mode changes.
#include "raster/rastermodel.h"

#include "raster/rasterarray.h"

// Every maximal run of equal entries over lines 51..250 becomes one bar; runs without a bar
// give nothing. The base colour plays no part.
void rastermodel_fill_models_from_arrays_inner(GtkListStore *list)
{
    const int side = rastermodel_side_of(list);
    int previous = rasterarray_get_color_at_index(side, first_editable_line);
    int run_start = first_editable_line;
    for (int line = first_editable_line + 1; line <= last_editable_line; line++) {
        const int current = rasterarray_get_color_at_index(side, line);
        if (current == previous)
            continue;
        if (previous >= 0)
            rastermodel_append_bar(list, {run_start, line - run_start, previous});
        run_start = line;
        previous = current;
    }
    if (previous >= 0)
        rastermodel_append_bar(list, {run_start, last_editable_line + 1 - run_start, previous});
}

void rastermodel_fill_models_from_arrays()
{
    rastermodel_clear_list(model_rasters_left);
    rastermodel_clear_list(model_rasters_right);
    rastermodel_fill_models_from_arrays_inner(model_rasters_left);
    rastermodel_fill_models_from_arrays_inner(model_rasters_right);
}

// Each line takes the colour it shows on screen, so the screen shows the same after the
// switch; a line in the base colour gets no bar, and bar parts outside lines 51..250 are
// dropped.
void rastermodel_fill_arrays_from_models_inner(GtkListStore *list, int base_color)
{
    const int side = rastermodel_side_of(list);
    const std::vector<RasterBar> bars = rastermodel_get_all_bars(list);
    for (int line = first_editable_line; line <= last_editable_line; line++) {
        const std::optional<int> color = rastermodel_color_of_line(bars, line);
        const bool shows_a_bar = color && *color != (base_color & 15);
        rasterarray_set_color_at_index(side, line, shows_a_bar ? *color : raster_no_bar);
    }
}

void rastermodel_fill_arrays_from_models(int base_color)
{
    rasterarray_delete_all_bars();
    rastermodel_fill_arrays_from_models_inner(model_rasters_left, base_color);
    rastermodel_fill_arrays_from_models_inner(model_rasters_right, base_color);
}
