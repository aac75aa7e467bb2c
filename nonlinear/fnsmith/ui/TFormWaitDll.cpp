/*
 * Runs a job on a second thread behind a small modal window and hands the text of the job's
 * exception, if any, back to the caller. The worker writes the error text, while m_finished is
 * changed on the window's own thread once the thread's finished signal arrives. Until then
 * reject() and closeEvent() turn away Esc and close requests, so the user cannot end the wait
 * early.
 */
#include "nonlinear/fnsmith/ui/TFormWaitDll.h"

#include "shared/gui/GdiCanvas.h"

#include <QCloseEvent>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace tabulo::nonlinear {

TFormWaitDll::TFormWaitDll(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormWaitDll"));
    setWindowTitle(QStringLiteral("Message"));
    setModal(true);
    setFixedSize(279, 63);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, gdi::toQColor(16756976));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("      Wait Please "), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

QString TFormWaitDll::runWhileWaiting(const std::function<void()>& job) {
    QString error;
    m_finished = false;
    // The lambda holds job and error by reference, which works because wait() below keeps this
    // frame alive until the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&job, &error] {
        try {
            job();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("Unexpected error in the compilation");
        }
    }));
    // Queued to this thread: delivered by exec() below even when the job ends first.
    connect(worker.get(), &QThread::finished, this, [this] {
        m_finished = true;
        accept();
    });
    worker->start();
    exec();
    // The finished signal comes shortly before the thread is really gone, and destroying a QThread
    // that still runs aborts the program.
    worker->wait();
    return error;
}

void TFormWaitDll::reject() {
    if (m_finished) QDialog::reject();
}

void TFormWaitDll::closeEvent(QCloseEvent* event) {
    if (m_finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tabulo::nonlinear
