// The digitiser window driven as a user drives it: loading pictures, the
// sliders and panning, the axis markers, picking into the table, the
// instructions, and "Save Data".

#include "FromPlotFixture.h"

#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/ui/HelpRouter.h"

#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

using namespace tabulo;
using namespace tabulo::digitizer;
using tabulo::digitizer::testing::FromPlotFixture;
using tabulo::digitizer::testing::plotPicture;

namespace {

class FromPlotWindow : public FromPlotFixture {};

TEST_F(FromPlotWindow, StartsWithABlackViewAndOnlyTheLoadButton) {
    EXPECT_EQ(window->instruction(), QStringLiteral("Load PlotPict"));
    EXPECT_TRUE(child("Panel4")->isVisible());
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(child("GroupBox3")->isVisible());
    EXPECT_FALSE(child("Panel2")->isVisible());
    EXPECT_FALSE(child("TopLabel")->isVisible());
    EXPECT_FALSE(child<QPushButton>("BitBtn3")->isEnabled());
    EXPECT_EQ(window->table().rowCount(), 501);
    EXPECT_EQ(panel()->geometry(), QRect(272, 6, 516, 516));
    EXPECT_EQ(view()->geometry(), QRect(78, 62, 412, 412));
    EXPECT_EQ(nearestHelpContext(edit("Edit3")), 525);
}

TEST_F(FromPlotWindow, LoadingALandscapePictureFillsTheUpperHalf) {
    QImage red(800, 400, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    load(savePicture(QStringLiteral("Data/wide.bmp"), red, "BMP"));
    ASSERT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.openRequests.at(0).title, QStringLiteral("Loading of plot"));
    EXPECT_EQ(ui.openRequests.at(0).fileName, progDir + QStringLiteral("Data/*.bmp"));
    EXPECT_TRUE(ui.openRequests.at(0).filters.at(0).contains(QStringLiteral("*.jpeg")));

    const PlotView& plot = window->plotView();
    ASSERT_TRUE(plot.isLoaded());
    EXPECT_EQ(plot.source().size(), QSize(412, 412));
    // 400 * 412 / 800 = 206 rows of picture, then white.
    EXPECT_EQ(plot.source().pixel(0, 205), qRgb(255, 0, 0));
    EXPECT_EQ(plot.source().pixel(411, 205), qRgb(255, 0, 0));
    EXPECT_EQ(plot.source().pixel(0, 206), qRgb(255, 255, 255));
    EXPECT_EQ(plot.source().pixel(411, 411), qRgb(255, 255, 255));
    // Zoom 1, no turn, no pan: the view shows the square as it is.
    EXPECT_EQ(plot.zoom(), 1.0);
    EXPECT_EQ(plot.angle(), 0);
    EXPECT_EQ(plot.buffer(), plot.source());

    EXPECT_FALSE(child("Panel4")->isVisible());
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(child("Panel3")->isVisible());
    EXPECT_TRUE(child("RightEdit")->isVisible());
    EXPECT_EQ(window->instruction(), QStringLiteral("Set x-ColName"));
    EXPECT_EQ(window->focusWidget(), edit("Edit1"));
    EXPECT_EQ(window->table().rowCount(), 500);
    EXPECT_EQ(window->table().cell(1, 0), QStringLiteral("x-Axis"));
    EXPECT_EQ(window->table().cell(2, 0), QStringLiteral("y-Axis"));
    EXPECT_EQ(window->currentRow(), 1);
}

TEST_F(FromPlotWindow, PicturesAreReadByTheirContent) {
    const QImage plot = plotPicture(300, 200);
    struct Case {
        const char* file;
        const char* format;
    };
    const Case cases[] = {
        {"Data/scan.JPEG", "JPEG"},     // not the ".JPG" spelling
        {"Data/x.bmp/plot.png", "PNG"}, // a folder whose name looks like a bitmap
        {"Data/misnamed.gif", "BMP"},   // the extension lies
        {"Data/noextension", "PNG"},
    };
    for (const Case& c : cases) {
        load(savePicture(QString::fromLatin1(c.file), plot, c.format));
        EXPECT_TRUE(ui.messages.empty()) << c.file;
        ASSERT_TRUE(window->plotView().isLoaded()) << c.file;
        // 200 * 412 / 300 = 274.67 -> 275 rows of picture; the x axis (row
        // 179 of 200) near row 246.
        const QImage& square = window->plotView().source();
        EXPECT_EQ(square.pixel(5, 280), qRgb(255, 255, 255)) << c.file;
        int darkest = 255;
        for (int y = 240; y <= 252; ++y)
            darkest = std::min(darkest, qGray(square.pixel(100, y)));
        EXPECT_LT(darkest, 128) << c.file;
    }
}

TEST_F(FromPlotWindow, AnUnreadableFileKeepsPictureViewAndTable) {
    loadPlot();
    calibrate();
    pick(QStringLiteral("p1"), QPoint(206, 206), QPoint(206, 206));
    drag(child("RotateLabel2"), Qt::LeftButton, {QPoint(10, 5), QPoint(40, 5)});
    drag(view(), Qt::RightButton, {QPoint(100, 100), QPoint(120, 90)});
    const QImage source = window->plotView().source();
    const int angle = window->plotView().angle();
    ASSERT_NE(angle, 0);

    const QString broken = root.writeBytes(QStringLiteral("Data/broken.bmp"), "BM not really a bitmap");
    ui.messageAnswers = {No}; // "Save data ?" for the point picked
    load(broken);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save data ?"));
    EXPECT_TRUE(ui.messages[1].text.contains(broken));
    EXPECT_EQ(window->plotView().source(), source);
    EXPECT_EQ(window->plotView().angle(), angle);
    EXPECT_EQ(window->plotView().pan(), QPoint(20, -10));
    EXPECT_EQ(window->table().cell(0, 1), QStringLiteral("p1"));
    EXPECT_EQ(window->table().cell(1, 1), QStringLiteral("5.00E+01"));

    // A cancelled dialog changes nothing either.
    ui.messageAnswers = {No};
    window->loadPlotPicture();
    EXPECT_EQ(window->plotView().source(), source);
}

TEST_F(FromPlotWindow, APictureBeyondTheReadersLimitIsRefusedWithItsSize) {
    // A bitmap is read whole: with a 1 MB limit 700 x 700 pixels are too many,
    // while a JPEG of the same size is decoded at the view's size.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QImage big = plotPicture(700, 700);
    load(savePicture(QStringLiteral("Data/big.bmp"), big, "BMP"));
    load(savePicture(QStringLiteral("Data/big.jpg"), big, "JPEG"));
    QImageReader::setAllocationLimit(limit);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("The picture ") +
                                       root.path(QStringLiteral("Data/big.bmp")) +
                                       QStringLiteral(" is too large to read (700 x 700 pixels); save it "
                                                      "smaller or as JPEG."));
    EXPECT_TRUE(window->plotView().isLoaded());
}

