// The one answer of every command that needs a picture while none is loaded.
#include <glib/gi18n.h>

#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/state.h"

gboolean callbacks_picture_gate()
{
    if (picture_loaded)
        return TRUE;
    char *text = g_strdup_printf(_(" Info: %s"), _("First open a picture or project"));
    controls_update_main_statusbar(text);
    g_free(text);
    return FALSE;
}
