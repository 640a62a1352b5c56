// Starts a program and times it from exec to its main window being mapped and to the
// first drawing into that window, from the X server's own events (MapNotify, and a Damage
// object on every new top-level window); then reads the program's peak RSS and ends it.
//   calc87_xwatch SETTLE_MS PROGRAM [ARGS...]
// prints: map_ms=... paint_ms=... cpu_ms=... hwm_kb=... (cpu_ms: the program's CPU time when
// its first drawing arrived)

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int damage_opcode = 0;

// Qt also creates input-only windows, and some windows are gone before the Damage object is
// made: XDamageCreate fails on those, and they are never drawn into, so that is no fault.
int IgnoreUnwatchableWindows(Display* display, XErrorEvent* error) {
    if (error->request_code == damage_opcode) return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    std::exit(2);
}

long PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// CPU time of all the program's threads so far, from the scheduler's own account
// (nanoseconds): unlike the wall time it does not grow when other jobs take the cores.
double CpuMilliseconds(pid_t pid) {
    double total_ns = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double run_ns = 0;
        if (schedstat >> run_ns) total_ns += run_ns;
    }
    return total_ns / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int settle_ms = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    int damage_event = 0, damage_error = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "no X display with the Damage extension\n");
        return 2;
    }
    int first_event = 0, first_error = 0;
    XQueryExtension(display, "DAMAGE", &damage_opcode, &first_event, &first_error);
    XSetErrorHandler(IgnoreUnwatchableWindows);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::set<Window> watched;
    Window mapped = 0;
    Clock::time_point map_time{}, paint_time{};
    double paint_cpu_ms = 0;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        if (paint_time != Clock::time_point{} &&
            Milliseconds(paint_time, Clock::now()) >= settle_ms) {
            break;
        }
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            watched.insert(event.xcreatewindow.window);
        } else if (event.type == MapNotify && mapped == 0 && !event.xmap.override_redirect &&
                   watched.count(event.xmap.window) != 0) {
            mapped = event.xmap.window;
            map_time = now;
        } else if (event.type == damage_event + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable == mapped && paint_time == Clock::time_point{}) {
                paint_time = now;
                paint_cpu_ms = CpuMilliseconds(pid);
            }
            XDamageSubtract(display, damage.damage, None, None);
        }
    }

    const long hwm = PeakRssKb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (paint_time == Clock::time_point{}) {
        std::fprintf(stderr, "no window was mapped and drawn within 30 s\n");
        return 1;
    }
    std::printf("map_ms=%.2f paint_ms=%.2f cpu_ms=%.2f hwm_kb=%ld\n", Milliseconds(start, map_time),
                Milliseconds(start, paint_time), paint_cpu_ms, hwm);
    return 0;
}
