// The plot window's interaction arithmetic without pixels: loading, picking,
// the inspector, curve dragging, band and stepwise zoom, and Split. Expected
// values are worked out by hand from the window's rules (stated per test).

#include "plot2d/core/PlotInteraction.h"
#include "plot2d/tests/PlotFixtures.h"

#include "shared/core/NumberParse.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QPoint>
#include <cfloat>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

constexpr Canvas kCanvas{0, 0, 200, 200};

double cellValue(const TextTable& t, int col, int row) {
    return parseNumber(t.cell(col, row)).value_or(-999999);
}

struct Loaded : ::testing::Test {
    ScriptedUiServices ui;
    TempRoot root;
    PlotInteraction p;

    void SetUp() override {
        p = PlotInteraction();
        const QString file = root.writeBytes(QStringLiteral("five.plt"), fiveRowFile());
        ASSERT_TRUE(p.load(file, kCanvas).ok);
    }

    // X column 1 and the Y columns given as data columns, MultiPlots on.
    void pick(std::initializer_list<int> yColumns) {
        p.setPickX(true);
        p.pickColumn(0, true);
        for (int c : yColumns)
            p.pickColumn(c - 1, true);
    }

    void setAxes(double xMin, double xMax, double yMin, double yMax) {
        AxisState& a = p.model().axes;
        a.xMin = xMin;
        a.xMax = xMax;
        a.yMin = yMin;
        a.yMax = yMax;
        a.updateRanges();
    }
};

