// SPDX-License-Identifier: GPL-2.0-or-later
// A module of the core library that needs the toolkit's window side: what the layer check
// refuses, although the include points at no folder of src/.
#include <gtk/gtk.h>
