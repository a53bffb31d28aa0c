// Loading the editor's key files (projects and the settings file) from regular files
// only: opening a FIFO or some devices blocks until another program writes to it, and a
// name given by hand or chosen in a dialog may be one.
#pragma once

#include <glib.h>

// TRUE when something other than a regular file (a FIFO, a device, a folder) is at `path`.
// A symbolic link counts as what it points to.
gboolean keyfiles_is_special_file(const char *path);

// Loads `path` into `key_file` as g_key_file_load_from_file does, except that a special
// file is refused at once, with the error GLib gives a folder.
gboolean keyfiles_load_from_file(GKeyFile *key_file, const char *path, GKeyFileFlags flags,
                                 GError **error);
