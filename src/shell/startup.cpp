// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up in a fixed order: program folder, locale and toolkit, main window, icon,
// glyphs, bar lists with their history, settings, and the settings applied to the window.
#include "shell/startup.h"

#include <clocale>

#include <glib/gi18n.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include "core/holders.h"
#include "picture/c64pixbufs.h"
#include "raster/rastermodel.h"
#include "shell/callbacks.h"
#include "shell/controls.h"
#include "shell/interface.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/undo.h"
#include "shell/unsaved.h"

char *startup_find_app_folder(const char *argv0)
{
    // The folder of the executable as the kernel reports it: a program found through PATH
    // must never look for its helpers in the working directory, where anyone may plant one.
    if (const StringHolder exe{g_file_read_link("/proc/self/exe", nullptr)})
        return g_path_get_dirname(exe.get());
    return g_path_get_dirname(argv0 ? argv0 : ".");
}

char *startup_find_locale_dir(const char *program_folder)
{
    // Only from a program folder the kernel named: catalogues carry the printf formats of
    // the messages, so none may come from wherever the working directory happens to be.
    const StringHolder beside(
        g_build_filename(program_folder, VELMORA_RELATIVE_LOCALEDIR, nullptr));
    if (g_path_is_absolute(program_folder) && g_file_test(beside.get(), G_FILE_TEST_IS_DIR))
        return g_canonicalize_filename(beside.get(), nullptr);
    return g_strdup(VELMORA_LOCALEDIR);
}

void startup_init_locale()
{
    setlocale(LC_ALL, "");
    const StringHolder program_folder(startup_find_app_folder(nullptr));
    const StringHolder locale_dir(startup_find_locale_dir(program_folder.get()));
    bindtextdomain(GETTEXT_PACKAGE, locale_dir.get());
    bind_textdomain_codeset(GETTEXT_PACKAGE, "UTF-8");
    textdomain(GETTEXT_PACKAGE);
}

void startup_run(int *argc, char ***argv)
{
    app_folder = startup_find_app_folder(*argc > 0 ? (*argv)[0] : nullptr);

    startup_init_locale();
    // Making the toolkit's font map now sets the font library's start-up (which runs on a
    // thread of its own) going while the toolkit starts and the window is built; otherwise
    // the first label waits for all of it before the window can be shown.
    pango_cairo_font_map_get_default();
    gtk_init(argc, argv);

    window_main = create_window_main();
    gtk_widget_show(window_main);
    g_signal_connect(window_main, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    controls_attach_icon_to_window(window_main);

    c64pixbufs_module_init();
    rastermodel_module_init(GTK_TREE_VIEW(lookup_widget(window_main, "treeview_rasters_left")),
                            GTK_TREE_VIEW(lookup_widget(window_main, "treeview_rasters_right")),
                            screen_queue_redraw_side_borders, controls_report_info);
    undo_module_init();
    callbacks_show_extras();
    // A fresh editor has nothing to save.
    unsaved_mark_saved(nullptr);
    options_module_init();
    controls_adjust_from_options();
}
