/*
 * Runs an entry point that blocks in a modal window and examines that window from a timer
 * callback, which fires inside the window's own event loop.
 */
#include "shared/testing/EntryWindowProbe.h"

#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QKeyEvent>

namespace tabulo::testing {

EntryWindowCall callEntryWindow(const QString& progDir,
                                const std::function<void(int* row, int* col)>& entry) {
    // Something left on the channel must not survive the call.
    ClearHandoff(progDir);
    EntryWindowCall call;
    call.pointRow = 4;
    call.pointCol = 7;
    // Must be armed before the entry call, which does not return while its window is open.
    auto closed = closeNextModalWindow([&](QWidget* w) {
        call.helpContext = helpContext(w);
        call.geometry = w->geometry();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        // Read before the closer calls close(), so it shows the effect of Esc alone.
        call.openAfterEsc = w->isVisible();
    });
    entry(&call.pointRow, &call.pointCol);
    call.seen = closed->seen;
    call.title = closed->title;
    return call;
}

bool handedBackEmptyGrid(const QString& progDir) {
    QString name = QStringLiteral("x");
    TextTable table;
    if (!GetMatrix(name, progDir, table)) return false;
    // Cells are addressed column first; the corner cell (0, 0) is not examined.
    return name.isEmpty() && table.colCount() == 2 && table.rowCount() == 2 &&
           (table.cell(0, 1) + table.cell(1, 0) + table.cell(1, 1)).trimmed().isEmpty();
}

} // namespace tabulo::testing
