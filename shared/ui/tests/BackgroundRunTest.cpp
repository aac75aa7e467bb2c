// A long computation off the window's thread: the window's thread keeps
// handling its events, every update the work posts is handled before the call
// returns, and a failure of the work reaches the caller.
#include "shared/ui/BackgroundRun.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tabulo;

TEST(BackgroundRunTest, WindowThreadKeepsWorkingAndEveryPostedUpdateIsHandledInOrder) {
    QObject window;
    std::vector<int> shown;
    std::atomic<bool> timerFired{false};
    QTimer::singleShot(0, &window, [&] { timerFired = true; });

    QThread* workThread = nullptr;
    const int result = runInBackground([&] {
        workThread = QThread::currentThread();
        // The timer can fire only while the window's thread handles events.
        for (int i = 0; i < 500 && !timerFired; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int v = 1; v <= 100; ++v)
            QMetaObject::invokeMethod(&window, [&shown, v] { shown.push_back(v); });
        return 42;
    });

    EXPECT_EQ(result, 42);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_TRUE(timerFired);
    ASSERT_EQ(shown.size(), 100u);
    for (int v = 1; v <= 100; ++v)
        EXPECT_EQ(shown[v - 1], v);
}

TEST(BackgroundRunTest, FailureOfTheWorkReachesTheCaller) {
    EXPECT_THROW(runInBackground([]() -> int { throw std::runtime_error("out of memory"); }),
                 std::runtime_error);
}
