// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's optional strings (a path, a folder, a program; none is NULL) as tests set and
// read them.
#pragma once

#include <string>

#include <glib.h>

// The string, "" for none.
inline std::string text_of(const char *value)
{
    return value ? value : "";
}

// Replaces the string at `slot` by a copy of `value`, none for "".
inline void set_text(char **slot, const std::string &value)
{
    g_free(*slot);
    *slot = value.empty() ? nullptr : g_strdup(value.c_str());
}
