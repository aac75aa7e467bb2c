#include "outside/ledgerly/DataEditorWindow.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/ledgerly/MatrixBuilderWindow.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <exception>

namespace tabulo::ledgerly {

namespace {

bool haveWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// What the editor shows when nothing was handed over: the program's empty
// "New Data" matrix.
TextTable emptyMatrix() {
    TextTable t(2, 2);
    t.setCell(0, 1, QStringLiteral("1"));
    t.setCell(1, 0, QStringLiteral("1"));
    return t;
}

} // namespace

bool editData(const EditDataArgs& args, int& pointRow, int& pointCol, const EditorRunner& run) {
    QString name;
    TextTable original;
    const bool received = GetMatrix(name, args.progDir, original);
    if (!received) original = emptyMatrix();

    TextTable result = original;
    bool changed = false;
    try {
        if (!haveWindows()) {
            showError(QStringLiteral("The data manager needs the window system."));
        } else {
            HelpFileScope help(args.helpFile);
            DataEditorWindow window(original, name, pointRow, pointCol,
                                    DataEditorSetup{args.helpFile, args.progDir, args.resultsDir,
                                                    args.presentDir, args.canPrint});
            const bool accepted = run ? run(window) : window.exec() == QDialog::Accepted;
            if (accepted && window.isChanged()) {
                result = window.table();
                changed = true;
            }
            pointRow = window.currentTableRow();
            pointCol = window.currentTableCol();
        }
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Not enough memory for the data manager; the data are unchanged."));
        result = original;
        changed = false;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        result = original;
        changed = false;
    }
    // An edited matrix is valid data even when it arrived without the marker.
    if (changed) result.setCell(0, 0, kValidDataMarker);
    // The hand-off text cuts names and cells to their fields as the files
    // do: what was typed longer is named, not lost without a word.
    if (changed && !handoffNeedsWorkingFile(name, result)) {
        const QString cuts = fieldCutNotice(
            result,
            QStringLiteral("Names and cells longer than their fields were shortened as the matrix went "
                           "back:"));
        if (!cuts.isEmpty()) showWarning(cuts);
    }
    // The caller takes the matrix back under the same name, also after a cancel.
    if (received || changed) {
        if (!PutMatrix(args.progDir, name, result)) return false; // the caller keeps its matrix
    }
    return changed;
}

bool buildMatrix(const QString& helpFile, const QString& progDir, const BuilderRunner& run) {
    if (!haveWindows()) {
        showError(QStringLiteral("The data manager needs the window system."));
        ClearHandoff(progDir);
        return false;
    }
    HelpFileScope help(helpFile);
    MatrixBuilderWindow window(helpFile, progDir);
    const bool accepted = run ? run(window) : window.exec() == QDialog::Accepted;
    if (!accepted || !window.validate()) {
        // Nothing stale may turn up as if it had been built.
        ClearHandoff(progDir);
        return false;
    }
    return PutMatrix(progDir, window.matrixName(), window.builtTable());
}

} // namespace tabulo::ledgerly
