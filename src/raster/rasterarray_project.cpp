// SPDX-License-Identifier: GPL-2.0-or-later
// The line arrays in a project file: each run of equal entries on the picture's lines
// written as one bar, and the arrays painted from the file's bars.
#include "raster/rasterarray.h"

void rasterarray_dump_models_to_key_file(GKeyFile *key_file)
{
    bars_write_groups(rasterarray_bars(), key_file);
}

void rasterarray_fill_models_from_key_file(GKeyFile *key_file)
{
    Bars bars = bars_new(BarForm::lines);
    // What cannot be read is told by the project's reader, not here.
    std::vector<std::string> problems;
    bars_read_groups(bars, key_file, problems);
    colors_left = bars.sides[side_left].lines;
    colors_right = bars.sides[side_right].lines;
}
