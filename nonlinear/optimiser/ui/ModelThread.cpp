#include "nonlinear/optimiser/ui/ModelThread.h"

#include <QMetaObject>
#include <stdexcept>
#include <string>

namespace tabulo::nonlinear {

ModelThread::ModelThread() : m_context(new QObject) {
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

ModelThread::~ModelThread() {
    QObject* context = m_context;
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void ModelThread::call(const std::function<void()>& work) {
    std::string failure;
    bool failed = false;
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            try {
                work();
            } catch (const std::exception& e) {
                failed = true;
                failure = e.what();
            } catch (...) {
                failed = true;
                failure = "Unexpected error in the optimiser";
            }
        },
        Qt::BlockingQueuedConnection);
    if (failed) throw std::runtime_error(failure);
}

void ModelThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

} // namespace tabulo::nonlinear
