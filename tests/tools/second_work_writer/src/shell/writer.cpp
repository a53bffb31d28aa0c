// SPDX-License-Identifier: GPL-2.0-or-later
// A handler that sets the base colour itself instead of through shell/state.h, which the
// work writer check must refuse.
#include "shell/state.h"

void writer_pick_color(int color)
{
    border_color_index = color;
}