TEST(PlotInteractionText, StripTrailingBlanksAndEntries) {
    EXPECT_EQ(StripTrailingBlanks(QStringLiteral("  ab c   ")), QStringLiteral("  ab c"));
    EXPECT_EQ(StripTrailingBlanks(QStringLiteral("    ")), QString());
    EXPECT_EQ(StripTrailingBlanks(QString()), QString());

    struct Case {
        const char* text;
        bool circleOk, fontOk, dpiOk;
    };
    const Case cases[] = {
        {"5", true, true, false},      {"0.5", true, false, false},  {"0", false, false, false},
        {"-3", false, false, false},   {"100", true, true, true},    {"101", false, true, true},
        {"600", false, false, true},   {"abc", false, false, false}, {"1e400", false, false, false},
        {"9601", false, false, false}, {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        QString error;
        EXPECT_EQ(parseCircleSizeEntry(t, &error).has_value(), c.circleOk) << c.text;
        EXPECT_EQ(parseFontSizeEntry(t, &error).has_value(), c.fontOk) << c.text;
        EXPECT_EQ(parsePrinterDpiEntry(t, &error).has_value(), c.dpiOk) << c.text;
    }
    QString error;
    parseCircleSizeEntry(QStringLiteral("x5"), &error);
    EXPECT_EQ(error, QStringLiteral("'x5' is not a valid floating point value"));
    parseFontSizeEntry(QStringLiteral("8.5"), &error);
    EXPECT_EQ(error, QStringLiteral("'8.5' is not a valid integer value"));
}

TEST_F(Loaded, LoadOffersColumnsAndResetsThePoint) {
    EXPECT_TRUE(p.readOk());
    EXPECT_EQ(p.columnNames().size(), 4);
    EXPECT_EQ(p.columnNames()[1], QStringLiteral("first").leftJustified(20));
    EXPECT_EQ(p.pointRow(), 1);
    EXPECT_EQ(p.pointCol(), 1);
    EXPECT_TRUE(p.pickX());
    EXPECT_FALSE(p.model().plotted);
}

TEST_F(Loaded, FailedLoadKeepsThePreviousFileAndPicks) {
    pick({2});
    p.setPoint(4, 2);
    const TextTable before = p.model().file.data;
    const QString previous = p.fileName();

    // A value line without "#": a read error, reported by the reader.
    QByteArray bad = fiveRowFile();
    bad.replace("         3#", "         3 ");
    const QString badFile = root.writeBytes(QStringLiteral("bad.plt"), bad);
    EXPECT_FALSE(p.load(badFile, kCanvas).ok);
    EXPECT_FALSE(ui.messages.empty());
    // A missing file: one message, nothing changes either.
    EXPECT_FALSE(p.load(root.path(QStringLiteral("missing.plt")), kCanvas).ok);

    EXPECT_EQ(p.fileName(), previous);
    EXPECT_EQ(p.model().file.data, before);
    EXPECT_EQ(p.handBackMatrix(), before);
    EXPECT_EQ(p.model().yColumns, std::vector<int>{2});
    EXPECT_TRUE(p.model().plotted);
    EXPECT_EQ(p.pointRow(), 4);
    EXPECT_EQ(p.pointCol(), 2);
}

TEST_F(Loaded, PickingYFitsNiceAxesAndAnyNumberOfPicks) {
    pick({2});
    EXPECT_FALSE(p.pickX());
    EXPECT_TRUE(p.model().plotted);
    // x 0..4: magnitude 1, step 0.5, start -0.5, the top rule drops one tick:
    // -0.5..4.5. y 1..5: the same rule gives 0.5..5.5.
    EXPECT_DOUBLE_EQ(p.model().axes.xMin, -0.5);
    EXPECT_DOUBLE_EQ(p.model().axes.xMax, 4.5);
    EXPECT_DOUBLE_EQ(p.model().axes.yMin, 0.5);
    EXPECT_DOUBLE_EQ(p.model().axes.yMax, 5.5);

    // Many more picks than the file has rows: the list just grows.
    for (int i = 0; i < 40; ++i)
        p.pickColumn(1 + i % 3, true);
    EXPECT_EQ(p.yCount(), 41);

    // Without MultiPlots a Y pick makes the next click pick X.
    pick({});
    p.pickColumn(2, false);
    EXPECT_TRUE(p.pickX());
}

TEST_F(Loaded, InspectorFindsTheNearestPointOnAKnownLayout) {
    pick({2, 3, 4});
    // Plot rectangle = the 200-pixel image, x shown over 0..4 and y over
    // -10..15: data (x, y) lies at pixel (50x, 200 - 8(y + 10)).
    p.model().plotRect = {0, 0, 200, 200};
    setAxes(0, 4, -10, 15);
    // Column 4 ("third"), row 4: x 3, y -4 -> pixel (150, 200 - 48) = (150, 152).
    const auto found = p.inspect(151, 150, 200, false);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.row, 4);
    EXPECT_EQ(found.col, 4);
    EXPECT_EQ(found.label, QStringLiteral("third_r4"));
    EXPECT_EQ(p.pointRow(), 4);
    EXPECT_EQ(p.pointCol(), 4);
    EXPECT_FALSE(p.dragActive());

    // Column 3 ("second") row 1: x 0, y 10 -> pixel (0, 200 - 160) = (0, 40).
    const auto second = p.inspect(2, 41, 200, false);
    EXPECT_EQ(second.row, 1);
    EXPECT_EQ(second.col, 3);
}

TEST_F(Loaded, InspectorWithoutPairsReportsRowOneColumnOne) {
    pick({});
    p.clearPicks();
    p.model().plotted = true;
    p.setPoint(3, 3);
    const auto found = p.inspect(10, 10, 200, false);
    EXPECT_FALSE(found.found);
    EXPECT_EQ(p.pointRow(), 1);
    EXPECT_EQ(p.pointCol(), 1);
}

TEST_F(Loaded, InspectorStillFindsTheNearestPointAfterADeepZoom) {
    pick({2});
    p.model().plotRect = {0, 0, 200, 200};
    // x shown over a nanometre-wide window beside the data: every point lies
    // 1e11 pixels or more away, its squared distance beyond any 64-bit
    // integer. The nearest is still the point next to the window.
    setAxes(-1, -1 + 1e-9, 0, 10);
    const auto right = p.inspect(100, 100, 200, false);
    EXPECT_TRUE(right.found);
    EXPECT_EQ(right.row, 1); // x = 0, the first
    setAxes(4.5, 4.5 + 1e-9, 0, 10);
    const auto left = p.inspect(100, 100, 200, false);
    EXPECT_EQ(left.row, 5); // x = 4, the last
}

