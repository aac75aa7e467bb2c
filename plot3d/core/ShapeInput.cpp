/*
 * Brings a read table or a sampled one to the same normalised form, keeping the frame that
 * NormalizeShapeTable returns on this first pass; a later filled table replaces only the values.
 */
#include "plot3d/core/ShapeInput.h"

#include "plot3d/core/XyzText.h"

#include <utility>

namespace tabulo::plot3d {

void ShapeInput::takeFilledTable(XyzTable filled) {
    NormalizeShapeTable(filled);
    table = std::move(filled);
    missingData = false;
}

ShapeInput prepareShapeInput(const TextTable& read) {
    ShapeInput in;
    XyzConversion converted = xyzFromText(read, kShapeMissingHeaderText);
    if (!converted.ok()) {
        in.error = converted.error;
        return in;
    }
    in.missingData = converted.missingData;
    in.table = std::move(converted.table);
    if (!axesSorted(in.table)) SortTableAxes(in.table);
    in.frame = NormalizeShapeTable(in.table);
    return in;
}

ShapeInput shapeInputFromFormula(XyzTable sampled) {
    ShapeInput in;
    in.table = std::move(sampled);
    // Any absent sample counts as a gap: 8 present values in a 3 x 3 table give 8 < 9.
    in.missingData = in.table.presentCount() < in.table.nx() * in.table.ny();
    in.frame = NormalizeShapeTable(in.table);
    return in;
}

} // namespace tabulo::plot3d
