// tabulo-userfn: evaluates the entry of one user-function library for the
// program, in a process of its own, so that a crash, a run-time error or an
// endless loop in the user's code ends only this helper.
//
//   tabulo-userfn --socket FD --folder DIR
//
// FD is the helper's end of a socket pair (see UserFunctionProtocol.h); DIR a
// private folder for the copy of the library. Standard input is the null
// device and standard output goes to a log that the program reads when the
// helper fails: a Pascal run-time error prints its number there. First of
// all the helper closes every other descriptor it was started with: whatever
// started the program (a script, a desktop launcher, an IDE) may have left
// files open, and the user's code must not reach them. It confines itself
// before it loads the library (host/Confinement.h).

#include "shared/userfn/LibraryLocation.h"
#include "shared/userfn/PascalModel.h"
#include "shared/userfn/SocketIo.h"
#include "shared/userfn/UserFunctionProtocol.h"
#include "shared/userfn/host/Confinement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

using namespace tabulo;
using namespace tabulo::userfn;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TABULO_ADDRESS_SANITIZER)
// In a sanitizer build the faults of the user's code are this helper's to
// catch and report, as in every other build: AddressSanitizer leaves the
// signals alone.
// The leak check at exit would start a tracer process, which the confinement
// refuses.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0";
}
#endif

namespace {

int g_socket = -1;
// The sequence number of the request in hand, which its replies carry.
std::uint64_t g_sequence = 0;

// Closes every descriptor but standard input, output and error (the log) and
// `keep`. False when the system allows neither way.
bool closeInheritedDescriptors(int keep) {
    const auto closeRange = [](unsigned first, unsigned last) {
        return first > last || ::syscall(SYS_close_range, first, last, 0) == 0;
    };
    const unsigned kept = keep > 2 ? static_cast<unsigned>(keep) : 2;
    if (closeRange(3, kept - 1) && closeRange(kept + 1, ~0U)) return true;
    // Kernels before 5.9: the descriptors the process holds, listed.
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return false;
    std::vector<int> open;
    while (const dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != keep && fd != ::dirfd(folder)) open.push_back(fd);
    }
    ::closedir(folder);
    for (const int fd : open)
        ::close(fd);
    return true;
}

// The requests as they come: the header and its payload usually arrive
// together, and are taken with one call where they do.
class Input {
public:
    bool read(void* to, std::size_t bytes) {
        auto* out = static_cast<char*>(to);
        const std::size_t buffered = std::min(bytes, m_end - m_begin);
        if (buffered) std::memcpy(out, m_buffer.data() + m_begin, buffered);
        m_begin += buffered;
        out += buffered;
        bytes -= buffered;
        if (bytes == 0) return true;
        // A large payload goes straight to its place.
        if (bytes >= m_buffer.size() / 2) return receiveExactly(g_socket, out, bytes) == IoStatus::Done;
        m_begin = m_end = 0;
        while (m_end < bytes) {
            const ssize_t n = ::recv(g_socket, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
            if (n > 0)
                m_end += static_cast<std::size_t>(n);
            else if (n == 0 || errno != EINTR)
                return false;
        }
        std::memcpy(out, m_buffer.data(), bytes);
        m_begin = bytes;
        return true;
    }

private:
    std::vector<char> m_buffer = std::vector<char>(1 << 16);
    std::size_t m_begin = 0, m_end = 0;
};

Input g_input;

bool readExactly(void* buffer, std::size_t bytes) {
    return g_input.read(buffer, bytes);
}

ReplyHeader replyHeader(ReplyStatus status, std::uint32_t arg, std::size_t bytes) {
    ReplyHeader h;
    h.status = static_cast<std::uint32_t>(status);
    h.arg = arg;
    h.bytes = bytes;
    h.sequence = g_sequence;
    return h;
}

// The header and its payload in one send where the socket takes it: the
// program waits for every reply, so each extra send costs a wake-up.
bool reply(ReplyStatus status, std::uint32_t arg, const void* a = nullptr, std::size_t aBytes = 0,
           const void* b = nullptr, std::size_t bBytes = 0) {
    ReplyHeader h = replyHeader(status, arg, aBytes + bBytes);
    iovec parts[3] = {{&h, sizeof h}, {const_cast<void*>(a), aBytes}, {const_cast<void*>(b), bBytes}};
    return sendParts(g_socket, parts, 3) == IoStatus::Done;
}

// The answers of a batch, gathered and sent every few milliseconds: often
// enough that the program sees each call of a slow model answered in time,
// seldom enough that a fast model's batch costs it one wake-up.
class Answers {
public:
    // The answer of the batch's point `index`.
    void add(std::uint32_t index, const ModelAnswer& answer, const double* f) {
        const std::size_t fBytes = answer.fCount * sizeof(double);
        const ReplyHeader h = replyHeader(ReplyStatus::Ok, index, sizeof answer + fBytes);
        append(&h, sizeof h);
        append(&answer, sizeof answer);
        append(f, fBytes);
    }
    // Sends what is gathered when it is the last answer or it is time.
    bool send(bool last) {
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - m_sent < kInterval) return true;
        m_sent = now;
        iovec part{m_bytes.data(), m_bytes.size()};
        const bool sent = sendParts(g_socket, &part, 1) == IoStatus::Done;
        m_bytes.clear();
        return sent;
    }
    void start() {
        m_bytes.clear();
        m_sent = std::chrono::steady_clock::now();
    }

private:
    static constexpr std::chrono::milliseconds kInterval{2};
    void append(const void* p, std::size_t n) {
        if (!n) return;
        const auto* c = static_cast<const char*>(p);
        m_bytes.insert(m_bytes.end(), c, c + n);
    }
    std::vector<char> m_bytes;
    std::chrono::steady_clock::time_point m_sent;
};

