// SPDX-License-Identifier: GPL-2.0-or-later
// The pending file's name is taken with mkstemp, so that no other file of that name is
// followed or replaced; its content then replaces the empty file in one step.
#include "core/pending_file.h"

#include <cerrno>

#include <glib/gstdio.h>

#include "core/holders.h"

namespace {

void pending_file_set_error(GError **error, int saved_errno)
{
    g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(saved_errno),
                        g_strerror(saved_errno));
}

}  // namespace

PendingFile::~PendingFile()
{
    if (!path.empty())
        g_unlink(path.c_str());
}

gboolean PendingFile::write(std::string_view bytes, GError **error)
{
    if (path.empty()) {
        const StringHolder folder(g_path_get_dirname(target.c_str()));
        const StringHolder name(g_path_get_basename(target.c_str()));
        const StringHolder pattern(g_strdup_printf(".%s.XXXXXX", name.get()));
        StringHolder temporary(g_build_filename(folder.get(), pattern.get(), nullptr));
        const int fd = g_mkstemp(temporary.get());
        if (fd < 0) {
            pending_file_set_error(error, errno);
            return FALSE;
        }
        g_close(fd, nullptr);
        path = temporary.get();
    }
    return g_file_set_contents(path.c_str(), bytes.data(), gssize(bytes.size()), error);
}

gboolean PendingFile::commit(GError **error)
{
    if (g_rename(path.c_str(), target.c_str()) != 0) {
        pending_file_set_error(error, errno);
        return FALSE;
    }
    path.clear();
    return TRUE;
}
