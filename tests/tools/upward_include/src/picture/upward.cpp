// SPDX-License-Identifier: GPL-2.0-or-later
// A picture module that reaches up into the window: what the layer check refuses.
#include "shell/state.h"
