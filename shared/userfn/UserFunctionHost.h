#pragma once
// Evaluating a built user-function library without risk for the program: the
// library is loaded by the helper program "tabulo-userfn" (a private copy,
// under a unique name), and the program sends it batches of arguments over a
// socket. A crash, a Pascal run-time error, Halt or an endless loop in the
// user's code ends only the helper: the call returns a failure with its
// reason, and the next call starts a new helper, loads the library again and
// re-sends the model data, so the caller can go on.
//
//   FunctionOfX     ZavislePromX(x:Double):Double      presentation function lines
//   FunctionOfXY    ZavisleProm(x,y:Double):Double     3D formula surfaces
//   ModelFunction   SFunkce(Rad, Y, X, XIndex, P, var S, var NK, var f); stdcall
//                   factor and mapping models, regression-function editor
//
// A call is limited by UserFunctionSettings::evaluationSeconds (a whole batch
// of samples counts as one call; in a batch of model calls each answer
// counts, from the one before it). The helper starts with none of the
// program's environment but the time zone, the locale and a sanitizer
// build's options, so no secret kept there reaches the user's code, and
// holds no descriptor of the program's but its socket and log. It confines
// itself before it loads a library (no new processes, network or file
// changes, reading only what it needs; see host/Confinement.h), and loads
// none that another user could have put in place (LibraryLocation.h). While
// a helper runs, the program is closed to it (ProgramShield.h). The user's
// code can write to the socket, so a reply is taken only in the size, with
// the failure codes and with the sequence number its request allows, and
// nothing may follow the last reply of a request; anything else ends the
// helper as broken, and every text the user sees is the program's own. A
// round trip costs some tens of microseconds, more than many a model's
// evaluation: send samples in batches, and an optimiser's model calls that
// can be known in advance in one batch (ModelFunction::evaluateBatch).
//
// To add an entry kind: see UserFunctionProtocol.h, then a class here that
// builds its requests on UserFunctionHost.

#include "shared/userfn/SocketIo.h"
#include "shared/userfn/UserFunctionProtocol.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;

namespace tabulo::userfn {

class ProgramShield;

enum class LoadStatus {
    Loaded,
    HelperMissing, // the helper program is missing or cannot be started
    NotLoadable,   // the file is no loadable library
    MissingEntry,  // the library does not export the entry of its kind
    Failed, // the helper failed while loading (crash, refused call or time-out in the library's start-up)
    ForeignLocation, // other users can write the library or a folder above it: it is not loaded
    NotConfined,     // the helper could not confine itself, so it loaded nothing
};

// The texts of the failures that are no fault of the function's text.
inline const QString kNoSyscallFilterText =
    QStringLiteral("User functions cannot run on this system: its kernel cannot limit what a program may do "
                   "(it has no seccomp). Without that limit a function from someone else's file could change "
                   "or delete your files, start programs or reach the network.");
inline const QString kNotConfinedText =
    QStringLiteral("User functions cannot run on this system: it refused to limit what the helper program "
                   "that runs them may do. Without that limit a function from someone else's file could "
                   "change or delete your files, start programs or reach the network.");
inline const QString kReadingOpenText =
    QStringLiteral("On this system user functions can read every file that you can read: its kernel cannot "
                   "limit what a program reads (it has no Landlock). A function from someone else's file "
                   "could put what it reads into its results.");
// Why a call failed when the helper's answer was none the request allows.
inline const QString kBrokenHelperText = QStringLiteral("the helper program answered badly");

struct LoadResult {
    LoadResult() = default;
    LoadResult(LoadStatus s, QString r) : status(s), reason(std::move(r)) {}
    LoadStatus status = LoadStatus::Failed;
    QString reason;
    // After a load: what the user is told once in the program's run besides,
    // that reading is not restricted on this system ("" otherwise).
    QString caution;
    bool loaded() const { return status == LoadStatus::Loaded; }
    // What the user is told besides the caller's own message: the failures
    // that are no fault of the function's text ("" for the others).
    QString notice() const;
};

// Whether the helper restricts its reading on this system (Landlock).
bool readingRestricted();
// Tests: 0 or 1 in place of the system's answer, -1 for the system's again;
// the caution is then given once more.
void setReadingRestrictedForTesting(int restricted);

struct CallResult {
    bool ok = true;
    QString reason; // why the call failed ("arithmetic fault ...", "no result within 10 s", ...)
};

// One helper process with one loaded library; the building block of the
// typed classes below.
class UserFunctionHost {
public:
    explicit UserFunctionHost(UserFunctionSettings settings);
    ~UserFunctionHost();
    UserFunctionHost(const UserFunctionHost&) = delete;
    UserFunctionHost& operator=(const UserFunctionHost&) = delete;

