// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a file so that its target is never left half written: the bytes go into a new
// file in the folder of the file the target names, which replaces that file in one rename
// once it is complete. Offers the stamp that tells one state of a file from another, the
// check that refuses a folder in place of a file, and the removal of other temporary files
// and folders, and the stop of the program writing a pending file, after a signal.
#pragma once

#include <string>
#include <string_view>

#include <csignal>

#include <glib.h>
#include <sys/types.h>

// What tells one state of a file from another: a rewrite may keep both the size and the
// modification time (a copy that keeps times, two writes within the clock's step), but not
// the bytes.
struct FileStamp {
    bool exists = false;
    gint64 modified_ns = 0;  // the modification time, in nanoseconds since the epoch
    gint64 size = 0;
    std::string checksum;  // SHA-256 of the bytes, in hex; empty when they cannot be read

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at `path`, symbolic links followed, with the checksum of the bytes
// it holds now; one that does not exist when there is no file. Something other than a
// regular file (a FIFO) is never read.
FileStamp pending_file_stamp(const char *path);

// FALSE with `error` set (G_FILE_ERROR_ISDIR, saying “NAME” is a folder) when `target`,
// symbolic links followed, is a folder, which no file may replace; TRUE otherwise.
gboolean pending_file_check_target(const char *target, GError **error);

// The outside program that rewrites a pending file (the cruncher), started as the leader of
// a process group of its own, `group`: while it is set, a signal that ends the program first
// stops that group and waits for its leader, so that nothing writes a pending file again
// once it is removed. 0 when there is none.
void pending_file_set_writer(pid_t group);

// Makes `path`, a file or a folder, known to the handler of the signals that end a session
// until pending_file_forget_on_signal(path): the handler removes it as it removes pending
// files, a folder after the files, and only when it is empty by then.
void pending_file_remove_on_signal(const std::string &path);
void pending_file_forget_on_signal(const std::string &path);

// Holds off the signals that end a session in this thread while alive, so that what must
// be known to their handler (a pending file, the writer) is known from its first moment.
class PendingFileSignalsHeld {
public:
    PendingFileSignalsHeld();
    ~PendingFileSignalsHeld();
    PendingFileSignalsHeld(const PendingFileSignalsHeld &) = delete;
    PendingFileSignalsHeld &operator=(const PendingFileSignalsHeld &) = delete;

    // Lets a child made meanwhile (between fork and exec) take the signals as usual.
    static void release_in_child();

private:
    sigset_t saved_;
};

// A file made beside the file `target` names; it is removed again unless it was committed,
// also when a SIGTERM, SIGINT or SIGHUP ends the program. Every message names `target`.
struct PendingFile {
    std::string target;
    // The file replaced: the target, or the file its chain of symbolic links ends in, which
    // keeps its links. Empty before the first write.
    std::string destination;
    std::string path;  // the new file's path, empty before the first write and after commit
    FileStamp committed;  // the destination's stamp once committed, with the bytes it got

    explicit PendingFile(const char *target_path) : target(target_path) {}
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Makes the new file, if there is none yet, and writes `bytes` into it whole, in place
    // of what an earlier write put there. FALSE with `error` set when it could not.
    gboolean write(std::string_view bytes, GError **error);
    // Gives the new file the permissions of the file it replaces and renames it over that.
    gboolean commit(GError **error);
};