TEST_F(Loaded, CurveDragMovesOnlyTheCurveCopy) {
    pick({2});
    p.model().plotRect = {0, 0, 200, 200};
    setAxes(0, 4, 0, 10);
    // Row 3: x 2 -> pixel 100.
    p.inspect(101, 5, 200, true);
    ASSERT_TRUE(p.dragActive());
    EXPECT_EQ(p.dragRow(), 3);
    // Mouse row 50 of a 0..200 frame: y = 0 + (1 - 50/200) * 10 = 7.5.
    EXPECT_TRUE(p.dragTo(50));
    EXPECT_EQ(p.model().curveData.cell(2, 3), QStringLiteral("7.5"));
    EXPECT_EQ(p.model().file.data.cell(2, 3), QStringLiteral("2"));
    EXPECT_EQ(p.handBackMatrix().cell(2, 3), QStringLiteral("2"));
    p.endDrag();
    EXPECT_FALSE(p.dragTo(10));
}

TEST_F(Loaded, StepwiseZoomAndShiftArithmetic) {
    pick({2});
    // One per cent of the range: the minimum moves first, the maximum by one
    // per cent of the range taken with the new minimum (worked by hand).
    struct Case {
        const char* what;
        double xMin, xMax, yMin, yMax;
    };
    setAxes(0, 100, 0, 100);
    ASSERT_EQ(p.zoom(SpinArrow::Lower), ZoomOutcome::Done);
    for (const Case& c : {Case{"zoom out", -1, 101.01, -1, 101.01}}) {
        EXPECT_DOUBLE_EQ(p.model().axes.xMin, c.xMin) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.xMax, c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.yMin, c.yMin) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.yMax, c.yMax) << c.what;
    }
    const Case steps[] = {
        {"zoom in", 1, 99.01, 1, 99.01},      {"shift x lower", 1, 100.99, 0, 100},
        {"shift x upper", -1, 98.99, 0, 100}, {"shift y lower", 0, 100, 1, 100.99},
        {"shift y upper", 0, 100, -1, 98.99},
    };
    for (const Case& c : steps) {
        setAxes(0, 100, 0, 100);
        const std::string what = c.what;
        ZoomOutcome o = ZoomOutcome::Done;
        if (what == "zoom in") o = p.zoom(SpinArrow::Upper);
        if (what == "shift x lower") o = p.shiftX(SpinArrow::Lower);
        if (what == "shift x upper") o = p.shiftX(SpinArrow::Upper);
        if (what == "shift y lower") p.spinY(SpinArrow::Lower, &o);
        if (what == "shift y upper") p.spinY(SpinArrow::Upper, &o);
        EXPECT_EQ(o, ZoomOutcome::Done) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.xMin, c.xMin) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.xMax, c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.yMin, c.yMin) << c.what;
        EXPECT_DOUBLE_EQ(p.model().axes.yMax, c.yMax) << c.what;
    }
}

TEST_F(Loaded, ZoomStepsThatWouldLoseTheRangeAreRefused) {
    pick({2});
    // A range of 1.01e-12 around 1 shrinks below what doubles resolve there.
    setAxes(1, 1 + 1.01e-12, 0, 100);
    EXPECT_EQ(p.zoom(SpinArrow::Upper), ZoomOutcome::RangeVanishes);
    EXPECT_DOUBLE_EQ(p.model().axes.xMax, 1 + 1.01e-12);
    // Zooming out past the largest double is refused too.
    setAxes(0, DBL_MAX / 1.001, 0, 100);
    EXPECT_EQ(p.zoom(SpinArrow::Lower), ZoomOutcome::RangeVanishes);
    EXPECT_DOUBLE_EQ(p.model().axes.xMin, 0);
}

