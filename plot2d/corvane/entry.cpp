// Exported entry point of Corvane.

#include "plot2d/corvane/Ploty.h"
#include "plot2d/corvane/ui/TNPlot.h"
#include "plot2d/window/PlotWindowEntry.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

using namespace tabulo;
using namespace tabulo::plot2d;

namespace {

// Runs the window; the point and the shown file are written back however
// the modal loop ends.
void runPlotWindow(const PlotyArgs& args, QString& shownFile, int& pointRow, int& pointCol) {
    HelpFileScope help(args.helpFile);
    TNPlot window(args);
    // Declared after the window, so it is destroyed first and can still ask the window for its
    // point and file name. If the window's constructor throws, this guard does not exist yet and
    // the caller's values stay as they were.
    struct WriteBack {
        TNPlot& window;
        QString& shownFile;
        int& row;
        int& col;
        ~WriteBack() {
            row = window.pointRow();
            col = window.pointCol();
            shownFile = window.fileName();
        }
    } writeBack{window, shownFile, pointRow, pointCol};
    window.exec();
}

} // namespace

namespace tabulo::plot2d {

// The shown file is cleared before anything else, so it reads as empty while the window is open
// and after a run that ends before the window was built.
void ploty(QString& shownFile, const QString& helpFile, const QString& progDir, const QString& fileName,
           const QString& resultsDir, const QString& presentDir, int& pointRow, int& pointCol,
           bool allowInput, bool canPrint) {
    shownFile.clear();
    runModuleEntry("Ploty", [&] {
        const PlotyArgs args{helpFile, progDir,  fileName,   resultsDir, presentDir,
                             pointRow, pointCol, allowInput, canPrint};
        runPlotWindow(args, shownFile, pointRow, pointCol);
    });
}

} // namespace tabulo::plot2d

// The C form works on local copies and moves them to the caller's pointers at the end. The text
// buffer is emptied up front, outside the guarded run.
extern "C" void Ploty(char* shownFile, int shownFileSize, const char* helpFile, const char* progDir,
                      const char* fileName, const char* resultsDir, const char* presentDir, int* pointRow,
                      int* pointCol, unsigned char allowInput, unsigned char canPrint) {
    writeBackText(shownFile, shownFileSize, QString());
    runModuleEntry("Ploty", [&] {
        int row = entryInteger(pointRow);
        int col = entryInteger(pointCol);
        QString shown;
        const PlotyArgs args = plotWindowArgs(helpFile, progDir, fileName, resultsDir, presentDir, row, col,
                                              allowInput, canPrint);
        // Runs after the guard inside runPlotWindow has filled row, col and shown, and before
        // those locals are destroyed. It must therefore stay declared below them.
        struct WriteBack {
            char* buffer;
            int size;
            int* pointRow;
            int* pointCol;
            int& row;
            int& col;
            QString& shown;
            ~WriteBack() {
                writeBackInteger(pointRow, row);
                writeBackInteger(pointCol, col);
                writeBackText(buffer, size, shown);
            }
        } writeBack{shownFile, shownFileSize, pointRow, pointCol, row, col, shown};
        runPlotWindow(args, shown, row, col);
    });
}
