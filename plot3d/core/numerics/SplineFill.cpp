/*
 * Fills the gaps of a table with splines along its rows and columns, then resamples the filled
 * surface on a regular grid. InterpolateSurface and InterpolateShape share the path: fillGaps,
 * then buildPatches for the coefficients and steepest chords, then Patches::value at each grid
 * point in the interval chosen by bracket. A failing step returns early with a message, and the
 * later steps rely on the earlier ones having succeeded. The two differ in the grid, in how ties
 * with a header are resolved, and in that the shape's body is rescaled to [0, 1].
 */
#include "plot3d/core/numerics/SplineFill.h"

#include "shared/numerics/Splines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tabulo::plot3d {

namespace {

std::string splineError(int err) {
    return "Error in calculation of Splines No " + std::to_string(err);
}

// A rational spline through (xs, ys) after near abscissae were merged, with
// end slopes 0; `groupOf` maps each given point to its spline point.
struct LineSpline {
    // Element 0 is a filler, so the first spline point sits at index 1. groupOf is 0-based on both
    // sides, which is why coefficient() adds 1: a point in group 1 reads M[2].
    std::vector<double> X, Y, M; // 1-based
    std::vector<int> groupOf;
    int n = 0;
    std::uint8_t err = 0;

    LineSpline(std::vector<double> xs, std::vector<double> ys) {
        // Must run before n is taken: it shortens xs and ys in place when abscissae lie close
        // together. Both are parameters by value, so the merging does not touch the caller's
        // vectors.
        mergeCloseAbscissae(xs, ys, SplineMergeEnd::GroupMean, &groupOf);
        n = int(xs.size());
        X.assign(1, 0.0);
        Y.assign(1, 0.0);
        X.insert(X.end(), xs.begin(), xs.end());
        Y.insert(Y.end(), ys.begin(), ys.end());
        M.assign(X.size(), 0.0);
        SplineSetup(n, X, Y, kSplineEndSlope, 0.0, kSplineEndSlope, 0.0, M, err);
    }
    double value(double x, std::uint8_t& e) const { return SplineValue(n, X, Y, M, x, e); }
    double coefficient(std::size_t point) const { return M[std::size_t(groupOf[point]) + 1]; }
};

// The spline estimates of the missing cells along one line of the table
// (a row or a column): `at(i)` the abscissa and `z(i)` the value of cell i.
template <typename At, typename Z>
bool estimateLine(int count, At at, Z z, std::vector<double>& estimates, int& known, std::string& message) {
    // Only the known cells carry the spline; the missing ones are then read off it.
    std::vector<double> xs, ys;
    for (int i = 1; i <= count; ++i)
        if (!isMissing(z(i))) {
            xs.push_back(at(i));
            ys.push_back(z(i));
        }
    // Counted before the vectors are moved away and before any merging, so it is the number of
    // known cells, not of spline points. fillGaps uses it as a weight.
    known = int(xs.size());
    const LineSpline spline(std::move(xs), std::move(ys));
    if (spline.err != 0) {
        message = splineError(spline.err);
        return false;
    }
    // Indexed by cell from 1, with slot 0 unused. Known cells stay missing here, since their own
    // values are kept and no estimate is needed.
    estimates.assign(std::size_t(count) + 1, kMissing);
    for (int i = 1; i <= count; ++i) {
        if (!isMissing(z(i))) continue;
        std::uint8_t e = 0;
        estimates[std::size_t(i)] = spline.value(at(i), e);
        if (e != 0) {
            message = splineError(e);
            return false;
        }
    }
    return true;
}

// The steepest chord of a full line, from -1e30.
template <typename At, typename Z> double steepestChord(int count, At at, Z z) {
    double s = -1e30;
    for (int i = 2; i <= count; ++i) {
        const double slope = std::fabs((z(i) - z(i - 1)) / (at(i) - at(i - 1)));
        if (slope > s) s = slope;
    }
    return s;
}

// The coefficients of the spline through a full line, by cell.
template <typename At, typename Z>
bool lineCoefficients(int count, At at, Z z, const char* tooFew, std::vector<double>& coefficients,
                      std::string& message) {
    std::vector<double> xs, ys;
    for (int i = 1; i <= count; ++i) {
        xs.push_back(at(i));
        ys.push_back(z(i));
    }
    const LineSpline spline(std::move(xs), std::move(ys));
    // n counts the points left after merging: four cells in two close pairs leave 2 and end here.
    // Tested before err, so a short line reports tooFew rather than a spline error number.
    if (spline.n < 3) {
        message = tooFew;
        return false;
    }
    if (spline.err != 0) {
        message = splineError(spline.err);
        return false;
    }
    coefficients.assign(std::size_t(count) + 1, kMissing);
    // Goes through groupOf, so cells that were merged into one spline point share its coefficient.
    for (int i = 1; i <= count; ++i)
        coefficients[std::size_t(i)] = spline.coefficient(std::size_t(i - 1));
    return true;
}

const char* const kDifferentText = "No of different points in x or y < 3";
const char* const kDiferrentText = "No of diferrent points in x or y < 3";

// The filled table with the spline coefficients of its rows and columns and
// their steepest chords.
struct Patches {
    XyzTable z;
    std::vector<double> rowM, colM; // by cell, row by row as the table's body
    // Indexed by row and by column number from 1, with slot 0 unused, unlike the 0-based cell
    // vectors above.
    std::vector<double> rowSlope, colSlope;
    double mRow(int c, int r) const { return rowM[index(c, r)]; }
    double mCol(int c, int r) const { return colM[index(c, r)]; }
    std::size_t index(int c, int r) const {
        return std::size_t(r - 1) * std::size_t(z.nx()) + std::size_t(c - 1);
    }

