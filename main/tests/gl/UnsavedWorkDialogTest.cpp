// Ending the program with an edited matrix, through the program's real
// "Save data ?" box and its real "File Save As" dialog on the X server:
// Cancel keeps the program, Yes saves the edit under the name typed and ends
// it.

#include "main/ui/DataMenu.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/ui/QtUiServices.h"
#include "shared/ui/tests/gl/FileDialogDriving.h"

#include "../MainFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>

namespace tabulo {
namespace {

using namespace testing;

class UnsavedWorkDialog : public MainFixture {};

TEST_F(UnsavedWorkDialog, EscAsksAndYesSavesTheEditThroughTheRealDialog) {
    makeCompletePackage();
    storeRoots();
    auto main = startedWindow();
    ASSERT_TRUE(main->started());
    DataMenuCalls calls;
    calls.editData = [](const ledgerly::EditDataArgs& args, int&, int&) {
        QString name;
        TextTable table;
        if (!GetMatrix(name, args.progDir, table)) return false;
        table.setCell(1, 1, QStringLiteral("42"));
        PutMatrix(args.progDir, name, table);
        return true;
    };
    auto* data = new DataMenu(*main, calls, main.get());
    data->attach(main->menus());
    main->activate();
    main->show();

    TextTable matrix(2, 2);
    matrix.setCell(0, 0, kValidDataMarker);
    matrix.setCell(1, 0, QStringLiteral("Mass"));
    matrix.setCell(0, 1, QStringLiteral("a"));
    matrix.setCell(1, 1, QStringLiteral("1.5"));
    const QString file = pkg() + QStringLiteral("Data/a.dat");
    ASSERT_TRUE(WriteMatrixFile(file, matrix, file));
    // Open File & Edit, the edit's save cancelled (scripted).
    ui.openAnswers = {file};
    ui.saveAnswers = {QString()};
    main->menus().trigger(QStringLiteral("OpenFileEdit1Click"));
    ASSERT_TRUE(main->state().matrixUnsaved);

    QtUiServices services;
    UiServices* previous = installUiServices(&services);
    const auto restore = qScopeGuard([previous] { installUiServices(previous); });

    const auto escape = [&main] {
        main->activateWindow();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &esc);
    };

    // Cancel: the program stays, with its edit.
    QString text;
    QList<QMessageBox::StandardButton> buttons;
    whenModalShown<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        for (QAbstractButton* b : box.buttons())
            buttons << box.standardButton(b);
        box.button(QMessageBox::Cancel)->click();
    });
    escape();
    EXPECT_EQ(text, QStringLiteral("Save data ?"));
    EXPECT_EQ(buttons.size(), 3);
    for (const auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        EXPECT_TRUE(buttons.contains(b)) << b;
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->state().matrix.cell(1, 1), QStringLiteral("42"));

    // Yes: "File Save As" proposes the file's own name; a new name typed
    // there is written and the program ends.
    QString title, proposed;
    whenModalShown<QMessageBox>([&](QMessageBox& box) {
        whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            proposed = nameBox(dialog);
            focusNameBox(dialog);
            typeName(dialog, QStringLiteral("edited.dat"));
            press(dialog, QDialogButtonBox::Save);
            if (dialog.isVisible()) dialog.reject();
        });
        box.button(QMessageBox::Yes)->click();
    });
    escape();
    EXPECT_EQ(title, QStringLiteral("File Save As"));
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("a"))) << proposed.toStdString(); // the file's own name
    EXPECT_FALSE(main->isVisible());
    TextTable read, lines;
    ASSERT_TRUE(ReadMatrixFile(pkg() + QStringLiteral("Data/edited.dat"), read, lines).ok);
    EXPECT_EQ(read.cell(1, 1), QStringLiteral("42"));
}

} // namespace
} // namespace tabulo
