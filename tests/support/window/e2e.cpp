// SPDX-License-Identifier: GPL-2.0-or-later
// The built program under test, driven through the X server, and what it shows read back.
#include "support/window/e2e.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "raster/rastermodel.h"
#include "shell/interface.h"
#include "shell/state.h"
#include "shell/support.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"

// Last: the X library's macros (None, Bool, Status) would break the headers above.
#include <gdk/gdkx.h>

namespace {

// This process's environment with `env` set in it (caller frees).
char **environment_with(const E2eEnvironment &env)
{
    char **environment = g_get_environ();
    for (const auto &[name, value] : env)
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    return environment;
}

// The argument vector of `command`, pointing into its strings.
std::vector<char *> argv_of(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs in the started child before its program: sends its standard error into the file
// named by `path`, when it can be made.
void send_errors_to(gpointer path)
{
    const int file = open(static_cast<const char *>(path), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) {
        dup2(file, STDERR_FILENO);
        close(file);
    }
}

}  // namespace

std::string e2e_run(const std::vector<std::string> &command, int *status,
                    const E2eEnvironment &env, std::source_location where)
{
    std::vector<char *> argv = argv_of(command);
    char **environment = environment_with(env);
    char *out = nullptr;
    int wait_status = -1;
    GError *error = nullptr;
    if (!g_spawn_sync(nullptr, argv.data(), environment, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                      &out, nullptr, &wait_status, &error)) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << command[0] << ": " << error->message;
        g_error_free(error);
    }
    g_strfreev(environment);
    if (status)
        *status = wait_status;
    std::string text = out ? out : "";
    g_free(out);
    return text;
}

void e2e_xdotool(const std::vector<std::string> &args, std::source_location where)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    int status = -1;
    e2e_run(command, &status, {}, where);
    if (status != 0)
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "xdotool " << args[0] << " failed with wait status " << status;
}

std::string e2e_binary()
{
    const char *binary = g_getenv("VELMORA_BINARY");
    if (!binary)
        ADD_FAILURE() << "VELMORA_BINARY names no program";
    return binary ? binary : "";
}

E2eEnvironment e2e_german_environment()
{
    return {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}};
}

E2eProgram::E2eProgram(const std::string &config_home, const std::string &cwd,
                       const std::vector<std::string> &args, const std::string &binary,
                       const E2eEnvironment &env, const std::string &errors_path)
{
    std::vector<std::string> command{binary.empty() ? e2e_binary() : binary};
    if (command[0].empty())
        return;
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char *> argv = argv_of(command);
    E2eEnvironment full_env = env;
    // The toolkit's list of recently used files goes there too, not into the user's home.
    full_env.emplace_back("XDG_CONFIG_HOME", config_home);
    full_env.emplace_back("XDG_DATA_HOME", config_home);
    char **environment = environment_with(full_env);
    GError *error = nullptr;
    if (!g_spawn_async(cwd.empty() ? nullptr : cwd.c_str(), argv.data(), environment,
                       G_SPAWN_DO_NOT_REAP_CHILD, errors_path.empty() ? nullptr : send_errors_to,
                       const_cast<char *>(errors_path.c_str()), &pid_, &error)) {
        ADD_FAILURE() << command[0] << ": " << error->message;
        g_error_free(error);
        pid_ = 0;
    }
    g_strfreev(environment);
}

E2eProgram::~E2eProgram()
{
    stop();
}

bool E2eProgram::reaped() const
{
    int status;
    if (pid_ > 0 && !exit_status_ && waitpid(pid_, &status, WNOHANG) == pid_)
        exit_status_ = status;
    return exit_status_.has_value();
}

bool E2eProgram::running() const
{
    return pid_ > 0 && !reaped();
}

namespace {

// The ids of the windows xdotool lists for `args`, one a line.
std::string listed_windows(const std::vector<std::string> &args)
{
    std::vector<std::string> command{"xdotool", "search"};
    command.insert(command.end(), args.begin(), args.end());
    int status = -1;
    return e2e_run(command, &status);
}

// The first id of the windows xdotool lists for `args`; "" when it lists none.
std::string first_window(const std::vector<std::string> &args)
{
    const std::string ids = listed_windows(args);
    return ids.substr(0, ids.find('\n'));
}

}  // namespace