// A failure is a code alone; `detail` goes to the log for whoever looks at
// it, the program never shows it.
bool fail(Failure failure, const std::string& detail = {}) {
    if (!detail.empty()) std::fprintf(stderr, "tabulo-userfn: %s\n", detail.c_str());
    return reply(ReplyStatus::Failed, static_cast<std::uint32_t>(failure));
}

// Copies the open file `in` to a new file in `folder` named after `from`;
// returns its path or "".
std::string privateCopy(int in, const std::string& from, const std::string& folder) {
    static int counter = 0;
    const std::string base = from.substr(from.find_last_of('/') + 1);
    const std::string to =
        folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + base;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (out < 0) return {};
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (::close(out) != 0) ok = false;
    if (!ok) {
        ::unlink(to.c_str());
        return {};
    }
    return to;
}

struct Helper {
    std::string folder;
    void* library = nullptr;
    EntryKind kind = EntryKind::ZavislePromX;
    void* entry = nullptr;
    PascalModel model;
    bool modelReady = false;
    std::size_t fLength = 0; // the length of f in the model data
    bool descriptorsClosed = false;
    std::vector<double> in;
    std::vector<double> out;
    Answers answers;

    bool load(std::uint32_t kindValue, const std::string& path) {
        if (library || !isEntryKind(kindValue)) return fail(Failure::BadRequest, "bad load request");
        if (!descriptorsClosed)
            return fail(Failure::NotConfined, "cannot close the descriptors it started with");
        kind = static_cast<EntryKind>(kindValue);
        const OwnLibrary original = openOwnLibrary(path);
        if (original.fd < 0)
            return fail(original.foreign ? Failure::ForeignLocation : Failure::NotLoadable, original.problem);
        const std::string copy = privateCopy(original.fd, path, folder);
        const int copyError = errno;
        ::close(original.fd);
        if (copy.empty())
            return fail(Failure::NotLoadable, "cannot copy " + path + ": " + std::strerror(copyError));
        // The copy is loaded through its descriptor, so that no file is left
        // behind: removing one is no longer possible once confined.
        const int copyFd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        const std::string viaFd = "/proc/self/fd/" + std::to_string(copyFd);
        const bool byFd = copyFd >= 0 && ::access(viaFd.c_str(), R_OK) == 0;
        if (byFd) ::unlink(copy.c_str());

        const ConfinementResult confined = confineProcess({g_socket, folder});
        if (!confined.confined) {
            if (copyFd >= 0) ::close(copyFd);
            return fail(confined.failure, "cannot confine itself: " + confined.detail);
        }
        // The library's own start-up code runs here, already confined.
        library = ::dlopen(byFd ? viaFd.c_str() : copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* error = library ? nullptr : ::dlerror();
        if (copyFd >= 0) ::close(copyFd);
        if (!library) return fail(Failure::NotLoadable, error ? error : "not loadable");
        entry = ::dlsym(library, entryName(kind));
        if (!entry) return fail(Failure::MissingEntry);
        return reply(ReplyStatus::Ok, 0);
    }

    bool evaluate(std::uint64_t bytes) {
        if (!entry) return skip(bytes) && fail(Failure::BadRequest, "no library loaded");
        switch (kind) {
        case EntryKind::ZavislePromX: {
            if (bytes % sizeof(double)) return skip(bytes) && fail(Failure::BadRequest);
            const std::size_t n = bytes / sizeof(double);
            in.resize(n);
            out.resize(n);
            if (!readExactly(in.data(), bytes)) return false;
            const auto f = reinterpret_cast<ZavislePromXFunc>(entry);
            for (std::size_t i = 0; i < n; ++i)
                out[i] = f(in[i]);
            return reply(ReplyStatus::Ok, 0, out.data(), n * sizeof(double));
        }
        case EntryKind::ZavisleProm: {
            if (bytes % (2 * sizeof(double))) return skip(bytes) && fail(Failure::BadRequest);
            const std::size_t n = bytes / (2 * sizeof(double));
            in.resize(2 * n);
            out.resize(n);
            if (!readExactly(in.data(), bytes)) return false;
            const auto f = reinterpret_cast<ZavislePromFunc>(entry);
            for (std::size_t i = 0; i < n; ++i)
                out[i] = f(in[i], in[n + i]);
            return reply(ReplyStatus::Ok, 0, out.data(), n * sizeof(double));
        }
        case EntryKind::SFunkce: {
            ModelCall call;
            if (bytes < sizeof call || (bytes - sizeof call) % sizeof(double))
                return skip(bytes) && fail(Failure::BadRequest);
            if (!readExactly(&call, sizeof call)) return false;
            const std::size_t n = (bytes - sizeof call) / sizeof(double);
            in.resize(n);
            if (n && !readExactly(in.data(), n * sizeof(double))) return false;
            if (!modelReady) return fail(Failure::NoModelData);
            const PascalModel::Result r =
                model.call(reinterpret_cast<SFunkceProc>(entry), in.data(), n, call.s, call.nk != 0);
            ModelAnswer answer;
            answer.s = r.s;
            answer.nk = r.nk ? 1 : 0;
            // The values the program's f holds; a model that lengthened its f
            // sends no more than that.
            answer.fCount = call.wantF ? static_cast<std::uint32_t>(std::min(r.fCount, fLength)) : 0;
            return reply(ReplyStatus::Ok, 0, &answer, sizeof answer, r.f, answer.fCount * sizeof(double));
        }
        }
        return skip(bytes) && fail(Failure::BadRequest);
    }

    // SFunkce on each parameter array of the batch, up to where its rule ends
    // it; one answer per call.
    bool evaluateBatch(std::uint64_t bytes) {
        ModelBatch batch;
        if (!entry || kind != EntryKind::SFunkce || bytes < sizeof batch)
            return skip(bytes) && fail(Failure::BadRequest);
        if (!readExactly(&batch, sizeof batch)) return false;
        const std::uint64_t points = std::uint64_t(batch.count) * batch.pLength;
        if (!isBatchEnd(batch.end) || !isTrialOutcome(batch.expected) || points > kMaxPayloadBytes ||
            bytes - sizeof batch != points * sizeof(double))
            return skip(bytes - sizeof batch) && fail(Failure::BadRequest, "bad batch");
        in.resize(static_cast<std::size_t>(points));
        if (points && !readExactly(in.data(), in.size() * sizeof(double))) return false;
        if (!modelReady) return fail(Failure::NoModelData);
        BatchRule rule;
        rule.end = static_cast<BatchEnd>(batch.end);
        rule.expected = static_cast<TrialOutcome>(batch.expected);
        rule.best = batch.best;
        rule.firstPair = batch.firstPair;
        BatchEnding ending(rule);
        const auto cases = static_cast<std::size_t>(std::max(model.rad(), 0));
        answers.start();
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            const PascalModel::Result r =
                model.call(reinterpret_cast<SFunkceProc>(entry), in.data() + std::size_t(i) * batch.pLength,
                           batch.pLength);
            ModelAnswer answer;
            answer.s = r.s;
            answer.nk = r.nk ? 1 : 0;
            answer.fCount = batch.wantF ? static_cast<std::uint32_t>(std::min(r.fCount, fLength)) : 0;
            answers.add(i, answer, r.f);
            const bool last = i + 1 == batch.count ||
                              answerEndsBatch(ending, i, r.s, r.nk, batch.wantF, r.f, answer.fCount, cases);
            if (!answers.send(last)) return false;
            if (last) break;
        }
        return true;
    }

