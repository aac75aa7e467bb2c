#pragma once
// Closes the next modal window that an entry point opens, so tests can call
// entry points that run their window with exec(). Records what it closed.
// Or drives the next modal window of a type.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tabulo::testing {

struct ClosedWindow {
    bool seen = false;
    QString title;
    QPointer<QWidget> widget;
};

// Polls for a modal window and closes it; `inspect` runs on the open window
// first. The returned record is filled when the window was closed.
template <typename Inspect> std::shared_ptr<ClosedWindow> closeNextModalWindow(Inspect inspect) {
    auto record = std::make_shared<ClosedWindow>();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, record, inspect]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        record->seen = true;
        record->title = w->windowTitle();
        record->widget = w;
        inspect(w);
        w->close();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
    return record;
}

inline std::shared_ptr<ClosedWindow> closeNextModalWindow() {
    return closeNextModalWindow([](QWidget*) {});
}

// Runs `drive` on the next modal window of type D once it is shown: a test
// drives the program's real dialogs as a user does.
template <typename D> void whenModalShown(std::function<void(D&)> drive) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        drive(*dialog);
    });
    timer->start();
}

} // namespace tabulo::testing
