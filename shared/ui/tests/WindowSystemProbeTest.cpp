// The probe that the editor's program of outside callers asks before it makes
// its application, on an X server of the test's own that resets whenever its
// last client leaves (as xvfb-run's and a bare xinit's do).

#include "shared/ui/WindowSystemProbe.h"
#include "shared/testing/ResettingXServer.h"
#include "shared/testing/ScopedEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace tabulo;
using tabulo::testing::ResettingXServer;
using tabulo::testing::ScopedEnvironment;
using tabulo::testing::unservedXDisplay;

namespace {

TEST(WindowSystemProbeTest, TheApplicationConnectsWhileTheProbeHoldsAResettingDisplay) {
    const ResettingXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const ScopedEnvironment display("DISPLAY", server.display().toLatin1());
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
    // Call after call, as the editor's program does: the probe, the
    // application's connection, both gone (and the server resets).
    for (int call = 1; call <= 20; ++call) {
        SCOPED_TRACE(call);
        const WindowSystemProbe probe;
        ASSERT_TRUE(probe.reachable());
        xcb_connection_t* application = xcb_connect(nullptr, nullptr);
        EXPECT_EQ(xcb_connection_has_error(application), 0);
        xcb_disconnect(application);
    }
}

TEST(WindowSystemProbeTest, APlatformThatShowsNothingIsNoWindowSystem) {
    const ResettingXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir runtime; // holds no Wayland socket
    const ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", "wayland-0");
    const QByteArray served = server.display().toLatin1();
    const struct {
        const char* platform;
        QByteArray display;
        bool reachable;
    } cases[] = {
        {"xcb", served, true},
        {"xcb", unservedXDisplay(), false},
        {"xcb", "garbage:x", false},
        {"offscreen", served, false},
        {"minimal", served, false},
        // Qt falls back to the next platform when one cannot start.
        {"xcb;offscreen", unservedXDisplay(), false},
        {"wayland;xcb", served, true},
        {"wayland", served, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " on " + c.display.constData());
        const ScopedEnvironment platform("QT_QPA_PLATFORM", c.platform);
        const ScopedEnvironment display("DISPLAY", c.display);
        EXPECT_EQ(WindowSystemProbe().reachable(), c.reachable);
    }
}

} // namespace
