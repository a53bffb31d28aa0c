// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the editor's key files (projects and the settings file), which may be edited by
// hand: loading from regular files only, since opening a FIFO or some devices blocks until
// another program writes to it, and reading text and lists without the complaint GLib logs
// about some malformed values.
#pragma once

#include <string>

#include <glib.h>

// TRUE when something other than a regular file (a FIFO, a device, a folder) is at `path`.
// A symbolic link counts as what it points to.
gboolean keyfiles_is_special_file(const char *path);

// Loads `path` into `key_file` as g_key_file_load_from_file does, except that a special
// file is refused at once, with the error GLib gives a folder.
gboolean keyfiles_load_from_file(GKeyFile *key_file, const char *path, GKeyFileFlags flags,
                                 GError **error);

// Loads into `key_file` every line of `data` that GLib's parser takes where it stands: a
// comment, a group header, or a key under a group header that was taken. The lines it
// refuses are dropped, so a file it refuses as a whole still gives its valid values.
void keyfiles_load_valid_lines(GKeyFile *key_file, const char *data, gsize length,
                               GKeyFileFlags flags);

// The first line of `data` that GLib's parser refuses where it stands, as
// keyfiles_load_valid_lines tells them: its number from 1 in *number, and at most
// `max_bytes` of it, each byte outside printable ASCII (and the backslash) written as \xHH,
// with "…" when it goes on. Empty when every line is taken.
std::string keyfiles_first_refused_line(const char *data, gsize length, std::size_t max_bytes,
                                        int *number);

// g_key_file_get_string and g_key_file_get_integer_list as GLib answers them. A value that
// ends in a lone escape character is malformed; after another bad escape sequence GLib
// also logs a warning of its own about it, which a hand-edited file must not cause. Such a
// value reads as the text before that character, and as no list.
char *keyfiles_get_string(GKeyFile *key_file, const char *group, const char *key);
gint *keyfiles_get_integer_list(GKeyFile *key_file, const char *group, const char *key,
                                gsize *length);
// keyfiles_get_string for a value that need not be UTF-8, such as a file name or URI written
// by hand: GLib refuses to read such a value, which is read here as the bytes it holds, its
// escapes (\s, \n, \t, \r, \\) resolved as GLib resolves them.
char *keyfiles_get_bytes(GKeyFile *key_file, const char *group, const char *key);
// g_key_file_get_string_list on the same terms: such a value reads as no list.
char **keyfiles_get_string_list(GKeyFile *key_file, const char *group, const char *key,
                                gsize *length);

// How a text reads as an integer value, by GLib's rules: a decimal number, optionally
// followed by a blank and anything after it, within the range of an int.
enum class KeyfilesInteger { valid, not_a_number, out_of_range };
KeyfilesInteger keyfiles_parse_integer(const char *text, int &value);

// A problem met in a hand-edited key file, told in the words of the printf `format`.
std::string keyfiles_problem(const char *format, ...) G_GNUC_PRINTF(1, 2);
