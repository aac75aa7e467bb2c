// The axis titles of the printed page and of the copied picture: measured and
// placed clear of the tick labels and of the plot, inside the page, short
// titles at their usual places.
#include "plot2d/render/PlotPages.h"
#include "plot2d/core/PlotModel.h"
#include "plot2d/tests/PlotFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;

namespace {

// Longley's GNP and employment (five of its rows): seven x and seven y tick
// labels.
PlotModel fittedModel(const QString& xName, const QString& yName) {
    PlotModel m = testfix::pickedModel({"r1", "r2", "r3", "r4", "r5"},
                                       {"234.289", "259.426", "346.999", "444.546", "554.894"},
                                       {"60323", "61122", "64989", "68169", "70551"}, xName, yName);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failed
    // fit the test goes on with the model as it is.
    EXPECT_TRUE(fitAxisRanges(m));
    return m;
}

// The boxes one drawing left in its trace. A title that was never drawn keeps its default empty
// box, which the test checks for.
struct Drawn {
    QSize page;
    std::vector<QRect> labels;
    QRect xTitle, yTitle;
};

// Draws one page, printed or copied, and sorts the traced texts by surface: "page" texts are tick
// labels, "title" texts are axis titles. Titles are told apart by their text alone, so xName and
// yName must differ; with equal names both boxes would land in xTitle and yTitle would stay empty.
Drawn drawPage(bool print, const QString& xName, const QString& yName) {
    PlotModel m = fittedModel(xName, yName);
    PlotRenderer renderer(m);
    PlotPaperInput in;
    in.plotFont = QFont(QStringLiteral("Arial"), 8);
    in.screenHeight = 600;
    in.xTitle = xName;
    in.yTitle = yName;
    RenderTrace trace;
    PrintHeader header;
    header.printerDpi = 600;
    header.date = QStringLiteral("1.2.2024");
    header.time = QStringLiteral("10:11:12");
    header.dataFileName = QStringLiteral("/data/longley.dat");
    const QImage page =
        print ? printPage(renderer, in, header, nullptr, &trace) : copyPage(renderer, in, nullptr, &trace);
    Drawn d;
    d.page = page.size();
    for (const RenderTrace::Text& t : trace.texts) {
        if (t.surface == QLatin1String("page")) d.labels.push_back(t.box);
        if (t.surface != QLatin1String("title")) continue;
        (t.text == xName ? d.xTitle : d.yTitle) = t.box;
    }
    return d;
}

TEST(PlotPagesTest, AxisTitlesLieClearOfTheTickLabelsInsideThePage) {
    const QString longTitle = QStringLiteral("Total Derived Employment in Thousands of Persons");
    struct Case {
        const char* what;
        QString x, y;
    };
    // The long Y title carries the suffix " (Y)" so that drawPage can tell it from the X title.
    const Case cases[] = {
        {"short titles", QStringLiteral("GNP"), QStringLiteral("Employed")},
        {"titles wider than a tick step", QStringLiteral("Unemployment rate"),
         QStringLiteral("GNP deflator")},
        {"long titles", longTitle, longTitle + QStringLiteral(" (Y)")},
        {"a long Y title", QStringLiteral("Year"), longTitle},
    };
    for (const bool print : {true, false}) {
        // Only the printed page has a header above the plot; on the copied picture the plot starts
        // at the top edge.
        const int plotTop = print ? kPrintHeaderHeight : 0;
        // One more than the side, so that the pixels at both ends of the plot's range count as
        // plot.
        const QRect plot(kPlotBitmapLeft, plotTop, kPlotBitmapSide + 1, kPlotBitmapSide + 1);
        for (const Case& c : cases) {
            const std::string what = std::string(print ? "print, " : "copy, ") + c.what;
            const Drawn d = drawPage(print, c.x, c.y);
            // Without labels the overlap loop below would pass without testing anything.
            ASSERT_FALSE(d.labels.empty()) << what;
            const QRect page(QPoint(0, 0), d.page);
            for (const QRect& title : {d.xTitle, d.yTitle}) {
                // An empty box must stop the test here, since a null QRect intersects nothing and
                // would pass the overlap checks.
                ASSERT_FALSE(title.isEmpty()) << what;
                EXPECT_TRUE(page.contains(title)) << what;
                EXPECT_FALSE(title.intersects(plot)) << what;
                for (const QRect& label : d.labels)
                    EXPECT_FALSE(title.intersects(label)) << what;
            }
            EXPECT_FALSE(d.xTitle.intersects(d.yTitle)) << what;
            // The X title ends where the plot ends, below its labels.
            EXPECT_EQ(d.xTitle.right() + 1,
                      kPlotBitmapLeft + kPlotBitmapSide - (print ? 0 : kPlotBitmapLeft / 8))
                << what;
        }
    }
    // Short Y titles keep their places: beside the plot's top, left of it.
    const Drawn printed = drawPage(true, QStringLiteral("GNP"), QStringLiteral("Employed"));
    const int h = printed.yTitle.height();
    // The printed title starts 13 % of the plot side left of the plot and one title height below
    // the plot's top.
    EXPECT_EQ(printed.yTitle.topLeft(),
              QPoint(kPlotBitmapLeft - kPlotBitmapSide * 13 / 100, kPrintHeaderHeight + h));
    const Drawn copied = drawPage(false, QStringLiteral("GNP"), QStringLiteral("Employed"));
    // The copied title is fixed by its right edge instead, a fifth of the left margin before the
    // plot. QRect::right() is the last pixel inside the box, hence the + 1.
    EXPECT_EQ(copied.yTitle.right() + 1, kPlotBitmapLeft - kPlotBitmapLeft / 5);
    EXPECT_EQ(copied.yTitle.top(), copied.yTitle.height());
}

} // namespace
