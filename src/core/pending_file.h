// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a file so that its target is never left half written: the bytes go into a new
// file in the target's folder, which replaces the target in one rename once it is complete.
#pragma once

#include <string>
#include <string_view>

#include <glib.h>

// A file made beside `target`; it is removed again unless it was committed.
struct PendingFile {
    std::string target;
    std::string path;  // the new file's path, empty before the first write and after commit

    explicit PendingFile(const char *target_path) : target(target_path) {}
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Makes the new file, if there is none yet, and writes `bytes` into it whole. FALSE
    // with `error` set when it could not.
    gboolean write(std::string_view bytes, GError **error);
    // Renames the new file over the target.
    gboolean commit(GError **error);
};
