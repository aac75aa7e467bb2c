// Exported entry points of Ledgerly. They copy their text arguments, run the
// window modally, write back the references and return; no exception leaves
// an entry point.

#include "outside/ledgerly/Ledgerly.h"
#include "shared/core/UiServices.h"

#include <exception>

namespace {

QString fromC(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

void reportUnexpected(const char* what) {
    tabulo::showError(what ? QString::fromUtf8(what)
                           : QStringLiteral("Unexpected error in the data manager."));
}

} // namespace

extern "C" void EditaceDat(const char* helpFile, const char* progDir, const char* resultsDir,
                           const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint,
                           unsigned char* modified) {
    int row = pointRow ? *pointRow : 1;
    int col = pointCol ? *pointCol : 1;
    bool changed = false;
    try {
        tabulo::ledgerly::EditDataArgs args{fromC(helpFile), fromC(progDir), fromC(resultsDir),
                                            fromC(presentDir), canPrint != 0};
        changed = tabulo::ledgerly::editData(args, row, col);
    } catch (const std::exception& e) {
        reportUnexpected(e.what());
    } catch (...) {
        reportUnexpected(nullptr);
    }
    if (pointRow) *pointRow = row;
    if (pointCol) *pointCol = col;
    if (modified) *modified = changed ? 1 : 0;
}

extern "C" void StaveniMatic(const char* helpFile, const char* progDir) {
    try {
        tabulo::ledgerly::buildMatrix(fromC(helpFile), fromC(progDir));
    } catch (const std::exception& e) {
        reportUnexpected(e.what());
    } catch (...) {
        reportUnexpected(nullptr);
    }
}
