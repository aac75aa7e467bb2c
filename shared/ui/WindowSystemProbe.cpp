#include "shared/ui/WindowSystemProbe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tabulo {

namespace {

// The platform names in the order Qt tries them.
QStringList platformsTried() {
    QStringList names;
    const QString named = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        // "name:arguments;name:arguments"
        for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
            if (!name.isEmpty()) names << name;
        }
        return names;
    }
    // Qt follows a Wayland session, except on GNOME, and falls back to X.
    const bool gnome =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("gnome"), Qt::CaseInsensitive) ||
        qEnvironmentVariable("XDG_SESSION_DESKTOP").contains(QLatin1String("gnome"), Qt::CaseInsensitive);
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") && !gnome)
        names << QStringLiteral("wayland");
    names << QStringLiteral("xcb");
    return names;
}

// Whether the X display names a server on this machine whose socket is
// gone: nobody serves it, and asking again is of no use.
bool localXSocketMissing() {
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, nullptr) == 0) return true;
    const bool local = !host || host[0] == '\0' || std::strcmp(host, "unix") == 0;
    std::free(host);
    if (!local) return false;
    const QByteArray path = QByteArrayLiteral("/tmp/.X11-unix/X") + QByteArray::number(display);
    return ::access(path.constData(), F_OK) != 0;
}

// The compositor's socket as the Wayland client library finds it: a socket
// handed over in WAYLAND_SOCKET, else WAYLAND_DISPLAY ("wayland-0" when
// unset), relative to XDG_RUNTIME_DIR unless it is an absolute path.
bool waylandSocketAccepts() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return true;
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty()) path = QByteArrayLiteral("wayland-0");
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// The platforms that Qt starts anywhere and that show nothing to a person.
bool showsNothing(const QString& name) {
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

bool platformShowsWindows(const QString& name) {
    return !showsNothing(name.toLower());
}

WindowSystemProbe::WindowSystemProbe() {
    for (const QString& name : platformsTried()) {
        if (name == QLatin1String("xcb")) {
            if (!xDisplayAccepts()) continue;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (!waylandSocketAccepts()) continue;
        } else if (showsNothing(name)) {
            return;
        }
        m_reachable = true;
        return;
    }
}

WindowSystemProbe::~WindowSystemProbe() {
    if (m_x) xcb_disconnect(m_x);
}

bool WindowSystemProbe::xDisplayAccepts() {
    if (m_x) return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // A server in its reset refuses a connection at once, and takes the next
    // one when it is done (a few tenths of a second, longer on a busy
    // machine). A server that refuses for good (no authorisation) is asked
    // only a few times: libxcb prints its reason each time.
    std::chrono::milliseconds pause(50);
    for (int attempt = 1;; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            m_x = connection;
            return true;
        }
        xcb_disconnect(connection);
        if (attempt == 6 || localXSocketMissing()) return false;
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
}

} // namespace tabulo
