#pragma once
// Veldrin: the implicit-curve window. Exported entry point and its form for
// callers inside the process.

#include <QString>

extern "C" {
// Shows the plot file `fileName` modally with the implicit curve around the
// points of one X-Y pair and their density curves. The arguments are those
// of Ploty: `shownFile` is a caller-provided buffer of `shownFileSize` bytes,
// emptied at entry and on return holding the file shown last (UTF-8,
// NUL-terminated, cut at a character boundary); `pointRow` and `pointCol`
// come back as the point inspected last (1 and 1 after a successful load
// without a click; unchanged when the file could not be read). `allowInput`
// non-zero enables loading other files; `canPrint` non-zero allows printing.
// When the window ends by an error, the error is shown and nothing is
// written back.
void ImplicKriv(char* shownFile, int shownFileSize, const char* helpFile, const char* progDir,
                const char* fileName, const char* resultsDir, const char* presentDir, int* pointRow,
                int* pointCol, unsigned char allowInput, unsigned char canPrint);
}

namespace tabulo::plot2d {

// The same call for callers in the process.
void implicKriv(QString& shownFile, const QString& helpFile, const QString& progDir, const QString& fileName,
                const QString& resultsDir, const QString& presentDir, int& pointRow, int& pointCol,
                bool allowInput, bool canPrint);

} // namespace tabulo::plot2d