    // Starts a helper and loads `libraryPath` (an earlier library is released).
    LoadResult load(const QString& libraryPath, EntryKind kind);
    // Ends the helper; the library is released.
    void release();
    bool isLoaded() const { return m_loaded; }
    EntryKind kind() const { return m_kind; }

    // A reply's payload: it lies in the host's buffer until the next request.
    struct Reply {
        const char* data = nullptr;
        std::size_t bytes = 0;
    };
    // What a reply's payload may be: exactly `bytes` long, or at most that
    // with `upTo`.
    struct ReplySize {
        std::uint64_t bytes = 0;
        bool upTo = false;
    };
    // One request and its one reply. Restarts the helper and replays the load
    // and the model data when an earlier request ended it.
    CallResult request(Op op, std::uint32_t arg, const void* a, std::size_t aBytes, const void* b,
                       std::size_t bBytes, Reply* reply, ReplySize replySize);
    // A request answered by up to `replies` replies of `replySize` each
    // (EvaluateBatch), taken one by one with nextReply(), then endRequest().
    CallResult beginRequest(Op op, std::uint32_t arg, const void* a, std::size_t aBytes, const void* b,
                            std::size_t bBytes, std::size_t replies, ReplySize replySize);
    // The next reply of the request begun last; only the first may be a
    // failure. It has the evaluation time from now.
    CallResult nextReply(Reply& reply);
    // The request's last reply was taken: nothing may follow it.
    CallResult endRequest();
    // A request answered without payload whose payload is kept and sent again
    // after a restart.
    CallResult setupRequest(Op op, std::uint32_t arg, std::vector<char> payload);
    // Ends a helper whose reply makes no sense (kBrokenHelperText); the next
    // call starts a new one.
    CallResult endBroken();
    // Whether the request begun last ended the helper as broken: then none
    // of its replies counts, as any may have been out of turn.
    bool endedBroken() const { return m_endedBroken; }

    // The process id of the running helper, 0 when none runs.
    qint64 helperProcessId() const;

private:
    bool startHelper(QString* reason);
    void stopHelper();
    // Sends a request to the running helper and makes ready for its replies.
    CallResult send(Op op, std::uint32_t arg, const void* a, std::size_t aBytes, const void* b,
                    std::size_t bBytes, std::size_t replies, ReplySize replySize);
    // One request and its one reply, to the running helper.
    CallResult exchange(Op op, std::uint32_t arg, const void* a, std::size_t aBytes, const void* b,
                        std::size_t bBytes, Reply* reply, ReplySize replySize);
    // A helper that failed (ended, no answer in time): why, and it is gone.
    CallResult failed(IoStatus io);
    QString failureReason(bool timedOut);
    LoadResult loadInHelper();
    // Waits until `bytes` bytes of replies are in the buffer.
    IoStatus receive(std::size_t bytes);

    UserFunctionSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<ProgramShield> m_shield;
    int m_socket = -1;
    bool m_loaded = false;
    QString m_libraryPath;
    EntryKind m_kind = EntryKind::ZavislePromX;
    std::vector<std::pair<Op, std::vector<char>>> m_setup;
    // The request in hand: its sequence number (the helper's requests are
    // numbered from 1), what its replies may be, how many are left.
    std::uint64_t m_sequence = 0;
    Op m_op = Op::Load;
    ReplySize m_replySize;
    std::size_t m_repliesLeft = 0;
    std::size_t m_replyIndex = 0; // the reply's `arg`: its place among the request's replies
    bool m_firstReply = true;
    bool m_endedBroken = false;
    std::uint32_t m_failure = 0; // the failure code of the last reply, 0 for none
    std::chrono::steady_clock::time_point m_deadline;
    // The replies as they come: the buffer holds every reply of the request
    // and one byte more, so what is taken is never more than the request
    // allows, and a byte beyond shows that something follows.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0, m_taken = 0, m_received = 0, m_allowed = 0;
};

// ZavislePromX: y[i] = f(x[i]).
class FunctionOfX {
public:
    explicit FunctionOfX(UserFunctionSettings settings = UserFunctionSettings::load())
        : m_host(std::move(settings)) {}
    LoadResult load(const QString& libraryPath) { return m_host.load(libraryPath, EntryKind::ZavislePromX); }
    void release() { m_host.release(); }
    CallResult evaluate(const double* x, double* y, std::size_t n);
    UserFunctionHost& host() { return m_host; }

private:
    UserFunctionHost m_host;
};

// ZavisleProm: z[i] = f(x[i], y[i]).
class FunctionOfXY {
public:
    explicit FunctionOfXY(UserFunctionSettings settings = UserFunctionSettings::load())
        : m_host(std::move(settings)) {}
    LoadResult load(const QString& libraryPath) { return m_host.load(libraryPath, EntryKind::ZavisleProm); }
    void release() { m_host.release(); }
    CallResult evaluate(const double* x, const double* y, double* z, std::size_t n);
    UserFunctionHost& host() { return m_host; }

private:
    UserFunctionHost m_host;
};

// What the optimiser passes to SFunkce once per fit. Lengths are those of the
// caller's arrays, index 0 included (the model uses 1..rad).
struct ModelData {
    std::int32_t rad = 0;
    std::vector<double> y;
    std::vector<std::vector<double>> x; // X[g] rows
    std::vector<std::int32_t> xIndex;
    std::int32_t fLength = 0;
};

struct ModelValue {
    double s = 0;
    bool nk = true;
    std::vector<double> f; // filled only when asked for
};

// SFunkce. The caller's rule: NK is True on entry; the model only sets it False.
class ModelFunction {
public:
    explicit ModelFunction(UserFunctionSettings settings = UserFunctionSettings::load())
        : m_host(std::move(settings)) {}
    LoadResult load(const QString& libraryPath) { return m_host.load(libraryPath, EntryKind::SFunkce); }
    void release() { m_host.release(); }
    CallResult setData(const ModelData& data);
    // One evaluation at the parameters p (p[0] unused, as the model reads 1..n).
    CallResult evaluate(const double* p, std::size_t pLength, ModelValue& value, bool wantF = false,
                        double sIn = 0);
    // Evaluations at `count` parameter arrays of `pLength` each, laid out one
    // after the other, as evaluate() one after the other would give them, up
    // to where `rule` ends the batch (shared/numerics/ModelBatch.h) or after
    // an f without a value for every case. `values` gets one value per array
    // evaluated; after a failure, those before the one that failed. Large
    // batches go in several requests, each bounded in size.
    CallResult evaluateBatch(const double* points, std::size_t count, std::size_t pLength,
                             const BatchRule& rule, bool wantF, std::vector<ModelValue>& values);
    UserFunctionHost& host() { return m_host; }

private:
    // Takes a model's answer: false when it is not one.
    bool takeAnswer(const UserFunctionHost::Reply& reply, bool wantF, ModelValue& value) const;

    UserFunctionHost m_host;
    std::size_t m_fLength = 0; // of the model data: the most f values a call returns
    std::size_t m_cases = 0;   // rad of the model data
};

// The function line's library "zFunkce.so" of the compile folder, loaded into
// `function`.
LoadResult LoadUserFunction(FunctionOfX& function, const QString& compileDir);

} // namespace tabulo::userfn
