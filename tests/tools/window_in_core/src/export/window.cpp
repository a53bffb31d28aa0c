// SPDX-License-Identifier: GPL-2.0-or-later
// An export module that reaches into the window's bars: what the layer check refuses, since
// every folder of the window lies above every folder of the core library.
#include "raster/rastermodel.h"
