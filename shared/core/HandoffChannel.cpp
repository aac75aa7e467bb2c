#include "shared/core/HandoffChannel.h"

namespace tabulo {

HandoffChannel& HandoffChannel::instance() {
    static HandoffChannel channel;
    return channel;
}

} // namespace tabulo
