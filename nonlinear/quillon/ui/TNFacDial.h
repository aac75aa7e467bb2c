#pragma once
// The optimiser dialog of factor modelling: the shared optimiser dialog on
// the window's model data, with the factor results written when it closes
// after an admissible fit.

#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/ui/ModuleEntry.h"

namespace tabulo::nonlinear {

// The dialog's input from the window's state; its close writes the results
// into `state` and the results folder.
OptimiserInput factorDialogInput(const ModuleArgs& args, FactorModelState& state, const QString& dataName);

class TNFacDial : public OptimiserDialog {
public:
    TNFacDial(const ModuleArgs& args, FactorModelState& state, const QString& dataName,
              std::unique_ptr<ModelBackend> backend, QWidget* parent = nullptr)
        : OptimiserDialog(factorDialogInput(args, state, dataName), std::move(backend), parent) {}
};

} // namespace tabulo::nonlinear
