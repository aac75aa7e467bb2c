#pragma once
// The thread on which the optimiser's model lives: the helper program that
// runs a model library belongs to the thread that started it, so every call of
// the model, the short ones of the dialog and the long method runs, goes
// through this one thread while the dialog stays responsive.

#include <QThread>
#include <functional>

namespace tabulo::nonlinear {

class ModelThread {
public:
    ModelThread();
    // Waits for the work in hand, then ends the thread.
    ~ModelThread();
    ModelThread(const ModelThread&) = delete;
    ModelThread& operator=(const ModelThread&) = delete;

    // Runs `work` on the thread and waits for it. An exception in `work` is
    // thrown again here, as std::runtime_error with its text.
    void call(const std::function<void()>& work);
    // The same, while the calling (window's) thread goes on painting: timers,
    // repaints and posted updates are handled meanwhile, the user's input is
    // not. For work that runs the model, which may take up to its time limit.
    void callPainting(const std::function<void()>& work);
    // Queues `work` and returns at once; `work` must not throw.
    void post(std::function<void()> work);

private:
    QThread m_thread;
    QObject* m_context = nullptr; // lives on the thread
};

} // namespace tabulo::nonlinear
