#pragma once
// The conversation between the program and its user-function helper
// ("tabulo-userfn"). Plain C++, shared by both ends.
//
// Every request is a RequestHeader followed by `bytes` bytes of payload; the
// helper answers it with one ReplyHeader and `bytes` bytes (EvaluateBatch:
// one such reply per point evaluated). Each reply carries the sequence
// number of its request: the program numbers its requests to one helper 1,
// 2, ... from the load. Numbers travel in the machine's own layout (both ends
// run on the same machine).
//
//   Load          payload: the library path (UTF-8). arg: the EntryKind.
//                 The helper checks that no other user can write the library
//                 or a folder above it, copies the library under a unique name
//                 into its private folder, confines itself (see
//                 host/Confinement.h), then loads the copy and looks up the
//                 entry. Only one load per helper.            -> no payload
//   Evaluate      ZavislePromX: n doubles x          -> n doubles f(x)
//                 ZavisleProm:  n doubles x, n doubles y -> n doubles f(x, y)
//                 SFunkce:      ModelCall, then the parameter array P
//                               -> ModelAnswer, then f when asked (at most
//                                  the fLength of the model data)
//   EvaluateBatch SFunkce only: ModelBatch, then `count` parameter arrays of
//                 `pLength` doubles each. The helper calls SFunkce on them in
//                 order (S 0 and NK True on entry, as Evaluate) and stops
//                 where the batch's rule ends it (shared/numerics/ModelBatch.h)
//                 or after an f shorter than the model's cases (rad + 1
//                 values); it answers each call as Evaluate, in order, with
//                 the point's place in the batch (0, 1, ...) in `arg`, and
//                 sends the answers it has every few milliseconds, so the
//                 program sees the batch progress.
//   SetModelData  SFunkce only: ModelDataHead, the lengths of the X rows
//                 (int32 each), then Y, XIndex and the X rows. -> no payload
//   Quit          no payload, no reply; the helper ends.
//
// A failed request is answered with ReplyStatus::Failed, a Failure code in
// `arg` and no payload: the program words every message itself. The user's
// code runs in the helper and can write to the socket, so the program takes
// nothing else: a reply of another size, status, code or sequence number, or
// bytes left after the last reply of a request, end the helper as broken
// (UserFunctionHost.cpp). The user's code runs only between a request and
// the helper's reply to it, so whatever it writes comes before the genuine
// reply: taken in its place, it leaves that reply behind, which the next
// request's sequence number shows up.
//
// Adding an entry kind: a value below, its exported name in entryName(), a
// caller in the helper's evaluate() and a typed class on the program's side
// (UserFunctionHost.h).

#include "shared/numerics/ModelBatch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tabulo::userfn {

enum class EntryKind : std::uint32_t {
    ZavislePromX = 1, // double f(double): the presentation's function lines
    ZavisleProm = 2,  // double f(double, double): the 3D formula surfaces
    SFunkce = 3,      // the model procedure of the factor, mapping and regression models
};

inline const char* entryName(EntryKind kind) {
    switch (kind) {
    case EntryKind::ZavislePromX:
        return "ZavislePromX";
    case EntryKind::ZavisleProm:
        return "ZavisleProm";
    case EntryKind::SFunkce:
        return "SFunkce";
    }
    return "";
}

inline bool isEntryKind(std::uint32_t value) {
    return value >= 1 && value <= 3;
}

enum class Op : std::uint32_t { Load = 1, Evaluate = 2, SetModelData = 3, Quit = 4, EvaluateBatch = 5 };

enum class ReplyStatus : std::uint32_t { Ok = 0, Failed = 1 };

// Why a request failed: the only thing a Failed reply carries.
enum class Failure : std::uint32_t {
    NotLoadable = 1,     // Load: the file is no loadable library
    MissingEntry = 2,    // Load: the library lacks the entry of its kind
    BadRequest = 3,      // a request the helper cannot take (this program sends none)
    ForeignLocation = 4, // Load: other users can write the library or a folder above it
    NoSyscallFilter = 5, // Load: the kernel cannot filter system calls (no seccomp): nothing is loaded
    NotConfined = 6,     // Load: the system refused another step of the confinement: nothing is loaded
    NoModelData = 7,     // Evaluate of SFunkce before SetModelData
};

// The failures each request may answer with, for a library of `kind`.
inline bool mayFailWith(Op op, EntryKind kind, std::uint32_t code) {
    const bool model = kind == EntryKind::SFunkce;
    switch (op) {
    case Op::Load:
        return code >= 1 && code <= 6;
    case Op::Evaluate:
    case Op::EvaluateBatch:
        return code == static_cast<std::uint32_t>(Failure::BadRequest) ||
               (model && code == static_cast<std::uint32_t>(Failure::NoModelData));
    case Op::SetModelData:
        return code == static_cast<std::uint32_t>(Failure::BadRequest);
    case Op::Quit:
        return false;
    }
    return false;
}

struct RequestHeader {
    std::uint32_t op = 0;
    std::uint32_t arg = 0;
    std::uint64_t bytes = 0;
    std::uint64_t sequence = 0;
};

struct ReplyHeader {
    std::uint32_t status = 0;
    std::uint32_t arg = 0; // Ok: the reply's place among its request's (EvaluateBatch), else 0
    std::uint64_t bytes = 0;
    std::uint64_t sequence = 0; // the request's
};

// SetModelData: the counts that precede the arrays. Lengths are the number of
// elements of each array, index 0 included (the model uses 1..Rad).
struct ModelDataHead {
    std::int32_t rad = 0;
    std::int32_t yLength = 0;
    std::int32_t xIndexLength = 0;
    std::int32_t xRows = 0;
    std::int32_t fLength = 0;
    std::int32_t reserved = 0;
};

// Evaluate for SFunkce: what the caller passes besides P.
struct ModelCall {
    double s = 0;            // S on entry
    std::uint32_t nk = 1;    // NK on entry (the caller sets True before every call)
    std::uint32_t wantF = 0; // 1: send the model values f back
};

struct ModelAnswer {
    double s = 0;
    std::uint32_t nk = 0;
    std::uint32_t fCount = 0; // number of f values that follow
};

// EvaluateBatch: what precedes the parameter arrays.
struct ModelBatch {
    std::uint32_t count = 0;     // parameter arrays
    std::uint32_t pLength = 0;   // doubles in each
    std::uint32_t wantF = 0;     // 1: each answer carries f
    std::uint32_t end = 0;       // BatchRule: the BatchEnd
    std::uint32_t expected = 0;  // BatchRule: the TrialOutcome
    std::uint32_t firstPair = 0; // BatchRule
    double best = 0;             // BatchRule
};

// Whether a batch ends with the model's answer at point `index` (S, NK and
// its f of `fCount` values, index 0 unused, when f was asked for): where the
// batch's rule ends it, or at an f without a value for each of the `cases`
// cases, which fails the call in the program. The helper and the program
// both follow a batch with it.
inline bool answerEndsBatch(BatchEnding& ending, std::size_t index, double s, bool nk, bool wantF,
                            const double* f, std::size_t fCount, std::size_t cases) {
    const bool fShort = wantF && fCount < cases + 1;
    if (fShort) return true;
    bool finite = wantF;
    for (std::size_t k = 1; finite && k <= cases; ++k)
        finite = std::isfinite(f[k]);
    return ending.endsAfter(index, nk, s, finite);
}

// Requests larger than this are refused by the helper (a broken stream).
inline constexpr std::uint64_t kMaxPayloadBytes = std::uint64_t(1) << 32;

} // namespace tabulo::userfn