    bool setModelData(std::uint64_t bytes) {
        std::vector<char> payload(bytes);
        if (bytes && !readExactly(payload.data(), bytes)) return false;
        ModelDataHead head;
        if (bytes < sizeof head) return fail(Failure::BadRequest, "bad model data");
        std::memcpy(&head, payload.data(), sizeof head);
        if (head.rad < 0 || head.yLength < 0 || head.xIndexLength < 0 || head.xRows < 0 || head.fLength < 0)
            return fail(Failure::BadRequest, "bad model data");
        std::size_t at = sizeof head;
        const auto take = [&](void* to, std::size_t n) {
            if (n > bytes - at) return false;
            if (n) std::memcpy(to, payload.data() + at, n);
            at += n;
            return true;
        };
        std::vector<std::int32_t> rowLengths(static_cast<std::size_t>(head.xRows));
        std::vector<double> y(static_cast<std::size_t>(head.yLength));
        std::vector<std::int32_t> xIndex(static_cast<std::size_t>(head.xIndexLength));
        bool ok = take(rowLengths.data(), rowLengths.size() * sizeof(std::int32_t)) &&
                  take(y.data(), y.size() * sizeof(double)) &&
                  take(xIndex.data(), xIndex.size() * sizeof(std::int32_t));
        std::vector<std::vector<double>> rows(rowLengths.size());
        for (std::size_t g = 0; ok && g < rows.size(); ++g) {
            if (rowLengths[g] < 0)
                ok = false;
            else {
                rows[g].resize(static_cast<std::size_t>(rowLengths[g]));
                ok = take(rows[g].data(), rows[g].size() * sizeof(double));
            }
        }
        if (!ok || at != bytes) return fail(Failure::BadRequest, "bad model data");
        model.setData(head.rad, y.data(), y.size(), xIndex.data(), xIndex.size(), rows,
                      static_cast<std::size_t>(head.fLength));
        fLength = static_cast<std::size_t>(head.fLength);
        modelReady = true;
        return reply(ReplyStatus::Ok, 0);
    }

