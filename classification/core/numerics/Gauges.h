#pragma once
// How a long classification step tells the window how far it is: the gauge
// (numbered as on the window), its position and its maximum. Called from the
// computing thread; an empty function reports nothing.

#include <functional>

namespace tabulo::classification {

using GaugeFeed = std::function<void(int gauge, int position, int maximum)>;

inline void feed(const GaugeFeed& gauges, int gauge, int position, int maximum) {
    if (gauges) gauges(gauge, position, maximum);
}

} // namespace tabulo::classification
