// The implicit-curve window driven through its controls: the grid density
// kept by the library from one call to the next, the Volume bar, zooming,
// a cancelled Input, the density curves with their display-list rows, and
// the export with the curve's segments.

#include "plot2d/veldrin/ui/TNImplicit.h"
#include "plot2d/tests/PlotWindowFixture.h"
#include "plot2d/tests/PresentationRecorder.h"
#include "plot2d/veldrin/core/VeldrinState.h"

#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditedPictureExport.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberParse.h"
#include "shared/core/RtfText.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;
using namespace tabulo::presentation::testing;

namespace {

constexpr int kScreenHeight = kTestScreenHeight;

struct ImplicitTest : PlotWindowFixture {
    PresentationRecorder presentation;
    ScopedPresentationLink link{&presentation};

    void SetUp() override {
        veldrinState().reset();
        PlotWindowFixture::SetUp();
    }
    void TearDown() override {
        PlotWindowFixture::TearDown();
        veldrinState().reset();
    }

    // The grid size the density buttons show; 0 for none checked.
    static int checkedGridSize(TNImplicit& w) {
        const std::pair<const char*, int> buttons[] = {
            {"RadioButton4", 32}, {"RadioButton5", 64}, {"RadioButton6", 128}, {"RadioButton7", 256}};
        int shown = 0;
        for (const auto& [name, size] : buttons)
            if (child<QRadioButton>(w, name)->isChecked()) shown = shown ? -1 : size;
        return shown;
    }

    // X "x", Y "first" (five points).
    static void plotFirst(TNImplicit& w) {
        w.pickColumn(0);
        w.pickColumn(1);
    }
};

TEST_F(ImplicitTest, TheGridDensityIsKeptFromOneCallToTheNextAndTheButtonsShowIt) {
    {
        TNImplicit w(args(), kScreenHeight);
        w.activate();
        // A density click before the first Y pick is not taken, and the
        // buttons go on showing that no size is chosen yet.
        child<QRadioButton>(w, "RadioButton6")->click();
        EXPECT_EQ(veldrinState().gridSize, 0);
        EXPECT_EQ(checkedGridSize(w), 0);

        plotFirst(w);
        EXPECT_EQ(w.instruction(), QStringLiteral(" Select X "));
        EXPECT_EQ(w.fitCount(), 5);
        // The first call of the process: the points appear without a curve.
        ASSERT_TRUE(w.curve().ready());
        EXPECT_EQ(w.curve().grid().size(), 0);
        EXPECT_TRUE(w.curve().segments().empty());

        child<QRadioButton>(w, "RadioButton5")->click(); // 64
        EXPECT_EQ(veldrinState().gridSize, 64);
        EXPECT_EQ(checkedGridSize(w), 64);
        EXPECT_EQ(w.curve().grid().size(), 64);
        EXPECT_FALSE(w.curve().segments().empty());
    }
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    EXPECT_EQ(checkedGridSize(w), 64);
    child<QRadioButton>(w, "RadioButton7")->click(); // before plotting: not taken
    EXPECT_EQ(checkedGridSize(w), 64);
    plotFirst(w);
    EXPECT_EQ(w.curve().grid().size(), 64);
    EXPECT_FALSE(w.curve().segments().empty());
    EXPECT_EQ(checkedGridSize(w), 64);
    child<QRadioButton>(w, "RadioButton4")->click();
    EXPECT_EQ(w.curve().grid().size(), 32);
    EXPECT_EQ(checkedGridSize(w), 32);
    EXPECT_TRUE(ui.messages.empty());
}

// Picks that draw nothing: a Y column of two pairs and an X column of one
// value. The previous pair's curve goes, and Export and run writes nothing
// and says why.
TEST_F(ImplicitTest, APickThatDrawsNothingLeavesNoCurveAndNothingToExport) {
    file = root.writeBytes(QStringLiteral("Data/Results/sparse.plt"),
                           plotFileBytes(QStringLiteral("sparse"),
                                         {{QStringLiteral("x"), {"0", "1", "2", "3", "4"}},
                                          {QStringLiteral("full"), {"1", "3", "2", "5", "4"}},
                                          {QStringLiteral("two"), {"", "7", "", "", "9"}},
                                          {QStringLiteral("same"), {"6", "6", "6", "6", "6"}}},
                                         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                          QStringLiteral("d"), QStringLiteral("e")}));
    struct Case {
        const char* what;
        int x, y;
        QStringList messages;
    };
    const Case cases[] = {
        {"a Y column of two pairs",
         0,
         2,
         {QStringLiteral("Nothing is plotted: Fewer than three points to plot")}},
        {"identical X",
         3,
         1,
         {QStringLiteral("Variables X are identical"),
          QStringLiteral("Nothing is plotted: Variables X are identical")}},
    };
    veldrinState().gridSize = 32;
    for (const Case& c : cases) {
        TNImplicit w(args(), kScreenHeight);
        w.activate();
        plotFirst(w);
        ASSERT_FALSE(w.curve().segments().empty()) << c.what;
        ui.messages.clear();
        w.pickColumn(c.x);
        w.pickColumn(c.y);
        EXPECT_FALSE(w.curve().ready()) << c.what;
        EXPECT_TRUE(w.curve().segments().empty()) << c.what;
        // A redraw (a new line size) brings back neither the marks nor the
        // curve: the plot stays white inside its frame.
        child<QSpinBox>(w, "SpinEdit1")->setValue(2);
        const QImage& plot = w.plotImage();
        const QImage inside = plot.copy(plot.rect().adjusted(2, 2, -2, -2));
        EXPECT_EQ(pixelsOtherThan(inside, qRgb(255, 255, 255)), 0) << c.what;

        w.exportAndRun();
        EXPECT_FALSE(QFile::exists(exported())) << c.what;
        EXPECT_TRUE(presentation.edits.empty()) << c.what;
        EXPECT_EQ(ui.messageTexts(), c.messages) << c.what;
    }
}