    bool skip(std::uint64_t bytes) {
        char buffer[4096];
        while (bytes > 0) {
            const std::size_t n = bytes < sizeof buffer ? static_cast<std::size_t>(bytes) : sizeof buffer;
            if (!readExactly(buffer, n)) return false;
            bytes -= n;
        }
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Helper helper;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--socket")
            g_socket = std::atoi(argv[i + 1]);
        else if (option == "--folder")
            helper.folder = argv[i + 1];
    }
    if (g_socket < 0 || helper.folder.empty()) {
        std::fprintf(stderr, "usage: tabulo-userfn --socket FD --folder DIR\n");
        return 2;
    }
    helper.descriptorsClosed = closeInheritedDescriptors(g_socket);
    ::fcntl(g_socket, F_SETFD, FD_CLOEXEC);

    for (;;) {
        RequestHeader request;
        if (!readExactly(&request, sizeof request)) return 0;
        if (request.bytes > kMaxPayloadBytes) return 3;
        g_sequence = request.sequence;
        bool ok = false;
        switch (static_cast<Op>(request.op)) {
        case Op::Load: {
            std::string path(static_cast<std::size_t>(request.bytes), '\0');
            ok = readExactly(path.data(), path.size()) && helper.load(request.arg, path);
            break;
        }
        case Op::Evaluate:
            ok = helper.evaluate(request.bytes);
            break;
        case Op::SetModelData:
            ok = helper.setModelData(request.bytes);
            break;
        case Op::EvaluateBatch:
            ok = helper.evaluateBatch(request.bytes);
            break;
        case Op::Quit:
            std::fflush(stdout);
            return 0;
        default:
            ok = helper.skip(request.bytes) && fail(Failure::BadRequest, "unknown request");
            break;
        }
        if (!ok) return 0;
    }
}
