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
#include <limits>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

// A batch's requests and replies are cut into pieces of about this size.
constexpr std::size_t kBatchBytes = std::size_t(4) << 20;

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
    // Only the helper's end of the socket survives the exec, besides the
    // standard streams: the program may hold descriptors that whoever started
    // it left open (the helper closes them too, as its first step).
    m_process->setChildProcessModifier([childEnd] {
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        ::fcntl(childEnd, F_SETFD, 0);
    });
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
    m_sequence = 0;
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

CallResult UserFunctionHost::send(Op op, std::uint32_t arg, const void* a, std::size_t aBytes, const void* b,
                                  std::size_t bBytes, std::size_t replies, ReplySize replySize) {
    RequestHeader head;
    head.op = static_cast<std::uint32_t>(op);
    head.arg = arg;
    head.bytes = aBytes + bBytes;
    head.sequence = ++m_sequence;
    m_op = op;
    m_failure = 0;
    m_replySize = replySize;
    m_replyIndex = 0;
    m_endedBroken = false;
    m_repliesLeft = replies;
    m_firstReply = true;
    // Room for every reply the request allows and one byte more.
    const std::uint64_t each = sizeof(ReplyHeader) + replySize.bytes;
    if (replies == 0 || each > (std::numeric_limits<std::size_t>::max() - 1) / replies)
        return {false, QStringLiteral("the request is too large")};
    m_allowed = replies * static_cast<std::size_t>(each);
    if (m_capacity < m_allowed + 1) {
        m_buffer.reset(); // no old replies are kept
        m_buffer = std::make_unique_for_overwrite<char[]>(m_allowed + 1);
        m_capacity = m_allowed + 1;
    }
    m_taken = m_received = 0;
    m_deadline = Clock::now() + std::chrono::seconds(m_settings.evaluationSeconds);
    iovec parts[3] = {{&head, sizeof head}, {const_cast<void*>(a), aBytes}, {const_cast<void*>(b), bBytes}};
    const IoStatus io =
        sendParts(m_socket, parts, 3, [this] { return waitFor(m_socket, POLLOUT, m_deadline); });
    return io == IoStatus::Done ? CallResult{} : failed(io);
}

IoStatus UserFunctionHost::receive(std::size_t bytes) {
    // Right after the request nothing can be there yet: a read would be in vain.
    bool wait = m_received == 0 && m_firstReply;
    while (m_received - m_taken < bytes) {
        if (wait)
            if (const IoStatus w = waitFor(m_socket, POLLIN, m_deadline); w != IoStatus::Done) return w;
        // Never beyond what the request allows and one byte, to see whether
        // something follows.
        const ssize_t n = ::recv(m_socket, m_buffer.get() + m_received, m_allowed + 1 - m_received, 0);
        wait = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (n > 0) {
            m_received += static_cast<std::size_t>(n);
            if (m_received > m_allowed) return IoStatus::Done; // more than any reply: the caller sees it
        } else if (n == 0 || (!wait && errno != EINTR)) {
            return IoStatus::Broken;
        }
    }
    return IoStatus::Done;
}

CallResult UserFunctionHost::failed(IoStatus io) {
    CallResult result{false, failureReason(io == IoStatus::TimedOut)};
    stopHelper();
    m_loaded = false;
    return result;
}

CallResult UserFunctionHost::nextReply(Reply& reply) {
    m_failure = 0;
    if (m_repliesLeft == 0) return endBroken();
    if (!m_firstReply) m_deadline = Clock::now() + std::chrono::seconds(m_settings.evaluationSeconds);
    ReplyHeader answer;
    if (const IoStatus io = receive(sizeof answer); io != IoStatus::Done) return failed(io);
    std::memcpy(&answer, m_buffer.get() + m_taken, sizeof answer);
    // The header is checked before anything is taken on its word.
    const bool ok = answer.status == static_cast<std::uint32_t>(ReplyStatus::Ok);
    const bool allowed =
        answer.sequence == m_sequence &&
        (ok ? answer.arg == m_replyIndex &&
                  (m_replySize.upTo ? answer.bytes <= m_replySize.bytes : answer.bytes == m_replySize.bytes)
            : m_firstReply && answer.status == static_cast<std::uint32_t>(ReplyStatus::Failed) &&
                  answer.bytes == 0 && mayFailWith(m_op, m_kind, answer.arg));
    if (!allowed) return endBroken();
    const auto bytes = static_cast<std::size_t>(answer.bytes);
    if (const IoStatus io = receive(sizeof answer + bytes); io != IoStatus::Done) return failed(io);
    reply.data = m_buffer.get() + m_taken + sizeof answer;
    reply.bytes = bytes;
    m_taken += sizeof answer + bytes;
    --m_repliesLeft;
    ++m_replyIndex;
    m_firstReply = false;
    if (ok) return {};
    // A failure is the request's only reply.
    if (const CallResult end = endRequest(); !end.ok) return end;
    m_failure = answer.arg;
    return {false, requestFailureText(answer.arg)};
}

