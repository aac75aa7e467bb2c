#pragma once
// The factor-modelling window leads the user through a fixed sequence of
// steps; which controls are enabled follows from the step reached, so no
// later step can run on grids left from an earlier matrix or calculation.

namespace tabulo::nonlinear {

enum class ModFacStep {
    Start,           // nothing loaded
    SourceLoaded,    // a data matrix, no drive vector yet
    TypeChoice,      // drive vector loaded: choose the type of basic matrix
    TypeChosen,      // "Calculation" next
    LoadingsReady,   // basic matrix and loadings: choose the number of factors
    FactorsChosen,   // "Ledgerly" or "Create  function" next
    FunctionCreated, // "Compile function" next
    Compiled,        // the model library exists: "Run" next
    Analysed,        // the optimiser ran: results, or "Run" again
};

struct ModFacControls {
    bool typeList = false;    // ComboBox1
    bool calculation = false; // "Calculation"
    bool factorGroup = false; // " Regression Function " with the radio buttons
    bool ledgerly = false;    // "Ledgerly"
    bool createFunction = false;
    bool compileFunction = false;
    bool run = false;
};

ModFacControls modFacControls(ModFacStep step);

} // namespace tabulo::nonlinear
