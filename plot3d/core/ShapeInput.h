#pragma once
// The shapes window's input table: a table read from a file ("Input") or
// sampled from a formula, its axes sorted, all three coordinates normalised
// to [0, 1], and the data frame of the table as read, which the contours and
// the export measure in the table's own units.

#include "plot3d/core/numerics/XyzTable.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::plot3d {

struct ShapeInput {
    XyzTable table;           // normalised to [0, 1]
    ShapeFrame frame;         // extremes and frame of the table as read
    bool missingData = false; // the table read has empty body cells: ask to fill them
    QString error;            // "" when the input can be drawn or filled
    bool ok() const { return error.isEmpty(); }

    // Takes the gap-filled table in place of the input: normalised again, the
    // frame of the table as read kept (the filled table is already in
    // [0, 1], so its own extremes would say nothing about the data).
    void takeFilledTable(XyzTable filled);
};

// The steps of "Input" after the file was read: the header check ("Missing
// any x or y in xyzTab"), the numbers, the gaps noted, the axes sorted when
// they are not, the normalisation.
ShapeInput prepareShapeInput(const TextTable& read);

// The same for a sampled formula table (already ascending; missing where a
// sample was not finite).
ShapeInput shapeInputFromFormula(XyzTable sampled);

} // namespace tabulo::plot3d
