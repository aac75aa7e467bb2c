#include "main/core/LibreOfficeBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace tabulo {

namespace {

QString configuredProgram() {
    const QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
    const QString program = settings.value(QStringLiteral("Programs/Spreadsheet")).toString().trimmed();
    return program.isEmpty() ? QStringLiteral("soffice") : program;
}

// The program's full path, or "" when there is no such program.
QString resolveProgram(const QString& program) {
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// True while the process lives: its /proc entry exists and is no zombie.
bool processAlive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || (line[close + 2] != 'Z' && line[close + 2] != 'X');
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none (the caller then polls).
int processEndDescriptor(qint64 pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

LibreOfficeBridge::LibreOfficeBridge(QString program, QString profileFolder, QObject* parent)
    : SpreadsheetBridge(parent), m_program(program.isEmpty() ? configuredProgram() : std::move(program)),
      m_profile(profileFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                              QStringLiteral("/soffice-profile")
                                        : std::move(profileFolder)) {}

QString LibreOfficeBridge::profileArgument(const QString& profileFolder) {
    return QStringLiteral("-env:UserInstallation=") +
           QUrl::fromLocalFile(QDir(profileFolder).absolutePath()).toString(QUrl::FullyEncoded);
}

LibreOfficeBridge::~LibreOfficeBridge() {
    if (m_endDescriptor >= 0) ::close(m_endDescriptor);
}

QStringList LibreOfficeBridge::editArguments(const QString& profileFolder, const QString& file) {
    return {QStringLiteral("--calc"), QStringLiteral("--nologo"), QStringLiteral("--norestore"),
            profileArgument(profileFolder), file};
}

QStringList LibreOfficeBridge::convertArguments(const QString& profileFolder, const QString& outDir,
                                                const QString& workbook) {
    return {QStringLiteral("--headless"),
            QStringLiteral("--convert-to"),
            QStringLiteral("fods"),
            QStringLiteral("--outdir"),
            outDir,
            profileArgument(profileFolder),
            workbook};
}

bool LibreOfficeBridge::available() {
    return !resolveProgram(m_program).isEmpty();
}

bool LibreOfficeBridge::open(const QString& file) {
    if (m_endDescriptor >= 0) return false; // one document at a time
    const QString program = resolveProgram(m_program);
    if (program.isEmpty()) return false;
    QDir().mkpath(m_profile);
    // Started detached: the spreadsheet belongs to the user and outlives
    // this program if it ends first. Its end is watched by its process id.
    QProcess process;
    process.setProgram(program);
    // An absolute path can never be taken for an option.
    process.setArguments(editArguments(m_profile, QFileInfo(file).absoluteFilePath()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) return false;

    auto ended = [this] {
        emit workbookBeforeClose();
        emit windowDeactivate();
    };
    const int fd = processEndDescriptor(pid);
    if (fd >= 0) {
        m_endDescriptor = fd;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, ended] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(m_endDescriptor);
            m_endDescriptor = -1;
            ended();
        });
    } else if (errno == ESRCH) {
        QTimer::singleShot(0, this, ended); // gone already
    } else {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [poll, pid, ended] {
            if (processAlive(pid)) return;
            poll->stop();
            poll->deleteLater();
            ended();
        });
        poll->start(500);
    }
    emit workbookOpen();
    return true;
}

QString LibreOfficeBridge::convertToFods(const QString& workbook, const QString& outDir, QString* error) {
    auto failed = [error](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    const QString program = resolveProgram(m_program);
    if (program.isEmpty())
        return failed(QStringLiteral("The program ") + m_program + QStringLiteral(" was not found"));
    QDir().mkpath(m_profile);
    const QFileInfo source(workbook);
    QProcess process;
    process.setProgram(program);
    process.setArguments(convertArguments(m_profile, QDir(outDir).absolutePath(), source.absoluteFilePath()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(60000))
        return failed(QStringLiteral("The program ") + program + QStringLiteral(" could not be started"));
    if (!process.waitForFinished(m_conversionTimeout)) {
        process.kill();
        process.waitForFinished(10000);
        return failed(QStringLiteral("The conversion of ") + workbook +
                      QStringLiteral(" did not end in time"));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    const QString copy = QDir(outDir).filePath(source.completeBaseName() + QStringLiteral(".fods"));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(copy).isFile())
        return failed(QStringLiteral("The workbook ") + workbook + QStringLiteral(" could not be converted") +
                      (output.isEmpty() ? QString() : QStringLiteral(":\n") + output));
    return copy;
}

} // namespace tabulo
