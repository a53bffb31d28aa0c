// SPDX-License-Identifier: GPL-2.0-or-later
// The pending file's name is taken with mkstemp, so that no other file of that name is
// followed or replaced. Its name is short and fixed in length, so that any name the folder
// can hold can be written; it is written through its own descriptor, as the file the user
// named, so that no message speaks of a file the user never saw.
#include "core/pending_file.h"

#include <array>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib/gi18n.h>
#include <glib/gstdio.h>

#include "core/holders.h"

namespace {

// The new file's name in its folder; mkstemp replaces the Xs.
constexpr char pending_name_template[] = ".velmora-XXXXXX";
// As many links as the kernel follows in one path before it gives up.
constexpr int pending_file_max_links = 40;
// The mode of a new file before the umask, as every program that makes files uses.
constexpr int pending_file_new_mode = 0666;

void pending_file_set_error(GError **error, const std::string &target, int saved_errno)
{
    const StringHolder name(g_filename_display_name(target.c_str()));
    g_set_error(error, G_FILE_ERROR, g_file_error_from_errno(saved_errno),
                _("Failed to write file “%s”: %s"), name.get(), g_strerror(saved_errno));
}

// `link`'s content as a path: one relative to the link's folder is made relative to the
// folder `link` is named in. FALSE with errno set when it cannot be read.
bool pending_file_read_link(const std::string &link, std::string &next)
{
    std::array<char, PATH_MAX> content;
    const ssize_t length = readlink(link.c_str(), content.data(), content.size());
    if (length < 0)
        return false;
    if (std::size_t(length) == content.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    const std::string named(content.data(), std::size_t(length));
    if (g_path_is_absolute(named.c_str())) {
        next = named;
        return true;
    }
    const StringHolder folder(g_path_get_dirname(link.c_str()));
    const StringHolder joined(g_build_filename(folder.get(), named.c_str(), nullptr));
    next = joined.get();
    return true;
}

// The file the chain of symbolic links from `target` ends in, or `target` itself when it is
// no link; that file need not exist. FALSE with errno set (ELOOP for a chain without end).
bool pending_file_follow_links(const std::string &target, std::string &destination)
{
    std::string current = target;
    for (int links = 0; links <= pending_file_max_links; ++links) {
        GStatBuf status;
        if (g_lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            destination = current;
            return true;
        }
        if (!pending_file_read_link(current, current))
            return false;
    }
    errno = ELOOP;
    return false;
}

// Writes all of `bytes` to `fd` and closes it; FALSE with errno set when any of it failed.
bool pending_file_write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int saved_errno = written < 0 ? errno : EIO;
            close(fd);
            errno = saved_errno;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return close(fd) == 0;
}

// Brings the file at `path` to the disk before it takes the place of another, so that a
// crash after the rename cannot leave an empty file in place of the old one.
bool pending_file_sync(const std::string &path)
{
    const int fd = g_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    const int saved_errno = errno;
    close(fd);
    errno = saved_errno;
    return synced;
}

FileStamp pending_file_stamp_of(const GStatBuf &status)
{
    return {true, gint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            gint64(status.st_size)};
}

}  // namespace

FileStamp pending_file_stamp(const char *path)
{
    GStatBuf status;
    return g_stat(path, &status) == 0 ? pending_file_stamp_of(status) : FileStamp{};
}

gboolean pending_file_check_target(const char *target, GError **error)
{
    if (!g_file_test(target, G_FILE_TEST_IS_DIR))
        return TRUE;
    const StringHolder name(g_filename_display_basename(target));
    g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_ISDIR, _("“%s” is a folder"), name.get());
    return FALSE;
}

PendingFile::~PendingFile()
{
    if (!path.empty())
        g_unlink(path.c_str());
}

gboolean PendingFile::write(std::string_view bytes, GError **error)
{
    int fd = -1;
    if (path.empty()) {
        if (!pending_file_check_target(target.c_str(), error))
            return FALSE;
        if (!pending_file_follow_links(target, destination)) {
            pending_file_set_error(error, target, errno);
            return FALSE;
        }
        const StringHolder folder(g_path_get_dirname(destination.c_str()));
        StringHolder temporary(g_build_filename(folder.get(), pending_name_template, nullptr));
        fd = g_mkstemp_full(temporary.get(), O_RDWR | O_CLOEXEC, pending_file_new_mode);
        if (fd < 0) {
            pending_file_set_error(error, target, errno);
            return FALSE;
        }
        path = temporary.get();
    } else {
        fd = g_open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
        if (fd < 0) {
            pending_file_set_error(error, target, errno);
            return FALSE;
        }
    }
    if (!pending_file_write_all(fd, bytes)) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    return TRUE;
}

gboolean PendingFile::commit(GError **error)
{
    GStatBuf status;
    // What rewrote the file meanwhile (the outside cruncher) may have made a new one, so
    // the mode is given here rather than when the file was made.
    if (g_stat(destination.c_str(), &status) == 0 &&
        g_chmod(path.c_str(), status.st_mode & 07777) != 0) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    if (!pending_file_sync(path) || g_stat(path.c_str(), &status) != 0 ||
        g_rename(path.c_str(), destination.c_str()) != 0) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    committed = pending_file_stamp_of(status);
    path.clear();
    return TRUE;
}
