#pragma once
// What the export benchmarks of the two plot windows share: the window
// loaded as on a 1080-pixel screen, the columns picked as a user picks them
// from the column list, and the report of the written picture description.

#include "BenchUi.h"
#include "plot2d/window/PlotWindowBase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QString>

#include <cstdio>

namespace tabulo::bench {

inline constexpr int kExportScreenHeight = 1080;

inline plot2d::PlotWindowArgs exportArgs(const QString& file) {
    plot2d::PlotWindowArgs a;
    a.fileName = QFileInfo(file).absoluteFilePath();
    a.progDir = QFileInfo(file).absolutePath() + QLatin1Char('/');
    return a;
}

// The list entry of a column given by its number (1 = the first data column)
// or its name (blanks at the end ignored); -1 when there is none.
inline int columnItem(plot2d::PlotWindowBase& window, const QString& column) {
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    bool number = false;
    const int n = column.toInt(&number);
    if (number) return n >= 1 && n <= list->count() ? n - 1 : -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == column.trimmed()) return i;
    return -1;
}

// Loads the file and picks X and Y; false with a message when either fails.
inline bool loadAndPick(plot2d::PlotWindowBase& window, const QString& xColumn, const QString& yColumn,
                        double& loadSeconds) {
    QElapsedTimer clock;
    clock.start();
    window.activate();
    loadSeconds = clock.nsecsElapsed() / 1e9;
    if (!window.readOk()) {
        std::fprintf(stderr, "cannot read the file\n");
        return false;
    }
    const int x = columnItem(window, xColumn);
    const int y = columnItem(window, yColumn);
    if (x < 0 || y < 0) {
        std::fprintf(stderr, "no such column: %s\n", qPrintable(x < 0 ? xColumn : yColumn));
        return false;
    }
    window.pickColumn(x);
    window.pickColumn(y);
    return true;
}

// Writes DIR/IntPresent.prs as "Export and run" does and prints the report;
// the exit status.
inline int exportAndReport(plot2d::PlotWindowBase& window, const QString& dir, double loadSeconds,
                           double drawSeconds, double radius, std::size_t segments) {
    QDir().mkpath(dir); // as the other benchmarks make their output folders
    QElapsedTimer clock;
    clock.start();
    const QString error = window.exportPicture(dir + QStringLiteral("/IntPresent.prs"));
    const double exportSeconds = clock.nsecsElapsed() / 1e9;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const plot2d::PlotModel& m = window.interaction().model();
    std::printf("load_s=%.6f\ndraw_s=%.6f\nexport_s=%.6f\n", loadSeconds, drawSeconds, exportSeconds);
    std::printf("xmin=%.15g\nxmax=%.15g\nymin=%.15g\nymax=%.15g\n", m.axes.xMin, m.axes.xMax, m.axes.yMin,
                m.axes.yMax);
    std::printf("plotside=%d\nradius=%.15g\nsegments=%zu\n", window.plotSide(), radius, segments);
    std::printf("rows=%d\n", m.display.lineCount);
    return 0;
}

} // namespace tabulo::bench
