// SPDX-License-Identifier: GPL-2.0-or-later
// A program folder of the test's own with a cruncher in it: the stand-in program, a file
// that cannot be executed, or nothing, so test programs running side by side never share a
// cruncher or its records.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "export/outside_cruncher.h"
#include "support/core/files.h"
#include "tools/cruncher_stand_in.h"

class CruncherFolder {
public:
    CruncherFolder() = default;
    CruncherFolder(const CruncherFolder &) = delete;
    CruncherFolder &operator=(const CruncherFolder &) = delete;

    const std::string &path() const { return folder_.path(); }
    // The cruncher's path as the export starts it.
    std::string program() const { return folder_.file(outside_cruncher_name); }

    // The stand-in built with the tests, linked in as the cruncher.
    void install_stand_in() const
    {
        const char *stand_in = std::getenv("VELMORA_CRUNCHER_STAND_IN");
        ASSERT_NE(stand_in, nullptr) << "VELMORA_CRUNCHER_STAND_IN is not set";
        ASSERT_EQ(symlink(stand_in, program().c_str()), 0) << program();
    }

    // A cruncher file without any execute permission.
    void install_not_executable() const
    {
        folder_.write_text(outside_cruncher_name, "#!/bin/sh\nexit 0\n");
        ASSERT_EQ(g_chmod(program().c_str(), 0644), 0);
    }

    // A shell script as the cruncher, for what the stand-in cannot do.
    void install_script(const std::string &script) const
    {
        folder_.write_text(outside_cruncher_name, "#!/bin/sh\n" + script);
        ASSERT_EQ(g_chmod(program().c_str(), 0755), 0);
    }

    // How the stand-in is to end: "3" with status 3, "signal 15" by that signal.
    void set_ending(const std::string &ending) const
    {
        folder_.write_text(stand_in_ending_file, ending);
    }

    // Keeps the stand-in running after it rewrote the file, until release().
    void hold() const { folder_.write_text(stand_in_hold_file, ""); }
    void release() const { g_remove(folder_.file(stand_in_hold_file).c_str()); }

    bool ran() const
    {
        return g_file_test(folder_.file(stand_in_arguments_file).c_str(), G_FILE_TEST_EXISTS);
    }

    // The argument vector of the stand-in's last run, the program path first.
    std::vector<std::string> arguments() const
    {
        return fixture_read_arguments(folder_.file(stand_in_arguments_file));
    }

    // The file as the stand-in found it; "" when it never ran.
    std::string input() const { return fixture_read_file(folder_.file(stand_in_input_file)); }

    // The arguments the export passes for `file`.
    std::vector<std::string> expected_arguments(const std::string &file) const
    {
        return {program(), "sfx", "2061", file, "-o", file, "-n"};
    }

    // The last run crunched a file of its own beside `target`, which took its place: the
    // arguments are those for a new file of the editor's in the target's folder, and no
    // such file is left there.
    testing::AssertionResult crunched_beside(const std::string &target) const
    {
        const std::vector<std::string> actual = arguments();
        if (actual.size() != 7)
            return testing::AssertionFailure() << actual.size() << " arguments";
        const std::string &file = actual[3];
        if (actual != expected_arguments(file))
            return testing::AssertionFailure() << "the arguments name two files";
        const std::string folder = target.substr(0, target.rfind('/') + 1);
        if (file.rfind(folder + ".velmora-", 0) != 0)
            return testing::AssertionFailure() << file << " is no new file beside " << target;
        if (g_file_test(file.c_str(), G_FILE_TEST_EXISTS))
            return testing::AssertionFailure() << file << " was left behind";
        return testing::AssertionSuccess();
    }

private:
    FixtureFolder folder_;
};

// What the stand-in makes of an image: its first bytes and the marker.
inline std::string stand_in_crunched(const std::string &image)
{
    return image.substr(0, stand_in_kept_bytes) + stand_in_marker;
}