std::string E2eProgram::window(const std::string &pattern, std::source_location where) const
{
    std::string id;
    run_until(
        [&] {
            id = first_window(
                {"--all", "--onlyvisible", "--pid", std::to_string(pid_), "--name", pattern});
            return !id.empty();
        },
        "a window titled " + pattern, test_wait_ms, where);
    return id;
}

bool E2eProgram::shows(const std::string &pattern) const
{
    return !first_window(
                {"--all", "--onlyvisible", "--pid", std::to_string(pid_), "--name", pattern})
                .empty();
}

bool E2eProgram::shows_other_than(const std::string &window) const
{
    // Without --name the search lists every shown window of the run.
    const std::string ids = listed_windows({"--onlyvisible", "--pid", std::to_string(pid_)});
    char **lines = g_strsplit(ids.c_str(), "\n", -1);
    bool other = false;
    for (char **line = lines; *line && !other; ++line)
        other = **line && window != *line;
    g_strfreev(lines);
    return other;
}

bool E2eProgram::wait_for_exit(int *status, std::source_location where)
{
    if (pid_ <= 0)
        return false;
    if (!run_until([&] { return reaped(); }, "the program to end", test_wait_ms, where))
        return false;
    if (status)
        *status = *exit_status_;
    pid_ = 0;
    return true;
}

bool E2eProgram::send_signal(int signal_number) const
{
    return pid_ > 0 && !reaped() && kill(pid_, signal_number) == 0;
}

void E2eProgram::stop()
{
    if (pid_ <= 0)
        return;
    if (!reaped()) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
}

void e2e_quit_by_control_q(E2eProgram &program, const std::string &window,
                           const std::string &question, std::source_location where)
{
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                     "quitting by Ctrl+Q");
    e2e_keys(window, {"ctrl+q"}, where);
    const std::string dialog = program.window("^" + question + "$", where);
    ASSERT_FALSE(dialog.empty()) << "Ctrl+Q asked no \"" << question << "\"";
    e2e_keys(dialog, {"Return"}, where);
    int status = 0;
    ASSERT_TRUE(program.wait_for_exit(&status, where)) << "the program is still running";
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

void e2e_run_german_session(const std::string &binary, std::source_location where)
{
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                     "the German session of " + binary);
    const FixtureFolder config_home;
    E2eProgram program(config_home.path(), "", {}, binary, e2e_german_environment());
    ASSERT_TRUE(program.started());
    const std::string window = program.window("^Velmora", where);
    ASSERT_FALSE(window.empty()) << binary << " showed no window";
    const std::string title = e2e_run({"xdotool", "getwindowname", window}, nullptr, {}, where);
    EXPECT_NE(title.find("Die Velmora-Entwickler"), std::string::npos) << title;

    e2e_keys(window, {"alt+t"}, where);
    ASSERT_TRUE(run_until([&] { return program.shows_other_than(window); },
                          "the menu opened by Alt+T", test_wait_ms, where))
        << "Alt+T opened no menu";
    // The opened menu holds the keyboard: the keys go to it without a focus of its own.
    // Down moves from its first item, New project, to Open project.
    e2e_xdotool({"key", "Down", "Return"}, where);
    const std::string chooser = program.window("^Projektdatei öffnen$", where);
    ASSERT_FALSE(chooser.empty()) << "Alt+T, Down and Return opened no German project chooser";
    e2e_keys(chooser, {"Escape"}, where);
    ASSERT_TRUE(run_until([&] { return !program.shows("^Projektdatei öffnen$"); },
                          "the German project chooser to close", test_wait_ms, where))
        << "Escape left the chooser open";

    ASSERT_NO_FATAL_FAILURE(e2e_quit_by_control_q(program, window, "Rückfrage", where));
}

