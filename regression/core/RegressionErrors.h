#pragma once
// Texts of the error codes of the regressions (ordinary, weighted, and the
// passes of elimination).

#include <QString>

namespace tabulo::regression {

// "NoRow<NoParam+2" ... "Error in inversion matrix", "Error 7" ... "Error 12";
// "" for any other code (nothing is shown then).
QString regressionErrorText(int code);

// An error box of a run for its window to show, in the order of the run:
// a regression error code (1 to 12), or 0 with its own text.
struct RunMessage {
    int code = 0;
    QString text;
};
inline RunMessage regressionError(int code) {
    return {code, regressionErrorText(code)};
}
inline RunMessage runMessage(const QString& text) {
    return {0, text};
}

} // namespace tabulo::regression
