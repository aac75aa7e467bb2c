/*
 * Turns a regression's error code into the fixed text of its message box, and any code outside 1
 * to 12 into an empty string.
 */
#include "regression/core/RegressionErrors.h"

namespace tabulo::regression {

QString regressionErrorText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("NoRow<NoParam+2");
    case 2:
        return QStringLiteral("NoRow<=0");
    case 3:
        return QStringLiteral("Standard deviation of X is zero");
    case 4:
        return QStringLiteral("Standard deviation of Y is zero");
    case 5:
        return QStringLiteral("Degrees of freedom <=0");
    case 6:
        return QStringLiteral("Error in inversion matrix");
    default:
        // These codes share one numbered text, so 9 gives "Error 9".
        if (code >= 7 && code <= 12) return QStringLiteral("Error %1").arg(code);
        return QString();
    }
}

} // namespace tabulo::regression
