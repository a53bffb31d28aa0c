// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include <glib/gstdio.h>
#include <gtk/gtk.h>

namespace {

// Empty until fuzz_scratch_folder has made the folder, which is how that function knows whether it
// still has to.
std::string scratch_folder;

void fuzz_remove_scratch_folder()
{
    GDir *dir = g_dir_open(scratch_folder.c_str(), 0, nullptr);
    if (dir) {
        // g_rmdir removes an empty folder only, so the entries go first. Names come without their
        // folder and are joined to it here.
        while (const char *name = g_dir_read_name(dir)) {
            char *path = g_build_filename(scratch_folder.c_str(), name, nullptr);
            g_remove(path);
            g_free(path);
        }
        g_dir_close(dir);
    }
    g_rmdir(scratch_folder.c_str());
}

// Every message reaches the writer, those of the older logging calls too. Aborting (where
// GLib's own fatal messages would trap) lets libFuzzer keep the input that caused it.
GLogWriterOutput fuzz_log_writer(GLogLevelFlags level, const GLogField *fields, gsize count,
                                 gpointer data)
{
    // The message is written before the level is looked at, so it is already out when the abort
    // comes.
    const GLogWriterOutput written = g_log_writer_default(level, fields, count, data);
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::fprintf(stderr, "fuzz: GLib or the toolkit complained\n");
        std::abort();
    }
    return written;
}

}  // namespace

const std::string &fuzz_scratch_folder()
{
    if (scratch_folder.empty()) {
        char *folder = g_dir_make_tmp("velmora-fuzz-XXXXXX", nullptr);
        if (!folder) {
            std::fprintf(stderr, "fuzz: no scratch folder could be made\n");
            std::abort();
        }
        scratch_folder = folder;
        g_free(folder);
        // Registered in the branch that makes the folder, so it is registered once and the handler
        // has a real path to work on.
        std::atexit(fuzz_remove_scratch_folder);
    }
    return scratch_folder;
}

void fuzz_make_glib_complaints_fatal()
{
    static bool made = false;
    // GLib allows the writer to be set only once in a process, and fuzz_start_toolkit comes
    // through here too, hence the guard.
    if (!made)
        g_log_set_writer_func(fuzz_log_writer, nullptr, nullptr);
    made = true;
}

void fuzz_start_toolkit()
{
    static bool started = false;
    if (started)
        return;
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "fuzz: this target needs an X display "
                             "(tests/fuzz/run_fuzzers.sh gives it one)\n");
        std::exit(2);
    }
    // Follows gtk_init_check, so a warning during the toolkit's own start does not abort unless
    // the writer was already set.
    fuzz_make_glib_complaints_fatal();
    started = true;
}

void fuzz_check(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: oracle failed: %s\n", what);
    std::abort();
}
