// SPDX-License-Identifier: GPL-2.0-or-later
// The editor started in-process, and the helpers that drive it like a user.
#include "support/window/app.h"

#include <algorithm>
#include <cstdlib>

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "shell/startup.h"
#include "shell/state.h"

const std::string &test_config_home()
{
    // Never destroyed, so the removal at exit still knows the path.
    static const std::string &home = *new std::string([] {
        char *dir = g_dir_make_tmp("velmora-test-XXXXXX", nullptr);
        std::string path = dir ? dir : "/tmp";
        if (dir)
            std::atexit([] { test_remove_tree(test_config_home()); });
        g_free(dir);
        return path;
    }());
    return home;
}

void test_app_start()
{
    if (!window_main) {
        setenv("XDG_CONFIG_HOME", test_config_home().c_str(), 1);
        // The toolkit's list of recently used files lives there, away from the user's own.
        setenv("XDG_DATA_HOME", test_data_home().c_str(), 1);
        static char name[] = "velmora";
        static char *args[] = {name, nullptr};
        int argc = 1;
        char **argv = args;
        startup_run(&argc, &argv);
    }
    test_process_events();
}

const std::string &test_data_home()
{
    static const std::string &home = *new std::string([] {
        const std::string path = test_config_home() + "/data";
        g_mkdir_with_parents(path.c_str(), 0700);
        return path;
    }());
    return home;
}

namespace {

// Runs the main loop until `condition` holds or `timeout_ms` passes; the failure names
// `what` and the caller's line. The pause between looks grows, so that polling another
// process leaves it the processor.
bool wait_until(const std::function<bool()> &condition, int timeout_ms,
                const std::source_location &where, const char *what)
{
    const gint64 deadline = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
    gulong pause_us = 500;
    while (!condition()) {
        if (g_get_monotonic_time() > deadline) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "Waited " << timeout_ms << " ms for " << what << " in vain";
            return false;
        }
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        g_usleep(pause_us);
        pause_us = std::min<gulong>(pause_us * 2, 16000);
    }
    return true;
}

// TRUE while a shown top-level window has a resize queued or waits for the X server to
// confirm the size it asked for.
bool resize_pending()
{
    bool pending = false;
    GList *toplevels = gtk_window_list_toplevels();
    for (GList *l = toplevels; l && !pending; l = l->next) {
        GtkWindow *window = GTK_WINDOW(l->data);
        pending = gtk_widget_get_mapped(GTK_WIDGET(window)) &&
                  (window->configure_request_count > 0 || GTK_CONTAINER(window)->need_resize);
    }
    g_list_free(toplevels);
    return pending;
}

}  // namespace

bool run_until(const std::function<bool()> &condition, int timeout_ms,
               std::source_location where)
{
    return wait_until(condition, timeout_ms, where, "a condition that never held");
}

bool run_until(const std::function<bool()> &condition, const std::string &what, int timeout_ms,
               std::source_location where)
{
    return wait_until(condition, timeout_ms, where, what.c_str());
}

void test_process_events(std::source_location where)
{
    wait_until(
        [] {
            // A round trip to the X server brings in every event it made from the requests
            // so far: the answers to showing, resizing and moving windows.
            GdkDisplay *display = gdk_display_get_default();
            gdk_display_sync(display);
            while (gtk_events_pending())
                gtk_main_iteration_do(FALSE);
            gdk_window_process_all_updates();
            gdk_display_sync(display);
            return !gtk_events_pending() && !resize_pending();
        },
        test_wait_ms, where, "the toolkit to handle its events, resizes and redraws");
}

void test_handle_pending_events()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

GdkPixbuf *test_read_widget_pixels(GtkWidget *widget, std::source_location where)
{
    // A snapshot paints the widget into its own pixmap, so windows of other test programs
    // sharing the X server cannot cover what is read.
    test_process_events(where);
    GdkPixmap *pixmap = gtk_widget_get_snapshot(widget, nullptr);
    if (!pixmap)
        return nullptr;
    int width = 0, height = 0;
    gdk_pixmap_get_size(pixmap, &width, &height);
    GdkPixbuf *pixels =
        gdk_pixbuf_get_from_drawable(nullptr, pixmap, nullptr, 0, 0, 0, 0, width, height);
    g_object_unref(pixmap);
    return pixels;
}

guint32 test_pixel(GdkPixbuf *pixbuf, int x, int y)
{
    const guchar *p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                      x * gdk_pixbuf_get_n_channels(pixbuf);
    return (guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2];
}

GtkWindow *test_find_window(const char *title)
{
    GtkWindow *found = nullptr;
    GList *toplevels = gtk_window_list_toplevels();
    for (GList *l = toplevels; l && !found; l = l->next) {
        GtkWindow *window = GTK_WINDOW(l->data);
        const char *t = gtk_window_get_title(window);
        if (t && g_str_equal(t, title) && gtk_widget_get_visible(GTK_WIDGET(window)))
            found = window;
    }
    g_list_free(toplevels);
    return found;
}

namespace {

struct PendingAnswer {
    std::string title;
    std::function<void(GtkWindow *)> action;
    gint64 deadline;
    int timeout_ms;
    std::source_location where;
};

gboolean answer_when_shown(gpointer data)
{
    auto *pending = static_cast<PendingAnswer *>(data);
    if (GtkWindow *window = test_find_window(pending->title.c_str())) {
        pending->action(window);
        delete pending;
        return FALSE;
    }
    if (g_get_monotonic_time() > pending->deadline) {
        ADD_FAILURE_AT(pending->where.file_name(), static_cast<int>(pending->where.line()))
            << "No window titled \"" << pending->title << "\" appeared within "
            << pending->timeout_ms << " ms";
        delete pending;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void test_when_window(const char *title, std::function<void(GtkWindow *)> action, int timeout_ms,
                      std::source_location where)
{
    auto *pending = new PendingAnswer{title, std::move(action),
                                      g_get_monotonic_time() + gint64(timeout_ms) * 1000,
                                      timeout_ms, where};
    g_timeout_add(20, answer_when_shown, pending);
}
