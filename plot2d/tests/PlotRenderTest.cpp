#include "plot2d/core/PlotModel.h"
#include "plot2d/render/PlotRenderer.h"
#include "plot2d/tests/PlotFixtures.h"

#include "shared/testing/ScriptedUiServices.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using tabulo::testing::ScriptedUiServices;

namespace {

const QColor kCircleFill(255, 255, 238);

// The LINE table of a file: "LINE" at (0,0), blocks as lists of rows from
// the count (row 0) on.
void setLineTable(PlotModel& m, const std::vector<QStringList>& blocks) {
    int most = 0;
    for (const QStringList& b : blocks)
        most = std::max(most, b.isEmpty() ? 0 : b[0].toInt());
    LineTable& l = m.file.lineTable;
    l.start(kLineLabelRows);
    for (const QStringList& b : blocks) {
        l.appendBlock();
        for (const QString& cell : b)
            l.appendCell(QStringView(cell));
    }
    m.file.lineMaxCount = most;
}

// Red zero axes for the plot of column 2 against column 1.
std::vector<QStringList> zeroAxes() {
    return {{"9", "X", "1", "2", "4", "0", "0", "NewLine", "-1000", "1000"},
            {"9", "Y", "1", "2", "4", "-1000", "1000", "NewLine", "0", "0"}};
}

struct Scene {
    PlotModel m;
    QImage image{600, 600, QImage::Format_RGB32};
    QImage xStrip{600, 60, QImage::Format_RGB32};
    QImage yStrip{60, 600, QImage::Format_RGB32};
    RenderTrace trace;
    RenderStatus status;

    Scene(const QStringList& names, const QStringList& xs, const QStringList& ys)
        : m(testfix::pickedModel(names, xs, ys)) {}

    void draw() {
        trace.clear();
        QPainter p(&image), px(&xStrip), py(&yStrip);
        ScreenSurfaces s;
        s.plot = &p;
        s.plotSize = image.size();
        s.xStrip = &px;
        s.xStripSize = xStrip.size();
        s.yStrip = &py;
        s.yStripSize = yStrip.size();
        s.plotFont = QFont(QStringLiteral("Arial"), 8);
        s.stripFont = QFont(QStringLiteral("Arial"), 10);
        status = PlotRenderer(m).redrawScreen(s, &trace);
    }

    QStringList lineRow(int r) const {
        QStringList out;
        for (int c = 0; c < 12; ++c)
            out << m.display.lines.cell(c, r);
        return out;
    }
    QStringList pointRow(int r) const {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << m.display.points.cell(c, r);
        return out;
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

QStringList row(std::initializer_list<const char*> cells) {
    QStringList out;
    for (const char* c : cells)
        out << QString::fromLatin1(c);
    return out;
}

// Data x -2..3 and y -1..3 give the axes -3..4 and -1.5..3.5 (steps 1 and
// 0.5, worked by hand); the plot rectangle of a 600 canvas is 14..586. So x
// maps to 572 * (x + 3) / 7 + 14 and y to 600 - (572 * (y + 1.5) / 5 + 14).
Scene smallPlot() {
    Scene s({"a", "b", "c", "d"}, {"-2", "-1", "1", "3"}, {"-1", "2", "0.5", "3"});
    EXPECT_TRUE(fitAxisRanges(s.m));
    return s;
}

} // namespace

TEST(PlotRender, AxesOfTheSmallPlot) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    EXPECT_EQ(s.m.axes.xMin, -3);
    EXPECT_EQ(s.m.axes.xMax, 4);
    EXPECT_EQ(s.m.axes.yMin, -1.5);
    EXPECT_EQ(s.m.axes.yMax, 3.5);
}

TEST(PlotRender, DisplayListOfCirclesWithConnectingLineAndZeroAxes) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    setLineTable(s.m, zeroAxes());
    s.m.options.connect = true;
    s.draw();

