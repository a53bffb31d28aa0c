// SPDX-License-Identifier: GPL-2.0-or-later
// A FIFO for tests of readers that must refuse one without opening it: a reader that
// opens it anyway blocks until a writer comes, so a watchdog comes as that writer after a
// while, lets the blocked reader go on to its end of file and remembers that it had to.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

class FifoWatchdog {
public:
    // Makes the FIFO at `path` and starts watching.
    explicit FifoWatchdog(std::string path) : path_(std::move(path))
    {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
        thread_ = std::thread([this] { watch(); });
    }
    ~FifoWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    const std::string &path() const { return path_; }
    // TRUE once a reader blocked on the FIFO had to be released.
    bool released_a_reader() const { return released_; }

private:
    // The time a reader may take before it counts as blocked: generous for a loaded machine.
    static constexpr auto patience = std::chrono::seconds(10);

    void watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done_) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Opening for writing without blocking succeeds only while a reader waits.
                const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    close(writer);
                    released_ = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string path_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};
