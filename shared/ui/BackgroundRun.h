#pragma once
// Runs a long computation on a thread of its own while the window's thread
// keeps painting: timers, repaints and the updates the computation posts
// (QMetaObject::invokeMethod on a window object) are handled, the user's
// input is not, so no handler of the window can run in between. Returns when
// the computation has finished and every update it posted has been handled.
// The computation must not touch widgets or UiServices.

#include <QEventLoop>
#include <QThread>

#include <exception>
#include <utility>

namespace tabulo {

template <typename Work> auto runInBackground(Work&& work) -> decltype(work()) {
    using Result = decltype(work());
    Result result{};
    std::exception_ptr failure;
    QThread* thread = QThread::create([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Numeric work keeps its large work space on the stack.
    thread->setStackSize(16u << 20);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    if (failure) std::rethrow_exception(failure);
    return result;
}

} // namespace tabulo
