// SPDX-License-Identifier: GPL-2.0-or-later
// Test entry point: the toolkit is initialised once, on the virtual X server that ctest
// starts for this program alone (support/with_own_display.sh), before GoogleTest runs the
// cases.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

int main(int argc, char **argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "No X display: run the tests through ctest, or one test program under "
                        "tests/support/with_own_display.sh\n");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
