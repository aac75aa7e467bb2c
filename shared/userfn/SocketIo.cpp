#include "shared/userfn/SocketIo.h"

#include <cerrno>
#include <sys/socket.h>

namespace tabulo::userfn {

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

} // namespace tabulo::userfn
