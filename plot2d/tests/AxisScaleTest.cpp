#include "plot2d/core/AxisScale.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tabulo::plot2d;

namespace {

QStringList labels(const std::vector<Tick>& ticks) {
    QStringList out;
    for (const Tick& t : ticks)
        out << t.label;
    return out;
}

QStringList tickLabels(const NiceScale& s, AxisRule rule = AxisRule::PlotWindow) {
    QStringList out;
    for (int k = 1; k <= s.count - 2; ++k)
        out << (rule == AxisRule::PlotWindow ? FormatTickLabel(s.tickValue(k))
                                             : FormatImplicitTickLabel(s.tickValue(k), s.mag));
    return out;
}

} // namespace

// Worked examples of the axis rule, by hand: R, E = trunc(log10 R) (minus one
// below 1), the step from r = R / 10^E, the start half a step below the
// minimum, the count up to a step above the maximum, then the top rule.
TEST(NiceAxisScale, WorkedExamples) {
    const struct {
        double min, max;
        AxisRule rule;
        double mag, step, start;
        int count;
        double axisMin, axisMax;
        QStringList ticks;
    } cases[] = {
        {0, 10, AxisRule::PlotWindow, 10, 0.2, -0.2, 8, -2, 12, {"0", "2", "4", "6", "8", "10"}},
        {0,
         10,
         AxisRule::ImplicitWindow,
         10,
         0.2,
         -0.2,
         8,
         -2,
         12,
         {"0", "2.00", "4.00", "6.00", "8.00", "10.00"}},
        {3.2, 7.9, AxisRule::PlotWindow, 1, 1, 2, 8, 2, 9, {"3", "4", "5", "6", "7", "8"}},
        {-1, 1, AxisRule::PlotWindow, 1, 0.5, -1.5, 7, -1.5, 1.5, {"-1", "-0.5", "0", "0.5", "1"}},
        {0, 7.3, AxisRule::PlotWindow, 1, 1, -1, 11, -1, 9, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {0,
         7.3,
         AxisRule::ImplicitWindow,
         1,
         1,
         -1,
         10,
         -1,
         8,
         {"0", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00"}},
        {0, 7.1, AxisRule::PlotWindow, 1, 1, -1, 10, -1, 8, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {0,
         7.1,
         AxisRule::ImplicitWindow,
         1,
         1,
         -1,
         10,
         -1,
         8,
         {"0", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00"}},
        {0.001,
         0.0045,
         AxisRule::PlotWindow,
         0.001,
         0.5,
         0.5,
         10,
         0.0005,
         0.005,
         {"0.001", "0.0015", "0.002", "0.0025", "0.003", "0.0035", "0.004", "0.0045"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2 rule %3").arg(c.min).arg(c.max).arg(int(c.rule)).toStdString());
        const NiceScale s = NiceAxisScale(c.min, c.max, c.rule);
        EXPECT_DOUBLE_EQ(s.mag, c.mag);
        EXPECT_EQ(s.step, c.step);
        EXPECT_DOUBLE_EQ(s.start, c.start);
        EXPECT_EQ(s.count, c.count);
        EXPECT_DOUBLE_EQ(s.axisMin(), c.axisMin);
        EXPECT_DOUBLE_EQ(s.axisMax(), c.axisMax);
        EXPECT_EQ(tickLabels(s, c.rule), c.ticks);
    }
}

TEST(NiceAxisScale, FixedRangeIsStillRounded) {
    // A file's fixed range -1..1 goes through the rule like data would.
    const NiceScale s = NiceAxisScale(-1, 1);
    EXPECT_EQ(s.axisMin(), -1.5);
    EXPECT_EQ(s.axisMax(), 1.5);
}

TEST(NiceAxisScale, ZeroTickReadsZero) {
    // Subtracting 0.2 step by step from the rounded minimum (as a Python 3
    // simulation of that loop shows for -1.45..0.1) leaves the tick at zero as
    // 2.22E-16; ticks from an integer index give exactly 0.
    const NiceScale s = NiceAxisScale(-1.45, 0.1);
    EXPECT_EQ(s.step, 0.2);
    EXPECT_EQ(s.count, 11);
    EXPECT_TRUE(tickLabels(s).contains(QStringLiteral("0")));
    for (double min : {-1.45, -0.5, -0.93, -2.9, -0.07, -14.3, -0.0031})
        for (double max : {0.1, 0.35, 0.8, 1.2, 3.3}) {
            const NiceScale sc = NiceAxisScale(min, max);
            for (int k = 0; k < sc.count; ++k) {
                if (sc.startUnits + k * sc.stepUnits != 0) continue;
                EXPECT_EQ(sc.tickValue(k), 0.0) << min << ".." << max;
                EXPECT_EQ(FormatTickLabel(sc.tickValue(k)), "0");
            }
        }
}

TEST(NiceAxisScale, DegenerateRangesFallBackAndEnd) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double min, max;
        double contains; // a value the axis must cover
    } cases[] = {
        {-1, -1, -1}, // a file's fixed range with equal ends
        {0, 0, 0},
        {5, 5, 5},
        {1e-300, 1e-300, 1e-300},
        {1, -1, 0}, // reversed
        {nan, 3, 3},
        {2, inf, 2},
        {-inf, inf, 0},
        {nan, nan, 0},
        {1e20, 1e20 + 1, 1e20}, // below double resolution at that size
        {0, 1e-320, 0},
        {-1e308, 1e308, 0},
        {1e10, 1e10 + 1e-5, 1e10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.min).arg(c.max).toStdString());
        for (AxisRule rule : {AxisRule::PlotWindow, AxisRule::ImplicitWindow}) {
            const NiceScale s = NiceAxisScale(c.min, c.max, rule);
            EXPECT_GE(s.count, 3);
            EXPECT_LE(s.count, 255);
            EXPECT_TRUE(std::isfinite(s.axisMin()) && std::isfinite(s.axisMax()));
            EXPECT_LT(s.axisMin(), s.axisMax());
            EXPECT_LE(s.axisMin(), c.contains);
            EXPECT_GE(s.axisMax(), c.contains);
            for (int k = 1; k < s.count; ++k)
                EXPECT_LT(s.tickValue(k - 1), s.tickValue(k));
        }
    }
    const AxisRange r = sanitizedAxisRange(-1, -1);
    EXPECT_EQ(r.min, -1.1);
    EXPECT_EQ(r.max, -0.9);
    EXPECT_EQ(sanitizedAxisRange(0, 0).min, -1);
    EXPECT_EQ(sanitizedAxisRange(3, 1).min, 1);
}

TEST(TickLabels, Forms) {
    EXPECT_EQ(FormatTickLabel(1500), "1.5E+03");
    EXPECT_EQ(FormatTickLabel(-123456), "-1.23E+05");
    EXPECT_EQ(FormatTickLabel(0.2), "0.2");
    EXPECT_EQ(FormatTickLabel(100), "100");
    EXPECT_EQ(FormatTickLabel(0), "0");
    EXPECT_EQ(FormatTickLabel(-0.000002), "-2E-06");
    // Fixed down to 0.00001, as the window's format has it.
    EXPECT_EQ(FormatTickLabel(0.00001), "0.00001");
    EXPECT_EQ(FormatTickLabel(-0.0000123456), "-0.0000123");
    EXPECT_EQ(FormatTickLabel(0.00009), "0.00009");
    EXPECT_EQ(FormatTickLabel(0.0000099), "9.9E-06");
    EXPECT_EQ(FormatTickLabel(999.7), "1E+03");
    EXPECT_LE(FormatTickLabel(-1.23e-100).size(), 10);
    EXPECT_EQ(FormatImplicitTickLabel(1500, 100), "1.50E+03");
    EXPECT_EQ(FormatImplicitTickLabel(12.5, 1), "12.50");
    EXPECT_EQ(FormatImplicitTickLabel(0.005, 0.001), "5.00E-03");
    EXPECT_EQ(FormatImplicitTickLabel(1e-40, 1), "0");
}

TEST(TickLabels, NeighboursNeverReadTheSame) {
    // Axes whose ticks three digits do not tell apart get the fewest further
    // digits that do, on every label of the axis; others keep their form.
    const struct {
        double min, max;
        AxisRule rule;
        QStringList labels;
    } cases[] = {
        {1990, 2010, AxisRule::PlotWindow, {"1.99E+03", "1.995E+03", "2E+03", "2.005E+03", "2.01E+03"}},
        {400, 400.5, AxisRule::PlotWindow, {"400", "400.1", "400.2", "400.3", "400.4", "400.5"}},
        {1990,
         2010,
         AxisRule::ImplicitWindow,
         {"1.990E+03", "1.995E+03", "2.000E+03", "2.005E+03", "2.010E+03"}},
        {10.001, 10.005, AxisRule::ImplicitWindow, {"10.001", "10.002", "10.003", "10.004", "10.005"}},
        {0, 0.00005, AxisRule::PlotWindow, {"0", "0.00001", "0.00002", "0.00003", "0.00004", "0.00005"}},
        {0, 10, AxisRule::PlotWindow, {"0", "2", "4", "6", "8", "10"}},
    };
    for (const auto& c : cases) {
        AxisState a;
        a.xScale = NiceAxisScale(c.min, c.max, c.rule);
        a.xMin = a.xScale.axisMin();
        a.xMax = a.xScale.axisMax();
        a.yScale = a.xScale;
        a.yMin = a.xMin;
        a.yMax = a.xMax;
        a.updateRanges();
        const PlotRect r = screenPlotRect({0, 0, 600, 600}, 0.005);
        EXPECT_EQ(labels(xTicks(a, r, c.rule)), c.labels) << c.min << ".." << c.max;
        QStringList ys = labels(yTicksScreen(a, r, 600, c.rule));
        EXPECT_EQ(ys, c.labels) << c.min << ".." << c.max;
    }
}

TEST(Mapping, RectanglesAndHalfEvenRounding) {
    // 4.5 * 0.005 * 600 = 13.5 rounds to 14, 600 - 13.5 to 586.
    EXPECT_EQ(screenPlotRect({0, 0, 600, 600}, 0.005), (PlotRect{14, 14, 586, 586}));
    // On the bitmap the top edge is the larger row: 22.5 -> 22, 977.5 -> 978.
    EXPECT_EQ(bitmapPlotRect(1000, 0.005), (PlotRect{22, 978, 978, 22}));
    EXPECT_EQ(numberPlotRect({0, 0, 600, 600}, 14, 21, 14), (PlotRect{21, 14, 586, 586}));

    const PlotRect r{0, 0, 4, 10};
    EXPECT_EQ(MapX(r, 0.125), 0); // 0.5 -> 0
    EXPECT_EQ(MapX(r, 0.375), 2); // 1.5 -> 2
    EXPECT_EQ(MapX(r, 0.625), 2); // 2.5 -> 2
    EXPECT_EQ(MapY(r, 1.0), 10);
    EXPECT_EQ(MapX(r, std::nan("")), std::nullopt);
    EXPECT_EQ(MapX(r, std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(MapX(r, 1e300), std::nullopt);
}

TEST(Mapping, EdgesAtTheEndsOfTheIntRangeDoNotOverflow) {
    // A zoom far out saturates the rectangle's edges; their difference does
    // not fit an int.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        PlotRect r;
        double t;
        long double x, y;
    } cases[] = {
        {{lo, lo, hi, hi}, 1.0, hi, hi},
        {{lo, lo, hi, hi}, 0.0, lo, lo},
        {{lo, hi, hi, lo}, 0.5, -0.5L, -0.5L},
        {{hi, 0, lo, 10}, 1.0, lo, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mapXReal(c.r, c.t), c.x) << c.t;
        EXPECT_EQ(mapYReal(c.r, c.t), c.y) << c.t;
    }
}

TEST(Ticks, InteriorTicksInsideThePlotRectangle) {
    AxisState a;
    a.xScale = NiceAxisScale(0, 10); // axis -2..12, ticks 0..10
    a.xMin = a.xScale.axisMin();
    a.xMax = a.xScale.axisMax();
    a.yScale = NiceAxisScale(-1, 1); // axis -1.5..1.5
    a.yMin = a.yScale.axisMin();
    a.yMax = a.yScale.axisMax();
    a.updateRanges();
    const PlotRect r = screenPlotRect({0, 0, 600, 600}, 0.005); // 14..586

    const auto xs = xTicks(a, r);
    EXPECT_EQ(labels(xs), (QStringList{"0", "2", "4", "6", "8", "10"}));
    // x = 0 lies 2/14 of the way: 572 * 2 / 14 + 14 = 95.71 -> 96.
    EXPECT_EQ(xs[0].pixel, 96);
    const auto ys = yTicksScreen(a, r, 600);
    EXPECT_EQ(labels(ys), (QStringList{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_EQ(ys[2].pixel, 300); // y = 0 in the middle, flipped
    EXPECT_GT(ys[0].pixel, ys[4].pixel);
    const auto yb = yTicksBitmap(a, bitmapPlotRect(1000, 0.005));
    EXPECT_EQ(yb[2].pixel, 500);
    EXPECT_GT(yb[0].pixel, yb[4].pixel); // the bitmap's top edge is its larger row

    // A shift that pushes ticks out of the rectangle drops them.
    a.xMin = 3;
    a.xMax = 17;
    a.updateRanges();
    EXPECT_EQ(labels(xTicks(a, r)), (QStringList{"4", "6", "8", "10"}));
    // A zero range gives no ticks rather than garbage.
    a.xMax = a.xMin;
    a.updateRanges();
    EXPECT_TRUE(xTicks(a, r).empty());
}
