/*
 * Lays the header out as a flat list of strings in which position alone gives a value its meaning:
 * entry 1 is the title and entry 43 the last reserved word. Numbers become decimal text, while the
 * axis limits and the frame colour pass through as the strings they already are. One pair of
 * margins and one pair each of frame and inner bounds serve both axes, so each pair is written
 * twice.
 */
#include "plot3d/core/PresentationHeader.h"

namespace tabulo::plot3d {

QStringList presentationHeaderLines(const PresentationHeader& h) {
    const QString white = QStringLiteral("16777215");
    const QString no = QStringLiteral("False");
    const QString reserved = QStringLiteral("Rezerva"); // the editor keeps its own value
    const auto n = [](int v) { return QString::number(v); };
    QString name = h.inputFileName;
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\n'));
    return {QStringLiteral("From Plot ") + name,
            n(h.bitmaps),
            n(h.lines),
            n(h.functionLines),
            n(h.shapes),
            n(h.texts),
            h.xFrom,
            h.xTo,
            n(h.marginNear),
            n(h.marginFar),
            h.yFrom,
            h.yTo,
            n(h.marginNear),
            n(h.marginFar),
            white,
            white,
            h.frameColour, // background, plot rectangle, frame
            n(0),
            n(0),
            n(2), // 18, 19 carried; 20 frame pen
            n(h.frameStart),
            n(h.frameEnd),
            n(h.frameStart),
            n(h.frameEnd),
            white, // 25 default brush
            n(h.innerStart),
            n(h.innerEnd),
            n(h.innerStart),
            n(h.innerEnd),
            n(5),
            n(5),
            no,
            no,
            n(0),
            n(0), // 30-35 marks
            n(3),
            n(3),
            n(8),
            n(0),
            QStringLiteral("Arial"), // 36-40 digits and axis font
            reserved,
            reserved,
            reserved};
}

} // namespace tabulo::plot3d
