#pragma once
// Small picture descriptions for tests that need a readable "IntPresent.prs"
// without the ten thousand function-line rows of a new picture.

#include "presentation/core/PictureFile.h"

namespace tabulo::presentation::testing {

// The header of a new picture declaring `bitmaps` bitmap objects, and six
// tables without rows.
inline QByteArray smallPictureDescription(int bitmaps = 0) {
    PictureHeader h;
    h.bitmapCount = bitmaps;
    const TextTable b(kBitmapColumns, 1), p(kPointColumns, 1), l(kLineColumns, 1), f(kFunctionLineColumns, 1),
        s(kShapeColumns, 1), t(kTextColumns, 1);
    return encodePictureDescription(headerLines(h, QStringLiteral("test")), {b, p, l, f, s, t});
}

} // namespace tabulo::presentation::testing
