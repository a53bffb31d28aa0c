// SPDX-License-Identifier: GPL-2.0-or-later
// Making file writes fail as on a full disk, for tests with and without a display. Tests
// run as root, so permissions cannot make a write fail.
#pragma once

#include <csignal>

#include <sys/resource.h>

// While alive, no file can grow beyond `bytes`: a write past that fails (with the signal
// the kernel sends for it ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
