// SPDX-License-Identifier: GPL-2.0-or-later
// Starting the outside cruncher: the argument vector reaches it unchanged whatever the file name
// holds, nothing goes through a shell, and each way of failing comes back as an error
// that says what happened.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "export/executable.h"
#include "export/outside_cruncher.h"
#include "support/core/outside_cruncher_fixtures.h"
#include "support/core/picture_fixtures.h"

namespace {

// Bytes that look like the start of an exported image.
const std::string image = std::string("\x01\x08\x0B\x08\x0A\x00\x9E" "2061\x00\x00\x00", 14) +
                          std::string(100, '\x55');

struct NameCase {
    const char *name;
    const char *folder;  // made under the test's folder
    const char *file;
};

const NameCase name_cases[] = {
    {"plain", "out", "demo.prg"},
    {"spaces", "my work", "the demo.prg"},
    {"quotes", "it's \"odd\"", "'single' \"double\".prg"},
    {"command_substitution", "$(touch pwned)", "`touch pwned`.prg"},
    {"leading_dash", "-o", "-n.prg"},
    {"newline", "two\nlines", "new\nline.prg"},
    {"shell_operators", "a;b|c&d", "*?[x]>y<z.prg"},
};

class CruncherNames : public testing::TestWithParam<NameCase> {};

TEST_P(CruncherNames, ReachTheCruncherUnchangedAsOneArgument)
{
    CruncherFolder cruncher;
    cruncher.install_stand_in();
    FixtureFolder work;
    work.subfolder(GetParam().folder);
    const std::string file = work.write_text(std::string(GetParam().folder) + "/" + GetParam().file,
                                             image);
    GError *error = nullptr;
    EXPECT_TRUE(outside_cruncher_run(cruncher.path().c_str(), file.c_str(), &error))
        << (error ? error->message : "");
    g_clear_error(&error);
    EXPECT_EQ(cruncher.arguments(), cruncher.expected_arguments(file));
    EXPECT_EQ(cruncher.input(), image);
    EXPECT_EQ(fixture_read_file(file), stand_in_crunched(image));
    for (const std::string &folder : {cruncher.path(), work.path(), std::string(".")})
        EXPECT_FALSE(g_file_test((folder + "/pwned").c_str(), G_FILE_TEST_EXISTS)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Names, CruncherNames, testing::ValuesIn(name_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Runs `body` in `folder` as the working directory, and returns to the old one.
template <typename Body>
void in_folder(const std::string &folder, Body body)
{
    char *old = g_get_current_dir();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    body();
    EXPECT_EQ(chdir(old), 0);
    g_free(old);
}

TEST(Cruncher, RelativeNameWithALeadingDashIsNeverAnOption)
{
    CruncherFolder cruncher;
    cruncher.install_stand_in();
    in_folder(cruncher.path(), [&] {
        const std::string file = cruncher.path() + "/-o.prg";
        g_file_set_contents(file.c_str(), image.data(), static_cast<gssize>(image.size()), nullptr);
        GError *error = nullptr;
        // The folder "." is the working directory, as for a program started by bare name.
        EXPECT_TRUE(outside_cruncher_run(".", "-o.prg", &error)) << (error ? error->message : "");
        g_clear_error(&error);
        EXPECT_EQ(cruncher.arguments(),
                  (std::vector<std::string>{"./exomizer", "sfx", "2061", "./-o.prg", "-o",
                                            "./-o.prg", "-n"}));
        EXPECT_EQ(fixture_read_file(file), stand_in_crunched(image));
    });
}

struct FailureCase {
    const char *name;
    enum { missing, not_executable, stand_in } cruncher;
    const char *ending;      // for the stand-in
    GQuark (*domain)();
    int code;
    const char *message;     // after the program path; empty for the system's own words
    bool crunched;           // the stand-in rewrote the file before it ended
};

const FailureCase failure_cases[] = {
    {"missing", FailureCase::missing, "", g_spawn_error_quark, G_SPAWN_ERROR_NOENT, "", false},
    {"not_executable", FailureCase::not_executable, "", g_spawn_error_quark, G_SPAWN_ERROR_ACCES,
     "", false},
    {"exit_status", FailureCase::stand_in, "3", g_spawn_exit_error_quark, 3,
     "\" ended with exit status 3", true},
    {"signal", FailureCase::stand_in, "signal 15", g_spawn_error_quark, G_SPAWN_ERROR_FAILED,
     "\" was stopped by signal 15 (Terminated)", true},
};

class CruncherFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CruncherFailures, ComeBackAsAnErrorNamingTheCruncher)
{
    const FailureCase &c = GetParam();
    CruncherFolder cruncher;
    if (c.cruncher == FailureCase::not_executable)
        cruncher.install_not_executable();
    if (c.cruncher == FailureCase::stand_in) {
        cruncher.install_stand_in();
        cruncher.set_ending(c.ending);
    }
    FixtureFolder work;
    const std::string file = work.write_text("demo.prg", image);
    GError *error = nullptr;
    EXPECT_FALSE(outside_cruncher_run(cruncher.path().c_str(), file.c_str(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, c.domain());
    EXPECT_EQ(error->code, c.code);
    const std::string message = error->message;
    g_error_free(error);
    EXPECT_NE(message.find(cruncher.program()), std::string::npos) << message;
    if (*c.message) {
        EXPECT_EQ(message, "The cruncher \"" + cruncher.program() + c.message);
    }
    EXPECT_EQ(fixture_read_file(file), c.crunched ? stand_in_crunched(image) : image);
}

INSTANTIATE_TEST_SUITE_P(Failures, CruncherFailures, testing::ValuesIn(failure_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The export falls back to the uncrunched image when the cruncher fails; when that cannot
// be written either (here the cruncher has put a file in place of the target's folder), the
// error says so beside the cruncher's own, and no program is claimed.
TEST(CruncherFallback, ThatCannotBeWrittenJoinsTheCrunchersError)
{
    CruncherFolder cruncher;
    FixtureFolder work;
    const std::string folder = work.subfolder("exports");
    cruncher.install_script("rm -rf '" + folder + "' && : > '" + folder + "'\nexit 3\n");
    const std::vector<guint8> bytes(image.begin(), image.end());
    GError *error = nullptr;
    EXPECT_EQ(export_write_program((folder + "/demo.prg").c_str(), bytes, ExportCruncher::outside,
                                   cruncher.path().c_str(), ExportCruncherFailure::take_image,
                                   &error),
              ExportWritten::nothing);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain, G_SPAWN_EXIT_ERROR);
    const std::string message = error->message;
    g_error_free(error);
    const std::string cruncher_part = "The cruncher \"" + cruncher.program() +
                                      "\" ended with exit status 3. The uncrunched program could "
                                      "not be written either: ";
    EXPECT_EQ(message.substr(0, cruncher_part.size()), cruncher_part);
    EXPECT_GT(message.size(), cruncher_part.size()) << "the write's reason is missing";
}

}  // namespace