    // The patch value at (x, y) between columns c0, c1 and rows k0, k1; NaN
    // when something it needs is missing.
    double value(double x, double y, int c0, int c1, int k0, int k1) const {
        const double x0 = z.x(c0), x1 = z.x(c1), y0 = z.y(k0), y1 = z.y(k1);
        const double z00 = z.z(c0, k0), z10 = z.z(c1, k0), z01 = z.z(c0, k1), z11 = z.z(c1, k1);
        // The position within the cell, 0 at the first header and 1 at the second. It needs
        // distinct headers on both axes, which bracket() ensures by returning false otherwise.
        const double u = (x - x0) / (x1 - x0), v = (y - y0) / (y1 - y0);
        // The four border curves of the cell: bottom and top run along x with the row
        // coefficients, left and right along y with the column coefficients. Each call passes the
        // far end (index 1) before the near one.
        const double bottom =
            rationalSegmentValue(x, rowSlope[std::size_t(k0)], mRow(c1, k0), mRow(c0, k0), z10, z00, x1, x0);
        const double top =
            rationalSegmentValue(x, rowSlope[std::size_t(k1)], mRow(c1, k1), mRow(c0, k1), z11, z01, x1, x0);
        const double left =
            rationalSegmentValue(y, colSlope[std::size_t(c0)], mCol(c0, k1), mCol(c0, k0), z01, z00, y1, y0);
        const double right =
            rationalSegmentValue(y, colSlope[std::size_t(c1)], mCol(c1, k1), mCol(c1, k0), z11, z10, y1, y0);
        // Blends bottom with top and left with right, then subtracts the bilinear surface of the
        // corners, which the two blends together count twice. If all borders and corners are 3,
        // this gives 3 + 3 - 3 = 3.
        return (1 - v) * bottom + v * top + (1 - u) * left + u * right -
               ((1 - u) * (1 - v) * z00 + u * (1 - v) * z10 + (1 - u) * v * z01 + u * v * z11);
    }
};

bool buildPatches(const XyzTable& filled, FillFlavour flavour, Patches& p, std::string& message) {
    const int nx = filled.nx(), ny = filled.ny();
    // Must come before the loops: index() takes the column count from p.z.
    p.z = filled;
    p.rowM.assign(filled.body().size(), kMissing);
    p.colM.assign(filled.body().size(), kMissing);
    p.rowSlope.assign(std::size_t(ny) + 1, kMissing);
    p.colSlope.assign(std::size_t(nx) + 1, kMissing);
    const bool viewer = flavour == FillFlavour::Viewer;
    // One buffer for all lines; lineCoefficients assigns it afresh each time, and its values are
    // copied out by cell before the next line.
    std::vector<double> m;
    for (int r = 1; r <= ny; ++r) {
        const auto at = [&](int c) { return filled.x(c); };
        const auto z = [&](int c) { return filled.z(c, r); };
        p.rowSlope[std::size_t(r)] = steepestChord(nx, at, z);
        // The flavour decides the wording: the viewer gets kDifferentText for rows and
        // kDiferrentText for columns, the shapes window the other way round.
        if (!lineCoefficients(nx, at, z, viewer ? kDifferentText : kDiferrentText, m, message)) return false;
        for (int c = 1; c <= nx; ++c)
            p.rowM[p.index(c, r)] = m[std::size_t(c)];
    }
    for (int c = 1; c <= nx; ++c) {
        const auto at = [&](int r) { return filled.y(r); };
        const auto z = [&](int r) { return filled.z(c, r); };
        p.colSlope[std::size_t(c)] = steepestChord(ny, at, z);
        if (!lineCoefficients(ny, at, z, viewer ? kDiferrentText : kDifferentText, m, message)) return false;
        for (int r = 1; r <= ny; ++r)
            p.colM[p.index(c, r)] = m[std::size_t(r)];
    }
    return true;
}

// The interval of `headers` (1-based) that brackets v: (i - 1, i). The viewer
// takes the first i in 2..n-1 with headers[i] >= v, the shapes window the
// first with headers[i] > v, both the last interval otherwise. Equal
// neighbouring headers give no interval of width 0: the next distinct one
// is taken (or the one before at the end).
bool bracket(const std::vector<double>& headers, double v, bool strict, int& lo, int& hi) {
    const int n = int(headers.size());
    if (n < 2) return false;
    const auto h = [&](int i) { return headers[std::size_t(i - 1)]; };
    int i = 2;
    // With headers 0, 1, 2, 3 and v = 1 the viewer stops at i = 2 and gets (1, 2), while the
    // strict test goes on to i = 3 and gets (2, 3). A v below the first header gets the first
    // interval, one beyond the last header the last.
    while (i < n && !(strict ? h(i) > v : h(i) >= v))
        ++i;
    lo = i - 1;
    hi = i;
    // Headers 0, 0, 1 with v = 0 start at (1, 2), whose width is 0, and move on to (2, 3).
    while (h(hi) == h(lo) && hi < n) {
        ++lo;
        ++hi;
    }
    // Reached with equal headers when the forward walk hit the end: 0, 1, 1 with v = 5 starts at
    // (2, 3) and steps back to (1, 2).
    while (h(hi) == h(lo) && lo > 1) {
        --lo;
        --hi;
    }
    // Still equal after both walks, as with headers 2, 2, 2: there is no interval to use, and the
    // caller skips the point or row.
    return h(hi) != h(lo);
}

// The first `nx` columns and `ny` rows of t.
XyzTable leading(const XyzTable& t, int nx, int ny) {
    // nx and ny must not exceed the size of t.
    XyzTable out(nx, ny);
    for (int c = 1; c <= nx; ++c)
        out.x(c) = t.x(c);
    for (int r = 1; r <= ny; ++r) {
        out.y(r) = t.y(r);
        for (int c = 1; c <= nx; ++c)
            out.z(c, r) = t.z(c, r);
    }
    return out;
}

} // namespace

