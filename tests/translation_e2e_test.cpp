// The built program speaks German when asked to, from the catalogue the build compiled.
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "support/program.h"

namespace {

TEST(TranslationEndToEnd, TheBuiltProgramSpeaksGerman)
{
    const char *binary = g_getenv("VELMORA_BINARY");
    ASSERT_NE(binary, nullptr) << "VELMORA_BINARY names the program under test";
    TestProgram program;
    ASSERT_NO_FATAL_FAILURE(test_run_german_session(program, binary));

    int status;
    const std::string help =
        test_run_command({binary, "--help"}, &status, test_german_environment());
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("Fügt einem C64-Bild Rasterbalken hinzu."), std::string::npos) << help;
}

}  // namespace
