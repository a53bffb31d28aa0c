// SPDX-License-Identifier: GPL-2.0-or-later
// A temporary folder of the test program's own, made TMPDIR before main runs, so that a test
// sees every temporary folder the editor makes and none of another program's; and the
// entries there whose names begin with a prefix.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <glib.h>

#include "support/core/files.h"

class TmpFolderOfOwn {
public:
    TmpFolderOfOwn()
    {
        // Not through GLib, which would keep the folder it answers now for good.
        const char *outer = std::getenv("TMPDIR");
        std::string folder = std::string(outer && *outer ? outer : "/tmp") + "/velmora-tmp-XXXXXX";
        if (g_mkdtemp(folder.data())) {
            path_ = folder;
            g_setenv("TMPDIR", path_.c_str(), TRUE);
        }
    }
    ~TmpFolderOfOwn()
    {
        if (!path_.empty())
            test_remove_tree(path_);
    }
    TmpFolderOfOwn(const TmpFolderOfOwn &) = delete;
    TmpFolderOfOwn &operator=(const TmpFolderOfOwn &) = delete;

private:
    std::string path_;
};

// Made before main: GLib reads TMPDIR once, on its first use of the temporary folder.
inline const TmpFolderOfOwn tmp_folder_of_own;

// The names in the temporary folder that begin with `prefix`.
inline std::vector<std::string> tmp_entries(const char *prefix)
{
    std::vector<std::string> names;
    if (GDir *dir = g_dir_open(g_get_tmp_dir(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir))
            if (g_str_has_prefix(name, prefix))
                names.emplace_back(name);
        g_dir_close(dir);
    }
    return names;
}
