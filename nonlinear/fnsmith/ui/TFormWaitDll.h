#pragma once
// The wait window of a compile: modal while a job runs on a thread of its
// own, closed by the job's end only (it has no close box and ignores Esc).

#include <QDialog>
#include <functional>

namespace tabulo::nonlinear {

class TFormWaitDll : public QDialog {
    Q_OBJECT
public:
    explicit TFormWaitDll(QWidget* parent = nullptr);

    // Runs `job` off this thread while the window is shown; returns when the
    // job has ended. An exception of the job comes back as its text.
    QString runWhileWaiting(const std::function<void()>& job);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_finished = false;
};

} // namespace tabulo::nonlinear
