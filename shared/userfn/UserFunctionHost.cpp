#include "shared/userfn/UserFunctionHost.h"

#include "shared/core/Paths.h"
#include "shared/userfn/LibraryLocation.h"
#include "shared/userfn/ProgramShield.h"
#include "shared/userfn/ReadRestriction.h"
#include "shared/userfn/SocketIo.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tabulo::userfn {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

using Io = IoStatus;

// Waits until `fd` is ready for `events` or the deadline passes.
Io waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) ? Io::Done : Io::Broken;
        if (n == 0) return Io::TimedOut;
        if (errno != EINTR) return Io::Broken;
    }
}

// With `waitFirst` the answer is known not to be there yet: wait before reading.
Io receiveAll(int fd, void* buffer, std::size_t bytes, Clock::time_point deadline, bool waitFirst = false) {
    const auto wait = [fd, deadline] { return waitFor(fd, POLLIN, deadline); };
    if (waitFirst)
        if (const Io w = wait(); w != Io::Done) return w;
    return receiveExactly(fd, buffer, bytes, wait);
}

QString signalText(int signal) {
    switch (signal) {
    case SIGFPE:
        return QStringLiteral("arithmetic fault (such as an integer division by zero)");
    case SIGSEGV:
    case SIGBUS:
        return QStringLiteral("invalid memory access");
    case SIGILL:
        return QStringLiteral("illegal instruction");
    case SIGABRT:
        return QStringLiteral("aborted");
    case SIGKILL:
        return QStringLiteral("killed");
    case SIGSYS:
        return QStringLiteral("a refused system call (a user function may not start programs, reach the "
                              "network or change files)");
    case SIGXCPU:
        return QStringLiteral("CPU time limit exceeded");
    case SIGXFSZ:
        return QStringLiteral("too much output");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

// Names of the Free Pascal run-time errors a user's function can raise.
QString runtimeErrorName(int code) {
    switch (code) {
    case 200:
        return QStringLiteral("Division by zero");
    case 201:
        return QStringLiteral("Range check error");
    case 202:
        return QStringLiteral("Stack overflow error");
    case 203:
        return QStringLiteral("Heap overflow error");
    case 204:
        return QStringLiteral("Invalid pointer operation");
    case 205:
        return QStringLiteral("Floating point overflow");
    case 206:
        return QStringLiteral("Floating point underflow");
    case 207:
        return QStringLiteral("Invalid floating point operation");
    case 215:
        return QStringLiteral("Arithmetic overflow error");
    case 216:
        return QStringLiteral("General Protection fault");
    case 217:
        return QStringLiteral("Unhandled exception occurred");
    case 219:
        return QStringLiteral("Invalid typecast");
    default:
        return {};
    }
}

// What of the helper's log is read for a run-time error: as much as the
// helper may write.
constexpr qint64 kLogReadBytes = 1 << 20;

// What the helper inherits of the program's environment: what the Pascal
// run time and a sanitizer build read, nothing else. The environment is
// where secrets often live (tokens, passwords, the agent's socket), and a
// function from someone else's file could return what it reads there as its
// numbers. The helper starts without PATH (it starts no program) and without
// LD_LIBRARY_PATH (it links only the system's libraries).
constexpr const char* kInheritedVariables[] = {
    // The time zone of Now, Date and Time: the Pascal run time reads both.
    "TZ", "TZDIR",
    // The user's locale: the run time takes its character set from it, and a
    // library's start-up may set the C locale from it (unit cwstring).
    "LANG", "LC_ALL", "LC_ADDRESS", "LC_COLLATE", "LC_CTYPE", "LC_IDENTIFICATION", "LC_MEASUREMENT",
    "LC_MESSAGES", "LC_MONETARY", "LC_NAME", "LC_NUMERIC", "LC_PAPER", "LC_TELEPHONE", "LC_TIME",
    // A sanitizer build's options, which its run time reads at the start.
    "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};

QProcessEnvironment helperEnvironment(const QProcessEnvironment& extra) {
    QProcessEnvironment out;
    for (const char* name : kInheritedVariables)
        if (qEnvironmentVariableIsSet(name)) out.insert(QLatin1String(name), qEnvironmentVariable(name));
    out.insert(extra);
    return out;
}

const QString kForeignSuffix = QStringLiteral(": a user function is not loaded from there");

// Why a library may not be loaded from where it lies, as the program itself
// finds it ("" when it may).
QString foreignLocation(const QString& libraryPath) {
    const OwnLibrary own = openOwnLibrary(QFile::encodeName(libraryPath).toStdString());
    if (own.fd >= 0) ::close(own.fd);
    return own.foreign ? QString::fromLocal8Bit(own.problem.c_str()) + kForeignSuffix : QString();
}

// The failures of a request after the load: none this program provokes.
QString requestFailureText(std::uint32_t failure) {
    return failure == static_cast<std::uint32_t>(Failure::NoModelData)
               ? QStringLiteral("the helper program has no model data")
               : QStringLiteral("the helper program refused the request");
}

std::atomic<int> g_readingRestrictedForTesting{-1};
std::atomic<bool> g_readingCautionGiven{false};

} // namespace

bool readingRestricted() {
    if (const int forced = g_readingRestrictedForTesting; forced >= 0) return forced != 0;
    static const bool restricted = landlockVersion() > 0;
    return restricted;
}

void setReadingRestrictedForTesting(int restricted) {
    g_readingRestrictedForTesting = restricted;
    g_readingCautionGiven = false;
}

QString LoadResult::notice() const {
    switch (status) {
    case LoadStatus::HelperMissing:
    case LoadStatus::ForeignLocation:
    case LoadStatus::NotConfined:
        return reason;
    default:
        return {};
    }
}

UserFunctionHost::UserFunctionHost(UserFunctionSettings settings) : m_settings(std::move(settings)) {}

UserFunctionHost::~UserFunctionHost() {
    stopHelper();
}

qint64 UserFunctionHost::helperProcessId() const {
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

bool UserFunctionHost::startHelper(QString* reason) {
    stopHelper();
    if (!QFileInfo(m_settings.helperPath).isExecutable()) {
        *reason =
            QStringLiteral("The helper program ") + m_settings.helperPath + QStringLiteral(" is missing");
        return false;
    }
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tabulo-userfn-XXXXXX"));
    int fds[2];
    if (!m_folder->isValid() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        *reason = QStringLiteral("No private folder or socket for the helper program");
        m_folder.reset();
        return false;
    }
    const int childEnd = fds[1];
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_settings.helperPath);
    m_process->setArguments({QStringLiteral("--socket"), QString::number(childEnd),
                             QStringLiteral("--folder"), m_folder->path()});
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessEnvironment(helperEnvironment(m_settings.extraHelperEnvironment));
    // What the user's code or the Pascal run time prints goes to a log, read
    // for the reason of a failure; a pipe could fill up and stall the helper.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_folder->filePath(QStringLiteral("helper.log")));
    // Only the helper's end of the socket survives the exec.
    m_process->setChildProcessModifier([childEnd] { ::fcntl(childEnd, F_SETFD, 0); });
    m_shield = std::make_unique<ProgramShield>();
    m_process->start();
    const bool started = m_process->waitForStarted(m_settings.evaluationSeconds * 1000);
    ::close(childEnd);
    if (!started) {
        ::close(fds[0]);
        *reason = QStringLiteral("The helper program ") + m_settings.helperPath +
                  QStringLiteral(" could not be started");
        m_process.reset();
        m_shield.reset();
        m_folder.reset();
        return false;
    }
    m_socket = fds[0];
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    return true;
}

void UserFunctionHost::stopHelper() {
    if (m_socket >= 0) {
        ::close(m_socket); // the helper ends when its socket closes
        m_socket = -1;
    }
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
        m_process.reset(); // kills and waits for a helper still there
    }
    m_shield.reset();
    m_folder.reset();
}

QString UserFunctionHost::failureReason(bool timedOut) {
    if (timedOut) {
        m_process->kill();
        m_process->waitForFinished(2000);
        return QStringLiteral("no result within %1 s").arg(m_settings.evaluationSeconds);
    }
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
        return QStringLiteral("the helper program stopped answering");
    }
    if (m_process->exitStatus() == QProcess::CrashExit) return signalText(m_process->exitCode());
    // The Pascal run time prints its error and ends with the error's number;
    // the log is the user's code's to write, so only a number that is also
    // the exit code counts.
    const int exitCode = m_process->exitCode();
    QString log;
    QFile file(m_folder->filePath(QStringLiteral("helper.log")));
    if (file.open(QIODevice::ReadOnly)) log = QString::fromLatin1(file.read(kLogReadBytes));
    static const QRegularExpression runtimeError(QStringLiteral(R"(Runtime error (\d+))"));
    for (auto it = runtimeError.globalMatch(log); it.hasNext();) {
        if (it.next().captured(1) != QString::number(exitCode)) continue;
        const QString name = runtimeErrorName(exitCode);
        return QStringLiteral("run-time error %1").arg(exitCode) +
               (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
    }
    return QStringLiteral("the function ended the program (exit code %1)").arg(exitCode);
}

CallResult UserFunctionHost::exchange(Op op, std::uint32_t arg, const void* a, std::size_t aBytes,
                                      const void* b, std::size_t bBytes, std::vector<char>* reply,
                                      ReplySize replySize, std::uint32_t* failure) {
    const auto deadline = Clock::now() + std::chrono::seconds(m_settings.evaluationSeconds);
    RequestHeader head;
    head.op = static_cast<std::uint32_t>(op);
    head.arg = arg;
    head.bytes = aBytes + bBytes;
    iovec parts[3] = {{&head, sizeof head}, {const_cast<void*>(a), aBytes}, {const_cast<void*>(b), bBytes}};
    Io io = sendParts(m_socket, parts, 3, [this, deadline] { return waitFor(m_socket, POLLOUT, deadline); });
    ReplyHeader answer;
    if (io == Io::Done) io = receiveAll(m_socket, &answer, sizeof answer, deadline, true);
    if (io == Io::Done) {
        // The header is checked before anything is taken on its word.
        const bool ok = answer.status == static_cast<std::uint32_t>(ReplyStatus::Ok);
        const bool allowed = ok ? answer.arg == 0 && (replySize.upTo ? answer.bytes <= replySize.bytes
                                                                     : answer.bytes == replySize.bytes)
                                : answer.status == static_cast<std::uint32_t>(ReplyStatus::Failed) &&
                                      answer.bytes == 0 && mayFailWith(op, answer.arg);
        if (!allowed) return endBroken();
        std::vector<char> none;
        std::vector<char>& payload = reply ? *reply : none;
        payload.resize(static_cast<std::size_t>(answer.bytes));
        io = receiveAll(m_socket, payload.data(), payload.size(), deadline);
    }
    if (io != Io::Done) {
        CallResult failed{false, failureReason(io == Io::TimedOut)};
        stopHelper();
        m_loaded = false;
        return failed;
    }
    if (answer.status == static_cast<std::uint32_t>(ReplyStatus::Ok)) return {};
    if (failure) *failure = answer.arg;
    return {false, requestFailureText(answer.arg)};
}

CallResult UserFunctionHost::endBroken() {
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    stopHelper();
    m_loaded = false;
    return {false, kBrokenHelperText};
}

LoadResult UserFunctionHost::loadInHelper() {
    // The helper refuses such a library too; here the program can say where.
    if (const QString foreign = foreignLocation(m_libraryPath); !foreign.isEmpty())
        return {LoadStatus::ForeignLocation, foreign};
    QString reason;
    if (!startHelper(&reason)) return {LoadStatus::HelperMissing, reason};
    const QByteArray path = QFile::encodeName(m_libraryPath);
    std::uint32_t failure = 0;
    const CallResult r = exchange(Op::Load, static_cast<std::uint32_t>(m_kind), path.constData(),
                                  static_cast<std::size_t>(path.size()), nullptr, 0, nullptr, {}, &failure);
    if (!r.ok) {
        stopHelper();
        switch (static_cast<Failure>(failure)) {
        case Failure::NotLoadable:
            return {LoadStatus::NotLoadable,
                    QStringLiteral("The library ") + m_libraryPath + QStringLiteral(" cannot be loaded")};
        case Failure::MissingEntry:
            return {LoadStatus::MissingEntry,
                    QStringLiteral("the library has no entry ") + QLatin1String(entryName(m_kind))};
        case Failure::ForeignLocation: {
            const QString foreign = foreignLocation(m_libraryPath);
            return {LoadStatus::ForeignLocation,
                    foreign.isEmpty()
                        ? QStringLiteral("Other users can write the library or a folder above it") +
                              kForeignSuffix
                        : foreign};
        }
        case Failure::NoSyscallFilter:
            return {LoadStatus::NotConfined, kNoSyscallFilterText};
        case Failure::NotConfined:
            return {LoadStatus::NotConfined, kNotConfinedText};
        default: // the helper failed (its reason), or answered out of turn
            return {LoadStatus::Failed, r.reason};
        }
    }
    for (const auto& [setupOp, payload] : m_setup) {
        const CallResult s = exchange(setupOp, 0, payload.data(), payload.size(), nullptr, 0, nullptr, {});
        if (!s.ok) {
            stopHelper();
            return {LoadStatus::Failed, s.reason};
        }
    }
    m_loaded = true;
    return {LoadStatus::Loaded, {}};
}

LoadResult UserFunctionHost::load(const QString& libraryPath, EntryKind kind) {
    release();
    m_libraryPath = QFileInfo(libraryPath).absoluteFilePath();
    m_kind = kind;
    if (!QFileInfo(m_libraryPath).isFile())
        return {LoadStatus::NotLoadable,
                QStringLiteral("The library ") + libraryPath + QStringLiteral(" is missing")};
    LoadResult r = loadInHelper();
    if (!r.loaded())
        m_libraryPath.clear();
    else if (!readingRestricted() && !g_readingCautionGiven.exchange(true))
        r.caution = kReadingOpenText;
    return r;
}

void UserFunctionHost::release() {
    stopHelper();
    m_loaded = false;
    m_libraryPath.clear();
    m_setup.clear();
}

CallResult UserFunctionHost::request(Op op, std::uint32_t arg, const void* a, std::size_t aBytes,
                                     const void* b, std::size_t bBytes, std::vector<char>* reply,
                                     ReplySize replySize) {
    if (m_libraryPath.isEmpty()) return {false, QStringLiteral("no library loaded")};
    if (!m_loaded) {
        // An earlier call ended the helper: a new one takes over.
        const LoadResult r = loadInHelper();
        if (!r.loaded()) return {false, r.reason};
    }
    return exchange(op, arg, a, aBytes, b, bBytes, reply, replySize);
}

CallResult UserFunctionHost::setupRequest(Op op, std::uint32_t arg, std::vector<char> payload) {
    // Kept before sending, so that a helper that fails on it gets it again after a restart.
    std::erase_if(m_setup, [op](const auto& s) { return s.first == op; });
    m_setup.emplace_back(op, std::move(payload));
    const std::vector<char>& kept = m_setup.back().second;
    return request(op, arg, kept.data(), kept.size(), nullptr, 0, nullptr, {});
}

CallResult FunctionOfX::evaluate(const double* x, double* y, std::size_t n) {
    CallResult r =
        m_host.request(Op::Evaluate, 0, x, n * sizeof(double), nullptr, 0, &m_reply, {n * sizeof(double)});
    if (!r.ok) return r;
    if (n) std::memcpy(y, m_reply.data(), m_reply.size()); // an empty batch may come without a buffer
    return r;
}

CallResult FunctionOfXY::evaluate(const double* x, const double* y, double* z, std::size_t n) {
    CallResult r = m_host.request(Op::Evaluate, 0, x, n * sizeof(double), y, n * sizeof(double), &m_reply,
                                  {n * sizeof(double)});
    if (!r.ok) return r;
    if (n) std::memcpy(z, m_reply.data(), m_reply.size());
    return r;
}

CallResult ModelFunction::setData(const ModelData& data) {
    ModelDataHead head;
    head.rad = data.rad;
    head.yLength = static_cast<std::int32_t>(data.y.size());
    head.xIndexLength = static_cast<std::int32_t>(data.xIndex.size());
    head.xRows = static_cast<std::int32_t>(data.x.size());
    head.fLength = data.fLength;
    std::vector<char> payload;
    const auto put = [&payload](const void* p, std::size_t n) {
        const auto* c = static_cast<const char*>(p);
        payload.insert(payload.end(), c, c + n);
    };
    put(&head, sizeof head);
    for (const auto& row : data.x) {
        const auto length = static_cast<std::int32_t>(row.size());
        put(&length, sizeof length);
    }
    put(data.y.data(), data.y.size() * sizeof(double));
    put(data.xIndex.data(), data.xIndex.size() * sizeof(std::int32_t));
    for (const auto& row : data.x)
        put(row.data(), row.size() * sizeof(double));
    m_fLength = static_cast<std::size_t>(std::max(data.fLength, 0));
    return m_host.setupRequest(Op::SetModelData, 0, std::move(payload));
}

CallResult ModelFunction::evaluate(const double* p, std::size_t pLength, ModelValue& value, bool wantF,
                                   double sIn) {
    ModelCall call;
    call.s = sIn;
    call.nk = 1;
    call.wantF = wantF ? 1 : 0;
    ModelAnswer answer;
    const std::size_t most = sizeof answer + (wantF ? m_fLength * sizeof(double) : 0);
    CallResult r = m_host.request(Op::Evaluate, 0, &call, sizeof call, p, pLength * sizeof(double), &m_reply,
                                  {most, wantF});
    if (!r.ok) return r;
    if (m_reply.size() < sizeof answer) return m_host.endBroken();
    std::memcpy(&answer, m_reply.data(), sizeof answer);
    if (m_reply.size() != sizeof answer + std::size_t(answer.fCount) * sizeof(double))
        return m_host.endBroken();
    value.s = answer.s;
    value.nk = answer.nk != 0;
    if (wantF) {
        value.f.resize(answer.fCount);
        if (answer.fCount)
            std::memcpy(value.f.data(), m_reply.data() + sizeof answer, answer.fCount * sizeof(double));
    }
    return r;
}

LoadResult LoadUserFunction(FunctionOfX& function, const QString& compileDir) {
    return function.load(asFolder(compileDir) + libraryFileName(QStringLiteral("zFunkce")));
}

} // namespace tabulo::userfn
