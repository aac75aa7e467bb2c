/*
 * Supplies the working set of window openers as replaceable function objects, and the three
 * helpers that build result-file paths from the window's arguments. The helpers go through the
 * members, so whatever a caller puts there also serves List, PrintList and the plot buttons.
 */
#include "nonlinear/optimiser/ui/ModelWindowServices.h"

#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "outside/reportview/Reportview.h"
#include "plot2d/corvane/Ploty.h"
#include "plot2d/veldrin/Veldrin.h"

namespace tabulo::nonlinear {

ModelWindowServices defaultModelWindowServices() {
    ModelWindowServices s;
    s.modelBackend = [](const QString& progDir, const userfn::UserFunctionSettings& settings) {
        return hostedModelBackend(progDir, settings);
    };
    s.runOptimiser = [](OptimiserDialog& dialog) { dialog.exec(); };
    s.showReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::showReport(help, progDir, file);
    };
    s.printReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::printReport(help, progDir, file);
    };
    // The arguments are const here, so the inspected point travels back through the two
    // references; the text in shown is dropped on return.
    s.ploty = [](const ModuleArgs& a, const QString& file, int& pointRow, int& pointCol) {
        QString shown;
        plot2d::ploty(shown, a.helpFile, a.progDir, file, a.resultsDir, a.presentDir, pointRow, pointCol,
                      false, a.canPrint);
    };
    s.implicitCurve = [](const ModuleArgs& a, const QString& file, int& pointRow, int& pointCol) {
        QString shown;
        plot2d::implicKriv(shown, a.helpFile, a.progDir, file, a.resultsDir, a.presentDir, pointRow, pointCol,
                           false, a.canPrint);
    };
    return s;
}

void ModelWindowServices::showResults(const ModuleArgs& args) const {
    showReport(args.helpFile, args.progDir, args.resultsPath() + QStringLiteral("TempResult.txt"));
}

void ModelWindowServices::printResults(const ModuleArgs& args) const {
    printReport(args.helpFile, args.progDir, args.resultsPath() + QStringLiteral("TempResult.txt"));
}

// args.pointRow is passed by reference and so keeps the row the plot sets, while col starts at 1
// on each call and ends with it.
void ModelWindowServices::plotResults(ModuleArgs& args, const QString& fileName) const {
    int col = 1;
    ploty(args, args.resultsPath() + fileName, args.pointRow, col);
}

} // namespace tabulo::nonlinear