TEST_F(Loaded, BandZoomMapsTheBandWithoutNiceRounding) {
    pick({2});
    struct Case {
        int x1, y1, x2, y2;
        double xMin, xMax, yMin, yMax;
    };
    // Image 200 x 200, ranges 0..100: pixel p is p / 2 on x and
    // (200 - p) / 2 on y; the corners may be dragged in any direction.
    const Case cases[] = {
        {50, 150, 150, 50, 25, 75, 25, 75},
        {150, 50, 50, 150, 25, 75, 25, 75},
        {0, 200, 200, 0, 0, 100, 0, 100}, // the whole image spans the previous range
        {10, 12, 14, 10, 5, 7, 94, 95},
    };
    for (const Case& c : cases) {
        setAxes(0, 100, 0, 100);
        p.beginBand(c.x1, c.y1);
        p.moveBand(c.x2, c.y2);
        p.endBand();
        EXPECT_TRUE(p.bandReady());
        EXPECT_EQ(p.zoomToBand(200, 200), ZoomOutcome::Done);
        EXPECT_FALSE(p.bandReady());
        EXPECT_DOUBLE_EQ(p.model().axes.xMin, c.xMin);
        EXPECT_DOUBLE_EQ(p.model().axes.xMax, c.xMax);
        EXPECT_DOUBLE_EQ(p.model().axes.yMin, c.yMin);
        EXPECT_DOUBLE_EQ(p.model().axes.yMax, c.yMax);
    }
}

TEST_F(Loaded, TinyBandsAndVanishingBandsAreRefused) {
    pick({2});
    for (QPoint end : {QPoint(10, 10), QPoint(11, 40), QPoint(40, 11), QPoint(12, 11)}) {
        setAxes(0, 100, 0, 100);
        p.beginBand(10, 10);
        p.moveBand(end.x(), end.y());
        p.endBand();
        EXPECT_EQ(p.zoomToBand(200, 200), ZoomOutcome::BandTooSmall) << end.x() << "," << end.y();
        EXPECT_DOUBLE_EQ(p.model().axes.xMax, 100);
        EXPECT_DOUBLE_EQ(p.model().axes.yMax, 100);
    }
    // Two pixels of 200 over a range of 2e-12 at 1: 2e-14, below resolution.
    setAxes(1, 1 + 2e-12, 0, 100);
    p.beginBand(10, 10);
    p.moveBand(12, 40);
    p.endBand();
    EXPECT_EQ(p.zoomToBand(200, 200), ZoomOutcome::RangeVanishes);
    EXPECT_DOUBLE_EQ(p.model().axes.xMin, 1);
}

TEST_F(Loaded, SplitShiftsTheColumnsApartAndBack) {
    pick({2, 3, 4});
    const TextTable asRead = p.model().file.data;
    const double yRange = p.model().axes.yMax - p.model().axes.yMin;
    p.setSplit(true);
    EXPECT_TRUE(p.splitStepPending());

    // With the offset at 0 a lower click does nothing.
    EXPECT_FALSE(p.spinY(SpinArrow::Lower));
    EXPECT_EQ(p.model().file.data, asRead);

    p.spinY(SpinArrow::Upper);
    p.spinY(SpinArrow::Upper);
    const double step = yRange / 4; // a quarter of the y range at the first click
    EXPECT_DOUBLE_EQ(p.splitStep(), step);
    EXPECT_DOUBLE_EQ(p.splitOffset(), 2 * step);
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(p.model().file.data.cell(2, row), asRead.cell(2, row)) << row; // the first stays put
        EXPECT_NEAR(cellValue(p.model().file.data, 3, row), cellValue(asRead, 3, row) + 2 * step, 1e-9);
        EXPECT_NEAR(cellValue(p.model().curveData, 3, row), cellValue(asRead, 3, row) + 2 * step, 1e-9);
    }
    EXPECT_NEAR(cellValue(p.model().file.data, 4, 4), -4 + 4 * step, 1e-9);
    EXPECT_EQ(p.model().file.data.cell(4, 3), QString()); // a missing value stays missing
    EXPECT_EQ(p.handBackMatrix(), asRead);

    p.spinY(SpinArrow::Lower);
    EXPECT_DOUBLE_EQ(p.splitOffset(), step);
    p.spinY(SpinArrow::Lower);
    EXPECT_DOUBLE_EQ(p.splitOffset(), 0);
    EXPECT_FALSE(p.spinY(SpinArrow::Lower));

    p.spinY(SpinArrow::Upper);
    EXPECT_TRUE(p.setSplit(false));
    EXPECT_EQ(p.model().file.data, asRead);
    EXPECT_EQ(p.model().curveData, asRead);
    EXPECT_EQ(p.handBackMatrix(), asRead);
    EXPECT_TRUE(p.splitStepPending());
    EXPECT_DOUBLE_EQ(p.splitOffset(), 0);
}

