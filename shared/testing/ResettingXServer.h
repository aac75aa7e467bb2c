#pragma once
// An X server as xvfb-run and a bare xinit start it: it resets whenever its
// last client leaves, and a client that connects meanwhile may be refused.
// The suite's own server runs with -noreset; tests of what a caller meets
// out there start this one (Xvfb, on a free display of its own) for the
// length of the test. It goes with the test process, also when that is killed.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/prctl.h>

namespace tabulo::testing {

class ResettingXServer {
public:
    ResettingXServer() {
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~ResettingXServer() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished();
    }
    ResettingXServer(const ResettingXServer&) = delete;
    ResettingXServer& operator=(const ResettingXServer&) = delete;

    // ":N", or "" when the server did not start.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// An X display that nobody serves: no socket and no lock of a server (as a
// stale ssh session leaves DISPLAY).
inline QByteArray unservedXDisplay() {
    for (int n = 4000;; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QByteArrayLiteral(":") + QByteArray::number(n);
}

} // namespace tabulo::testing
