/*
 * Derives the enabled controls from the current step alone, so nothing has to be remembered
 * between steps.
 */
#include "nonlinear/quillon/core/ModFacSteps.h"

namespace tabulo::nonlinear {

ModFacControls modFacControls(ModFacStep step) {
    // Compares enumerator positions, so the steps must stay declared in their working order.
    const auto reached = [step](ModFacStep s) { return static_cast<int>(step) >= static_cast<int>(s); };
    ModFacControls c;
    // Off at TypeChosen, while the calculation is due, and on again from LoadingsReady.
    c.typeList = step == ModFacStep::TypeChoice || reached(ModFacStep::LoadingsReady);
    c.calculation = step == ModFacStep::TypeChosen;
    c.factorGroup = reached(ModFacStep::LoadingsReady);
    c.ledgerly = reached(ModFacStep::FactorsChosen);
    // After a run the model stands until the factors are chosen again.
    c.createFunction = reached(ModFacStep::FactorsChosen) && step != ModFacStep::Analysed;
    c.compileFunction = reached(ModFacStep::FunctionCreated) && step != ModFacStep::Analysed;
    c.run = reached(ModFacStep::Compiled);
    return c;
}

} // namespace tabulo::nonlinear
