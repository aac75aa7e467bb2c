#pragma once
// The run steps of the digitiser: turning a view pixel into plot values from
// the texts of the four axis value boxes, and saving the picked points.

#include "digitizer/core/PointTable.h"
#include "digitizer/core/numerics/AxisCalibration.h"

#include <QString>
#include <optional>

namespace tabulo::digitizer {

// Texts of the value boxes beside the axis markers.
struct AxisValueTexts {
    QString top;    // y at the top mark
    QString bottom; // y at the bottom mark
    QString left;   // x at the left mark
    QString right;  // x at the right mark
};

struct PixelConversion {
    std::optional<PlotPoint> point;
    QString error; // why there is no point
};

inline const QString kMarksCoincideText = QStringLiteral("Axis marks coincide");

// Reads the four texts as numbers ("." as the decimal separator) and converts
// view pixel (u, v). A text that is no number, or two marks of one axis on
// the same pixel, give no point and the message to show.
PixelConversion convertPixel(double u, double v, const AxisMarks& marks, const AxisValueTexts& texts);

inline const QString kNothingToSaveText =
    QStringLiteral("No row has both x and y: nothing was saved or handed over");
// Shown after a save to a name that is no ".dat" name, after `fileName`.
inline const QString kHandedOverNoFileText =
    QStringLiteral(": handed over; no file written: only .dat names are saved");

struct SaveResult {
    bool handedOver = false; // the points went to the main program
    bool written = false;    // the matrix text file was written
    QString error;           // nothing to save, or the file could not be written (after the hand-off)
    QString notice;          // handed over, but the name asks for no file
};

// "Save Data": hands the points of `table` to the main program under
// `fileName` and, when the name's extension is ".dat" (any case), writes them
// as a matrix text file whose first line is the path (line breaks removed).
// The file is replaced atomically; a failed write leaves the old file whole.
// A table without a row that holds both x and y hands nothing over and
// writes nothing: the main program keeps its matrix.
SaveResult saveDigitisedData(const QString& progDir, const QString& fileName, const PointTable& table);

} // namespace tabulo::digitizer
