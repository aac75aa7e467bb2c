#include "main/core/LibreOfficeBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Starts `program` as a child in a session of its own (a signal to this
// program's terminal does not reach it), its standard files on /dev/null.
// The session is also a process group of its own, whose id is the child's:
// the office processes the child starts (soffice.bin) are in it too. The
// process id, or -1 with errno.
pid_t spawnProgram(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> texts;
    texts.reserve(size_t(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, texts.front().constData(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        errno = failed;
        return -1;
    }
    return pid;
}

// A new profile starts without the tip of the day, which would otherwise
// greet the user at every editing, and without the Start Center: closing
// the last document then ends Calc, as the user is told, instead of leaving
// the Start Center open and the main window waiting.
const char kProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
    "oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Setup/Office/Factories\"><node "
    "oor:name=\"com.sun.star.frame.StartModule\" oor:op=\"remove\"/></item>\n"
    "</oor:items>\n";

} // namespace

LibreOfficeBridge::LibreOfficeBridge(QString program, QString profileRoot, QObject* parent)
    : SpreadsheetBridge(parent), m_program(program.isEmpty() ? configuredProgram() : std::move(program)),
      m_profileRoot(profileRoot.isEmpty() ? QDir::tempPath() : std::move(profileRoot)) {}

QString LibreOfficeBridge::profileArgument(const QString& profileFolder) {
    return QStringLiteral("-env:UserInstallation=") +
           QUrl::fromLocalFile(QDir(profileFolder).absolutePath()).toString(QUrl::FullyEncoded);
}

LibreOfficeBridge::~LibreOfficeBridge() {
    if (m_endDescriptor >= 0) ::close(m_endDescriptor);
    // The open spreadsheet keeps its profile.
    if (m_pid > 0 && m_session) m_session->setAutoRemove(false);
    // Groups given up on and still in their grace end now.
    for (const qint64 leader : m_endingGroups)
        killGroup(leader);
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

QString LibreOfficeBridge::profileFolder() const {
    return m_session ? m_session->path() : QString();
}

QString LibreOfficeBridge::sessionProfile(QString* error) {
    if (m_session) return m_session->path();
    QDir().mkpath(m_profileRoot);
    auto session =
        std::make_unique<QTemporaryDir>(QDir(m_profileRoot).filePath(QStringLiteral("soffice-XXXXXX")));
    if (!session->isValid()) {
        if (error)
            *error = QStringLiteral("Cannot create a folder in ") + m_profileRoot + QStringLiteral(": ") +
                     session->errorString();
        return {};
    }
    QDir(session->path()).mkpath(QStringLiteral("user"));
    QFile settings(session->filePath(QStringLiteral("user/registrymodifications.xcu")));
    if (settings.open(QIODevice::WriteOnly)) settings.write(kProfileSettings);
    m_session = std::move(session);
    return m_session->path();
}

void LibreOfficeBridge::endSession() {
    m_session.reset();
}

bool LibreOfficeBridge::open(const QString& file) {
    if (m_pid > 0) return false; // one document at a time
    const QString program = resolveProgram(m_program);
    const QString profile = program.isEmpty() ? QString() : sessionProfile(nullptr);
    if (profile.isEmpty()) return false;
    // The spreadsheet belongs to the user and outlives this program if it
    // ends first; while this program runs, it is its child, so its exit
    // status tells a closed document from a failure. An absolute path can
    // never be taken for an option.
    const pid_t pid = spawnProgram(program, editArguments(profile, QFileInfo(file).absoluteFilePath()));
    if (pid <= 0) {
        endSession();
        return false;
    }
    m_pid = pid;

    // Once the process has ended: how it ended, looked at without reaping
    // it, so that its id, which is also its group's, stays taken until the
    // group has been dealt with.
    auto ended = [this, pid]() -> bool {
        siginfo_t info{};
        if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            // Reaped elsewhere: the status is unknown; taken as a normal end.
            processEnded(pid, 0, 0);
            return true;
        }
        if (info.si_pid != pid) return false;
        processEnded(pid, info.si_code, info.si_status);
        return true;
    };
    auto poll = [this, ended] {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, ended] {
            if (!ended()) return;
            timer->stop();
            timer->deleteLater();
        });
        timer->start(500);
    };
    const int fd = processEndDescriptor(pid);
    if (fd >= 0) {
        m_endDescriptor = fd;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, ended, poll] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(m_endDescriptor);
            m_endDescriptor = -1;
            if (!ended()) poll();
        });
    } else {
        poll();
    }
    emit workbookOpen();
    return true;
}

void LibreOfficeBridge::processEnded(qint64 pid, int code, int status) {
    m_pid = 0;
    endSession();
    const bool normal = code == 0 || (code == CLD_EXITED && status == 0);
    if (normal) {
        ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        emit workbookBeforeClose();
        emit windowDeactivate();
        return;
    }
    // The program gives up on this editing: the office processes that the
    // child started, which outlive it, must not stay on screen with a
    // document whose edits go nowhere. They are asked to end, and made to
    // after a grace.
    ::kill(-static_cast<pid_t>(pid), SIGTERM);
    m_endingGroups.push_back(pid);
    QTimer::singleShot(m_endGrace, this, [this, pid] {
        m_endingGroups.removeOne(pid);
        killGroup(pid);
    });
    const QString how = code == CLD_EXITED
                            ? QStringLiteral(" ended with exit status ") + QString::number(status)
                            : QStringLiteral(" was ended by signal ") + QString::number(status);
    emit programFailed(QStringLiteral("The spreadsheet program ") + m_program + how +
                       QStringLiteral("; nothing was read back."));
}

void LibreOfficeBridge::killGroup(qint64 leader) {
    ::kill(-static_cast<pid_t>(leader), SIGKILL);
    // Only now the leader's id may be taken by another process.
    ::waitpid(static_cast<pid_t>(leader), nullptr, WNOHANG);
}

QString LibreOfficeBridge::convertToFods(const QString& workbook, const QString& outDir, QString* error) {
    auto failed = [error](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    const QString program = resolveProgram(m_program);
    if (program.isEmpty())
        return failed(QStringLiteral("The program ") + m_program + QStringLiteral(" was not found"));
    if (m_pid > 0) return failed(QStringLiteral("A document is being edited already"));
    // The editing that follows uses the same profile.
    QString why;
    const QString profile = sessionProfile(&why);
    if (profile.isEmpty()) return failed(why);
    auto dropProfile = qScopeGuard([this] { endSession(); });
    const QFileInfo source(workbook);
    QProcess process;
    process.setProgram(program);
    process.setArguments(convertArguments(profile, QDir(outDir).absolutePath(), source.absoluteFilePath()));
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
    dropProfile.dismiss();
    return copy;
}

} // namespace tabulo
