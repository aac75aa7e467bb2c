#include "digitizer/core/Digitising.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"

namespace tabulo::digitizer {

PixelConversion convertPixel(double u, double v, const AxisMarks& marks, const AxisValueTexts& texts) {
    PixelConversion result;
    AxisValues values;
    const std::pair<const QString*, double*> fields[] = {{&texts.top, &values.top},
                                                         {&texts.bottom, &values.bottom},
                                                         {&texts.left, &values.left},
                                                         {&texts.right, &values.right}};
    for (const auto& [text, value] : fields) {
        const std::optional<double> number = parseNumber(*text);
        if (!number) {
            result.error = conversionErrorText(*text);
            return result;
        }
        *value = *number;
    }
    result.point = pixelToValue(u, v, marks, values);
    if (!result.point) result.error = kMarksCoincideText;
    return result;
}

SaveResult saveDigitisedData(const QString& progDir, const QString& fileName, const PointTable& table) {
    SaveResult result;
    if (!table.hasAnyPoint()) {
        result.error = kNothingToSaveText;
        return result;
    }
    const TextTable matrix = table.savedMatrix();
    result.handedOver = PutMatrix(progDir, fileName, matrix);
    if (!hasExtension(fileName, QStringLiteral("dat"))) {
        if (result.handedOver) result.notice = fileName + kHandedOverNoFileText;
        return result;
    }
    QString title = fileName;
    title.remove(QLatin1Char('\r'));
    title.remove(QLatin1Char('\n'));
    result.written = WriteMatrixFile(fileName, matrix, title, nullptr, &result.error);
    return result;
}

} // namespace tabulo::digitizer
