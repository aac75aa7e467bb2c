// export_implicit FILE XCOL YCOL GRID VOLUME DENSITY DIR: the implicit-curve
// window on FILE as on a 1080-pixel screen, X and Y picked from the column
// list (column numbers from 1, or names), then as a user sets them: the grid
// density GRID (32, 64, 128 or 256), the Volume bar at VOLUME (10 to 100),
// the Density bar at DENSITY (10 to 500) with "Density" ticked; then
// DIR/IntPresent.prs written as "Export and run" writes it, without opening
// the picture editor. Prints load_s=, draw_s= (picks and settings with their
// redraws), export_s=, xmin= xmax= ymin= ymax=, plotside=, radius= (the
// influence radius), segments= (of the curve) and, last, rows= (the line
// table's rows).

#include "PlotExportBench.h"
#include "plot2d/veldrin/ui/TNImplicit.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>

using namespace tabulo;
using namespace tabulo::plot2d;

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: export_implicit FILE XCOL YCOL GRID VOLUME DENSITY DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::FixedClockUi ui;
    const int grid = std::atoi(argv[4]);
    const int volume = std::atoi(argv[5]);
    const int density = std::atoi(argv[6]);
    const int gridButton = grid == 32 ? 4 : grid == 64 ? 5 : grid == 128 ? 6 : grid == 256 ? 7 : 0;
    if (gridButton == 0 || volume < TNImplicit::kVolumeMinimum || volume > TNImplicit::kVolumeMaximum ||
        density < TNImplicit::kDensityMinimum || density > TNImplicit::kDensityMaximum) {
        std::fprintf(stderr, "GRID is 32, 64, 128 or 256, VOLUME 10 to 100, DENSITY 10 to 500\n");
        return 2;
    }
    TNImplicit window(bench::exportArgs(QString::fromLocal8Bit(argv[1])), bench::kExportScreenHeight);
    double loadSeconds = 0;
    QElapsedTimer clock;
    clock.start();
    if (!bench::loadAndPick(window, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            loadSeconds))
        return 1;
    window.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(gridButton))->setChecked(true);
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->setValue(volume);
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(density);
    window.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    const double drawSeconds = clock.nsecsElapsed() / 1e9 - loadSeconds;
    return bench::exportAndReport(window, QString::fromLocal8Bit(argv[7]), loadSeconds, drawSeconds,
                                  window.curve().radius(), window.curve().segments().size());
}