SplineFill fillGaps(const XyzTable& input) {
    SplineFill out;
    const int nx = input.nx(), ny = input.ny();
    std::vector<std::vector<double>> rowEstimates(std::size_t(ny) + 1), colEstimates(std::size_t(nx) + 1);
    std::vector<int> rowKnown(std::size_t(ny) + 1, 0), colKnown(std::size_t(nx) + 1, 0);
    // A spline is set up for each row and column, with or without gaps, so an error in a complete
    // line also stops the fill. The table is assigned after both loops, so a failure returns the
    // message without the input's cells.
    for (int r = 1; r <= ny; ++r)
        if (!estimateLine(
                nx, [&](int c) { return input.x(c); }, [&](int c) { return input.z(c, r); },
                rowEstimates[std::size_t(r)], rowKnown[std::size_t(r)], out.message))
            return out;
    for (int c = 1; c <= nx; ++c)
        if (!estimateLine(
                ny, [&](int r) { return input.y(r); }, [&](int r) { return input.z(c, r); },
                colEstimates[std::size_t(c)], colKnown[std::size_t(c)], out.message))
            return out;
    out.table = input;
    for (int r = 1; r <= ny; ++r)
        for (int c = 1; c <= nx; ++c) {
            if (!isMissing(input.z(c, r))) continue;
            const double nr = rowKnown[std::size_t(r)], nc = colKnown[std::size_t(c)];
            // The mean of both estimates, weighted by how many known cells each line had: a column
            // estimate of 7 from 1 cell and a row estimate of 2 from 4 cells give (7 + 8) / 5 = 3.
            out.table.z(c, r) = (colEstimates[std::size_t(c)][std::size_t(r)] * nc +
                                 rowEstimates[std::size_t(r)][std::size_t(c)] * nr) /
                                (nr + nc);
        }
    return out;
}

