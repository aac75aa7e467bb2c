// The program's real file dialog (Qt's own QFileDialog behind QtUiServices)
// on the X server, driven as a user drives it: file types picked with the
// keyboard, names typed, Save/Open pressed or the dialog cancelled.
#include "shared/testing/ModalCloser.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/QtUiServices.h"
#include "shared/ui/tests/gl/FileDialogDriving.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

using namespace testing;

// The names the dialog's file view lists.
QStringList listedNames(QFileDialog& dialog) {
    QStringList names;
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return names;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

const QStringList kDataTypes = {QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("Vexa Plot (*.plt)"),
                                QStringLiteral("Text (*.csv)"), QStringLiteral("All (*.*)")};

// The handler the Data menu's save dialogs install: the name follows the
// picked type, except for "All".
void followPickedType(FileDialogState& state) {
    static const QString extensions[] = {QStringLiteral(".dat"), QStringLiteral(".plt"),
                                         QStringLiteral(".csv")};
    if (state.filterIndex < 0 || state.filterIndex > 2) return;
    const QString ext = extensions[state.filterIndex];
    QString name = state.fileName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    state.fileName = name + ext;
    state.defaultSuffix = ext;
}

TEST(QtFileDialogTest, PickingEveryFileTypeInTurnThenSavingOrCancellingRepeatedly) {
    TempRoot root;
    const QString folder = root.mkdir(QStringLiteral("data"));
    // A file the name box's text can match, and a folder, as in the package's data folders.
    root.writeBytes(QStringLiteral("data/x.dat"), "x");
    root.mkdir(QStringLiteral("data/MatSim"));
    QtUiServices services;
    std::vector<FileDialogState> seen;
    FileDialogRequest request;
    request.title = QStringLiteral("File Save As");
    request.filters = kDataTypes;
    request.folder = folder;
    request.fileName = QStringLiteral("x");
    request.defaultSuffix = QStringLiteral(".dat");
    request.typeChanged = [&](FileDialogState& state) {
        followPickedType(state);
        seen.push_back(state);
    };

    // Each round opens a new dialog: the handler of an earlier dialog must
    // not outlive it.
    // The arrow keys step through the types one by one, each step a pick.
    const std::vector<int> picks = {1, 2, 3, 2, 1, 0, 1, 2};
    const QStringList expectedNames = {
        QStringLiteral("x.plt"), QStringLiteral("x.csv"), QStringLiteral("x.csv"), QStringLiteral("x.csv"),
        QStringLiteral("x.plt"), QStringLiteral("x.dat"), QStringLiteral("x.plt"), QStringLiteral("x.csv")};
    // Each round opens a new dialog: the handler of an earlier dialog must
    // not outlive it.
    for (const bool accept : {true, false, true, false, true}) {
        seen.clear();
        QStringList boxAfterPick;
        whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
            focusNameBox(dialog);
            for (const int type : picks) {
                pickFileType(dialog, type);
                boxAfterPick << nameBox(dialog);
            }
            press(dialog, accept ? QDialogButtonBox::Save : QDialogButtonBox::Cancel);
        });
        const QString chosen = services.saveFileName(request);
        EXPECT_EQ(boxAfterPick, expectedNames);
        QStringList handed;
        for (const FileDialogState& s : seen)
            handed << QString::number(s.filterIndex) + s.fileName;
        EXPECT_EQ(handed,
                  (QStringList{QStringLiteral("1x.plt"), QStringLiteral("2x.csv"), QStringLiteral("3x.csv"),
                               QStringLiteral("2x.csv"), QStringLiteral("1x.plt"), QStringLiteral("0x.dat"),
                               QStringLiteral("1x.plt"), QStringLiteral("2x.csv")}))
            << "\"All\" keeps the name";
        EXPECT_EQ(chosen, accept ? QDir(folder).filePath(QStringLiteral("x.csv")) : QString());
    }
}

TEST(QtFileDialogTest, SaveDialogWithoutAHandlerKeepsTheNameWhenAllIsPicked) {
    TempRoot root;
    const QString folder = root.mkdir(QStringLiteral("data"));
    QtUiServices services;
    FileDialogRequest request;
    request.title = QStringLiteral("File Copy");
    request.filters = {QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("All (*.*)")};
    request.folder = folder;
    request.fileName = QStringLiteral("x.dat");
    QString box;
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        focusNameBox(dialog);
        pickFileType(dialog, 1);
        box = nameBox(dialog);
        press(dialog, QDialogButtonBox::Save);
    });
    EXPECT_EQ(services.saveFileName(request), QDir(folder).filePath(QStringLiteral("x.dat")));
    EXPECT_EQ(box, QStringLiteral("x.dat"));
}

TEST(QtFileDialogTest, AllListsNamesWithoutAnExtensionAndOpensThem) {
    TempRoot root;
    const QString folder = root.mkdir(QStringLiteral("data"));
    for (const char* name : {"a.dat", "README", "notes.txt"})
        root.writeBytes(QStringLiteral("data/") + QString::fromLatin1(name), "x");
    QtUiServices services;
    FileDialogRequest request;
    request.title = QStringLiteral("Open File");
    request.filters = {QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("All (*.*)")};
    request.folder = folder;

    QStringList datListing, allListing;
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        waitFor([&] { return listedNames(dialog).contains(QStringLiteral("a.dat")); });
        datListing = listedNames(dialog);
        pickFileType(dialog, 1);
        waitFor([&] { return listedNames(dialog).size() == 3; });
        allListing = listedNames(dialog);
        typeName(dialog, QStringLiteral("README"));
        press(dialog, QDialogButtonBox::Open);
        if (dialog.isVisible()) dialog.reject(); // the name was not taken
    });
    const QString chosen = services.openFileName(request);
    EXPECT_EQ(datListing, QStringList{QStringLiteral("a.dat")});
    EXPECT_EQ(allListing,
              (QStringList{QStringLiteral("README"), QStringLiteral("a.dat"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(chosen, QDir(folder).filePath(QStringLiteral("README")));
}

} // namespace
} // namespace tabulo
