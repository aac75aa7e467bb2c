// Exported entry point of Veldrin.

#include "plot2d/veldrin/Veldrin.h"
#include "plot2d/veldrin/ui/TNImplicit.h"
#include "plot2d/window/PlotWindowEntry.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

using namespace tabulo;
using namespace tabulo::plot2d;

namespace {

// Runs the window; the point and the shown file are written back only after
// a normal end.
void runImplicitWindow(const PlotWindowArgs& args, QString& shownFile, int& pointRow, int& pointCol) {
    // Declared before the window, so it is destroyed after it and covers the window's whole life.
    HelpFileScope help(args.helpFile);
    TNImplicit window(args);
    // Blocks until the window closes. An exception leaving it skips the three assignments below,
    // so the caller's variables keep their values.
    window.exec();
    pointRow = window.pointRow();
    pointCol = window.pointCol();
    shownFile = window.fileName();
}

} // namespace

namespace tabulo::plot2d {

void implicKriv(QString& shownFile, const QString& helpFile, const QString& progDir, const QString& fileName,
                const QString& resultsDir, const QString& presentDir, int& pointRow, int& pointCol,
                bool allowInput, bool canPrint) {
    // Emptied before the guarded part, so the name stays empty when the window fails.
    shownFile.clear();
    runModuleEntry("ImplicKriv", [&] {
        const PlotWindowArgs args{helpFile, progDir,  fileName,   resultsDir, presentDir,
                                  pointRow, pointCol, allowInput, canPrint};
        // The window's results go into local copies first; the caller's row and column change only
        // once the run has ended normally.
        int row = pointRow, col = pointCol;
        QString shown;
        runImplicitWindow(args, shown, row, col);
        pointRow = row;
        pointCol = col;
        shownFile = shown;
    });
}

} // namespace tabulo::plot2d

extern "C" void ImplicKriv(char* shownFile, int shownFileSize, const char* helpFile, const char* progDir,
                           const char* fileName, const char* resultsDir, const char* presentDir,
                           int* pointRow, int* pointCol, unsigned char allowInput, unsigned char canPrint) {
    // The caller's buffer holds an empty string while the window is open, and still does after an
    // error.
    writeBackText(shownFile, shownFileSize, QString());
    runModuleEntry("ImplicKriv", [&] {
        int row = entryInteger(pointRow);
        int col = entryInteger(pointCol);
        QString shown;
        runImplicitWindow(plotWindowArgs(helpFile, progDir, fileName, resultsDir, presentDir, row, col,
                                         allowInput, canPrint),
                          shown, row, col);
        // These writes come last inside the guarded call: an exception from the window passes over
        // all three and leaves row and column as they were on entry.
        writeBackInteger(pointRow, row);
        writeBackInteger(pointCol, col);
        writeBackText(shownFile, shownFileSize, shown);
    });
}
