// SPDX-License-Identifier: GPL-2.0-or-later
// The built program speaks German when asked to, from the catalogue the build compiled.
#include <string>

#include <gtest/gtest.h>

#include "support/window/e2e.h"

namespace {

TEST(TranslationEndToEnd, TheBuiltProgramSpeaksGerman)
{
    const std::string binary = e2e_binary();
    ASSERT_FALSE(binary.empty());
    ASSERT_NO_FATAL_FAILURE(e2e_run_german_session(binary));

    int status;
    const std::string help = e2e_run({binary, "--help"}, &status, e2e_german_environment());
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("Fügt einem C64-Bild Rasterbalken hinzu."), std::string::npos) << help;
}

}  // namespace
