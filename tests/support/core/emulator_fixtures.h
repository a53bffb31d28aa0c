// SPDX-License-Identifier: GPL-2.0-or-later
// A folder of the test's own with an emulator in it -- the stand-in under a name of the
// test's choosing, or a file that cannot be executed -- with the stand-in's records of its
// last run.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/core/files.h"
#include "support/core/strings.h"
#include "tools/emulator_stand_in.h"

class EmulatorFolder {
public:
    const std::string &path() const { return folder_.path(); }
    std::string program(const char *name) const { return folder_.file(name); }

    // The stand-in built with the tests, linked in as `name`; its path.
    std::string install_stand_in(const char *name) const
    {
        const char *stand_in = std::getenv("VELMORA_EMULATOR_STAND_IN");
        EXPECT_NE(stand_in, nullptr) << "VELMORA_EMULATOR_STAND_IN is not set";
        EXPECT_EQ(symlink(stand_in ? stand_in : "", program(name).c_str()), 0) << program(name);
        return program(name);
    }

    std::string install_not_executable(const char *name) const
    {
        const std::string path = folder_.write_text(name, "#!/bin/sh\nexit 0\n");
        EXPECT_EQ(g_chmod(path.c_str(), 0644), 0);
        return path;
    }

    // Keeps the stand-in running after it recorded its run, until release().
    void hold() const { folder_.write_text(emulator_stand_in_hold_file, ""); }
    void release() const { g_remove(folder_.file(emulator_stand_in_hold_file).c_str()); }
    bool held() const
    {
        return g_file_test(folder_.file(emulator_stand_in_hold_file).c_str(), G_FILE_TEST_EXISTS);
    }

    bool ran() const
    {
        return g_file_test(folder_.file(emulator_stand_in_arguments_file).c_str(),
                           G_FILE_TEST_EXISTS);
    }
    // Forgets the last run's records, for the next.
    void forget() const
    {
        g_remove(folder_.file(emulator_stand_in_arguments_file).c_str());
        g_remove(folder_.file(emulator_stand_in_program_file).c_str());
    }

    // The argument vector of the stand-in's last run, the program path first.
    std::vector<std::string> arguments() const
    {
        return fixture_read_arguments(folder_.file(emulator_stand_in_arguments_file));
    }

    // The file the last run was given, as the stand-in found it.
    std::string program_copy() const
    {
        return fixture_read_file(folder_.file(emulator_stand_in_program_file));
    }

private:
    FixtureFolder folder_;
};

