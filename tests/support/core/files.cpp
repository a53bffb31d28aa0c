// SPDX-License-Identifier: GPL-2.0-or-later
// Removing the temporary folders of the tests.
#include "support/core/files.h"

// Empties a folder depth first, since g_rmdir only takes an empty one. A link to a folder also
// passes the IS_DIR test, hence the second test before descending.
void test_remove_tree(const std::string &path)
{
    // FixtureFolder passes "" when its folder could not be made.
    if (path.empty())
        return;
    if (GDir *dir = g_dir_open(path.c_str(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir)) {
            const std::string child = path + "/" + name;
            if (g_file_test(child.c_str(), G_FILE_TEST_IS_DIR) &&
                !g_file_test(child.c_str(), G_FILE_TEST_IS_SYMLINK))
                test_remove_tree(child);
            else
                g_remove(child.c_str());
        }
        g_dir_close(dir);
    }
    g_rmdir(path.c_str());
}
