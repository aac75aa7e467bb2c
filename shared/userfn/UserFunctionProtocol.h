#pragma once
// The conversation between the program and its user-function helper
// ("tabulo-userfn"). Plain C++, shared by both ends.
//
// Every request is a RequestHeader followed by `bytes` bytes of payload; the
// helper answers every request with a ReplyHeader and `bytes` bytes. Numbers
// travel in the machine's own layout (both ends run on the same machine).
//
//   Load          payload: the library path (UTF-8). arg: the EntryKind.
//                 The helper checks that no other user can write the library
//                 or a folder above it, copies the library under a unique name
//                 into its private folder, confines itself (see
//                 host/Confinement.h), then loads the copy and looks up the
//                 entry. Only one load per helper.
//                 Failed replies: arg = LoadFailure, payload = a text.
//   Evaluate      ZavislePromX: n doubles x          -> n doubles f(x)
//                 ZavisleProm:  n doubles x, n doubles y -> n doubles f(x, y)
//                 SFunkce:      ModelCall, then the parameter array P
//                               -> ModelAnswer, then f when asked
//   SetModelData  SFunkce only: ModelDataHead, the lengths of the X rows
//                 (int32 each), then Y, XIndex and the X rows.
//   Quit          no payload, no reply; the helper ends.
//
// Adding an entry kind: a value below, its exported name in entryName(), a
// caller in the helper's evaluate() and a typed class on the program's side
// (UserFunctionHost.h).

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

enum class Op : std::uint32_t { Load = 1, Evaluate = 2, SetModelData = 3, Quit = 4 };

enum class ReplyStatus : std::uint32_t { Ok = 0, Failed = 1 };

enum class LoadFailure : std::uint32_t {
    None = 0,
    NotLoadable = 1,
    MissingEntry = 2,
    BadRequest = 3,
    ForeignLocation = 4, // other users can write the library or a folder above it
    NotConfined = 5,     // the helper could not confine itself, so it loads nothing
};

struct RequestHeader {
    std::uint32_t op = 0;
    std::uint32_t arg = 0;
    std::uint64_t bytes = 0;
};

struct ReplyHeader {
    std::uint32_t status = 0;
    std::uint32_t arg = 0;
    std::uint64_t bytes = 0;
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

// Requests larger than this are refused by the helper (a broken stream).
inline constexpr std::uint64_t kMaxPayloadBytes = std::uint64_t(1) << 32;

} // namespace tabulo::userfn
