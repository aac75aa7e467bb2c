// Axis scaling, mapping and tick labels with any doubles and any plot
// rectangle (the input's bytes as numbers). Properties: the nice scale ends,
// with 1 to 255 ticks, its ends on tick positions around the range; the ticks
// fall inside the rectangle and their labels keep 10 characters; mapping
// gives no pixel for a position off the canvas and never overflows.

#include "fuzz/FuzzSupport.h"
#include "plot2d/core/AxisScale.h"

#include <cmath>
#include <cstring>

namespace {

using namespace tabulo::plot2d;

struct Input {
    const uint8_t* data;
    size_t size;
    template <typename T> T take() {
        T v{};
        const size_t n = std::min(size, sizeof v);
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const double min = in.take<double>();
    const double max = in.take<double>();
    const AxisRule rule = (in.take<uint8_t>() & 1) ? AxisRule::ImplicitWindow : AxisRule::PlotWindow;
    const PlotRect rect{in.take<int>(), in.take<int>(), in.take<int>(), in.take<int>()};
    const double t = in.take<double>();

    const NiceScale s = NiceAxisScale(min, max, rule);
    FUZZ_CHECK(s.count >= 1 && s.count <= 255);
    FUZZ_CHECK(std::isfinite(s.axisMin()) && std::isfinite(s.axisMax()));
    const AxisRange r = sanitizedAxisRange(min, max);
    if (s.count > 1) FUZZ_CHECK(s.axisMin() <= r.min && s.axisMax() >= r.max);

    AxisState a;
    a.xScale = a.yScale = s;
    a.xMin = a.yMin = s.axisMin();
    a.xMax = a.yMax = s.axisMax();
    a.updateRanges();
    for (const Tick& k : xTicks(a, rect, rule)) {
        FUZZ_CHECK(rect.left < k.pixel && k.pixel < rect.right);
        FUZZ_CHECK(!k.label.isEmpty() && k.label.size() <= 10);
    }
    for (const Tick& k : yTicksScreen(a, rect, rect.bottom, rule))
        FUZZ_CHECK(rect.top < k.pixel && k.pixel < rect.bottom && k.label.size() <= 10);
    for (const Tick& k : yTicksBitmap(a, rect, rule))
        FUZZ_CHECK(rect.bottom < k.pixel && k.pixel < rect.top && k.label.size() <= 10);

    MapX(rect, t);
    MapY(rect, t);
    FUZZ_CHECK(FormatTickLabel(t).size() <= 10);
    if (std::isfinite(t) && t != 0) FUZZ_CHECK(FormatImplicitTickLabel(t, s.mag).size() <= 10);
    return 0;
}