    // The data line, then the two overlay lines (red: colour code 3).
    const DisplayList& d = s.m.display;
    ASSERT_EQ(d.lineRows, 8);
    EXPECT_EQ(s.lineRow(1), row({"a", "1", "-2", "-1", "31", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(2), row({"b", "1", "-1", "2", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(4), row({"d", "1", "3", "3", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(5), row({"", "2", "0", "-1000", "12", "", "", "", "1", "3", "1", "1"}));
    EXPECT_EQ(s.lineRow(6), row({"", "2", "0", "1000", "12", "", "", "", "1", "3", "1", "1"}));
    EXPECT_EQ(s.lineRow(7), row({"", "3", "-1000", "0", "12", "", "", "", "1", "3", "1", "1"}));
    EXPECT_EQ(s.lineRow(8), row({"", "3", "1000", "0", "12", "", "", "", "1", "3", "1", "1"}));
    ASSERT_EQ(d.pointRows, 4);
    EXPECT_EQ(s.pointRow(3), row({"c", "1", "0.5", "1", "5", "8", "1"}));
    EXPECT_EQ(d.pointCount, 4);
    EXPECT_EQ(d.lineCount, 8);

    // Pixels: point a (-2, -1) at x 572/7 + 14 = 95.7 -> 96, y 600 - 71.2 -> 529.
    ASSERT_EQ(s.trace.marks.size(), 4u);
    EXPECT_EQ(s.trace.marks[0].at, QPoint(96, 529));
    EXPECT_EQ(s.at(96, 529), kCircleFill);
    // The circle has radius 3 * 0.005 of the 572-pixel range: 8.58 pixels.
    EXPECT_NEAR(s.trace.ellipses[0].width(), 17, 1);
    // Zero axes: x = 0 at 572 * 3 / 7 + 14 = 259.1 -> 259; y = 0 at 600 - 185.6 -> 414.
    EXPECT_EQ(s.at(259, 150), QColor(Qt::red));
    EXPECT_EQ(s.at(150, 414), QColor(Qt::red));
    EXPECT_EQ(s.at(200, 200), QColor(Qt::white));
    // The frame, and a tick mark at x = 1 (572 * 4 / 7 + 14 = 340.9 -> 341),
    // 2 % of the side long from both edges.
    EXPECT_EQ(s.at(0, 300), QColor(Qt::black));
    EXPECT_EQ(s.at(341, 595), QColor(Qt::black));
    EXPECT_EQ(s.at(341, 5), QColor(Qt::black));
    EXPECT_EQ(s.at(341, 30), QColor(Qt::white));

    // Tick labels went to the strips, the caption under the plot.
    QStringList xLabels, yLabels;
    for (const auto& t : s.trace.texts)
        (t.surface == "x" ? xLabels : yLabels) << t.text;
    EXPECT_EQ(xLabels.mid(0, 6), (QStringList{"-2", "-1", "0", "1", "2", "3"}));
    EXPECT_EQ(xLabels.last(),
              "Axis x: " + QString("x").leftJustified(20) + "   Axis y: " + QString("y").leftJustified(20));
    EXPECT_EQ(yLabels, (QStringList{"-1", "-0.5", "0", "0.5", "1", "1.5", "2", "2.5", "3"}));

    // Swapped columns: the pair does not belong to that plot.
    s.m.xColumn = 2;
    s.m.yColumns = {1};
    s.draw();
    EXPECT_EQ(s.m.display.lineRows, 4);
}

TEST(PlotRender, StampedCirclesMatchDrawnEllipses) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    s.m.markSize = 0.02; // larger circles, still clear of the tick marks
    s.draw();
    ASSERT_EQ(s.trace.ellipses.size(), 4u);
    QImage reference = s.image;
    {
        QPainter p(&reference);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(kCircleFill);
        for (const QRect& box : s.trace.ellipses)
            p.drawEllipse(box);
    }
    EXPECT_EQ(reference, s.image);
}

TEST(PlotRender, OverlayPairsAndColours) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    s.m.options.mark = MarkKind::Point;
    // Two "all" pairs X,Y then a pair given as Y,X (paired Y from the first
    // column, X from the second), colour 3 keeps black.
    setLineTable(s.m, {{"6", "X", "all", "all", "1", "0", "1"},
                       {"6", "Y", "all", "all", "1", "0", "1"},
                       {"6", "X", "all", "all", "2", "1", "2"},
                       {"6", "Y", "all", "all", "2", "0", "0"},
                       {"6", "Y", "all", "all", "3", "-1", "-1"},
                       {"6", "X", "all", "all", "3", "-2", "2"}});
    s.draw();
    QStringList got;
    for (int r = 1; r <= s.m.display.lineRows; ++r)
        got << s.lineRow(r)[1] + ":" + s.lineRow(r)[2] + "," + s.lineRow(r)[3] + "/" + s.lineRow(r)[9];
    EXPECT_EQ(got, (QStringList{"1:0,0/4", "1:1,1/4", "2:1,0/5", "2:2,0/5", "3:-2,-1/8", "3:2,-1/8"}));
    // Blue, then dark green on screen.
    const auto p = s.trace.polylines;
    ASSERT_EQ(p.size(), 3u);
    const QPoint mid = (p[1].points[0] + p[1].points[1]) / 2;
    EXPECT_EQ(s.at(mid.x(), mid.y()), QColor(0, 128, 0));
}

TEST(PlotRender, OverlayLabels) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    // Three points then two labels; a second block whose label comes before
    // any point is anchored at that block's first point.
    setLineTable(s.m, {{"10", "X", "1", "2", "4", "0", "1", "2", "TEXTfirst", "TEXTlastlabel", "NewLine"},
                       {"10", "Y", "1", "2", "4", "0", "1", "0", "T", "T", "NewLine"},
                       {"7", "X", "1", "2", "1", "TEXTearly", "-2", "3"},
                       {"7", "Y", "1", "2", "1", "T", "-1", "-1"}});
    s.draw();
    const int lmc = s.m.file.lineMaxCount;
    const LineTable& l = s.m.file.lineTable;
    // Point (2, 0): x 572 * 5 / 7 + 14 = 422.6 -> 423, y 414; Arial 8 pt is
    // 11 pixels at 96 dpi, so the label is lifted by 11 div 2 = 5.
    EXPECT_EQ(l.cell(1, lmc + 1), "423");
    EXPECT_EQ(l.cell(1, lmc + 2), "409");
    EXPECT_EQ(l.cell(1, lmc + 3), "lastlabel");
    EXPECT_EQ(l.cell(3, lmc + 1), "96"); // x = -2
    EXPECT_EQ(l.cell(3, lmc + 3), "early");

    const TextTable& t = s.m.display.texts;
    ASSERT_EQ(s.m.display.textRows, 5);
    EXPECT_EQ(t.cell(1, 3), "3");
    EXPECT_EQ(t.cell(2, 3), "2");
    EXPECT_EQ(t.cell(3, 3), "0");
    EXPECT_EQ(t.cell(4, 3), overlayLabelRtf("first"));
    EXPECT_TRUE(t.cell(4, 3).endsWith("\\fs18 first\\par }"));
    EXPECT_EQ(t.cell(5, 3), "1");
    EXPECT_EQ(t.cell(4, 4), overlayLabelRtf("lastlabel"));
    EXPECT_EQ(t.cell(2, 5), "-2");
    EXPECT_EQ(t.cell(4, 5), overlayLabelRtf("early"));

    // The last label of each block is drawn, in red, at its stored place.
    QStringList drawn;
    for (const auto& x : s.trace.texts)
        if (x.surface == "plot") drawn << x.text + "@" + QString::number(x.topLeft.x());
    EXPECT_EQ(drawn, (QStringList{"lastlabel@423", "early@96"}));

    // With MultiPlots the strips are cleared after the overlays: no labels.
    s.m.options.multiPlots = true;
    s.m.display.clearOverlayTexts();
    s.draw();
    EXPECT_EQ(s.m.display.textRows, 2);
    EXPECT_EQ(s.m.file.lineTable.cell(1, lmc + 1), "");
    drawn.clear();
    for (const auto& x : s.trace.texts)
        if (x.surface == "plot") drawn << x.text;
    EXPECT_TRUE(drawn.isEmpty());
}

TEST(PlotRender, LongOverlayBlocksAreDrawnWhole) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    const int n = 150000;
    QStringList xb{QString::number(n + 4), "X", "1", "2", "0"},
        yb{QString::number(n + 4), "Y", "1", "2", "0"};
    for (int i = 0; i < n; ++i) {
        xb << QString::number(-2 + 4.0 * i / n);
        yb << QString::number(i % 2 ? 3 : -1);
    }
    setLineTable(s.m, {xb, yb});
    s.m.options.mark = MarkKind::Point;
    s.draw();
    EXPECT_EQ(s.m.display.lineRows, n);
    EXPECT_EQ(s.m.display.lines.cell(2, n), xb.last());
}

TEST(PlotRender, NumberMarksVerticalsAndSpokes) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    s.m.options.mark = MarkKind::Number;
    s.m.options.vert = true;
    s.draw();
    const DisplayList& d = s.m.display;
    // Baseline from a third of a step before the first interior tick (-2) to
    // a third after the last (3), then one drop line per point.
    EXPECT_EQ(s.lineRow(1), row({"a", "1", "-2.33333333333333", "0", "31", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(2), row({"a", "1", "3.33333333333333", "0", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(3), row({"a", "2", "-2", "0", "31", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(s.lineRow(4), row({"a", "2", "-2", "-1", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(d.lineRows, 10);
    EXPECT_EQ(s.pointRow(1), row({"a", "-2", "-1", "1", "5", "3", "1"}));
    // Numbers use a rectangle from the text sizes, not the mark margins.
    EXPECT_NE(s.m.plotRect, screenPlotRect({0, 0, 600, 600}, 0.005));
    ASSERT_EQ(s.trace.marks.size(), 4u);
    EXPECT_EQ(s.trace.marks[3].row, 4);

    // Spokes: one line alternating between the origin and each point.
    Scene c = smallPlot();
    c.m.file.markerSpokes = true;
    c.draw();
    ASSERT_EQ(c.m.display.lineRows, 8);
    EXPECT_EQ(c.lineRow(1), row({"a", "1", "0", "0", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(c.lineRow(2), row({"a", "1", "-2", "-1", "32", "", "", "", "1", "8", "1", "1"}));
    EXPECT_EQ(c.lineRow(8), row({"d", "1", "3", "3", "32", "", "", "", "1", "8", "1", "1"}));
}

TEST(PlotRender, SplineCurve) {
    ScriptedUiServices ui;
    Scene s({"a", "b", "c", "d"}, {"1", "1.005", "2", "3"}, {"1", "1.2", "3", "2"});
    ASSERT_TRUE(fitAxisRanges(s.m));
    s.m.options.connect = true;
    s.m.options.curve = true;
    s.draw();
    EXPECT_TRUE(s.status.ok());
    ASSERT_EQ(s.m.display.lineRows, 101);
    EXPECT_EQ(s.lineRow(1)[0], "");
    EXPECT_EQ(s.lineRow(1)[2], "1.0025"); // the first two merged into their mean
    EXPECT_EQ(s.lineRow(1)[3], "1.1");
    EXPECT_EQ(s.lineRow(1)[4], "21");
    EXPECT_EQ(s.lineRow(2)[4], "22");
    // The samples step by repeated addition, so the last lies within rounding of 3.
    EXPECT_NEAR(s.lineRow(101)[2].toDouble(), 3.0, 1e-12);
    EXPECT_EQ(s.lineRow(101)[3], "2");
    ASSERT_EQ(s.trace.polylines.size(), 1u);
    EXPECT_EQ(s.trace.polylines[0].points.size(), 101u);

    // Every point with the same x: one merged point, no curve.
    Scene e({"a", "b", "c"}, {"2", "2", "2"}, {"1", "2", "3"});
    e.m.axes.xScale = NiceAxisScale(0, 4);
    e.m.axes.yScale = NiceAxisScale(0, 4);
    e.m.axes.xMin = e.m.axes.yMin = -1;
    e.m.axes.xMax = e.m.axes.yMax = 5;
    e.m.options = s.m.options;
    e.draw();
    EXPECT_TRUE(ui.messages.empty()) << "drawing opens no box; the window reports the status";
    EXPECT_EQ(e.status.problems, (std::vector<RenderProblem>{{2, "Error in calculation of Splines No 1"}}));
    EXPECT_EQ(e.m.display.lineRows, 0);
}

TEST(PlotRender, FarAndMissingValuesAreSafe) {
    ScriptedUiServices ui;
    Scene s({"a", "b", "c", "d", "e"}, {"0", "1e300", "abc", "2", "-"}, {"0", "0", "1", "1e-300", "3"});
    resetAfterLoad(s.m, {0, 0, 600, 600});
    chooseXColumn(s.m, 1);
    s.m.yColumns = {2};
    s.m.plotted = true;
    s.m.axes.xScale = NiceAxisScale(-1, 3);
    s.m.axes.yScale = NiceAxisScale(-1, 1);
    s.m.axes.xMin = s.m.axes.yMin = -1;
    s.m.axes.xMax = 3;
    s.m.axes.yMax = 1;
    s.m.options.connect = true;
    s.draw();
    // "abc" and the emptied "-" are missing; the far point is recorded but
    // gets no circle, and the line towards it runs to the edge.
    EXPECT_EQ(s.m.display.pointRows, 3);
    EXPECT_EQ(s.trace.ellipses.size(), 2u);
    const int y0 = 600 - MapY(s.m.plotRect, 0.5).value();
    EXPECT_EQ(s.at(590, y0), QColor(Qt::black));
}

TEST(PlotRender, PaperRecordsNothingAndPutsLabelsOnThePage) {
    ScriptedUiServices ui;
    Scene s = smallPlot();
    setLineTable(s.m, zeroAxes());
    s.draw();
    const int lineRows = s.m.display.lineRows;
    const int lineNumber = s.m.display.lineNumber;

    QImage bitmap(1000, 1000, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QImage page(1400, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    RenderTrace trace;
    {
        QPainter b(&bitmap), p(&page);
        PaperSurfaces paper;
        paper.bitmap = &b;
        paper.side = 1000;
        paper.page = &p;
        paper.bitmapPos = QPoint(200, 100);
        paper.pageFont = QFont(QStringLiteral("Arial"), 12);
        paper.plotFont = QFont(QStringLiteral("Arial"), 8);
        paper.screenHeight = 600;
        PlotRenderer(s.m).redrawPaper(paper, &trace);
    }
    EXPECT_EQ(s.m.display.lineRows, lineRows);
    EXPECT_EQ(s.m.display.lineNumber, lineNumber);
    // Bitmap rectangle 22..978, y not flipped: point a (-2, -1) at
    // x 956 / 7 + 22 = 158.6 -> 159, y 978 - 0.1 * 956 = 882.4 -> 882.
    ASSERT_EQ(trace.marks.size(), 4u);
    EXPECT_EQ(trace.marks[0].at, QPoint(159, 882));
    EXPECT_EQ(bitmap.pixelColor(159, 882), QColor(Qt::white)); // circles filled white on paper
    // The overlays are drawn in the bitmap's pen (black): x = 0 at 956 * 3 / 7 + 22 = 431.7 -> 432.
    EXPECT_EQ(bitmap.pixelColor(432, 300), QColor(Qt::black));
    int pageLabels = 0;
    for (const auto& t : trace.texts)
        if (t.surface == "page") ++pageLabels;
    EXPECT_EQ(pageLabels, 6 + 9); // y ticks are drawn on paper even with Split
}

TEST(PlotSeries, ConnectionOrder) {
    auto order = [](std::vector<double> x) {
        Series s;
        for (std::size_t i = 0; i < x.size(); ++i) {
            s.rows.push_back(static_cast<int>(i) + 1);
            s.x.push_back(x[i]);
            s.y.push_back(0);
        }
        return connectionOrder(s);
    };
    EXPECT_EQ(order({5, 4, 4, 1}), (std::vector<int>{0, 1, 2, 3})); // descending: file order
    EXPECT_EQ(order({1, 3, 2, 0}), (std::vector<int>{3, 0, 2, 1})); // rise and fall: ascending x
    EXPECT_EQ(order({2, 1, 3, 1}), (std::vector<int>{3, 1, 0, 2})); // equal smallest x: later row first
}

TEST(PlotSeries, MergeOfCloseAbscissae) {
    auto merged = [](std::vector<double> x) {
        std::vector<double> y(x.size(), 1.0);
        mergeCloseAbscissae(x, y);
        return x;
    };
    EXPECT_EQ(merged({1, 1.005, 2, 3}), (std::vector<double>{1.0025, 2, 3}));
    // Yearly data: one percent of each |x| would swallow every year.
    std::vector<double> years;
    for (int y = 1990; y <= 2020; ++y)
        years.push_back(y);
    EXPECT_EQ(merged(years), years);
    // Groups are measured from their first point and do not chain: 0..100 in
    // steps of 0.25 (tolerance 1) gives groups of five, starting every 1.25.
    std::vector<double> dense;
    for (int i = 0; i <= 400; ++i)
        dense.push_back(i * 0.25);
    const auto d = merged(dense);
    EXPECT_EQ(d.size(), 81u);
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[1], 1.75);

    Series wl;
    for (int i = 0; i <= 300; ++i) {
        wl.rows.push_back(i + 1);
        wl.x.push_back(400 + i);
        wl.y.push_back(std::sin(i / 30.0));
    }
    const SplineCurve c = splineCurve(wl);
    EXPECT_EQ(c.setupError, 0);
    EXPECT_EQ(c.x.size(), 101u);
}