E2eGeometry e2e_geometry(const std::string &window)
{
    E2eGeometry geometry;
    const std::string text = e2e_run({"xdotool", "getwindowgeometry", "--shell", window});
    char **lines = g_strsplit(text.c_str(), "\n", -1);
    for (char **line = lines; *line; ++line)
        for (const auto &[key, field] :
             {std::pair("X=", &geometry.x), std::pair("Y=", &geometry.y),
              std::pair("WIDTH=", &geometry.width), std::pair("HEIGHT=", &geometry.height)})
            if (g_str_has_prefix(*line, key))
                *field = std::atoi(*line + std::strlen(key));
    g_strfreev(lines);
    return geometry;
}

void e2e_keys(const std::string &window, const std::vector<std::string> &keys,
              std::source_location where)
{
    // Without a window manager the focus goes back to the root when a dialog closes, so
    // every key press first gives the window the focus.
    e2e_xdotool({"windowfocus", "--sync", window}, where);
    for (const std::string &key : keys)
        e2e_xdotool({"key", key}, where);
}

void e2e_click(const std::string &window, int x, int y, std::source_location where)
{
    e2e_xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)},
                where);
    e2e_xdotool({"click", "1"}, where);
    // The screen is larger than any window of the program, which the server centres.
    e2e_xdotool({"mousemove", "--sync", "0", "0"}, where);
}

namespace {

// The text this process offers on the clipboard, and how often a program has fetched it.
std::string clipboard_text;
int clipboard_deliveries = 0;

void deliver_clipboard(GtkClipboard *, GtkSelectionData *data, guint, gpointer)
{
    gtk_selection_data_set_text(data, clipboard_text.c_str(), -1);
    ++clipboard_deliveries;
}

}  // namespace

void e2e_offer_clipboard(const std::string &text)
{
    clipboard_text = text;
    clipboard_deliveries = 0;
    GtkTargetList *list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    int n_targets = 0;
    GtkTargetEntry *targets = gtk_target_table_new_from_list(list, &n_targets);
    gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), targets,
                                static_cast<guint>(n_targets), deliver_clipboard,
                                nullptr, nullptr);
    gtk_target_table_free(targets, n_targets);
    gtk_target_list_unref(list);
}

bool e2e_wait_for_clipboard_delivery(std::source_location where)
{
    // The program asks for the text once the key has reached it; the server hands it over
    // before any key pressed after this round trip.
    return run_until(
        [] {
            gdk_display_sync(gdk_display_get_default());
            return clipboard_deliveries > 0;
        },
        "the program to paste the clipboard", test_wait_ms, where);
}

void e2e_enter_path(const std::string &dialog, const std::string &path, bool open_location,
                    std::source_location where)
{
    // Typed characters get lost to the location field's completion; a pasted path does not.
    e2e_offer_clipboard(path);

    std::vector<std::string> keys;
    if (open_location)
        keys.push_back("ctrl+l");
    keys.insert(keys.end(), {"ctrl+a", "ctrl+v"});
    e2e_keys(dialog, keys, where);
    e2e_wait_for_clipboard_delivery(where);
    e2e_keys(dialog, {"Return"}, where);
}

namespace {

// How far the lowest set bit of `mask` lies from bit 0.
int mask_shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

PixbufHolder e2e_window_pixels(const std::string &window)
{
    // Read with the X library itself: a foreign window of the toolkit would stay in its
    // tables after the program that owns the window is gone.
    Display *display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window id = std::strtoul(window.c_str(), nullptr, 10);
    // A window that goes away or reaches past the screen's edge makes the server answer
    // with an error, which means no pixels, not the end of the test.
    gdk_error_trap_push();
    XWindowAttributes attributes = {};
    XImage *image = nullptr;
    if (XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsViewable)
        image = XGetImage(display, id, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    gdk_flush();
    gdk_error_trap_pop();
    if (!image)
        return PixbufHolder();

    GdkPixbuf *pixels =
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, attributes.width, attributes.height);
    const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
    guchar *row = gdk_pixbuf_get_pixels(pixels);
    for (int y = 0; y < attributes.height; ++y, row += gdk_pixbuf_get_rowstride(pixels))
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (int c = 0; c < 3; ++c) {
                const unsigned long mask = masks[c];
                const int shift = mask_shift(mask);
                const unsigned long top = mask >> shift;
                row[x * 3 + c] =
                    top ? static_cast<guchar>(((pixel & mask) >> shift) * 255 / top) : 0;
            }
        }
    XDestroyImage(image);
    return PixbufHolder(pixels);
}

