#pragma once
// Changes the editor makes to a picture's tables beyond reading and writing.

#include "presentation/core/numerics/PictureGeometry.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::presentation {

// The texts of the four axis-limit fields as they stand.
struct AxisLimitTexts {
    QString xMin, xMax, yMin, yMax;
};

// Before the axis limits change, moves the text objects that would leave the
// frame: each placed text (x, y and RTF filled) is mapped to a window pixel
// with the last drawing's mapping and frame (the picture shown with its
// top-left corner at `pictureLeft`, `pictureTop`); one left of the frame or
// below it is put back on the frame's edge in the new limits, and one beyond
// the new maximum gets the maximum's text. All four limits are read first:
// when one is not a number nothing moves and false is returned.
bool clampTextsToFrame(TextTable& texts, const AxisMapping& mapping, const FrameGeometry& frame,
                       int pictureLeft, int pictureTop, const AxisLimitTexts& limits);

} // namespace tabulo::presentation
