#include "nonlinear/quillon/core/ModFacSteps.h"

namespace tabulo::nonlinear {

ModFacControls modFacControls(ModFacStep step, bool optimiserBuilt) {
    const auto reached = [step](ModFacStep s) { return static_cast<int>(step) >= static_cast<int>(s); };
    ModFacControls c;
    c.typeList = step == ModFacStep::TypeChoice || reached(ModFacStep::LoadingsReady);
    c.calculation = step == ModFacStep::TypeChosen;
    c.factorGroup = reached(ModFacStep::LoadingsReady);
    c.ledgerly = reached(ModFacStep::FactorsChosen);
    c.createFunction = reached(ModFacStep::FactorsChosen);
    c.compileFunction = reached(ModFacStep::FunctionCreated);
    c.run = optimiserBuilt && step == ModFacStep::Compiled;
    return c;
}

} // namespace tabulo::nonlinear
