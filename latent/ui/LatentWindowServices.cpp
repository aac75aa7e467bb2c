#include "latent/ui/LatentWindowServices.h"

#include "outside/ledgerly/Ledgerly.h"
#include "outside/reportview/Reportview.h"
#include "plot2d/corvane/Ploty.h"

namespace tabulo::latent {

namespace {

void showPlotFileAsText(const PlotWindowCall& call, int&, int&) {
    reportview::showReport(call.helpFile, call.progDir, call.fileName);
}

} // namespace

LatentWindowServices defaultLatentWindowServices() {
    LatentWindowServices s;
    s.showReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::showReport(help, progDir, file);
    };
    s.printReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::printReport(help, progDir, file);
    };
    s.ploty = [](const PlotWindowCall& c, int& row, int& col) {
        QString shown;
        plot2d::ploty(shown, c.helpFile, c.progDir, c.fileName, c.resultsDir, c.presentDir, row, col, false,
                      c.canPrint);
    };
    s.implicitCurve = showPlotFileAsText;
    s.editData = [](const QString& help, const QString& progDir, const QString& resultsDir,
                    const QString& presentDir, int& row, int& col, bool canPrint) {
        ledgerly::EditDataArgs args{help, progDir, resultsDir, presentDir, canPrint};
        ledgerly::editData(args, row, col);
    };
    return s;
}

} // namespace tabulo::latent
