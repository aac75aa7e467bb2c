// export_plot FILE XCOL YCOL MARK DIR: the 2D plot window on FILE as on a
// 1080-pixel screen, X and Y picked from the column list (column numbers
// from 1, or names), marks Number, Circle or Point, then DIR/IntPresent.prs
// written as "Export and run" writes it, without opening the picture editor.
// Prints load_s=, draw_s= (the picks, which draw the plot), export_s=, the
// shown ranges xmin= xmax= ymin= ymax=, plotside=, radius= (of the circle
// marks in view units), segments=0 and, last, rows= (the line table's rows).

#include "PlotExportBench.h"
#include "plot2d/corvane/ui/TNPlot.h"

#include <QApplication>
#include <QRadioButton>

using namespace tabulo;
using namespace tabulo::plot2d;

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: export_plot FILE XCOL YCOL MARK DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::FixedClockUi ui;
    const QString mark = QString::fromLocal8Bit(argv[4]).toLower();
    const char* button = mark == QLatin1String("number")   ? "RadioButton1"
                         : mark == QLatin1String("circle") ? "RadioButton2"
                         : mark == QLatin1String("point")  ? "RadioButton3"
                                                           : nullptr;
    if (!button) {
        std::fprintf(stderr, "MARK is Number, Circle or Point\n");
        return 2;
    }
    TNPlot window(bench::exportArgs(QString::fromLocal8Bit(argv[1])), bench::kExportScreenHeight);
    double loadSeconds = 0;
    QElapsedTimer clock;
    clock.start();
    if (!bench::loadAndPick(window, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            loadSeconds))
        return 1;
    // A load checks Circle; the mark is chosen again as a user would.
    window.findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
    const double drawSeconds = clock.nsecsElapsed() / 1e9 - loadSeconds;
    return bench::exportAndReport(window, QString::fromLocal8Bit(argv[5]), loadSeconds, drawSeconds,
                                  3 * window.interaction().model().markSize, 0);
}
