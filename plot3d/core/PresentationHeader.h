#pragma once
// The 43 header lines of the picture description ("IntPresent.prs") that the
// 3D windows export: the same layout in both, with their own counts, axes,
// margins and frame.

#include <QString>
#include <QStringList>

namespace tabulo::plot3d {

struct PresentationHeader {
    QString inputFileName; // line 1: "From Plot " and the name, on one line
    int bitmaps = 0, lines = 0, functionLines = 0, shapes = 0, texts = 0;
    QString xFrom, xTo, yFrom, yTo;      // 7, 8, 11, 12
    int marginNear = 0, marginFar = 100; // 9 and 13, 10 and 14: per cent
    QString frameColour = QStringLiteral("16777215");
    int frameStart = 0, frameEnd = 100; // 21 to 24
    int innerStart = 0, innerEnd = 100; // 26 to 29
};

QStringList presentationHeaderLines(const PresentationHeader& h);

} // namespace tabulo::plot3d
