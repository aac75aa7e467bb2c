#include "nonlinear/dunmere/core/MapSteps.h"

namespace tabulo::nonlinear {

MapControls mapControls(MapStep step, const MapFacts& facts) {
    const auto within = [step](MapStep first, MapStep last) {
        return static_cast<int>(step) >= static_cast<int>(first) &&
               static_cast<int>(step) <= static_cast<int>(last);
    };
    const bool modelStep = within(MapStep::DistancesReady, MapStep::Compiled);
    MapControls c;
    c.driveVector = facts.sourceLoaded && step != MapStep::Optimising;
    c.transformList = step == MapStep::TransformChoice || (facts.loadedFromFile && modelStep);
    c.measureList = step == MapStep::MeasureChoice || (facts.loadedFromFile && modelStep);
    c.exponent = step == MapStep::ExponentEntry;
    c.calculate = step == MapStep::CalculateReady;
    // The dialog disables it while it is open.
    c.fromFile = step != MapStep::Optimising;
    c.saveToFile = (modelStep && facts.modelReady) || (step == MapStep::Analysed && facts.resultsWritten);
    c.createFunction = modelStep && facts.modelReady;
    c.compileFunction = within(MapStep::FunctionCreated, MapStep::Compiled);
    c.run = step == MapStep::Compiled || step == MapStep::Analysed;
    c.results = facts.resultsOffered && step != MapStep::Optimising;
    c.printList = c.results && facts.canPrint;
    return c;
}

} // namespace tabulo::nonlinear
