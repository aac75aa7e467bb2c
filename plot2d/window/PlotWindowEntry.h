#pragma once
// What the exported entry points of the plot windows (Ploty, ImplicKriv)
// share: the ten arguments as the window keeps them and the caller's buffer
// for the shown file.

#include "plot2d/window/PlotWindowBase.h"

#include <QString>

namespace tabulo::plot2d {

// Copies `text` into the caller's buffer of `size` bytes (UTF-8,
// NUL-terminated), cut at a character boundary; a null buffer is not written.
void writeBackText(char* buffer, int size, const QString& text);

PlotWindowArgs plotWindowArgs(const char* helpFile, const char* progDir, const char* fileName,
                              const char* resultsDir, const char* presentDir, int pointRow, int pointCol,
                              unsigned char allowInput, unsigned char canPrint);

} // namespace tabulo::plot2d
