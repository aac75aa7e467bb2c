// The plot windows' files without a window: the JPEG name left on closing,
// the text table of the export with overlay labels, the escaped names in the
// rich-text titles and labels, and where the printed page lands.

#include "plot2d/core/PlotExport.h"
#include "plot2d/core/LineOverlays.h"
#include "plot2d/render/PlotPages.h"
#include "presentation/core/PictureStyles.h"
#include "shared/core/NumberParse.h"

#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;

namespace {

TEST(PlotExport, TheClosingJpegIsNamedAfterTheDataFile) {
    // Every ".plt", then every ".dat" goes, as written (upper case stays).
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Results/my.plt.dat", "my.jpg"},
        {"/data/Results/plot.PLT", "plot.PLT.jpg"},
        {"/data/x.dat.plt", "x.jpg"},
        {"scores.plt", "scores.jpg"},
        {"/data/a.platform.plt", "a.platform.jpg"},
        {"/data/.dat", ".jpg"},
    };
    for (const auto& [file, jpeg] : cases)
        EXPECT_EQ(plotJpegName(QString::fromLatin1(file)), QString::fromLatin1(jpeg)) << file;
}

TEST(PlotExport, TheTextTableHoldsTheTitlesAndTheOverlayLabels) {
    PlotExportInput in;
    in.axes.xMin = 0;
    in.axes.xMax = 10;
    in.axes.yMin = -1;
    in.axes.yMax = 1;
    in.xName = QStringLiteral("x");
    in.yName = QStringLiteral("y");
    DisplayList d;
    d.reset();
    EXPECT_EQ(plotExportTextCount(d), 2);
    EXPECT_EQ(plotExportTables(in, d).texts.rowCount(), 3);

    for (const char* label : {"one", "two", "three"})
        d.addText(QStringLiteral("1"), QStringLiteral("0"), overlayLabelRtf(QString::fromLatin1(label)));
    EXPECT_EQ(plotExportTextCount(d), 5);
    EXPECT_EQ(plotExportHeader(in, d)[5], QStringLiteral("5"));
    const PlotExportTables t = plotExportTables(in, d);
    ASSERT_EQ(t.texts.rowCount(), 6);
    EXPECT_EQ(t.texts.cell(2, 1), QStringLiteral("9.5"));              // 10 - 10 / 20
    EXPECT_EQ(t.texts.cell(3, 2), QStringLiteral("0.91304347826087")); // 1 - 2 / 23 to 15 digits
    EXPECT_EQ(t.texts.cell(4, 5), overlayLabelRtf(QStringLiteral("three")));
    // Cleared labels leave the two titles.
    d.clearOverlayTexts();
    EXPECT_EQ(plotExportTables(in, d).texts.rowCount(), 3);
}

TEST(PlotExport, NamesEnterTheRichTextEscaped) {
    const QString name = QStringLiteral("a{b}\\c \u010D");
    EXPECT_EQ(
        plotTitleRtf(name, PlotWindowKind::Plot),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*"
                       "\\fname Arial;}Arial CE;}}{\\colortbl ;\\red0\\green0\\blue0;}\\deflang1029\\pard"
                       "\\plain\\f0\\fs18\\ a\\{b\\}\\\\c \\'e8\\par }"));
    EXPECT_EQ(
        plotTitleRtf(name, PlotWindowKind::Implicit),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*"
                       "\\fname Arial;}Arial CE;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1029\\pard"
                       "\\plain\\f0\\fs14 a\\{b\\}\\\\c \\'e8\\par }"));
    EXPECT_TRUE(overlayLabelRtf(QStringLiteral("{x}")).endsWith(QStringLiteral("\\fs18 \\{x\\}\\par }")));
}

// The picture editor labels an exported axis from its ends and its
// divisions: a label that belongs on zero reads zero there as on the plot.
// Michaelis-Menten substrate concentrations 0.02 .. 1.1 give the axis
// -0.2 .. 1.4 in 8 divisions, whose first label read "-2.8E-17". Expected:
// the tick values counted by hand, in the export's two-digit form.
TEST(PlotExport, TheEditorLabelsAnExportedAxisTruly) {
    const struct {
        double min, max;
        QStringList labels;
    } cases[] = {
        {0.02, 1.1, {"0.0E+00", "2.0E-01", "4.0E-01", "6.0E-01", "8.0E-01", "1.0E+00", "1.2E+00"}},
        {-0.75,
         0.75,
         {"-8.0E-01", "-6.0E-01", "-4.0E-01", "-2.0E-01", "0.0E+00", "2.0E-01", "4.0E-01", "6.0E-01",
          "8.0E-01"}},
        // The axis -3e-5 .. 1.5e-5 in 9 divisions; "3.4E-21" where 0 belongs.
        {-2.45e-5,
         9.3e-6,
         {"-2.5E-05", "-2.0E-05", "-1.5E-05", "-1.0E-05", "-5.0E-06", "0.0E+00", "5.0E-06", "1.0E-05"}},
        {1.5, 7.7, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        PlotExportInput in;
        AxisState& a = in.axes;
        a.xScale = a.yScale = NiceAxisScale(c.min, c.max);
        a.xMin = a.yMin = a.xScale.axisMin();
        a.xMax = a.yMax = a.xScale.axisMax();
        in.plotSide = 800;
        DisplayList d;
        d.reset();
        const QStringList header = plotExportHeader(in, d);
        for (int line : {7, 11}) { // X, then Y: lines 7, 8, 30, 36 and 11, 12, 31, 37
            const bool x = line == 7;
            const double min = *parseNumber(header[line - 1]), max = *parseNumber(header[line]);
            const int divisions = header[x ? 29 : 30].toInt();
            const int digits = header[x ? 35 : 36].toInt();
            // A new picture draws a box: no label at either end.
            const presentation::AxisLabels labels =
                presentation::axisLabels(min, max, divisions, divisions - 1, false, digits, false);
            EXPECT_EQ(labels.texts, c.labels);
        }
    }
}

TEST(PlotPages, ThePrintedPageIs18AndAHalfCentimetresWide) {
    // Round(dpi * (2100 / 25.4) / 210) from the printable corner; the page's
    // 1530 x 2142 pixels at dpi / 210 printer pixels each.
    EXPECT_EQ(printTargetRect(600), QRect(236, 236, 4371, 6120));
    EXPECT_EQ(printTargetRect(300), QRect(118, 118, 2186, 3060));
    EXPECT_EQ(printTargetRect(210), QRect(83, 83, 1530, 2142));
}

} // namespace
