/*
 * Turns the table of a loaded file into what a plot draws: axis ranges, point series, the visiting
 * order of a connecting line and a smoothing curve. The steps build on each other through the
 * PlotModel passed in: a load resets it, picking X copies the data and drops the Y picks, and the
 * ranges are fitted once the caller has filled yColumns. A failed fit leaves its reason in
 * fitProblem for nothingPlottedReason to read. A gathered Series is the input for both the
 * connecting line and the spline.
 */
#include "plot2d/core/PlotModel.h"

#include "shared/core/NumberParse.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/Splines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tabulo::plot2d {

namespace {

// One more than the 100 steps into which splineCurve divides the x range; the two numbers must
// change together.
constexpr int kSplineSamples = 101;

} // namespace

// Row 0 and column 0 are skipped when dashes are emptied. Options, axes and axisRule are not
// touched, so they carry over from one file to the next.
void resetAfterLoad(PlotModel& model, const Canvas& canvas) {
    TextTable& d = model.file.data;
    for (int j = 1; j < d.colCount(); ++j)
        for (int i = 1; i < d.rowCount(); ++i)
            if (d.cell(j, i) == QLatin1String("-")) d.setCell(j, i, QString());
    model.curveData = TextTable();
    model.xColumn = model.yColumn = 0;
    model.yColumns.clear();
    model.plotted = false;
    model.fitProblem.clear();
    model.canvas = canvas;
    model.plotRect = {canvas.left, canvas.top, canvas.width, canvas.height};
    model.markSize = kDefaultMarkSize;
    model.colourCode = kBlackColourCode;
    model.overlayRule.reset();
    model.display.reset();
}

void chooseXColumn(PlotModel& model, int column) {
    model.xColumn = column;
    model.yColumns.clear();
    model.fitProblem.clear();
    model.curveData = model.file.data;
}

bool fitAxisRanges(PlotModel& model, bool fitX, int* pairs) {
    AxisState& a = model.axes;
    const TextTable& d = model.file.data;
    double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
    int n = 0;
    for (int i = 1; i < d.rowCount(); ++i) {
        const QString xText = StripBlanks(d.cell(model.xColumn, i));
        if (xText.isEmpty()) continue;
        const auto x = parseNumber(xText);
        for (int yColumn : model.yColumns) {
            const QString yText = StripBlanks(d.cell(yColumn, i));
            if (yText.isEmpty()) continue;
            const auto y = parseNumber(yText);
            if (!x || !y) continue; // reported at load, drawn as missing
            // Pairs are counted over all Y columns together, so two rows with two Y columns give 4
            // and pass the test for more than two.
            ++n;
            yMin = std::min(yMin, *y);
            yMax = std::max(yMax, *y);
            if (fitX) {
                xMin = std::min(xMin, *x);
                xMax = std::max(xMax, *x);
            }
        }
    }
    const QString sameX = QStringLiteral("Variables X are identical");
    const QString sameY = QStringLiteral("Variables Y are identical");
    // With no pairs the ends stay at 1e30 and -1e30, far apart, so an empty selection is reported
    // as too few points. A single pair gives equal ends and counts as identical. Without fitX the
    // X ends are not gathered, hence the guard.
    const bool xSame = fitX && std::fabs(xMax - xMin) < 1e-35;
    const bool ySame = std::fabs(yMax - yMin) < 1e-35;
    if (xSame) showError(sameX);
    if (ySame) showError(sameY);
    if (xSame || ySame) n = 0;
    model.fitProblem = xSame   ? sameX
                       : ySame ? sameY
                       : n > 2 ? QString()
                               : QStringLiteral("Fewer than three points to plot");
    if (fitX) {
        a.xMin = xMin;
        a.xMax = xMax;
    }
    a.yMin = yMin;
    a.yMax = yMax;
    // Fixed ends replace the gathered ones only after the identity test, so they do not rescue a
    // column of equal values.
    if (fitX && model.file.fixedXRange) {
        a.xMin = model.file.fixedXMin;
        a.xMax = model.file.fixedXMax;
    }
    if (model.file.fixedYRange) {
        a.yMin = model.file.fixedYMin;
        a.yMax = model.file.fixedYMax;
    }
    if (pairs) *pairs = n;
    if (n <= 2) return false;
    if (fitX) {
        a.xScale = NiceAxisScale(a.xMin, a.xMax, model.axisRule);
        a.xMin = a.xScale.axisMin();
        a.xMax = a.xScale.axisMax();
    }
    a.yScale = NiceAxisScale(a.yMin, a.yMax, model.axisRule);
    a.yMin = a.yScale.axisMin();
    a.yMax = a.yScale.axisMax();
    a.updateRanges();
    return true;
}

