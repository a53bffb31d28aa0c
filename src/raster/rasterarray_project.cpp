// The line arrays in a project file: each run of equal entries on the picture's lines
// written as one bar, and the arrays painted from the file's bars.
#include "raster/keyfile_bars.h"
#include "raster/rasterarray.h"

namespace {

const char *rasterarray_key_file_group(int side)
{
    return side == side_left ? keyfile_group_left : keyfile_group_right;
}

// Runs without a bar are not written; lines outside 51..250 never are.
void rasterarray_dump_side(GKeyFile *key_file, int side)
{
    const RasterLineColors &colors = rasterarray_colors(side);
    std::vector<RasterBar> runs;
    RasterBar run{first_editable_line, 1, colors[first_editable_line]};
    for (int line = first_editable_line + 1; line <= last_editable_line; line++) {
        if (colors[line] == run.color) {
            run.height++;
            continue;
        }
        if (run.color >= 0)
            runs.push_back(run);
        run = {line, 1, colors[line]};
    }
    if (run.color >= 0)
        runs.push_back(run);
    keyfile_bars_write(key_file, rasterarray_key_file_group(side), runs);
}

// A later entry paints over an earlier one where they overlap.
void rasterarray_fill_side(GKeyFile *key_file, int side)
{
    RasterLineColors &colors = rasterarray_colors(side);
    for (const RasterBar &bar : keyfile_bars_read(key_file, rasterarray_key_file_group(side))) {
        if (bar.height < 1 || !keyfile_bars_within_picture(bar))
            continue;
        for (int line = bar.start; line < bar.start + bar.height; line++)
            colors[line] = bar.color;
    }
}

}  // namespace

void rasterarray_dump_models_to_key_file(GKeyFile *key_file)
{
    rasterarray_dump_side(key_file, side_left);
    rasterarray_dump_side(key_file, side_right);
}

void rasterarray_fill_models_from_key_file(GKeyFile *key_file)
{
    rasterarray_delete_all_bars();
    rasterarray_fill_side(key_file, side_left);
    rasterarray_fill_side(key_file, side_right);
}