TEST_F(ImplicitTest, TheVolumeBarSetsTheRadius) {
    veldrinState().gridSize = 64;
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    auto* volume = child<QScrollBar>(w, "ScrollBar1");
    EXPECT_EQ(volume->value(), 10);
    plotFirst(w);
    // 0.01 (1 + 17 * position / (sqrt(5) * 100)).
    EXPECT_DOUBLE_EQ(w.curve().radius(), 0.01 * (1 + 17 * 10 / (std::sqrt(5.0) * 100)));
    const std::size_t small = w.curve().segments().size();
    volume->setValue(100);
    EXPECT_DOUBLE_EQ(w.curve().radius(), 0.01 * (1 + 17 * 100 / (std::sqrt(5.0) * 100)));
    EXPECT_GT(w.curve().segments().size(), small);
}

TEST_F(ImplicitTest, ZoomingRecomputesTheCurveForTheNewView) {
    veldrinState().gridSize = 32;
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    plotFirst(w);
    const auto before = w.curve().points();
    child<QToolButton>(w, "SpinButton1Up")->click(); // zoom in
    const AxisState& a = w.interaction().model().axes;
    ASSERT_EQ(w.curve().points().size(), 5u);
    // The first point (0, 1) in the zoomed view's coordinates.
    EXPECT_DOUBLE_EQ(w.curve().points()[0].x, (0 - a.xMin) / (a.xMax - a.xMin));
    EXPECT_DOUBLE_EQ(w.curve().points()[0].y, (1 - a.yMin) / (a.yMax - a.yMin));
    EXPECT_NE(w.curve().points()[0].x, before[0].x);
}

TEST_F(ImplicitTest, ACancelledInputRemovesTheCurveUntilTheNextPicks) {
    veldrinState().gridSize = 32;
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    plotFirst(w);
    ASSERT_TRUE(w.curve().ready());
    ui.openAnswers.push_back(QString());
    child<QPushButton>(w, "BitBtn4")->click();
    EXPECT_FALSE(w.curve().ready());
    EXPECT_TRUE(w.curve().points().empty());
    EXPECT_EQ(w.fileName(), file);
    // Redraws show the marks without a curve.
    child<QCheckBox>(w, "CheckBox3")->setChecked(true);
    EXPECT_TRUE(w.interaction().model().display.pointRows > 0);

    plotFirst(w);
    EXPECT_TRUE(w.curve().ready());
    EXPECT_EQ(w.curve().points().size(), 5u);
    EXPECT_FALSE(w.curve().segments().empty());
}

