/*
 * Runs one print action through a table of scripted failures and compares the messages shown after
 * each with those expected.
 */
#include "shared/testing/PrintFailures.h"

#include "shared/testing/QtPrinters.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tabulo::testing {

void expectPrintFailuresTold(ScriptedUiServices& ui, const TempRoot& root, const QString& notStarted,
                             const std::function<void()>& print) {
    ui.hasPrinter = true;
    const QString folder = root.mkdir(QStringLiteral("failed-prints"));
    const QString cannotWrite = QStringLiteral("Cannot write file: /prints/job.pdf (Permission denied)");
    const struct {
        const char* what;
        bool cancel;
        QString failure;
        // The first two cases share an existing folder, which must still be empty at the end; the
        // third points to one not created here.
        QString folder;
        QStringList messages;
    } cases[] = {
        {"the user cancels the dialog", true, {}, folder, {}},
        {"the chosen file cannot be written", false, cannotWrite, folder, {cannotWrite}},
        // The device is there but cannot open its output.
        {"the printer does not start", false, {}, root.path(QStringLiteral("gone")), {notStarted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a message from the one before cannot count.
        ui.messages.clear();
        ui.cancelPrint = c.cancel;
        ui.printFailure = c.failure;
        ui.printFolder = c.folder;
        print();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        // Zero means that each wait cursor set was also taken back.
        EXPECT_EQ(ui.busyDepth, 0);
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    // The printer flag and the last print folder stay as set for the caller.
    ui.cancelPrint = false;
    ui.printFailure.clear();
}

} // namespace tabulo::testing
