#pragma once
// The four modes of the 3D viewer: caption, help context, which input
// controls it shows and what its " Interpolation " / " Aproximation " group
// says.

#include <QString>

namespace tabulo::montaro {

struct LandMode {
    int mode = 0;
    QString caption;
    int helpContext = 0;
    bool tableInput = false;    // "InpSurf", "InpPoints" and the formula; else "Input" and the column list
    bool approximation = false; // Bezier approximation (3, 4); else spline interpolation
    QString fitGroupCaption;
    QString fitGroupHint;
    QString calculateHint;
    QString spinHint;
};

// Modes 1 to 4; any other number gives the bare window "3D-Plot" without
// inputs (help context 0).
LandMode landMode(int mode);

} // namespace tabulo::montaro
