// SPDX-License-Identifier: GPL-2.0-or-later
// The one answer of every command that needs a picture while none is loaded: what to open,
// or, for a project whose picture could not be opened, how to give it one.
#include <glib/gi18n.h>

#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/state.h"

gboolean callbacks_picture_gate()
{
    if (picture_loaded)
        return TRUE;
    if (state_picture_missing())
        controls_report_info(_("The project's picture could not be opened: give it one with "
                               "Load picture (F3)"));
    else
        controls_report_info(_("First open a picture or project"));
    return FALSE;
}
