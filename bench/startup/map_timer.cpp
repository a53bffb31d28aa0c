// SPDX-License-Identifier: GPL-2.0-or-later
// Times one start of a program up to the mapping of its first top-level window, from the
// X server's own MapNotify event rather than by polling, then ends the program.
//   map_timer COMMAND [ARGS...]   prints "<milliseconds to the map> <processor ms until then>"
// Runs on the display named by DISPLAY, which should hold no other clients.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

constexpr int timeout_ms = 30000;

double now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool mapped_by(Display *display, Window window, pid_t pid)
{
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success || !data)
        return false;
    const bool ours = format == 32 && count == 1 && pid_t(*reinterpret_cast<long *>(data)) == pid;
    XFree(data);
    return ours;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_timer: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("map_timer: exec");
        _exit(127);
    }
    if (pid < 0) {
        std::perror("map_timer: fork");
        return 1;
    }

    double mapped_at = -1;
    bool exited = false;
    while (mapped_at < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                mapped_by(display, event.xmap.window, pid)) {
                mapped_at = now_ms();
                break;
            }
        }
        if (mapped_at >= 0)
            break;
        const double left = timeout_ms - (now_ms() - start);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (left <= 0)
            break;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left) + 1);
    }

    // The processor time of all the program's threads, helpers that ended included, up to
    // its end just after the map.
    rusage usage{};
    if (!exited) {
        kill(pid, SIGTERM);
        wait4(pid, nullptr, 0, &usage);
    }
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    XCloseDisplay(display);
    if (mapped_at < 0) {
        std::fprintf(stderr, "map_timer: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%.3f %.3f\n", mapped_at - start, cpu);
    return 0;
}
