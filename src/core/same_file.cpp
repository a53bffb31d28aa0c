// SPDX-License-Identifier: GPL-2.0-or-later
// Files that exist are compared by identity, since a link or another spelling of the path
// reaches the same file; a file yet to be written has no identity, so its canonical path
// stands for it.
#include "core/same_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

namespace {

// How many links in a row are followed, as the system's own limit.
constexpr int same_file_max_links = 40;

// The absolute path that `path` would write to: a dangling link at its end followed to
// where it points, then the folders' links and "." and ".." resolved as far as they exist.
std::string same_file_canonical(const char *path)
{
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::path file = fs::absolute(path, failed);
    for (int links = 0; links < same_file_max_links && fs::is_symlink(file, failed); ++links) {
        const fs::path to = fs::read_symlink(file, failed);
        if (failed)
            break;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    const fs::path canonical = fs::weakly_canonical(file, failed);
    return failed ? file.lexically_normal().string() : canonical.string();
}

}  // namespace

gboolean same_file_equal(const char *a, const char *b)
{
    GStatBuf stat_a, stat_b;
    if (g_stat(a, &stat_a) == 0 && g_stat(b, &stat_b) == 0)
        return stat_a.st_dev == stat_b.st_dev && stat_a.st_ino == stat_b.st_ino;
    return same_file_canonical(a) == same_file_canonical(b);
}

gboolean same_file_check_target(const char *target, const SameFileOthers &others,
                                GError **error)
{
    const struct {
        const char *path;
        const char *message;
    } checks[] = {
        {others.picture, N_("The export would replace the picture it is made from; choose "
                            "another file")},
        {others.project, N_("The export would replace the project it is made from; choose "
                            "another file")},
        {others.music, N_("The export would replace the work's SID tune; choose another "
                          "file")},
        {others.other_target, N_("Both exports would write this file; give each a file of "
                                 "its own")},
    };
    for (const auto &check : checks) {
        if (check.path && same_file_equal(target, check.path)) {
            g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_EXIST, _(check.message));
            return FALSE;
        }
    }
    return TRUE;
}
