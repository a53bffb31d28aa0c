// SPDX-License-Identifier: GPL-2.0-or-later
// The one answer of every command that needs a picture while none is loaded.
#include <glib/gi18n.h>

#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/state.h"

gboolean callbacks_picture_gate()
{
    if (picture_loaded)
        return TRUE;
    controls_report_info(_("First open a picture or project"));
    return FALSE;
}
