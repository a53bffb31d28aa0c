// SPDX-License-Identifier: GPL-2.0-or-later
// Program entry: the command line first, which may end the program (its help, an export
// without a window); otherwise start up, open the file given, and run the toolkit's main
// loop until the user quits.
#include <gtk/gtk.h>

#include "shell/cmdline.h"
#include "shell/startup.h"

int main(int argc, char **argv)
{
    startup_init_locale();
    if (const int status = cmdline_run(&argc, &argv); status >= 0)
        return status;
    startup_run(&argc, &argv);
    cmdline_open_file_argument();
    gtk_main();
    return 0;
}