// The sliders dragged to the ends of their travel on a 1600 x 1200 screen,
// where they are largest against the view.
class LargeScreenFromPlotWindow : public FromPlotFixture {
protected:
    int screenHeight() const override { return 1200; }

    // A slider at the end of its travel is seen whole: inside the panel,
    // within the view's extent along its travel, clear of the other
    // slider's row or column.
    void expectSeenWhole(const QWidget* slider) const {
        const DigitiserLayout& l = window->geometry();
        const QRect r = slider->geometry();
        EXPECT_TRUE(panel()->rect().contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (slider->objectName() == QLatin1String("Panel2")) {
            EXPECT_GT(r.top(), l.view.top);
            EXPECT_LT(r.bottom(), l.view.bottom());
            EXPECT_GE(r.top(), l.turnSlider.bottom()); // below the Rotate row
        } else {
            EXPECT_GT(r.left(), l.view.left);
            EXPECT_LT(r.right(), l.view.right());
            EXPECT_LT(r.right(), l.zoomSlider.left); // left of the Zoom column
        }
    }
};

TEST_F(LargeScreenFromPlotWindow, ZoomSliderRunsFromJustUnderOneAndAHalfToJustOverAHalf) {
    loadPlot();
    QWidget* slider = child("Panel2");
    QWidget* label = child("ZoomLabel4");
    const int rest = slider->y();

    mouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 0));
    EXPECT_EQ(window->plotView().zoom(), 1.0);
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(3, -5000));
    const double top = window->plotView().zoom();
    EXPECT_LT(top, 1.5);
    EXPECT_GT(top, 1.48);
    // The picture is larger than the view: no black border.
    EXPECT_NE(window->plotView().buffer().pixel(0, 0), qRgb(0, 0, 0));
    expectSeenWhole(slider);
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(3, 5000));
    const double bottom = window->plotView().zoom();
    EXPECT_GT(bottom, 0.5);
    EXPECT_LT(bottom, 0.52);
    EXPECT_EQ(window->plotView().buffer().pixel(0, 0), qRgb(0, 0, 0));
    expectSeenWhole(slider);
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(3, rest - slider->y()));
    EXPECT_EQ(window->plotView().zoom(), 1.0);
    mouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 0));
    // Released, the slider no longer follows.
    mouse(label, QEvent::MouseMove, Qt::NoButton, QPoint(3, -50));
    EXPECT_EQ(slider->y(), rest);
}

