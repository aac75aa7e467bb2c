// The digitiser as a user sees it on an X server (xvfb-run): a plot picture
// turned by a few degrees, calibrated, a few points picked and the eye aimed
// at the next one. The window is saved as "FromPlot.png" in the folder named
// by TABULO_TEST_OUTPUT (the build's test output).

#include "../FromPlotFixture.h"

#include <QDir>

using namespace tabulo;
using namespace tabulo::digitizer;
using tabulo::digitizer::testing::FromPlotFixture;
using tabulo::digitizer::testing::plotPicture;

namespace {

class FromPlotScreenshot : public FromPlotFixture {
protected:
    int screenHeight() const override { return 900; }
};

TEST_F(FromPlotScreenshot, TurnedPlotWithPickedPoints) {
    // A scan slightly askew: the plot turned clockwise by 2 degrees on
    // white paper.
    const QImage plot = plotPicture(1000, 750);
    QImage askew(plot.size(), QImage::Format_RGB32);
    askew.fill(Qt::white);
    {
        QPainter painter(&askew);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(500, 375);
        painter.rotate(2);
        painter.drawImage(QPoint(-500, -375), plot);
    }
    load(savePicture(QStringLiteral("Data/scan.jpg"), askew, "JPEG"));
    ASSERT_TRUE(window->plotView().isLoaded());

    // Turned back: the turn slider left of rest turns counter-clockwise.
    // Its 250 pixels of travel that way stand for just under 10 degrees:
    // 51 pixels turn by 2 degrees.
    QWidget* turn = child("RotateLabel2");
    const int mid = turn->width() / 2;
    const int p = window->geometry().p;
    drag(turn, Qt::LeftButton, {QPoint(mid, 3), QPoint(mid - 51, 3)});
    EXPECT_EQ(window->plotView().angle(), 20);

    edit("Edit1")->setText(QStringLiteral("Time"));
    enter(edit("Edit1"));
    edit("Edit2")->setText(QStringLiteral("Signal"));
    enter(edit("Edit2"));
    calibrate(QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("10"));
    const QPoint points[] = {{p / 5, p / 3}, {p * 2 / 5, p / 2}, {p * 3 / 5, p * 2 / 3}};
    int i = 1;
    for (QPoint at : points)
        pick(QStringLiteral("point %1").arg(i++), at, at);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(window->table().cell(1, 3).isEmpty());

    // Aiming at the fourth point: the eye and the live coordinates show.
    edit("Edit3")->setText(QStringLiteral("point 4"));
    mouse(view(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(p * 3 / 4, p / 2));
    mouse(view(), QEvent::MouseMove, Qt::LeftButton, QPoint(p * 4 / 5, p / 2));
    EXPECT_TRUE(window->eyeShown());

    const QString folder = qEnvironmentVariable("TABULO_TEST_OUTPUT");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/FromPlot.png"), "PNG"));
    }
    mouse(view(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(p * 4 / 5, p / 2));
}

} // namespace
