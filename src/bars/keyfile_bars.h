// SPDX-License-Identifier: GPL-2.0-or-later
// The bars of one side border as a project file stores them: a group ("left" or "right")
// of three parallel integer lists, start, height and color. Both input modes write and
// read their bars through this form.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glib.h>

#include "bars/bars.h"

inline constexpr char keyfile_group_left[] = "left";
inline constexpr char keyfile_group_right[] = "right";

// Sets the group's three lists from `bars`, in their order; no bars give empty lists.
void keyfile_bars_write(GKeyFile *key_file, const char *group, std::span<const RasterBar> bars);

// The entries of the group, as many as its shortest list has, with every colour taken by
// its low four bits (so 18 is 2 and -1 is 15). A missing key or a list that cannot be read
// counts as empty; an entry with an item that is not an integer is left out. What could
// not be read (the group or a key missing, such items, lists of different lengths) is
// appended to `problems` in translated words; empty lists are no problem. No entry is
// checked against the picture's lines here.
std::vector<RasterBar> keyfile_bars_read(GKeyFile *key_file, const char *group,
                                         std::vector<std::string> &problems);

// TRUE when the entry starts on a picture line and ends by line 250, worked out without
// overflow whatever the numbers.
bool keyfile_bars_within_picture(const RasterBar &bar);