TEST_F(LargeScreenFromPlotWindow, TurnSliderTurnsJustUnderTenDegreesEitherWay) {
    loadPlot();
    QWidget* label = child("RotateLabel2");
    const int mid = label->width() / 2;
    // Angles in tenths of a degree.
    mouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(mid, 3));
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(mid + 5000, 3));
    EXPECT_LE(window->plotView().angle(), -95);
    EXPECT_GT(window->plotView().angle(), -100);
    expectSeenWhole(child("Panel3"));
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(mid - 5000, 3));
    EXPECT_GE(window->plotView().angle(), 95);
    EXPECT_LT(window->plotView().angle(), 100);
    expectSeenWhole(child("Panel3"));
    mouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(mid, 3));
}

TEST_F(FromPlotWindow, TurnSliderTurnsOnlyWhenTheAngleChangesAndBackAtRestIsUnturned) {
    loadPlot();
    QWidget* slider = child("Panel3");
    QWidget* label = child("RotateLabel2");
    const int mid = label->width() / 2;
    const int rest = slider->x();

    mouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(mid, 3));
    EXPECT_EQ(slider->x(), rest);
    // 40 pixels right of rest, of the 166 to the end of the travel that
    // stand for 202 of the 412-pixel view: -round(200 * 48.7 / 412) = -24
    // tenths.
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(mid + 40, 3));
    EXPECT_EQ(window->plotView().angle(), -24);
    EXPECT_EQ(window->plotView().turnCount(), 1);
    const QSize turned = window->plotView().turned().size();
    EXPECT_GT(turned.width(), 412);
    // Clockwise: the source's top-left corner comes down from the top
    // edge, so the turned picture's top-left corner is black.
    EXPECT_EQ(window->plotView().turned().pixel(0, 0), qRgb(0, 0, 0));
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(mid, 3));
    EXPECT_EQ(window->plotView().turnCount(), 1);
    mouse(label, QEvent::MouseMove, Qt::LeftButton, QPoint(mid - 40, 3));
    EXPECT_EQ(window->plotView().angle(), 0);
    EXPECT_EQ(slider->x(), rest);
    EXPECT_EQ(window->plotView().turned(), window->plotView().source());
    EXPECT_EQ(window->plotView().buffer(), window->plotView().source());
    mouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(mid, 3));
}

TEST_F(FromPlotWindow, PanningAddsUpAndASecondLoadStartsFromZero) {
    loadPlot();
    drag(view(), Qt::RightButton, {QPoint(100, 100), QPoint(130, 90)});
    EXPECT_EQ(window->plotView().pan(), QPoint(30, -10));
    EXPECT_EQ(window->panBase(), QPoint(30, -10));
    mouse(view(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(50, 50));
    EXPECT_EQ(view()->cursor().shape(), Qt::SizeAllCursor);
    mouse(view(), QEvent::MouseMove, Qt::RightButton, QPoint(60, 60));
    EXPECT_EQ(window->plotView().pan(), QPoint(40, 0));
    mouse(view(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(60, 60));
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    // The picture moved right by 40 pixels: the view's left strip is black.
    EXPECT_EQ(window->plotView().buffer().pixel(39, 200), qRgb(0, 0, 0));

    loadPlot();
    EXPECT_EQ(window->plotView().pan(), QPoint(0, 0));
    EXPECT_EQ(window->panBase(), QPoint(0, 0));
    drag(view(), Qt::RightButton, {QPoint(10, 10), QPoint(15, 17)});
    EXPECT_EQ(window->plotView().pan(), QPoint(5, 7));
}

TEST_F(FromPlotWindow, MarkersSetTheMarksAtTheirGuides) {
    loadPlot();
    const Box v = window->geometry().view;
    // Pressed beyond the view's edge: the marker sits on the edge, the mark
    // is the edge minus the guide's width (2) or height plus 1 (3).
    dragMarker("LeftLabel", {QPoint(v.left - 40, v.bottom() + 5)});
    EXPECT_EQ(window->marks().uL, -2);
    dragMarker("RightLabel", {QPoint(v.right() + 40, v.bottom() + 5)});
    EXPECT_EQ(window->marks().uR, 412 - 2);
    dragMarker("TopLabel", {QPoint(v.left - 5, v.top - 30)});
    EXPECT_EQ(window->marks().vT, -3);
    dragMarker("BottomLabel", {QPoint(v.left - 5, v.bottom() + 30)});
    EXPECT_EQ(window->marks().vB, 412 - 3);

    // Inside the view: the guide shows while dragging, the value box takes
    // the focus and follows, the mark is the release point minus the guide.
    QWidget* marker = child("LeftLabel");
    mouse(marker, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(v.left + 100, 0) - marker->pos());
    EXPECT_TRUE(child("Bevel2")->isVisible());
    EXPECT_EQ(window->focusWidget(), edit("LeftEdit"));
    mouse(marker, QEvent::MouseMove, Qt::LeftButton, QPoint(v.left + 150, 0) - marker->pos());
    // Beyond the edge a move leaves the marker where it was.
    mouse(marker, QEvent::MouseMove, Qt::LeftButton, QPoint(v.right() + 10, 0) - marker->pos());
    mouse(marker, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(v.right() + 10, 0) - marker->pos());
    EXPECT_FALSE(child("Bevel2")->isVisible());
    EXPECT_EQ(window->marks().uL, 148);
    EXPECT_EQ(edit("LeftEdit")->geometry().center().x(), marker->geometry().center().x());

    // A second load keeps the marks.
    loadPlot();
    EXPECT_EQ(window->marks().uL, 148);
}

// The centres of the red dots of the view, left to right: each dot's red
// pixels gathered by a flood fill.
std::vector<QPointF> redDots(const QImage& view) {
    const auto red = [&](int x, int y) {
        const QRgb c = view.pixel(x, y);
        return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
    };
    std::vector<QPointF> dots;
    std::vector<bool> seen(std::size_t(view.width() * view.height()), false);
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            if (seen[std::size_t(y * view.width() + x)] || !red(x, y)) continue;
            std::vector<QPoint> todo{{x, y}};
            seen[std::size_t(y * view.width() + x)] = true;
            double sx = 0, sy = 0;
            int n = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                sx += p.x();
                sy += p.y();
                ++n;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= view.width() || q.y() >= view.height()) continue;
                    if (seen[std::size_t(q.y() * view.width() + q.x())] || !red(q.x(), q.y())) continue;
                    seen[std::size_t(q.y() * view.width() + q.x())] = true;
                    todo.push_back(q);
                }
            }
            dots.emplace_back(sx / n, sy / n);
        }
    std::sort(dots.begin(), dots.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    return dots;
}

