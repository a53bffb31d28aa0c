// SPDX-License-Identifier: GPL-2.0-or-later
// Whether two paths name one file, and the check that keeps an export from writing over a
// file of its work or over its other target.
#pragma once

#include <glib.h>

// TRUE when `a` and `b` name the same file: when both exist, the same device and inode, so
// also through a symbolic or hard link or another spelling of the path; otherwise the same
// canonical path, with the links of its folders and a dangling link at its end resolved.
gboolean same_file_equal(const char *a, const char *b);

// The files an export works with besides the target it checks; each may be none.
struct SameFileOthers {
    const char *picture;          // the picture it is made from
    const char *project;          // the project it is made from
    const char *other_target;     // what the other export of the same run writes
    const char *music = nullptr;  // the work's SID tune, also for an export that plays none
};

// FALSE with `error` set, saying which, when `target` is one of `others`; TRUE otherwise.
gboolean same_file_check_target(const char *target, const SameFileOthers &others,
                                GError **error);
