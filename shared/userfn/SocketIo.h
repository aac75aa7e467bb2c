#pragma once
// Sending on the socket between the program and the user-function helper
// (plain C++, both ends use it).

#include <functional>
#include <sys/uio.h>

namespace tabulo::userfn {

enum class IoStatus { Done, TimedOut, Broken };

// Sends `parts` in order and whole, never raising SIGPIPE. When the socket
// takes no more, `waitWritable` says whether to go on (Done) or stop; without
// it a full socket is a failure.
IoStatus sendParts(int fd, iovec* parts, int count, const std::function<IoStatus()>& waitWritable = {});

} // namespace tabulo::userfn