// The calibration stays with the picture: the same dots read the same values
// before and after the picture is zoomed, turned and shifted, each dot
// picked where the view shows it (found in the view's pixels), and the marks
// move with the picture. The plot: x = (px - 100) / 60 and y = (700 - py) /
// 100 in the pixels of an 800 x 800 picture, which the 412-pixel view shows
// at 412 / 800; the marks stay at their start, view pixels 41 and 371, whose
// values are typed in.
TEST_F(FromPlotWindow, ZoomTurnAndShiftChangeNoValueRead) {
    const double scale = 800.0 / 412;
    const auto pictureX = [&](double u) { return ((u + 0.5) * scale - 0.5 - 100) / 60; };
    const auto pictureY = [&](double v) { return (700 - ((v + 0.5) * scale - 0.5)) / 100; };
    struct Dot {
        double x, y;
    };
    const Dot dots[] = {{1.5, 5.2}, {4.8, 3.9}, {9.6, 2.8}};
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 0, 0));
        for (const Dot& d : dots)
            painter.drawEllipse(QPointF(100 + 60 * d.x, 700 - 100 * d.y), 7, 7);
        // A tick under the left mark (view pixel 41 is picture column 80).
        painter.fillRect(QRect(78, 700, 5, 100), Qt::black);
    }
    load(savePicture(QStringLiteral("Data/dots.png"), picture, "PNG"));
    const auto text = [](double v) { return QString::number(v, 'f', 9); };
    calibrate(text(pictureY(41)), text(pictureY(371)), text(pictureX(41)), text(pictureX(371)));
    // A view pixel's worth of each axis at the view's start.
    const double pixelX = scale / 60, pixelY = scale / 100;

    const auto readDots = [&](const char* state) {
        SCOPED_TRACE(state);
        const std::vector<QPointF> seen = redDots(window->plotView().buffer());
        ASSERT_EQ(seen.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const QPoint at = seen[std::size_t(i)].toPoint();
            const int row = window->currentRow();
            pick(QStringLiteral("p"), at, at);
            ASSERT_EQ(window->currentRow(), row + 1)
                << ui.messageTexts().join(QLatin1Char('|')).toStdString();
            const double x = window->table().cell(1, row).toDouble();
            const double y = window->table().cell(2, row).toDouble();
            EXPECT_NEAR(x, dots[i].x, pixelX) << "dot " << i;
            EXPECT_NEAR(y, dots[i].y, pixelY) << "dot " << i;
        }
    };
    readDots("as loaded");

    // Zoom up by 50 pixels.
    QWidget* zoom = child("ZoomLabel4");
    drag(zoom, Qt::LeftButton, {QPoint(3, 0), QPoint(3, -50)});
    ASSERT_GT(window->plotView().zoom(), 1.1);
    readDots("zoomed");
    // The left mark moved with the picture: it stands on the tick.
    const QImage& zoomed = window->plotView().buffer();
    double tick = 0;
    int dark = 0;
    for (int x = 0; x < zoomed.width() / 2; ++x)
        if (qGray(zoomed.pixel(x, zoomed.height() - 20)) < 100) {
            tick += x;
            ++dark;
        }
    ASSERT_GT(dark, 0);
    tick /= dark;
    EXPECT_NEAR(window->marks().uL, tick, 1.0);
    EXPECT_NEAR(child("LeftLabel")->geometry().center().x() - window->geometry().view.left - 2, tick, 1.5);

    // Turned by 2.4 degrees, and shifted.
    QWidget* turn = child("RotateLabel2");
    const int mid = turn->width() / 2;
    drag(turn, Qt::LeftButton, {QPoint(mid, 3), QPoint(mid + 40, 3)});
    ASSERT_EQ(window->plotView().angle(), -24);
    readDots("zoomed and turned");
    drag(view(), Qt::RightButton, {QPoint(100, 100), QPoint(80, 115)});
    readDots("zoomed, turned and shifted");
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FromPlotWindow, PickingFillsRowsAndStopsUntilTheNextName) {
    loadPlot();
    calibrate();
    // Blanks are no name: no eye, no pick.
    edit("Edit3")->setText(QStringLiteral("   "));
    EXPECT_FALSE(window->pickingAllowed());
    mouse(view(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(206, 206));
    EXPECT_FALSE(window->eyeShown());

    edit("Edit3")->setText(QStringLiteral("p1"));
    EXPECT_TRUE(window->pickingAllowed());
    EXPECT_TRUE(child("Label5")->isVisible());
    mouse(view(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(206, 206));
    EXPECT_TRUE(window->eyeShown());
    EXPECT_EQ(view()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(child("OkoBevelDira")->geometry(), QRect(199, 199, 15, 15));
    EXPECT_EQ(child("OkoLevyBevel")->geometry(), QRect(0, 206, 199, 1));
    mouse(view(), QEvent::MouseMove, Qt::LeftButton, QPoint(41, 371));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("x = 0.00E+00"));
    EXPECT_EQ(child<QLabel>("Label6")->text(), QStringLiteral("y = 0.00E+00"));
    mouse(view(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(206, 41));
    EXPECT_FALSE(window->eyeShown());
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->table().cell(0, 1), QStringLiteral("p1"));
    EXPECT_EQ(window->table().cell(1, 1), QStringLiteral("5.00E+01"));
    EXPECT_EQ(window->table().cell(2, 1), QStringLiteral("1.00E+02"));
    EXPECT_EQ(grid()->model()->index(0, 1).data().toString(), QStringLiteral("5.00E+01"));
    // The name box is empty, the coordinates hidden, and a click does
    // nothing until the next name.
    EXPECT_TRUE(edit("Edit3")->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), edit("Edit3"));
    EXPECT_FALSE(child("Label5")->isVisible());
    EXPECT_EQ(window->currentRow(), 2);
    EXPECT_EQ(window->instruction(), QStringLiteral("Set RowName"));
    EXPECT_TRUE(child<QPushButton>("BitBtn3")->isEnabled());
    mouse(view(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 100));
    EXPECT_FALSE(window->eyeShown());

    // Released outside the view: the line goes on.
    pick(QStringLiteral("p2"), QPoint(10, 10), QPoint(-289, 701));
    EXPECT_EQ(window->table().cell(1, 2), QStringLiteral("-1.00E+02"));
    EXPECT_EQ(window->table().cell(2, 2), QStringLiteral("-1.00E+02"));
}

TEST_F(FromPlotWindow, BadValuesAndCoincidingMarksRecordNothing) {
    loadPlot();
    calibrate(QStringLiteral("100"), QStringLiteral("zero"));
    pick(QStringLiteral("p1"), QPoint(206, 206), QPoint(206, 206));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("'zero' is not a valid floating point value"));
    EXPECT_TRUE(window->table().cell(1, 1).isEmpty());
    EXPECT_EQ(window->currentRow(), 1);

    calibrate();
    const Box v = window->geometry().view;
    dragMarker("LeftLabel", {QPoint(v.left + 200, v.bottom() + 5)});
    dragMarker("RightLabel", {QPoint(v.left + 200, v.bottom() + 5)});
    mouse(view(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(50, 50));
    mouse(view(), QEvent::MouseMove, Qt::LeftButton, QPoint(60, 60));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("x = "));
    mouse(view(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(60, 60));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Axis marks coincide"));
    EXPECT_TRUE(window->table().cell(1, 1).isEmpty());
    EXPECT_FALSE(window->eyeShown());
}

TEST_F(FromPlotWindow, ColumnNamesAreTypedWholeAndEnterMovesOn) {
    loadPlot();
    edit("Edit1")->selectAll();
    type(edit("Edit1"), QStringLiteral("Time"));
    EXPECT_EQ(window->table().cell(1, 0), QStringLiteral("Time"));
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));
    EXPECT_EQ(window->focusWidget(), edit("Edit1"));
    EXPECT_EQ(window->instruction(), QStringLiteral("Set x-ColName"));
    enter(edit("Edit1"));
    EXPECT_EQ(window->instruction(), QStringLiteral("Set y-ColName"));
    EXPECT_EQ(window->focusWidget(), edit("Edit2"));

    edit("Edit2")->selectAll();
    type(edit("Edit2"), QStringLiteral("Height"));
    EXPECT_EQ(window->table().cell(2, 0), QStringLiteral("Height"));
    EXPECT_EQ(window->focusWidget(), edit("Edit2"));
    enter(edit("Edit2"));
    EXPECT_EQ(window->instruction(), QStringLiteral("Arrange plot and set high y-Mark"));
    EXPECT_EQ(window->focusWidget(), edit("TopEdit"));
    EXPECT_EQ(window->instructionStep(), 3);

    // Later the chain does not start again.
    enter(edit("Edit1"));
    EXPECT_EQ(window->instructionStep(), 0);
    EXPECT_TRUE(window->instruction().isEmpty());
}

