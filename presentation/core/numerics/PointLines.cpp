/*
 * Collects the canvas points of a line from its rows, and separately samples a spline through axis
 * points. pointLineFigure gathers points row by row, then lets the last row's kind decide how the
 * list is closed or whether it is dropped. splineLineSamples filters, sorts and merges its input
 * before the spline is set up, and an error at setup returns before any sample is made.
 */
#include "presentation/core/numerics/PointLines.h"

#include "shared/numerics/RoundHalfEven.h"
#include "shared/numerics/Splines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tabulo::presentation {

PointLineFigure pointLineFigure(std::span<const PointLineRow> rows) {
    PointLineFigure f;
    if (rows.empty()) return f;
    std::vector<PixelPoint>& pts = f.points;
    std::optional<PixelPoint> lastAdding; // the point of the last row that added points
    std::optional<PixelPoint> firstCyclic;
    for (const PointLineRow& r : rows) {
        switch (r.kind) {
        case kPolyline:
            if (r.point) {
                pts.push_back(*r.point);
                lastAdding = r.point;
            }
            break;
        case kBezier:
            if (!r.point) break;
            if (r.controls) {
                pts.insert(pts.end(), {*r.point, r.controls->first, r.controls->second});
                lastAdding = r.point;
            } else if (r.next) {
                const PixelPoint p = *r.point, q = *r.next;
                // The rounded third is doubled for the second control point: from x = 0 to 10, dx
                // is 3 and the control points lie at 3 and 6.
                const int dx = roundHalfEven((q.x - p.x) / 3.0), dy = roundHalfEven((q.y - p.y) / 3.0);
                pts.insert(pts.end(), {p, {p.x + dx, p.y + dy}, {p.x + 2 * dx, p.y + 2 * dy}});
                lastAdding = r.point;
            }
            break;
        case kCyclicBezier:
            if (r.point && r.controls) {
                pts.insert(pts.end(), {*r.point, r.controls->first, r.controls->second});
                if (!firstCyclic) firstCyclic = r.point;
                lastAdding = r.point;
            }
            break;
        default:
            break;
        }
    }
    switch (rows.back().kind) {
    case kPolyline:
        if (!pts.empty()) f.kind = PointLineFigure::Kind::Polyline;
        break;
    case kBezier:
        if (pts.size() >= 3 && lastAdding) {
            // The last row's three points shrink to its own point: three Bezier rows give 9
            // points, then 6 + 1 = 7, which is two curve pieces. A single row leaves one point and
            // no figure.
            pts.resize(pts.size() - 3);
            pts.push_back(*lastAdding);
            if (pts.size() >= 4) f.kind = PointLineFigure::Kind::Bezier;
        }
        break;
    case kCyclicBezier:
        if (firstCyclic) {
            // Every cyclic row keeps its three points, so three rows give 9 + 1 = 10 points and
            // three pieces.
            pts.push_back(*firstCyclic);
            f.kind = PointLineFigure::Kind::Bezier;
        }
        break;
    default:
        break;
    }
    // A figure of kind None carries no points, even when rows had added some.
    if (f.kind == PointLineFigure::Kind::None) pts.clear();
    return f;
}

SplineLineSamples splineLineSamples(std::vector<double> x, std::vector<double> y, int count) {
    SplineLineSamples s;
    std::vector<std::size_t> order;
    order.reserve(x.size());
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i])) order.push_back(i);
    // Sorting indices keeps each x with its y. The finite check above matters here, as a NaN would
    // break the ordering std::sort relies on.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    std::vector<double> sx, sy;
    sx.reserve(x.size());
    sy.reserve(x.size());
    for (std::size_t i : order) {
        sx.push_back(x[i]);
        sy.push_back(y[i]);
    }
    mergeCloseAbscissae(sx, sy, SplineMergeEnd::LastPoint);

    const int n = static_cast<int>(sx.size());
    // The spline routines count points from 1, so the arrays have one extra element and index 0
    // stays unused.
    std::vector<double> X(n + 1), Y(n + 1), M(n + 1);
    std::copy(sx.begin(), sx.end(), X.begin() + 1);
    std::copy(sy.begin(), sy.end(), Y.begin() + 1);
    std::uint8_t err = 0;
    SplineSetup(n, X, Y, kSplineEndSlope, 0.0, kSplineEndSlope, 0.0, M, err);
    if (err != 0) {
        s.error = err;
        return s;
    }
    SplineEvaluator curve(n, X, Y, M);
    if (curve.error() != 0) {
        s.error = curve.error();
        return s;
    }
    // Fewer than two points have already returned with an error, so X[1] and X[n] exist. A range
    // of 10 with 10000 samples gives steps of 0.001.
    const double step = (X[n] - X[1]) / count;
    s.x.reserve(count);
    s.y.reserve(count);
    double at = X[1];
    for (int i = 0; i < count; ++i) {
        if (i > 0) at += step;
        s.x.push_back(at);
        s.y.push_back(curve.value(at, err));
    }
    return s;
}

} // namespace tabulo::presentation
