#pragma once
// Whether an application made now would find its window system. Qt ends the
// whole process when none of the platforms it tries can start (a DISPLAY
// that names an X server that is gone, as a stale ssh session leaves it), so
// a library that makes an application for its caller asks first.

namespace tabulo {

// Goes through the platforms Qt would try (QT_QPA_PLATFORM, else Wayland
// where the session says so and then X): true when one of them can start.
// X counts when its display accepts a connection, Wayland when its socket
// does; a platform that needs no display server (offscreen, minimal, vnc,
// ...) always counts.
bool windowSystemReachable();

} // namespace tabulo