TEST_F(FromPlotWindow, EnterPointsAtTheFirstMissingInput) {
    loadPlot();
    struct Step {
        const char* fill;
        const char* instruction;
        const char* focus;
    };
    // Each step fills one more box and presses Enter in it.
    const Step steps[] = {
        {"Edit3", "Set high y-Mark", "TopEdit"},
        {"TopEdit", "Set low y-Mark", "BottomEdit"},
        {"BottomEdit", "Set left x-Mark", "LeftEdit"},
        {"LeftEdit", "Set right x-Mark", "RightEdit"},
        {"RightEdit", "Select and focus point", "RightEdit"},
    };
    for (const Step& s : steps) {
        edit(s.fill)->setText(QStringLiteral("1"));
        enter(edit(s.fill));
        EXPECT_EQ(window->instruction(), QString::fromLatin1(s.instruction)) << s.fill;
        EXPECT_EQ(window->focusWidget(), edit(s.focus)) << s.fill;
    }
    edit("Edit3")->setText(QStringLiteral("  "));
    enter(edit("TopEdit"));
    EXPECT_EQ(window->instruction(), QStringLiteral("Set RowName"));
    EXPECT_EQ(window->focusWidget(), edit("Edit3"));
}

TEST_F(FromPlotWindow, TableRowsAreDeletedMovedAndRenamedInPlace) {
    loadPlot();
    calibrate();
    for (int i = 1; i <= 3; ++i)
        pick(QStringLiteral("p%1").arg(i), QPoint(41 * i, 41), QPoint(41 * i, 41));
    // Right click on row 2: the rows below move up, the order stays.
    const QRect row2 = grid()->visualRect(grid()->model()->index(1, 0));
    mouse(grid()->viewport(), QEvent::MouseButtonPress, Qt::RightButton, row2.center());
    EXPECT_EQ(window->currentRow(), 4);
    mouse(grid()->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, row2.center());
    EXPECT_EQ(window->table().cell(0, 1), QStringLiteral("p1"));
    EXPECT_EQ(window->table().cell(0, 2), QStringLiteral("p3"));
    EXPECT_TRUE(window->table().cell(0, 3).isEmpty());
    EXPECT_EQ(window->table().rowCount(), 500);
    // Row 1 deleted: "Save Data" stays enabled.
    const QRect row1 = grid()->visualRect(grid()->model()->index(0, 0));
    mouse(grid()->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, row1.center());
    EXPECT_EQ(window->table().cell(0, 1), QStringLiteral("p3"));
    EXPECT_TRUE(child<QPushButton>("BitBtn3")->isEnabled());

    // Dragging a row header moves the row's cells.
    clickRow(2);
    pick(QStringLiteral("p4"), QPoint(300, 41), QPoint(300, 41));
    clickRow(1);
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("p3"));
    grid()->verticalHeader()->moveSection(0, 1);
    EXPECT_EQ(window->table().cell(0, 1), QStringLiteral("p4"));
    EXPECT_EQ(window->table().cell(0, 2), QStringLiteral("p3"));
    EXPECT_EQ(grid()->verticalHeader()->visualIndex(0), 0);

    // Clicking a row brings its name into the name box; editing it there
    // renames the row.
    clickRow(2);
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("p3"));
    edit("Edit3")->setText(QStringLiteral("renamed"));
    EXPECT_EQ(window->table().cell(0, 2), QStringLiteral("renamed"));
}

