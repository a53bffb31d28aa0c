// SPDX-License-Identifier: GPL-2.0-or-later
// Re-encoding of a multicolour picture: the same pixels, but with each colour keeping the
// bit pair it had in the previous cell wherever it can, so that a cruncher finds longer
// repeats in the bitmap, screen and colour blocks.
#pragma once

#include "core/picture_data.h"

// Writes every byte of the destination's bitmap, screen RAM and colour RAM and its
// background colour (the low nibble of the source's); its other fields and the source
// stay as they are. A cell slot that never held a colour is written as colour 13.
void reencode_process_picture_mc(const PictureData &source, PictureData &destination);
