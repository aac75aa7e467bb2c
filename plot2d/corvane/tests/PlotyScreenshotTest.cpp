// The plot window on a bundled sample data set: Iris petal width against
// petal length as circles with the smoothing spline and the cross-hair.
// With TABULO_PLOTY_SCREENSHOT set to a PNG path the window is saved there
// (run under xvfb-run to see it as a user would).

#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/corvane/ui/TNPlot.h"

#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

TEST(PlotyScreenshot, IrisWithSplineCurve) {
    ScriptedUiServices ui;
    const QString iris = TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/Iris.dat");
    ASSERT_TRUE(QFile::exists(iris)) << iris.toStdString();
    plotySession() = PlotySession();

    PlotyArgs args;
    args.progDir = TempRoot::sourceDir() + QStringLiteral("/package/");
    args.fileName = iris;
    args.resultsDir = QStringLiteral("Results");
    args.allowInput = true;
    TNPlot w(args);
    w.setWindowState(Qt::WindowNoState);
    w.resize(1600, 1200);
    w.show();
    ASSERT_TRUE(w.readOk());

    w.pickColumn(2);                                                              // X: PetalLength
    w.pickColumn(3);                                                              // Y: PetalWidth
    w.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);       // Connect
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->setChecked(true); // Curve
    EXPECT_TRUE(ui.messages.empty());

    // 101 spline samples in the display list: the first tagged "21".
    const TextTable& lines = w.interaction().model().display.lines;
    int samples = 0;
    for (int r = 1; r < lines.rowCount(); ++r)
        if (lines.cell(4, r) == QStringLiteral("21") || lines.cell(4, r) == QStringLiteral("22")) ++samples;
    EXPECT_EQ(samples, 101);

    // The cross-hair on flower 119 (virginica: petal length 6.9, width 2.3),
    // and a left click there, which in Curve mode takes the point for
    // dragging.
    w.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->setChecked(true);
    const PlotModel& m = w.interaction().model();
    const AxisState& a = m.axes;
    const int x = MapX(m.plotRect, (6.9 - a.xMin) / (a.xMax - a.xMin)).value();
    const int y = w.plotImage().height() - MapY(m.plotRect, (2.3 - a.yMin) / (a.yMax - a.yMin)).value();
    w.plotMouseMove(Qt::NoButton, QPoint(x, y));
    w.plotMouseDown(Qt::LeftButton, QPoint(x, y));
    EXPECT_EQ(w.pointRow(), 119);
    EXPECT_EQ(w.pointCol(), 4);
    EXPECT_TRUE(w.interaction().dragActive());
    w.plotMouseUp(Qt::LeftButton, QPoint(x, y));

    const QString out = qEnvironmentVariable("TABULO_PLOTY_SCREENSHOT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(w.grab().save(out, "PNG"));
    }
}
