/*
 * Loops over partial transfers until the whole message has passed, retrying after a signal and
 * leaving the wait on a non-blocking socket to the caller's callback. A status other than Done may
 * come after some bytes have already moved, so the stream can then stand in the middle of a
 * message.
 */
#include "shared/userfn/SocketIo.h"

#include <cerrno>
#include <sys/socket.h>

namespace tabulo::userfn {

// The entries of parts are altered as bytes go out, so the caller must fill them again before
// another send.
IoStatus sendParts(int fd, iovec* parts, int count, const std::function<IoStatus()>& waitWritable) {
    while (count > 0) {
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitWritable) return IoStatus::Broken;
            if (const IoStatus w = waitWritable(); w != IoStatus::Done) return w;
            continue;
        }
        // Skip what went out; a part sent in pieces goes on where it stopped.
        auto sent = static_cast<std::size_t>(n);
        // With parts of 4 and 10 bytes and 6 sent, the first is dropped and the second goes on at
        // byte 2 with 8 left. The >= also passes over empty parts.
        while (count > 0 && sent >= parts->iov_len) {
            sent -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + sent;
            parts->iov_len -= sent;
        }
    }
    return IoStatus::Done;
}

IoStatus receiveExactly(int fd, void* buffer, std::size_t bytes,
                        const std::function<IoStatus()>& waitReadable) {
    auto* p = static_cast<char*>(buffer);
    while (bytes > 0) {
        const ssize_t n = ::recv(fd, p, bytes, 0);
        if (n > 0) {
            p += n;
            bytes -= static_cast<std::size_t>(n);
        } else if (n == 0) {
            return IoStatus::Broken;
        } else if (errno == EINTR) {
            continue;
        } else if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitReadable) {
            if (const IoStatus w = waitReadable(); w != IoStatus::Done) return w;
        } else {
            return IoStatus::Broken;
        }
    }
    return IoStatus::Done;
}

} // namespace tabulo::userfn