TEST_F(FromPlotWindow, APickOnTheLastRowMakesRoomBelow) {
    loadPlot();
    calibrate();
    clickRow(499);
    pick(QStringLiteral("last"), QPoint(41, 41), QPoint(41, 41));
    EXPECT_EQ(window->table().cell(0, 499), QStringLiteral("last"));
    EXPECT_EQ(window->table().rowCount(), 1000);
    EXPECT_EQ(window->currentRow(), 500);
    EXPECT_TRUE(edit("Edit3")->text().isEmpty());
    EXPECT_FALSE(window->pickingAllowed());
    pick(QStringLiteral("beyond"), QPoint(41, 41), QPoint(41, 41));
    EXPECT_EQ(window->table().cell(0, 500), QStringLiteral("beyond"));
}

class SaveData : public FromPlotFixture {
protected:
    // Saves under `relative` and returns the matrix handed over.
    TextTable save(const QString& relative) {
        ui.saveAnswers.push_back(root.path(relative));
        window->saveData();
        QString name;
        TextTable handed;
        EXPECT_TRUE(GetMatrix(name, progDir, handed));
        EXPECT_EQ(name, root.path(relative));
        return handed;
    }
};

TEST_F(SaveData, EveryPickedRowIsSavedAndTheTableKeepsAll) {
    loadPlot();
    calibrate();
    for (int i = 1; i <= 3; ++i)
        pick(QStringLiteral("p%1").arg(i), QPoint(41, 41 * i), QPoint(41, 41 * i));
    edit("Edit3")->setText(QStringLiteral("named only"));
    const TextTable handed = save(QStringLiteral("Data/three.dat"));
    EXPECT_EQ(handed.rowCount(), 4);
    EXPECT_EQ(ui.saveRequests.at(0).title, QStringLiteral("Save Data from Plot"));
    EXPECT_EQ(ui.saveRequests.at(0).filters, QStringList{QStringLiteral("Vexa Data (*.dat)")});
    EXPECT_EQ(ui.saveRequests.at(0).fileName, progDir + QStringLiteral("Data/*.dat"));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("FromPlot, File: ") + root.path(QStringLiteral("Data/three.dat")));

    TextTable read, lines;
    ASSERT_TRUE(ReadMatrixFile(root.path(QStringLiteral("Data/three.dat")), read, lines).ok);
    EXPECT_EQ(read.colCount(), 3);
    EXPECT_EQ(read.rowCount(), 4);
    EXPECT_EQ(read.cell(0, 3).trimmed(), QStringLiteral("p3"));
    EXPECT_EQ(read.cell(2, 1), QStringLiteral("1.00E+02"));
    // The table still shows every row, the named one too.
    EXPECT_EQ(window->table().rowCount(), 500);
    EXPECT_EQ(window->table().cell(0, 4), QStringLiteral("named only"));
    EXPECT_EQ(ui.saveRequests.size(), 1u);

    // The next dialog proposes the last name.
    ui.saveAnswers.push_back(QString());
    window->saveData();
    EXPECT_EQ(ui.saveRequests.at(1).fileName, root.path(QStringLiteral("Data/three.dat")));
}

