// SPDX-License-Identifier: GPL-2.0-or-later
// The editor's files on the desktop's list of recently used files, through the toolkit's
// recent manager, and the File menu's chooser menu of them.
#include "shell/recent.h"

#include "core/holders.h"
#include "shell/callbacks.h"

namespace {

constexpr gint recent_menu_limit = 10;

// The name under which the editor registers its files, whatever name it was started by,
// so that the files of every run are its own.
constexpr char application_name[] = "velmora";

// The chooser's rules are alternatives; a file in the menu must both be the editor's own
// and be a project or a picture.
gboolean is_own_project_or_picture(const GtkRecentFilterInfo *info, gpointer)
{
    if (!info->mime_type || !info->applications)
        return FALSE;
    if (!g_str_equal(info->mime_type, recent_project_type) &&
        !g_str_equal(info->mime_type, recent_picture_type))
        return FALSE;
    for (const gchar *const *app = info->applications; *app; ++app)
        if (g_str_equal(*app, application_name))
            return TRUE;
    return FALSE;
}

void on_recent_item_activated(GtkRecentChooser *chooser, gpointer)
{
    const StringHolder uri(gtk_recent_chooser_get_current_uri(chooser));
    if (!uri)
        return;
    const StringHolder path(g_filename_from_uri(uri.get(), nullptr, nullptr));
    if (path)
        callbacks_open_file_asking(path.get());
}

}  // namespace

void recent_add(const char *path, const char *mime_type)
{
    // The toolkit saves the list only into a data folder that exists, and warns at every
    // change when there is none, as on a new account.
    g_mkdir_with_parents(g_get_user_data_dir(), 0700);
    const StringHolder absolute(g_canonicalize_filename(path, nullptr));
    const StringHolder uri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
    if (!uri)
        return;
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar *>(mime_type);
    data.app_name = const_cast<gchar *>(application_name);
    data.app_exec = const_cast<gchar *>("velmora %f");
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri.get(), &data);
}

GtkWidget *recent_new_menu()
{
    GtkWidget *menu = gtk_recent_chooser_menu_new_for_manager(gtk_recent_manager_get_default());
    GtkRecentChooser *chooser = GTK_RECENT_CHOOSER(menu);
    GtkRecentFilter *filter = gtk_recent_filter_new();
    gtk_recent_filter_add_custom(
        filter, GtkRecentFilterFlags(GTK_RECENT_FILTER_MIME_TYPE | GTK_RECENT_FILTER_APPLICATION),
        is_own_project_or_picture, nullptr, nullptr);
    gtk_recent_chooser_set_filter(chooser, filter);
    gtk_recent_chooser_set_sort_type(chooser, GTK_RECENT_SORT_MRU);
    gtk_recent_chooser_set_limit(chooser, recent_menu_limit);
    gtk_recent_chooser_set_local_only(chooser, TRUE);
    gtk_recent_chooser_set_show_not_found(chooser, FALSE);
    gtk_recent_chooser_set_show_tips(chooser, TRUE);
    g_signal_connect(menu, "item-activated", G_CALLBACK(on_recent_item_activated), nullptr);
    return menu;
}
