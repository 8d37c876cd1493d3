/*
 * Decides which SDL video drivers are worth trying by connecting to the sockets that the display
 * variables point to. On desktop Linux each variable is turned into a socket path and probed; the
 * drivers whose probe finds no problem go into SDL's driver hint, and the problems become the
 * error text if none is left. The variables' values are kept for a later message. Elsewhere the
 * choice stays with SDL.
 */
#include "backends/sdl/sdl_display.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace scrub {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

std::string g_chosen;

// An unset variable and an empty one look the same to the callers.
std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// 0 when a server accepts a connection at the socket (an abstract one with a leading '@'),
// else the errno of the attempt.
int reach(const std::string& socketPath) {
    sockaddr_un at{};
    // The >= leaves room for the terminating zero, which the zeroed struct already supplies.
    if (socketPath.size() >= sizeof at.sun_path) return ENAMETOOLONG;
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path, socketPath.data(), socketPath.size());
    // In an abstract name every counted byte matters, so its length must be exact, while a file
    // path also counts its terminating zero. With sun_path at offset 2, "/tmp/.X11-unix/X0" gives
    // 2 + 17 + 1 = 20, and the same name with '@' gives 2 + 18 = 20.
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + socketPath.size());
    if (socketPath[0] == '@') at.sun_path[0] = '\0';
    else ++length;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&at), length);
    // Saved before close, which may overwrite errno.
    int why = rc == 0 ? 0 : errno;
    ::close(fd);
    return why;
}

std::string unreachable(const std::string& path, int why) {
    return why == ENOENT ? "nothing listens at " + path : "nothing answers at " + path + " (" + std::strerror(why) + ")";
}

// Empty when the X display answers, or cannot be judged from here (one reached over the network).
std::string xProblem(const std::string& display) {
    // The last colon splits host from number, and a screen suffix is dropped: ":0.1" gives an
    // empty host and number "0", "localhost:10.0" gives "localhost" and "10".
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return "DISPLAY is '" + display + "', which names no X display (it is HOST:NUMBER)";
    const std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "DISPLAY is '" + display + "', which names no X display (it is HOST:NUMBER)";
    if (!host.empty() && host != "unix") return {};
    const std::string path = "/tmp/.X11-unix/X" + number;
    // An X server may listen on the abstract socket, the file one or both, so either answer is
    // enough. Only the file attempt's errno is reported.
    if (reach("@" + path) == 0) return {};
    int why = reach(path);
    if (why == 0) return {};
    return "DISPLAY is '" + display + "', but no X server runs there: " + unreachable(path, why);
}

// The value must not be empty, since front() is read; judge skips empty ones. A relative name such
// as "wayland-0" is looked up under XDG_RUNTIME_DIR, an absolute one is used as it is.
std::string waylandProblem(const std::string& display) {
    std::string path = display;
    if (display.front() != '/') {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "WAYLAND_DISPLAY is '" + display + "', but XDG_RUNTIME_DIR, the folder of its socket, is not set";
        path = runtime + "/" + display;
    }
    int why = reach(path);
    return why == 0
               ? std::string()
               : "WAYLAND_DISPLAY is '" + display + "', but no Wayland compositor runs there: " + unreachable(path, why);
}

}  // namespace

bool chooseVideoDrivers(std::string& error) {
    g_chosen.clear();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // SDL_GetHint also sees the environment variable, so a driver asked for either way is kept and
    // nothing is probed.
    if (asked && *asked) return true;
    const std::string x = variable("DISPLAY"), wayland = variable("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty()) {
        error = "no display: set DISPLAY or use --headless";
        return false;
    }
    std::string drivers, problems;
    // Sorts one variable into drivers or problems. If both servers answer, the list is
    // "x11,wayland", which SDL tries from the left, so the order of the two calls below is the
    // order of preference.
    auto judge = [&](const std::string& value, const char* driver, std::string (*problem)(const std::string&)) {
        if (value.empty()) return;
        std::string why = problem(value);
        if (why.empty()) drivers += (drivers.empty() ? "" : ",") + std::string(driver);
        else problems += (problems.empty() ? "" : "; ") + why;
    };
    judge(x, "x11", xProblem);
    judge(wayland, "wayland", waylandProblem);
    if (drivers.empty()) {
        error = "no display: " + problems;
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Lists each variable that is set, for example "DISPLAY ':0' or WAYLAND_DISPLAY 'wayland-0'".
    for (auto [name, value] : {std::pair{"DISPLAY", &x}, std::pair{"WAYLAND_DISPLAY", &wayland}})
        if (!value->empty()) g_chosen += (g_chosen.empty() ? "" : " or ") + std::string(name) + " '" + *value + "'";
    return true;
}

std::string chosenDisplays() { return g_chosen; }
#else
bool chooseVideoDrivers(std::string& error) {
    (void)error;
    return true;
}

std::string chosenDisplays() { return {}; }
#endif

}  // namespace scrub
