/*
 * Work reaches the model's thread as events posted to m_context, an object moved there, so the
 * pieces run one at a time in the order queued. The call methods wait for their piece, get its
 * failure back as text and rethrow it on the waiting thread; post hands over and returns.
 */
#include "nonlinear/optimiser/ui/ModelThread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <optional>
#include <stdexcept>
#include <string>

namespace tabulo::nonlinear {

namespace {

// Runs `work`; the text of an exception that ends it, if any.
std::optional<std::string> runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("Unexpected error in the optimiser");
    }
    return std::nullopt;
}

} // namespace

ModelThread::ModelThread() : m_context(new QObject) {
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

ModelThread::~ModelThread() {
    QObject* context = m_context;
    // Deleted on its own thread, behind any work queued earlier; blocking here keeps quit() from
    // ending the event loop before that is done.
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void ModelThread::call(const std::function<void()>& work) {
    std::optional<std::string> failure;
    // Must not be called from the model's thread itself: it would wait for its own event loop.
    QMetaObject::invokeMethod(
        m_context, [&] { failure = runGuarded(work); }, Qt::BlockingQueuedConnection);
    if (failure) throw std::runtime_error(*failure);
}

void ModelThread::callPainting(const std::function<void()>& work) {
    std::optional<std::string> failure;
    QEventLoop loop;
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            failure = runGuarded(work);
            // Handled by the waiting loop, also when it has not started yet.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failure) throw std::runtime_error(*failure);
}

void ModelThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

} // namespace tabulo::nonlinear
