// bench_plot_render N [circle|point|number]: writes a ".plt" of N points with a LINE section (zero
// axes and a labelled curve), reads it as the plot window does and draws it
// with circle marks (or the given kind) and the smoothing spline on a screen-sized image.
// Prints read_s=, render_s= and, last, points=.

#include "plot2d/core/PlotFile.h"
#include "plot2d/core/PlotModel.h"
#include "plot2d/render/PlotRenderer.h"

#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::plot2d;

namespace {

QString valueLine(double v) {
    return padLeftTo(FormatNumber10(v), 10) + QLatin1Char('#');
}

void addBlock(QStringList& lines, const QStringList& rows) {
    lines << padLeftTo(QString::number(rows.size()), 10) + QLatin1Char('#');
    for (const QString& r : rows)
        lines << r + QLatin1Char('#');
}

QStringList benchFile(int n) {
    QStringList lines{QStringLiteral("bench_plot_render"), padLeftTo(QStringLiteral("2"), 10),
                      QString::number(n)};
    lines << PadTo20(QStringLiteral("time"));
    for (int i = 0; i < n; ++i)
        lines << valueLine(10.0 * i / n);
    lines << PadTo20(QStringLiteral("signal"));
    for (int i = 0; i < n; ++i) {
        const double t = 10.0 * i / n;
        lines << valueLine(std::sin(t) + 0.1 * std::sin(37.0 * t));
    }
    for (int i = 0; i < n; ++i)
        lines << PadTo20(QStringLiteral("p") + QString::number(i + 1)) + QLatin1Char('#');

    lines << QStringLiteral("LINE");
    addBlock(lines, {"X", "1", "2", "4", "0", "0", "NewLine", "-1000", "1000"});
    addBlock(lines, {"Y", "1", "2", "4", "-1000", "1000", "NewLine", "0", "0"});
    const int m = 2000;
    QStringList xb{"X", "all", "all", "1"}, yb{"Y", "all", "all", "1"};
    for (int i = 0; i < m; ++i) {
        const double t = 10.0 * i / (m - 1);
        xb << FormatNumber10(t);
        yb << FormatNumber10(0.8 * std::cos(t));
        if (i % 500 == 499) {
            xb << QStringLiteral("TEXT cos ") + QString::number(i);
            yb << QStringLiteral("TEXT");
        }
    }
    addBlock(lines, xb);
    addBlock(lines, yb);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (n < 3) {
        std::fprintf(stderr, "usage: bench_plot_render N (N >= 3)\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.plt"));
    QString error;
    if (!writeTextLines(path, benchFile(n), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    PlotModel model;
    if (!ReadPlotFile(path, model.file).ok) return 1;
    const double readSeconds = timer.nsecsElapsed() / 1e9;

    // The screen plot of a 1080-pixel-high screen.
    const int side = 1080 * 803 / 1000;
    QImage image(side, side, QImage::Format_RGB32);
    QImage xStrip(side, side / 10, QImage::Format_RGB32);
    QImage yStrip(side / 10, side, QImage::Format_RGB32);

    timer.restart();
    resetAfterLoad(model, {0, 0, side, side});
    chooseXColumn(model, 1);
    model.yColumns = {2};
    model.plotted = true;
    model.options.connect = true;
    model.options.curve = true;
    const QByteArray markArg = argc > 2 ? QByteArray(argv[2]) : QByteArray("circle");
    model.options.mark = markArg == "point"    ? MarkKind::Point
                         : markArg == "number" ? MarkKind::Number
                                               : MarkKind::Circle;
    RenderTrace trace;
    {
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
        PlotRenderer renderer(model);
        renderer.clearAxisStrips(s);
        if (fitAxisRanges(model)) renderer.redrawScreen(s, &trace);
    }
    const double renderSeconds = timer.nsecsElapsed() / 1e9;

    // QByteArray::number ignores the process locale.
    std::printf("read_s=%s\n", QByteArray::number(readSeconds, 'f', 4).constData());
    std::printf("render_s=%s\n", QByteArray::number(renderSeconds, 'f', 4).constData());
    std::printf("marks=%zu\n", trace.ellipses.size());
    std::printf("display_points=%d\n", model.display.pointCount);
    std::printf("display_lines=%d\n", model.display.lineCount);
    std::printf("points=%d\n", n);
    return 0;
}