TEST_F(ImplicitTest, DensityCurvesAddTheirRowsToTheDisplayList) {
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    plotFirst(w);
    const PlotModel& m = w.interaction().model();
    const auto densityRows = [&] {
        std::map<QString, std::vector<double>> byLine; // line number -> y (x curve) or x (y curve)
        const TextTable& lines = m.display.lines;
        for (int r = 1; r <= m.display.lineCount; ++r) {
            if (lines.cell(9, r) != QStringLiteral("3")) continue;
            EXPECT_EQ(lines.cell(4, r), QStringLiteral("12"));
            EXPECT_EQ(lines.cell(11, r), QStringLiteral("1"));
            byLine[lines.cell(1, r)].push_back(parseNumber(lines.cell(3, r)).value_or(NAN));
        }
        return byLine;
    };
    const auto rows = densityRows();
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<double>& xCurve = rows.begin()->second;
    EXPECT_EQ(xCurve.size(), 1001u);
    EXPECT_EQ(std::next(rows.begin())->second.size(), 1002u);
    // The first row repeats the first sample without the offset of 0.003 of
    // the range; both lie inside the top tenth of the frame the export draws
    // (K = ((423 - 58 - 30) / (423 - 58) + 1) / 2 for the plot side 481).
    const double yRange = m.axes.yMax - m.axes.yMin;
    EXPECT_NEAR(xCurve[0] - xCurve[1], 0.003 * yRange, 1e-12);
    const double k = ((423.0 - 58 - 30) / (423 - 58) + 1) / 2;
    EXPECT_LE(xCurve[0], m.axes.yMin + k * yRange + 1e-12);
    EXPECT_GE(xCurve[0], m.axes.yMin + k * 0.9 * yRange - 1e-12);

    // Unticked: no rows and the bar is off.
    child<QCheckBox>(w, "CheckBox1")->setChecked(false);
    EXPECT_FALSE(child<QScrollBar>(w, "ScrollBar2")->isEnabled());
    EXPECT_TRUE(densityRows().empty());
}

TEST_F(ImplicitTest, ExportWritesThePictureOfTheImplicitWindow) {
    file = root.writeBytes(QStringLiteral("Data/Results/three.plt"), threePointFile());
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    child<QCheckBox>(w, "CheckBox1")->setChecked(false); // no density rows in the golden file
    w.pickColumn(0);
    w.pickColumn(1);
    w.exportAndRun();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    tabulo::testing::expectMatchesGolden(
        exported(), TempRoot::sourceDir() + QStringLiteral("/plot2d/veldrin/tests/golden/IntPresent.prs"),
        [&](const QString& line) {
            QString l = line;
            return l.replace(file, QStringLiteral("{FILE}"));
        });
    ASSERT_EQ(presentation.edits.size(), 1u);
    EXPECT_EQ(presentation.pages.size(), 1u);
    const presentation::PictureReadResult read =
        presentation::readPictureDescription(exported(), presentation::PictureHeader());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(readRtf(read.document.table(presentation::PictureTable::Texts).cell(4, 2)).text.plainText(),
              kAwkwardName);
}

TEST_F(ImplicitTest, EachExportHoldsTheCurveOnce) {
    veldrinState().gridSize = 32;
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    child<QCheckBox>(w, "CheckBox1")->setChecked(false);
    child<QSpinBox>(w, "SpinEdit1")->setValue(3);
    plotFirst(w);
    const std::size_t segments = w.curve().segments().size();
    ASSERT_GT(segments, 0u);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(w.exportPicture(exported()).isEmpty());
        const presentation::PictureReadResult read =
            presentation::readPictureDescription(exported(), presentation::PictureHeader());
        ASSERT_TRUE(read.ok());
        const TextTable& lines = read.document.table(presentation::PictureTable::Lines);
        // One line of two vertices per segment, the last row empty.
        ASSERT_EQ(lines.rowCount(), static_cast<int>(2 * segments) + 2) << pass;
        EXPECT_EQ(read.document.header.lineCount, static_cast<int>(segments)) << pass;
        EXPECT_EQ(lines.cell(11, 1), QStringLiteral("3"));
        EXPECT_EQ(lines.cell(9, 1), QStringLiteral("8"));
        EXPECT_EQ(lines.cell(4, 1), QStringLiteral("12"));
        EXPECT_EQ(lines.cell(1, 1), lines.cell(1, 2));
        EXPECT_NE(lines.cell(1, 2), lines.cell(1, 3));
    }
}