CallResult UserFunctionHost::endRequest() {
    // The user's code writes before the helper's genuine reply: a reply
    // taken in its place leaves bytes behind.
    if (m_received > m_taken) return endBroken();
    m_repliesLeft = 0;
    return {};
}

CallResult UserFunctionHost::endBroken() {
    m_failure = 0;
    m_endedBroken = true;
    m_repliesLeft = 0;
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
    const CallResult r = exchange(Op::Load, static_cast<std::uint32_t>(m_kind), path.constData(),
                                  static_cast<std::size_t>(path.size()), nullptr, 0, nullptr, {});
    if (!r.ok) {
        const std::uint32_t failure = m_failure;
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

CallResult UserFunctionHost::exchange(Op op, std::uint32_t arg, const void* a, std::size_t aBytes,
                                      const void* b, std::size_t bBytes, Reply* reply, ReplySize replySize) {
    CallResult r = send(op, arg, a, aBytes, b, bBytes, 1, replySize);
    Reply taken;
    if (r.ok) r = nextReply(taken);
    if (r.ok) r = endRequest();
    if (r.ok && reply) *reply = taken;
    return r;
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
                                     const void* b, std::size_t bBytes, Reply* reply, ReplySize replySize) {
    if (m_libraryPath.isEmpty()) return {false, QStringLiteral("no library loaded")};
    if (!m_loaded) {
        // An earlier call ended the helper: a new one takes over.
        const LoadResult r = loadInHelper();
        if (!r.loaded()) return {false, r.reason};
    }
    return exchange(op, arg, a, aBytes, b, bBytes, reply, replySize);
}

CallResult UserFunctionHost::beginRequest(Op op, std::uint32_t arg, const void* a, std::size_t aBytes,
                                          const void* b, std::size_t bBytes, std::size_t replies,
                                          ReplySize replySize) {
    if (m_libraryPath.isEmpty()) return {false, QStringLiteral("no library loaded")};
    if (!m_loaded) {
        const LoadResult r = loadInHelper();
        if (!r.loaded()) return {false, r.reason};
    }
    return send(op, arg, a, aBytes, b, bBytes, replies, replySize);
}

CallResult UserFunctionHost::setupRequest(Op op, std::uint32_t arg, std::vector<char> payload) {
    // Kept before sending, so that a helper that fails on it gets it again after a restart.
    std::erase_if(m_setup, [op](const auto& s) { return s.first == op; });
    m_setup.emplace_back(op, std::move(payload));
    const std::vector<char>& kept = m_setup.back().second;
    return request(op, arg, kept.data(), kept.size(), nullptr, 0, nullptr, {});
}

CallResult FunctionOfX::evaluate(const double* x, double* y, std::size_t n) {
    UserFunctionHost::Reply reply;
    CallResult r =
        m_host.request(Op::Evaluate, 0, x, n * sizeof(double), nullptr, 0, &reply, {n * sizeof(double)});
    if (!r.ok) return r;
    if (n) std::memcpy(y, reply.data, reply.bytes); // an empty batch may come without a buffer
    return r;
}

CallResult FunctionOfXY::evaluate(const double* x, const double* y, double* z, std::size_t n) {
    UserFunctionHost::Reply reply;
    CallResult r = m_host.request(Op::Evaluate, 0, x, n * sizeof(double), y, n * sizeof(double), &reply,
                                  {n * sizeof(double)});
    if (!r.ok) return r;
    if (n) std::memcpy(z, reply.data, reply.bytes);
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
    m_cases = static_cast<std::size_t>(std::max(data.rad, 0));
    return m_host.setupRequest(Op::SetModelData, 0, std::move(payload));
}

bool ModelFunction::takeAnswer(const UserFunctionHost::Reply& reply, bool wantF, ModelValue& value) const {
    ModelAnswer answer;
    if (reply.bytes < sizeof answer) return false;
    std::memcpy(&answer, reply.data, sizeof answer);
    if (reply.bytes != sizeof answer + std::size_t(answer.fCount) * sizeof(double)) return false;
    value.s = answer.s;
    value.nk = answer.nk != 0;
    if (wantF) {
        value.f.resize(answer.fCount);
        if (answer.fCount)
            std::memcpy(value.f.data(), reply.data + sizeof answer, answer.fCount * sizeof(double));
    }
    return true;
}

CallResult ModelFunction::evaluate(const double* p, std::size_t pLength, ModelValue& value, bool wantF,
                                   double sIn) {
    ModelCall call;
    call.s = sIn;
    call.nk = 1;
    call.wantF = wantF ? 1 : 0;
    const std::size_t most = sizeof(ModelAnswer) + (wantF ? m_fLength * sizeof(double) : 0);
    UserFunctionHost::Reply reply;
    CallResult r = m_host.request(Op::Evaluate, 0, &call, sizeof call, p, pLength * sizeof(double), &reply,
                                  {most, wantF});
    if (!r.ok) return r;
    if (!takeAnswer(reply, wantF, value)) return m_host.endBroken();
    return r;
}

CallResult ModelFunction::evaluateBatch(const double* points, std::size_t count, std::size_t pLength,
                                        const BatchRule& rule, bool wantF, std::vector<ModelValue>& values) {
    values.resize(std::max(values.size(), count));
    const std::size_t replyBytes = sizeof(ModelAnswer) + (wantF ? m_fLength * sizeof(double) : 0);
    // Requests and their replies in pieces of a few megabytes.
    const std::size_t perPoint =
        std::max({pLength * sizeof(double), sizeof(ReplyHeader) + replyBytes, std::size_t(1)});
    const std::size_t most = std::max<std::size_t>(1, kBatchBytes / perPoint);
    BatchEnding ending(rule);
    std::size_t done = 0;
    CallResult r;
    while (done < count) {
        std::size_t end = std::min(count, done + most);
        // A pair of differences goes in one request.
        if (end < count && !ending.mayCutAfter(end - 1)) {
            if (end - done > 1)
                --end;
            else
                ++end;
        }
        const BatchRule now = done ? ending.ruleAfter(done - 1) : rule;
        ModelBatch head;
        head.count = static_cast<std::uint32_t>(end - done);
        head.pLength = static_cast<std::uint32_t>(pLength);
        head.wantF = wantF ? 1 : 0;
        head.end = static_cast<std::uint32_t>(now.end);
        head.expected = static_cast<std::uint32_t>(now.expected);
        head.firstPair = now.firstPair;
        head.best = now.best;
        const std::size_t first = done;
        r = m_host.beginRequest(Op::EvaluateBatch, 0, &head, sizeof head, points + done * pLength,
                                (end - done) * pLength * sizeof(double), end - done, {replyBytes, wantF});
        bool last = false;
        for (std::size_t i = done; r.ok && !last && i < end; ++i) {
            UserFunctionHost::Reply reply;
            r = m_host.nextReply(reply);
            if (!r.ok) break;
            ModelValue& value = values[i];
            if (!takeAnswer(reply, wantF, value)) {
                r = m_host.endBroken();
                break;
            }
            // The helper's rule, to know which answer is its last.
            last =
                answerEndsBatch(ending, i, value.s, value.nk, wantF, value.f.data(), value.f.size(), m_cases);
            if (!wantF) value.f.clear();
            ++done;
        }
        if (r.ok) r = m_host.endRequest();
        // A reply out of turn may have been taken for any of the request's.
        if (!r.ok && m_host.endedBroken()) done = first;
        if (!r.ok || last) break;
    }
    values.resize(done);
    return r;
}

LoadResult LoadUserFunction(FunctionOfX& function, const QString& compileDir) {
    return function.load(asFolder(compileDir) + libraryFileName(QStringLiteral("zFunkce")));
}

} // namespace tabulo::userfn
