#pragma once
// Helpers of the screenshot tests on an X server: saving a window into the
// folder named by TABULO_TEST_OUTPUT, and acting on the next modal window.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tabulo::testing {

// Saves the window to the test output folder when one is named.
inline void saveShot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("TABULO_TEST_OUTPUT");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name, "PNG"));
}

// Runs `inspect` on the next modal window other than `except` and closes
// it; stops looking when the returned timer is deleted.
inline std::unique_ptr<QTimer> onNextModal(QWidget* except, std::function<void(QWidget*)> inspect,
                                           bool* seen) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, except, inspect, seen] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == except) return;
        t->stop();
        *seen = true;
        inspect(w);
        w->close();
    });
    timer->start();
    return timer;
}

} // namespace tabulo::testing