TEST_F(ImplicitTest, ExportedCurveCoordinatesKeepTheirPlaceInANarrowRange) {
    // x from 1234.2 to 1235.1: four digits would put every vertex on a
    // whole unit, more than 1/2000 of the range away.
    EXPECT_EQ(isoCoordinateText(1234.5678, 0.9), QStringLiteral("1234.568"));
    EXPECT_EQ(isoCoordinateText(0.123456, 1.0), QStringLiteral("0.1235"));
    EXPECT_EQ(isoCoordinateText(12345.678, 100000.0), QStringLiteral("1.235E4"));

    file = root.writeBytes(
        QStringLiteral("Data/Results/narrow.plt"),
        plotFileBytes(QStringLiteral("narrow"),
                      {{QStringLiteral("x"), {"1234.2", "1234.5", "1234.8", "1235.1"}},
                       {QStringLiteral("y"), {"1", "3", "2", "4"}}},
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    veldrinState().gridSize = 64;
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    child<QCheckBox>(w, "CheckBox1")->setChecked(false);
    w.pickColumn(0);
    w.pickColumn(1);
    ASSERT_TRUE(w.exportPicture(exported()).isEmpty());
    const PlotModel& m = w.interaction().model();
    const double xRange = m.axes.xMax - m.axes.xMin;
    const std::vector<IsoSegment>& segments = w.curve().segments();
    ASSERT_FALSE(segments.empty());
    const TextTable& lines = m.display.lines;
    // Rows after the marks' drawing: the segments in order, two rows each.
    const int first = m.display.lineRows - static_cast<int>(2 * segments.size()) + 1;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const double exact = xRange * segments[s].from.x + m.axes.xMin;
        const double written = parseNumber(lines.cell(2, first + static_cast<int>(2 * s))).value_or(NAN);
        EXPECT_LE(std::fabs(written - exact), xRange / 2000) << s;
    }
}

TEST_F(ImplicitTest, PrintAndCopyOfTheImplicitWindow) {
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("printed"));
    veldrinState().gridSize = 32;
    TNImplicit w(args(true, true), kScreenHeight);
    w.activate();
    plotFirst(w);
    child<QLineEdit>(w, "Edit2")->setText(QStringLiteral("300"));
    w.print();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    // No job title of its own.
    EXPECT_EQ(ui.printJobs, std::vector<QString>{QString()});
    EXPECT_TRUE(QFile::exists(ui.printFolder + QStringLiteral("/print-1.pdf")));
    w.copy();
    EXPECT_EQ(ui.clipboardImage.size(), QSize(1530, 1530));
    EXPECT_EQ(QImageReader(root.path(QStringLiteral("Data/Results/2D-PlotsTemp.jpg"))).size(),
              QSize(1530, 1530));
}

// "Export and run" into the real picture editor (no stand-in): the curve
// around the plotted points is shown as render_picture draws the exported
// files, and "A-Save", "A-New", "A-Open" bring it back pixel for pixel.
TEST_F(ImplicitTest, ExportOpensTheRealEditorAndTheCurveComesBack) {
    ScopedPresentationLink realPresentation{nullptr};
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    auto trip = driveEditorRoundTrip(root.path(QStringLiteral("Data/Presentation")));
    ui.messageAnswers.push_back(No); // "Save data ?"
    child<QPushButton>(w, "BitBtn2")->click();

    expectThePictureCameBack(*trip);
    EXPECT_TRUE(trip->axisAfterReopen);
    EXPECT_GT(pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), 1000) << "the exported curve shows";
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

// A picture edited and saved in the editor, not packed, is not replaced by
// the next export without a question.
TEST_F(ImplicitTest, ExportAsksBeforeReplacingAnEditedWorkingPicture) {
    TNImplicit w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    expectExportAsksBeforeReplacingAnEditedPicture(ui, root.path(QStringLiteral("Data/Presentation")), 0,
                                                   [&] { child<QPushButton>(w, "BitBtn2")->click(); });
}

} // namespace
