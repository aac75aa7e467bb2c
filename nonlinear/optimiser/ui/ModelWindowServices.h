#pragma once
// The windows that the factor-modelling and the non-linear-mapping windows
// open around the optimiser dialog: the model behind it, the dialog itself,
// the results viewer and the two plot windows. Tests replace them.

#include "nonlinear/optimiser/core/ModelBackend.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <functional>
#include <memory>

namespace tabulo::nonlinear {

class OptimiserDialog;

struct ModelWindowServices {
    // The model behind the optimiser: the compiled "Funkce.so" run by the
    // helper program, with the window's user-function settings.
    std::function<std::unique_ptr<ModelBackend>(const QString& progDir, const userfn::UserFunctionSettings&)>
        modelBackend;
    // Shows the optimiser dialog modally.
    std::function<void(OptimiserDialog& dialog)> runOptimiser;
    // The results viewer and its printing (Reportview) on a text file.
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> showReport;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> printReport;
    // The 2D plot window (Ploty) and the implicit-curve window (ImplicKriv) on
    // a plot file; each sets the point inspected last.
    std::function<void(const ModuleArgs& args, const QString& fileName, int& pointRow, int& pointCol)> ploty;
    std::function<void(const ModuleArgs& args, const QString& fileName, int& pointRow, int& pointCol)>
        implicitCurve;

    // "List" and "PrintList": the report "TempResult.txt" of the results folder.
    void showResults(const ModuleArgs& args) const;
    void printResults(const ModuleArgs& args) const;
    // A plot button on a file of the results folder: the row inspected last
    // becomes the window's point row; the column is not kept.
    void plotResults(ModuleArgs& args, const QString& fileName) const;
};

ModelWindowServices defaultModelWindowServices();

} // namespace tabulo::nonlinear