QString nothingPlottedReason(const PlotModel& model) {
    if (!model.plotted || model.yColumns.empty()) return QStringLiteral("Nothing is plotted: select X and Y");
    if (!model.fitProblem.isEmpty()) return QStringLiteral("Nothing is plotted: ") + model.fitProblem;
    return {};
}

Series gatherSeries(const PlotModel& model, int yColumn) {
    Series s;
    const TextTable& d = model.file.data;
    // Empty cells are judged in file.data but the numbers come from curveData, so both tables must
    // keep the same row and column numbering. After a load the curve table is empty and file.data
    // serves for both.
    const TextTable& values = model.curveData.isEmpty() ? d : model.curveData;
    for (int i = 1; i < d.rowCount(); ++i) {
        if (d.cell(model.xColumn, i).isEmpty() || d.cell(yColumn, i).isEmpty()) continue;
        const auto x = values.number(model.xColumn, i);
        const auto y = values.number(yColumn, i);
        if (!x || !y) continue;
        s.rows.push_back(i);
        s.x.push_back(*x);
        s.y.push_back(*y);
    }
    return s;
}

// The first two points choose the direction to test. For x = 3, 1, 1, 2 the line starts by
// falling, the step from 1 to 2 breaks that, and the sort gives the indices 2, 1, 3, 0.
std::vector<int> connectionOrder(const Series& s) {
    const int n = s.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (n < 2) return order;
    bool monotone = true;
    if (s.x[1] > s.x[0]) {
        for (int i = 0; i + 1 < n && monotone; ++i)
            monotone = !(s.x[i] > s.x[i + 1]);
    } else {
        for (int i = 0; i + 1 < n && monotone; ++i)
            monotone = !(s.x[i] < s.x[i + 1]);
    }
    if (monotone) return order;
    // Ascending x; among equal x the later row comes first, as repeated
    // selection of the last smallest x would place them.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return s.x[a] < s.x[b] || (s.x[a] == s.x[b] && a > b); });
    return order;
}

void mergeCloseAbscissae(std::vector<double>& x, std::vector<double>& y) {
    tabulo::mergeCloseAbscissae(x, y, SplineMergeEnd::GroupMean);
}

SplineCurve splineCurve(const Series& s) {
    SplineCurve c;
    std::vector<int> order(s.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return s.x[a] < s.x[b]; });
    for (int i : order) {
        c.knotX.push_back(s.x[i]);
        c.knotY.push_back(s.y[i]);
    }
    mergeCloseAbscissae(c.knotX, c.knotY);

    const int k = static_cast<int>(c.knotX.size());
    // The spline routines number knots from 1, so element 0 is padding and X[k] is the last knot.
    std::vector<double> X(k + 1), Y(k + 1), M(k + 1);
    std::copy(c.knotX.begin(), c.knotX.end(), X.begin() + 1);
    std::copy(c.knotY.begin(), c.knotY.end(), Y.begin() + 1);
    std::uint8_t err = 0;
    SplineSetup(k, X, Y, kSplineEndSlope, 0.0, kSplineEndSlope, 0.0, M, err);
    if (err != 0) {
        c.setupError = err;
        return c;
    }
    // Knots from 0 to 4 give a step of 0.04. The position is a running sum, so the last sample
    // meets X[k] only up to rounding.
    const double h = (X[k] - X[1]) / 100;
    double x = X[1];
    for (int i = 0; i < kSplineSamples; ++i) {
        const double y = SplineValue(k, X, Y, M, x, err);
        if (err != 0) {
            c.valueError = err;
            return c;
        }
        c.x.push_back(x);
        c.y.push_back(y);
        x += h;
    }
    return c;
}

} // namespace tabulo::plot2d