bool e2e_wait_for_pixels(const std::string &window,
                         const std::function<bool(GdkPixbuf *)> &condition, const std::string &what,
                         std::source_location where)
{
    return run_until(
        [&] {
            const PixbufHolder pixels = e2e_window_pixels(window);
            return pixels && condition(pixels.get());
        },
        "the window to show " + what, test_wait_ms, where);
}

bool e2e_area_is(GdkPixbuf *pixels, int x, int y, int width, int height, guint32 color)
{
    if (x < 0 || y < 0 || x + width > gdk_pixbuf_get_width(pixels) ||
        y + height > gdk_pixbuf_get_height(pixels))
        return false;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (test_pixel(pixels, column, row) != color)
                return false;
    return true;
}

E2eWindowMap::E2eWindowMap()
{
    // The bar lists' columns come from the module that owns the lists.
    window_ = create_window_main();
    rastermodel_module_init(GTK_TREE_VIEW(lookup_widget(window_, "treeview_rasters_left")),
                            GTK_TREE_VIEW(lookup_widget(window_, "treeview_rasters_right")),
                            nullptr, nullptr);
    // Far outside the screen, so that it never covers the program's window.
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_NONE);
    gtk_window_move(GTK_WINDOW(window_), -10000, -10000);
    gtk_widget_show(window_);
    lay_out(1, true);
}

E2eWindowMap::~E2eWindowMap()
{
    gtk_widget_destroy(window_);
}

void E2eWindowMap::lay_out(int zoom, bool extended)
{
    struct Area {
        const char *name;
        int width, height;
    };
    static constexpr Area areas[] = {
        {"drawingarea_upper_border", 320, 48}, {"drawingarea_lower_border", 320, 48},
        {"drawingarea_left_border", 48, 296},  {"drawingarea_right_border", 48, 296},
        {"drawingarea_picture", 320, 200},     {"drawingarea_border_color", 256, 16},
    };
    for (const Area &area : areas)
        gtk_widget_set_size_request(lookup_widget(window_, area.name), area.width * zoom,
                                    area.height * zoom);
    GtkWidget *controls = lookup_widget(window_, "hbox_controls");
    if (extended)
        gtk_widget_show(controls);
    else
        gtk_widget_hide(controls);
    test_process_events();
}

E2eGeometry E2eWindowMap::size() const
{
    return {0, 0, window_->allocation.width, window_->allocation.height};
}

E2eGeometry E2eWindowMap::place(const char *name) const
{
    GtkWidget *widget = lookup_widget(window_, name);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, window_, 0, 0, &x, &y);
    return {x, y, widget->allocation.width, widget->allocation.height};
}

PixbufHolder E2eWindowMap::statusbar_showing(const std::string &text) const
{
    GtkStatusbar *statusbar = GTK_STATUSBAR(lookup_widget(window_, "statusbar_main"));
    gtk_statusbar_pop(statusbar, 0);
    gtk_statusbar_push(statusbar, 0, text.c_str());
    return PixbufHolder(test_read_widget_pixels(GTK_WIDGET(statusbar)));
}

bool e2e_statusbar_shows(GdkPixbuf *pixels, const E2eWindowMap &map, const std::string &text)
{
    const E2eGeometry place = map.place("statusbar_main");
    const PixbufHolder expected = map.statusbar_showing(text);
    if (!expected || place.x + place.width > gdk_pixbuf_get_width(pixels) ||
        place.y + place.height > gdk_pixbuf_get_height(pixels))
        return false;
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
            if (test_pixel(pixels, place.x + x, place.y + y) != test_pixel(expected.get(), x, y))
                return false;
    return true;
}
