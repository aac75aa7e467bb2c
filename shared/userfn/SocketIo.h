#pragma once
// Sending on the socket between the program and the user-function helper
// (plain C++, both ends use it).

#include <cstddef>
#include <functional>
#include <sys/uio.h>

namespace tabulo::userfn {

enum class IoStatus { Done, TimedOut, Broken };

// Sends `parts` in order and whole, never raising SIGPIPE. When the socket
// takes no more, `waitWritable` says whether to go on (Done) or stop; without
// it a full socket is a failure.
IoStatus sendParts(int fd, iovec* parts, int count, const std::function<IoStatus()>& waitWritable = {});

// Receives exactly `bytes` bytes; the end of the stream (the other side
// ended) is Broken. When nothing is there yet, `waitReadable` decides as above.
IoStatus receiveExactly(int fd, void* buffer, std::size_t bytes,
                        const std::function<IoStatus()>& waitReadable = {});

} // namespace tabulo::userfn