TEST_F(SaveData, AGapLosesNothingAndOtherNamesWriteNoFileAndSaySo) {
    loadPlot();
    calibrate();
    // A point in row 3 alone is enough to save.
    clickRow(3);
    pick(QStringLiteral("p3"), QPoint(41, 82), QPoint(41, 82));
    EXPECT_TRUE(child<QPushButton>("BitBtn3")->isEnabled());
    clickRow(1);
    pick(QStringLiteral("p1"), QPoint(41, 41), QPoint(41, 41));
    const TextTable handed = save(QStringLiteral("Data/gap.txt"));
    EXPECT_EQ(handed.rowCount(), 3);
    EXPECT_EQ(handed.cell(0, 2).trimmed(), QStringLiteral("p3"));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/gap.txt"))));
    EXPECT_EQ(ui.messageTexts(), QStringList{root.path(QStringLiteral("Data/gap.txt")) +
                                             QStringLiteral(": handed over; no file written: only "
                                                            ".dat names are saved")});
}

// A table without a complete row hands nothing over: the main program would
// take the empty matrix as its current one.
TEST_F(SaveData, NoCompleteRowSavesNothingAndHandsNothingOver) {
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        // A point picked, then a second picture loaded: the table is empty.
        {"second picture",
         [this] {
             loadPlot();
             calibrate();
             pick(QStringLiteral("p1"), QPoint(41, 41), QPoint(41, 41));
             EXPECT_TRUE(child<QPushButton>("BitBtn3")->isEnabled());
             ui.messageAnswers = {No}; // "Save data ?": the point may go
             loadPlot();
             EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
         }},
        // The only point's row deleted: the button stays on, the save refuses.
        {"row deleted",
         [this] {
             loadPlot();
             calibrate();
             pick(QStringLiteral("p1"), QPoint(41, 41), QPoint(41, 41));
             const QRect cell = grid()->visualRect(grid()->model()->index(0, 1));
             mouse(grid()->viewport(), QEvent::MouseButtonPress, Qt::RightButton, cell.center());
             mouse(grid()->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, cell.center());
             EXPECT_TRUE(window->table().cell(1, 1).isEmpty());
         }},
        // Only a y typed into the grid.
        {"half a point",
         [this] {
             loadPlot();
             grid()->model()->setData(grid()->model()->index(0, 2), QStringLiteral("1.5"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        ui.messages.clear();
        ui.saveRequests.clear();
        ui.saveAnswers = {root.path(QStringLiteral("Data/none.dat"))};
        const bool enabled = child<QPushButton>("BitBtn3")->isEnabled();
        EXPECT_EQ(enabled, QString::fromLatin1(c.name) == QLatin1String("row deleted"));
        window->saveData();
        EXPECT_EQ(ui.messageTexts(), QStringList{kNothingToSaveText});
        EXPECT_TRUE(ui.saveRequests.empty());
        EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/none.dat"))));
        QString name;
        TextTable handed;
        EXPECT_FALSE(GetMatrix(name, progDir, handed));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Data from Plot"));
    }
    // A point typed into the grid, x and y, is one to save.
    grid()->model()->setData(grid()->model()->index(0, 1), QStringLiteral("2.5"));
    EXPECT_TRUE(child<QPushButton>("BitBtn3")->isEnabled());
}

// "Close" with points that were not handed over asks "Save data ?" first:
// Yes saves through "Save Data from Plot" (a cancelled dialog keeps the
// window), No closes, Cancel keeps the window; without such points, or once
// they were saved, it closes at once.
TEST_F(SaveData, CloseAsksAboutPointsNotHandedOver) {
    const struct {
        const char* name;
        int picks;
        bool savedFirst;
        std::optional<MsgButton> answer; // none: nothing is asked
        QString dialog;                  // the save dialog's answer after Yes
        bool closes;
        bool handsOver;
    } cases[] = {
        {"no picks", 0, false, std::nullopt, {}, true, false},
        {"picks, Yes", 3, false, Yes, QStringLiteral("Data/picked.dat"), true, true},
        {"picks, Yes, dialog cancelled", 3, false, Yes, QString(), false, false},
        {"picks, No", 3, false, No, {}, true, false},
        {"picks, Cancel", 3, false, Cancel, {}, false, false},
        {"picks saved", 3, true, std::nullopt, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow();
        ui.saveAnswers.clear();
        loadPlot();
        calibrate();
        for (int i = 1; i <= c.picks; ++i)
            pick(QStringLiteral("p%1").arg(i), QPoint(41, 41 * i), QPoint(41, 41 * i));
        if (c.savedFirst) save(QStringLiteral("Data/first.dat"));
        ClearHandoff(progDir);
        ui.messages.clear();
        ui.messageAnswers.clear();
        if (c.answer) ui.messageAnswers = {*c.answer};
        ui.saveAnswers = {c.dialog.isEmpty() ? QString() : root.path(c.dialog)};

        child<QPushButton>("BitBtn1")->click(); // "Close"
        EXPECT_EQ(ui.messageTexts(), c.answer ? QStringList{QStringLiteral("Save data ?")} : QStringList());
        if (c.answer) {
            EXPECT_EQ(ui.messages.front().buttons, Yes | No | Cancel);
        }
        EXPECT_EQ(window->isVisible(), !c.closes);
        QString name;
        TextTable handed;
        EXPECT_EQ(GetMatrix(name, progDir, handed), c.handsOver);
        if (c.handsOver) {
            EXPECT_EQ(handed.rowCount(), 4);
            TextTable read, lines;
            ASSERT_TRUE(ReadMatrixFile(root.path(c.dialog), read, lines).ok);
            EXPECT_EQ(read.cell(0, 3).trimmed(), QStringLiteral("p3"));
        }
        if (window->isVisible()) {
            // Still there to be saved: one more point and Close asks again.
            pick(QStringLiteral("p9"), QPoint(41, 300), QPoint(41, 300));
            ui.messages.clear();
            ui.messageAnswers = {No};
            window->reject();
            EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
            EXPECT_FALSE(window->isVisible());
        }
    }
}

TEST_F(SaveData, AFailedWriteIsReportedAfterTheHandOff) {
    loadPlot();
    calibrate();
    pick(QStringLiteral("p1"), QPoint(41, 41), QPoint(41, 41));
    const TextTable handed = save(QStringLiteral("Data/missing/folder.dat"));
    EXPECT_EQ(handed.rowCount(), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.busyDepth, 0);
}

} // namespace
