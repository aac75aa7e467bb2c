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
    c.saveToFile = (modelStep && facts.modelReady) || (step == MapStep::Analysed && facts.reportWritten);
    c.createFunction = modelStep && facts.modelReady;
    c.compileFunction = within(MapStep::FunctionCreated, MapStep::Compiled);
    c.run = step == MapStep::Compiled || step == MapStep::Analysed;
    // Only the files the last run wrote.
    const bool results = step != MapStep::Optimising;
    c.list = results && facts.reportWritten;
    c.printList = c.list && facts.canPrint;
    c.plotsResid = results && facts.fitPlotWritten;
    c.map = results && facts.mapWritten;
    return c;
}

} // namespace tabulo::nonlinear
