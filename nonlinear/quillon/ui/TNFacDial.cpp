/*
 * Builds the optimiser dialog's input from the window's state; the result writer stored in it
 * holds that state by reference, so the state must outlive the input.
 */
#include "nonlinear/quillon/ui/TNFacDial.h"

#include "nonlinear/quillon/core/FactorResults.h"
#include "shared/core/UiServices.h"

namespace tabulo::nonlinear {

OptimiserInput factorDialogInput(const ModuleArgs& args, FactorModelState& state, const QString& dataName) {
    OptimiserInput in = factorModelOptimiser(
        args.progDir, args.resultsDir, dataName, state.modelData, state.modelRoles, state.explanatoryColumns,
        state.loadings.colCount(), state.loadings.rowCount(), state.startValues);
    FactorResultPaths paths{args.resultsPath(), in.modelTextPath(), dataName, {}};
    // The lambda is mutable because it sets the time in its own copy of the paths, at the moment
    // of writing.
    in.writeResults = [&state, paths](const FitOutcome& fit) mutable {
        paths.now = ui().now();
        return writeFactorResults(state, fit, paths);
    };
    return in;
}

} // namespace tabulo::nonlinear