SplineFill InterpolateSurface(const XyzTable& points, const AxisRange& x, const AxisRange& y, int density) {
    SplineFill filled = fillGaps(points);
    if (!filled.ok()) return filled;
    Patches p;
    SplineFill out;
    if (!buildPatches(filled.table, FillFlavour::Viewer, p, out.message)) return out;
    // At least one step, so the divisions below are defined. n steps make n + 1 grid lines: a
    // range from 0 to 10 with density 4 gives 0, 2.5, 5, 7.5 and 10.
    const int n = std::max(density, 1);
    const double stepX = x.range() / n, stepY = y.range() / n;
    XyzTable grid(n + 1, n + 1);
    for (int i = 1; i <= n + 1; ++i) {
        const double yv = y.min + (i - 1) * stepY;
        int k0 = 0, k1 = 0;
        const bool rows = bracket(p.z.ys(), yv, false, k0, k1);
        for (int j = 1; j <= n + 1; ++j) {
            const double xv = x.min + (j - 1) * stepX;
            int c0 = 0, c1 = 0;
            if (!rows || !bracket(p.z.xs(), xv, false, c0, c1)) continue;
            const double v = p.value(xv, yv, c0, c1, k0, k1);
            // The headers are written along with a finite value, not beforehand, because the
            // counts below take the headers that are set as the size of the result.
            if (!std::isfinite(v)) continue;
            grid.z(j, i) = v;
            grid.x(j) = xv;
            grid.y(i) = yv;
        }
    }
    int cols = 0, rows = 0;
    for (double v : grid.xs())
        if (!isMissing(v)) ++cols;
    for (double v : grid.ys())
        if (!isMissing(v)) ++rows;
    out.table = leading(grid, cols, rows);
    return out;
}

SplineFill InterpolateShape(const XyzTable& input, int plateCount) {
    SplineFill filled = fillGaps(input);
    if (!filled.ok()) return filled;
    Patches p;
    SplineFill out;
    if (!buildPatches(filled.table, FillFlavour::Shapes, p, out.message)) return out;
    // A negative count is treated as 0, so the grid has at least 61 x 21 points. With 20 plates it
    // has 361 x 121.
    const int k = std::max(plateCount, 0);
    const int nx = 15 * k + 61, ny = 5 * k + 21;
    XyzTable grid(nx, ny);
    // Dividing by nx - 1 makes the headers run from exactly 0 to exactly 1. Unlike in
    // InterpolateSurface they are set in advance, so they say nothing about which cells were
    // filled.
    for (int j = 1; j <= nx; ++j)
        grid.x(j) = double(j - 1) / (nx - 1);
    for (int i = 1; i <= ny; ++i)
        grid.y(i) = double(i - 1) / (ny - 1);
    for (int i = 1; i <= ny; ++i) {
        int k0 = 0, k1 = 0;
        if (!bracket(p.z.ys(), grid.y(i), true, k0, k1)) continue;
        for (int j = 1; j <= nx; ++j) {
            int c0 = 0, c1 = 0;
            if (!bracket(p.z.xs(), grid.x(j), true, c0, c1)) continue;
            const double v = p.value(grid.x(j), grid.y(i), c0, c1, k0, k1);
            if (std::isfinite(v)) grid.z(j, i) = v;
        }
    }
    // The size is therefore counted from the body: rows by the filled cells of the first column,
    // columns by those of the first row.
    int rows = 0, cols = 0;
    for (int i = 1; i <= ny; ++i)
        if (!isMissing(grid.z(1, i))) ++rows;
    for (int j = 1; j <= nx; ++j)
        if (!isMissing(grid.z(j, 1))) ++cols;
    out.table = leading(grid, cols, rows);
    // The body to [0, 1] by its own extremes.
    const AxisRange z = bodyRange(out.table);
    // The extremes were taken before this loop overwrites the body. With a body from 2 to 6, the
    // value 3 becomes 0.25; a flat body becomes 0 instead of being divided by 0.
    for (double& v : out.table.body())
        if (!isMissing(v)) v = z.range() > 0 ? (v - z.min) / z.range() : 0.0;
    return out;
}

} // namespace tabulo::plot3d
