#pragma once
// The non-linear-mapping window leads the user through a fixed sequence of
// steps; which controls are enabled follows from the step reached and a few
// facts of the window's state, so no later step can run on grids left from
// an earlier matrix or calculation.

namespace tabulo::nonlinear {

enum class MapStep {
    Start,           // nothing loaded
    SourceLoaded,    // a data matrix: "Drive vector" next
    TransformChoice, // drive vector taken: choose the transformation
    MeasureChoice,   // choose the distance measure
    ExponentEntry,   // Minkowski: the exponent in Edit3, then Enter
    CalculateReady,  // "Calculate" next
    DistancesReady,  // D and the model data: "Save to file", "Create function"
    FunctionCreated, // "Compile function" next
    Compiled,        // the model library exists: "Run" next
    Optimising,      // the optimiser dialog is open
    Analysed,        // after a run: results, or "From file" again
};

struct MapFacts {
    bool sourceLoaded = false;   // a data matrix is loaded
    bool modelReady = false;     // the model data holds the pairs of D, and enough of them
    bool loadedFromFile = false; // D came from a similarity file: the lists hold its settings
    // The result files the last run wrote: the report, the fit plot and the map.
    bool reportWritten = false;
    bool fitPlotWritten = false;
    bool mapWritten = false;
    bool canPrint = false;
};

struct MapControls {
    bool driveVector = false; // "Drive vector" and Edit2
    bool transformList = false;
    bool measureList = false;
    bool exponent = false; // Edit3, shown and enabled
    bool calculate = false;
    bool fromFile = false;
    bool saveToFile = false;
    bool createFunction = false;
    bool compileFunction = false;
    bool run = false;
    bool list = false;
    bool printList = false;
    bool plotsResid = false;
    bool map = false; // "Plot NLM" and "ImplCurve NLM"
};

MapControls mapControls(MapStep step, const MapFacts& facts);

} // namespace tabulo::nonlinear
