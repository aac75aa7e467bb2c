#pragma once
// Whether an application made now would show its windows to a person. Qt ends
// the whole process when none of the platforms it tries can start (a DISPLAY
// that names an X server that is gone, as a stale ssh session leaves it), and
// starts a platform that shows nothing (offscreen, minimal) without a word:
// a program that makes its application for somebody else asks first.

class QString;
struct xcb_connection_t;

namespace tabulo {

// Goes through the platforms Qt would try (QT_QPA_PLATFORM, else Wayland
// where the session says so and then X) until one would start: X counts when
// its display accepts a connection, Wayland when its socket does; offscreen
// and minimal end the search unreachable, as Qt would start them and show
// nothing; any other platform counts (whether it starts, only Qt can tell).
//
// The X connection that answered stays open while the probe lives: make the
// application then. An X server that resets when its last client leaves
// (Xvfb's default, xvfb-run, a bare xinit) would otherwise reset just as the
// application connects and refuse it. For the same reason a display whose
// server is there is asked again for a while when it refuses a connection.
class WindowSystemProbe {
public:
    WindowSystemProbe();
    ~WindowSystemProbe();
    WindowSystemProbe(const WindowSystemProbe&) = delete;
    WindowSystemProbe& operator=(const WindowSystemProbe&) = delete;

    bool reachable() const { return m_reachable; }

private:
    bool xDisplayAccepts();

    xcb_connection_t* m_x = nullptr;
    bool m_reachable = false;
};

// Whether Qt's platform of this name (QGuiApplication::platformName()) shows
// its windows to a person: every one but "offscreen" and "minimal".
bool platformShowsWindows(const QString& name);

} // namespace tabulo
