// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick for the editor's start-up: a GTK+ 2 program that shows one empty window and
// runs the main loop, nothing more.
#include <gtk/gtk.h>

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show(window);
    gtk_main();
    return 0;
}
