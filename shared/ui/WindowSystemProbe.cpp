#include "shared/ui/WindowSystemProbe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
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

bool xDisplayAccepts() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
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

} // namespace

bool windowSystemReachable() {
    for (const QString& name : platformsTried()) {
        if (name == QLatin1String("xcb")) {
            if (xDisplayAccepts()) return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (waylandSocketAccepts()) return true;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace tabulo
