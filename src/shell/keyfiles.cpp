#include "shell/keyfiles.h"

#include <glib/gstdio.h>
#include <sys/stat.h>

namespace {

// GLib's own catalogue, so that the refusal reads as GLib words it for a folder.
constexpr char glib_domain[] = "glib20";

}  // namespace

gboolean keyfiles_is_special_file(const char *path)
{
    GStatBuf status;
    return g_stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}

gboolean keyfiles_load_from_file(GKeyFile *key_file, const char *path, GKeyFileFlags flags,
                                 GError **error)
{
    if (keyfiles_is_special_file(path)) {
        g_set_error_literal(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE,
                            g_dgettext(glib_domain, "Not a regular file"));
        return FALSE;
    }
    return g_key_file_load_from_file(key_file, path, flags, error);
}
