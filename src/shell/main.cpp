// Program entry: start up, then run the toolkit's main loop until the user quits.
#include <gtk/gtk.h>

#include "shell/startup.h"

int main(int argc, char **argv)
{
    startup_run(&argc, &argv);
    gtk_main();
    return 0;
}
