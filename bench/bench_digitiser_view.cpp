// bench_digitiser_view W H P [jpg|png|bmp]: draws a W x H plot picture, saves
// it (JPEG unless told otherwise), loads it into the digitiser's P x P source
// square, turns it by 9.9 degrees (and ten times more, either way), then
// redraws the view 100 times at varying zoom and pan. Prints load_s=,
// rotate_s= (the first turn), rotate_again_s= (mean of the further turns),
// peak_rss_mb= and, last, redraw_ms= (mean per redraw).

#include "bench/PeakMemory.h"
#include "digitizer/gui/PlotPicture.h"
#include "shared/gui/RotateImage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::digitizer;

namespace {

QImage benchPicture(int w, int h) {
    // Grey, so drawing the picture does not dominate the peak memory.
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, std::max(1, w / 800)));
    const QRect inner(w / 10, h / 10, w * 8 / 10, h * 8 / 10);
    painter.drawRect(inner);
    for (int i = 1; i < 10; ++i) {
        painter.drawLine(inner.left() + inner.width() * i / 10, inner.top(),
                         inner.left() + inner.width() * i / 10, inner.bottom());
        painter.drawLine(inner.left(), inner.top() + inner.height() * i / 10, inner.right(),
                         inner.top() + inner.height() * i / 10);
    }
    painter.setPen(QPen(Qt::darkGray, std::max(1, w / 400)));
    QPointF last;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        const QPointF p(inner.left() + t * inner.width(),
                        inner.center().y() - 0.4 * inner.height() * std::sin(6 * M_PI * t) * std::exp(-t));
        if (i > 0) painter.drawLine(last, p);
        last = p;
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_digitiser_view W H P [jpg|png|bmp]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int w = std::atoi(argv[1]);
    const int h = std::atoi(argv[2]);
    const int p = std::atoi(argv[3]);
    const QByteArray format = argc > 4 ? QByteArray(argv[4]) : QByteArray("jpg");
    if (w < 1 || h < 1 || p < 10) {
        std::fprintf(stderr, "W, H must be positive and P at least 10\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/plot.") + QString::fromLatin1(format);
    {
        const QImage picture = benchPicture(w, h);
        if (!picture.save(path, format.constData(), 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    const PictureRead read = readPlotPicture(path, p);
    const double loadS = timer.nsecsElapsed() / 1e9;
    if (read.square.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 1;
    }

    timer.restart();
    const QImage turned = rotateImage(read.square, 9.9, qRgb(0, 0, 0));
    const double rotateS = timer.nsecsElapsed() / 1e9;
    // Further turns, as the turn slider makes them: the first one above also
    // pays for touching fresh memory.
    const int turns = 10;
    timer.restart();
    for (int i = 0; i < turns; ++i)
        rotateImage(read.square, i % 2 ? 9.9 : -9.9, qRgb(0, 0, 0));
    const double repeatS = timer.nsecsElapsed() / 1e9 / turns;

    PlotView view(p);
    view.setSource(read.square);
    view.setAngle(99);
    view.redraw(); // the turn, outside the redraw timing
    const int redraws = 100;
    timer.restart();
    for (int i = 0; i < redraws; ++i) {
        view.setZoom(0.5 + i / double(redraws));
        view.setPan(QPoint((i % 17) * p / 40 - p / 5, (i % 11) * p / 30 - p / 6));
        view.redraw();
    }
    const double redrawMs = timer.nsecsElapsed() / 1e6 / redraws;

    std::printf("picture=%dx%d format=%s square=%d turned=%dx%d\n", w, h, format.constData(), p,
                turned.width(), turned.height());
    std::printf("load_s=%.3f\n", loadS);
    std::printf("rotate_s=%.4f\n", rotateS);
    std::printf("rotate_again_s=%.4f\n", repeatS);
    std::printf("peak_rss_mb=%.1f\n", bench::peakRssMb());
    std::printf("redraw_ms=%.3f\n", redrawMs);
    return 0;
}
