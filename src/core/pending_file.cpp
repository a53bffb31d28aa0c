// SPDX-License-Identifier: GPL-2.0-or-later
// The pending file's name is taken with mkstemp, so that no other file of that name is
// followed or replaced. Its name is short and fixed in length, so that any name the folder
// can hold can be written; it is written through its own descriptor, as the file the user
// named, so that no message speaks of a file the user never saw. While it exists its path
// is known to a handler of the signals that end a session, which removes it.
#include "core/pending_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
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

// The pending files that exist now, for the signal handler to remove: a slot's path is
// written only while the slot is unused, and the handler reads only used slots, so it never
// sees a path half written. More files than slots are rare (the command line makes two);
// those beyond are still removed by their owners, only not after a signal. Each run in the
// emulator takes two more while it lasts.
constexpr std::size_t pending_file_slots = 16;
struct PendingFileSlot {
    std::atomic<bool> used{false};
    std::array<char, PATH_MAX> path{};
};
std::array<PendingFileSlot, pending_file_slots> pending_files;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the slots");

// The signals that end a session: the terminal closed, Ctrl+C, and a polite kill.
constexpr int pending_file_signals[] = {SIGTERM, SIGINT, SIGHUP};

// A folder entry as the system call getdents64 gives it.
struct pending_file_dirent {
    guint64 d_ino;
    gint64 d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// The process group of the outside program writing a pending file, 0 for none.
std::atomic<pid_t> pending_writer{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads the writer");
// How long the writer has to end after SIGTERM, in steps of pending_writer_step_ns, before
// SIGKILL ends it: a cruncher may remove files of its own, one that hangs may not hold up
// the end for long.
constexpr int pending_writer_grace_steps = 200;
constexpr long pending_writer_step_ns = 10000000;

// Stops the writer's process group and waits for its leader. Only async-signal-safe calls.
void pending_file_stop_writer()
{
    const pid_t group = pending_writer.load();
    if (group <= 0)
        return;
    kill(-group, SIGTERM);
    const timespec step = {0, pending_writer_step_ns};
    int steps = 0;
    while (waitpid(group, nullptr, WNOHANG) == 0) {
        if (++steps == pending_writer_grace_steps) {
            kill(-group, SIGKILL);
            while (waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        nanosleep(&step, nullptr);
    }
    // What the leader started in its group may outlive it.
    kill(-group, SIGKILL);
}

// Removes the folder at `path` with the files and empty folders in it, as a program that it
// was made for (the emulator) may leave there. Only async-signal-safe calls: the entries
// are read by the system call itself, since readdir may allocate.
void pending_file_remove_folder(const char *path)
{
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char entries[4096];
    for (;;) {
        const long length = syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (length <= 0)
            break;
        for (long at = 0; at < length;) {
            const auto *entry = reinterpret_cast<const pending_file_dirent *>(entries + at);
            const char *name = entry->d_name;
            at += entry->d_reclen;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (unlinkat(folder, name, 0) != 0)
                unlinkat(folder, name, AT_REMOVEDIR);
        }
    }
    close(folder);
    rmdir(path);
}

// Stops the writer, removes every pending file, then ends the program by the signal as if
// there were no handler. Only async-signal-safe calls.
void pending_file_on_signal(int signal_number)
{
    const int saved_errno = errno;
    pending_file_stop_writer();
    errno = saved_errno;
    for (PendingFileSlot &slot : pending_files)
        if (slot.used.load())
            unlink(slot.path.data());
    // The folders once their files are gone.
    for (PendingFileSlot &slot : pending_files)
        if (slot.used.load() && rmdir(slot.path.data()) != 0 && errno == ENOTEMPTY)
            pending_file_remove_folder(slot.path.data());
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Installs the handler for each of the signals that still has its default action; one the
// program was started with ignoring (nohup) stays ignored, since it ends nothing.
void pending_file_install_handler()
{
    struct sigaction action = {};
    action.sa_handler = pending_file_on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : pending_file_signals)
        sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : pending_file_signals) {
        struct sigaction previous = {};
        if (sigaction(signal_number, nullptr, &previous) == 0 &&
            !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL)
            sigaction(signal_number, &action, nullptr);
    }
}

void pending_file_install_handler_once()
{
    static std::once_flag installed;
    std::call_once(installed, pending_file_install_handler);
}

void pending_file_register(const std::string &path)
{
    pending_file_install_handler_once();
    for (PendingFileSlot &slot : pending_files) {
        if (slot.used.load() || path.size() >= slot.path.size())
            continue;
        path.copy(slot.path.data(), path.size());
        slot.path[path.size()] = '\0';
        slot.used.store(true);
        return;
    }
}

void pending_file_unregister(const std::string &path)
{
    for (PendingFileSlot &slot : pending_files)
        if (slot.used.load() && path == slot.path.data()) {
            slot.used.store(false);
            return;
        }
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
            gint64(status.st_size), {}};
}

// The SHA-256 of what `fd` reads to its end, in hex; empty when a read fails.
std::string pending_file_checksum(int fd)
{
    const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(
        g_checksum_new(G_CHECKSUM_SHA256), g_checksum_free);
    std::array<guchar, 65536> buffer;
    for (;;) {
        const ssize_t length = read(fd, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            return {};
        if (length == 0)
            return g_checksum_get_string(checksum.get());
        g_checksum_update(checksum.get(), buffer.data(), length);
    }
}

}  // namespace

PendingFileSignalsHeld::PendingFileSignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : pending_file_signals)
        sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

PendingFileSignalsHeld::~PendingFileSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

void PendingFileSignalsHeld::release_in_child()
{
    // The child's signals end it alone: they never remove the parent's files.
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : pending_file_signals) {
        struct sigaction action = {};
        if (sigaction(signal_number, nullptr, &action) == 0 &&
            action.sa_handler == pending_file_on_signal)
            signal(signal_number, SIG_DFL);
        sigaddset(&held, signal_number);
    }
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

void pending_file_remove_on_signal(const std::string &path)
{
    const PendingFileSignalsHeld held;
    pending_file_register(path);
}

void pending_file_forget_on_signal(const std::string &path)
{
    const PendingFileSignalsHeld held;
    pending_file_unregister(path);
}

void pending_file_set_writer(pid_t group)
{
    pending_file_install_handler_once();
    pending_writer.store(group);
}

FileStamp pending_file_stamp(const char *path)
{
    GStatBuf status;
    // Opened without waiting, so that a FIFO there does not block; it is not read.
    const int fd = g_open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return g_stat(path, &status) == 0 ? pending_file_stamp_of(status) : FileStamp{};
    FileStamp stamp;
    if (fstat(fd, &status) == 0) {
        stamp = pending_file_stamp_of(status);
        if (S_ISREG(status.st_mode))
            stamp.checksum = pending_file_checksum(fd);
    }
    close(fd);
    return stamp;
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
    if (path.empty())
        return;
    const PendingFileSignalsHeld held;
    g_unlink(path.c_str());
    pending_file_unregister(path);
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
        const PendingFileSignalsHeld held;
        fd = g_mkstemp_full(temporary.get(), O_RDWR | O_CLOEXEC, pending_file_new_mode);
        if (fd < 0) {
            pending_file_set_error(error, target, errno);
            return FALSE;
        }
        path = temporary.get();
        pending_file_register(path);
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
    if (!pending_file_sync(path)) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    // The bytes as they are now, after whatever rewrote them, are what the target gets.
    const FileStamp stamp = pending_file_stamp(path.c_str());
    if (!stamp.exists) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    const PendingFileSignalsHeld held;
    if (g_rename(path.c_str(), destination.c_str()) != 0) {
        pending_file_set_error(error, target, errno);
        return FALSE;
    }
    pending_file_unregister(path);
    committed = stamp;
    path.clear();
    return TRUE;
}
