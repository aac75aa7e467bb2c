/*
 * Carries values across the entry points' C boundary: incoming strings, numbers and flag bytes
 * become one PlotWindowArgs, and text returns as bytes.
 */
#include "plot2d/window/PlotWindowEntry.h"

#include "shared/ui/ModuleEntry.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace tabulo::plot2d {

void writeBackText(char* buffer, int size, const QString& text) {
    if (!buffer || size <= 0) return;
    const QByteArray utf8 = text.toUtf8();
    qsizetype n = std::min<qsizetype>(utf8.size(), size - 1);
    // Backs up from a cut inside a character: for "é" (two bytes) and size 2, n starts at 1,
    // utf8[1] is a continuation byte, so n becomes 0 and the buffer holds an empty string.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, utf8.constData(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
}

PlotWindowArgs plotWindowArgs(const char* helpFile, const char* progDir, const char* fileName,
                              const char* resultsDir, const char* presentDir, int pointRow, int pointCol,
                              unsigned char allowInput, unsigned char canPrint) {
    // Filled by position, so the order must follow the struct's members; swapped strings would
    // still compile.
    return PlotWindowArgs{entryText(helpFile),
                          entryText(progDir),
                          entryText(fileName),
                          entryText(resultsDir),
                          entryText(presentDir),
                          pointRow,
                          pointCol,
                          allowInput != 0,
                          canPrint != 0};
}

} // namespace tabulo::plot2d
