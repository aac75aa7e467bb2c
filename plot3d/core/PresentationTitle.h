#pragma once
// Line 1 of the picture description that the 3D windows export: "From Plot "
// and the name of the file the drawing came from, on one line.

#include <QString>

namespace tabulo::plot3d {

inline QString presentationTitle(QString inputFileName) {
    inputFileName.remove(QLatin1Char('\r'));
    inputFileName.remove(QLatin1Char('\n'));
    return QStringLiteral("From Plot ") + inputFileName;
}

} // namespace tabulo::plot3d
