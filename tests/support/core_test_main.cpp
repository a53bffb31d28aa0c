// SPDX-License-Identifier: GPL-2.0-or-later
// Test entry point of the core's tests, which need no display and start no toolkit.
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