TEST_F(Loaded, SplitOfAColumnPickedTwiceTakesItsLaterPosition) {
    pick({2, 3, 2});
    p.setSplit(true);
    p.spinY(SpinArrow::Upper);
    const double step = p.splitStep();
    EXPECT_NEAR(cellValue(p.model().file.data, 2, 1), 1 + 2 * step, 1e-9);
    EXPECT_NEAR(cellValue(p.model().file.data, 3, 1), 10 + step, 1e-9);
}

TEST_F(Loaded, SplitWithOneColumnDoesNotShift) {
    pick({2});
    p.setSplit(true);
    EXPECT_FALSE(p.spinY(SpinArrow::Upper));
    EXPECT_FALSE(p.splitStepPending());
    EXPECT_DOUBLE_EQ(p.splitOffset(), 0);
}

TEST_F(Loaded, DragUnderSplitSurvivesSplitOff) {
    pick({2, 3});
    p.setSplit(true);
    p.spinY(SpinArrow::Upper);
    const double step = p.splitStep();
    p.model().plotRect = {0, 0, 200, 200};
    setAxes(0, 4, 0, 20);
    // Column 3 row 1 (x 0, y 10 + step) is nearest to the top-left corner.
    p.inspect(0, 0, 200, true);
    ASSERT_TRUE(p.dragActive());
    ASSERT_EQ(p.pointCol(), 3);
    p.dragTo(100); // y = 10 in the shifted view
    p.endDrag();
    p.setSplit(false);
    EXPECT_NEAR(cellValue(p.model().curveData, 3, p.dragRow()), 10 - step, 1e-9);
    EXPECT_EQ(p.model().file.data, p.handBackMatrix());
}

TEST_F(Loaded, NewLoadWhileSplitKeepsTheNewData) {
    pick({2, 3});
    p.setSplit(true);
    p.spinY(SpinArrow::Upper);
    const QString other = root.writeBytes(
        QStringLiteral("other.plt"),
        plotFileBytes(QStringLiteral("other"),
                      {{QStringLiteral("a"), {"7", "8", "9"}}, {QStringLiteral("b"), {"1", "2", "3"}}},
                      {QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3")}));
    ASSERT_TRUE(p.load(other, kCanvas).ok);
    EXPECT_FALSE(p.splitOn());
    EXPECT_TRUE(p.splitStepPending());
    EXPECT_FALSE(p.setSplit(false));
    EXPECT_EQ(p.model().file.data.cell(1, 1), QStringLiteral("7"));
    EXPECT_EQ(p.handBackMatrix().cell(2, 3), QStringLiteral("3"));
}

TEST_F(Loaded, ClearResetsPicksAndSplitValues) {
    pick({2, 3});
    p.spinY(SpinArrow::Upper);
    EXPECT_FALSE(p.splitStepPending());
    p.clearPicks();
    EXPECT_TRUE(p.pickX());
    EXPECT_EQ(p.yCount(), 0);
    EXPECT_TRUE(p.splitStepPending());
    EXPECT_TRUE(p.model().plotted); // Clear keeps the plotted state
}

} // namespace
