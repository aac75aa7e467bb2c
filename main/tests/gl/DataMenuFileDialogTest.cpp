// The "Data  " menu's own file dialogs (its requests and type handlers) in
// the program's real file dialog on the X server: a file without an
// extension, named or picked under "All (*.*)", is the file opened or
// written, with no ".dat" added; a file read with a warning is replaced only
// when the user says so.

#include "main/ui/DataMenu.h"
#include "shared/core/MatrixFile.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/QtPrinters.h"
#include "shared/ui/QtUiServices.h"
#include "shared/ui/tests/gl/FileDialogDriving.h"

#include "../MainFixture.h"
#include "ModalScreenshots.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>

namespace tabulo {
namespace {

using namespace testing;

// The row of `name` in the dialog's file list (an invalid index when it is
// not listed).
QModelIndex listed(QFileDialog& dialog, const QString& name) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return {};
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        const QModelIndex index = view->model()->index(r, 0, root);
        if (index.data().toString() == name) return index;
    }
    return {};
}

bool openEnabled(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    return open && open->isEnabled();
}

const int kAll = 4; // "All (*.*)" in the data filter

class DataMenuFileDialog : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
        main = startedWindow();
        ASSERT_TRUE(main->started());
        installDataMenu(*main);
        main->show();
        matrix = TextTable(2, 2);
        matrix.setCell(0, 0, kValidDataMarker);
        matrix.setCell(1, 0, QStringLiteral("SepalLength         "));
        matrix.setCell(0, 1, QStringLiteral("1                   "));
        matrix.setCell(1, 1, QStringLiteral("5.1"));
        noExtension = pkg() + QStringLiteral("Data/IrisCopy");
        ASSERT_TRUE(WriteMatrixFile(noExtension, matrix, noExtension));
        ASSERT_TRUE(WriteMatrixFile(pkg() + QStringLiteral("Data/Iris.dat"), matrix, noExtension));
        previous = installUiServices(&services);
    }
    void TearDown() override {
        installUiServices(previous);
        MainFixture::TearDown();
    }

    // Closes a box the dialog opens over itself ("File not found") and notes
    // its text.
    std::unique_ptr<QTimer> closeBoxesOver(QFileDialog& dialog) {
        return onNextModal(
            &dialog,
            [this](QWidget* w) {
                if (auto* box = qobject_cast<QMessageBox*>(w)) boxes << box->text();
            },
            &boxSeen);
    }

    void trigger(const char* id) { main->menus().trigger(QString::fromLatin1(id)); }

    QtUiServices services;
    UiServices* previous = nullptr;
    std::unique_ptr<TNVexa> main;
    TextTable matrix;
    QString noExtension;
    QStringList boxes;
    bool boxSeen = false;
};

TEST_F(DataMenuFileDialog, OpenFileUnderAllOpensANameWithoutAnExtensionTypedOrPicked) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "picked in the list");
        main->state().dataFileName.clear();
        main->state().matrix = TextTable();
        boxes.clear();
        bool openWasEnabled = false;
        std::unique_ptr<QTimer> boxCloser;
        whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
            boxCloser = closeBoxesOver(dialog);
            pickFileType(dialog, kAll);
            ASSERT_TRUE(waitFor([&] { return listed(dialog, QStringLiteral("IrisCopy")).isValid(); }));
            if (typed) {
                focusNameBox(dialog);
                typeName(dialog, QStringLiteral("IrisCopy"));
            } else {
                auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
                view->setFocus();
                view->setCurrentIndex(listed(dialog, QStringLiteral("IrisCopy")));
            }
            QApplication::processEvents();
            openWasEnabled = openEnabled(dialog);
            press(dialog, QDialogButtonBox::Open);
            waitFor([&] { return !dialog.isVisible() || boxSeen; }, 2000);
            if (dialog.isVisible()) dialog.reject(); // the name was not taken
        });
        trigger("Open1Click");
        EXPECT_TRUE(openWasEnabled);
        EXPECT_EQ(boxes, QStringList()) << boxes.join(" | ").toStdString();
        EXPECT_EQ(main->state().dataFileName, noExtension);
        EXPECT_EQ(main->state().matrix, matrix);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + noExtension);
    }
}

TEST_F(DataMenuFileDialog, SaveAsUnderAllWritesTheNameAsTyped) {
    main->state().matrix = matrix;
    main->state().dataFileName = pkg() + QStringLiteral("Data/Iris.dat");
    main->menus().setEnabled(kSaveAsItem, true); // as after an open
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        focusNameBox(dialog);
        pickFileType(dialog, kAll);
        typeName(dialog, QStringLiteral("IrisSaved"));
        press(dialog, QDialogButtonBox::Save);
        if (dialog.isVisible()) dialog.reject();
    });
    trigger("Saveas1Click");
    const QString saved = pkg() + QStringLiteral("Data/IrisSaved");
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_FALSE(QFileInfo::exists(saved + QStringLiteral(".dat")));
    EXPECT_EQ(main->state().dataFileName, saved);

    // Under a type of its own the type's extension is added.
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        focusNameBox(dialog);
        pickFileType(dialog, 1);
        typeName(dialog, QStringLiteral("IrisPlot"));
        press(dialog, QDialogButtonBox::Save);
        if (dialog.isVisible()) dialog.reject();
    });
    trigger("Saveas1Click");
    EXPECT_TRUE(QFileInfo(pkg() + QStringLiteral("Data/IrisPlot.plt")).isFile());
}

// A ".csv" read with a warning (text in its data area, as R's write.csv2
// writes a factor): "Save to File" opens the real save dialog with the
// file's name; pressing Save asks before replacing it, and No leaves it
// untouched; Yes writes it.
TEST_F(DataMenuFileDialog, SaveToFileOfAFileReadWithAWarningAsksBeforeReplacingIt) {
    const QByteArray original =
        "\"\";\"mpg\";\"origin\"\n\"Mazda RX4\";21;\"Japan\"\n\"Datsun 710\";22.8;\"Japan\"\n";
    const QString csv = pkg() + QStringLiteral("Data/cars.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const auto fileBytes = [&] {
        QFile file(csv);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // Open it: the reader's warning is answered.
    std::unique_ptr<QTimer> warningCloser;
    bool warned = false;
    QStringList warnings;
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        pickFileType(dialog, 2);
        ASSERT_TRUE(waitFor([&] { return listed(dialog, QStringLiteral("cars.csv")).isValid(); }));
        focusNameBox(dialog);
        typeName(dialog, QStringLiteral("cars.csv"));
        QApplication::processEvents();
        warningCloser = onNextModal(
            &dialog,
            [&](QWidget* w) {
                if (auto* box = qobject_cast<QMessageBox*>(w)) warnings << box->text();
            },
            &warned);
        press(dialog, QDialogButtonBox::Open);
        if (dialog.isVisible()) dialog.reject();
    });
    trigger("Open1Click");
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Text in data area,\ris not Vexa format")});
    ASSERT_EQ(main->state().dataFileName, csv);

    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "not replaced");
        QString proposed;
        QString replaceQuestion;
        bool asked = false;
        std::unique_ptr<QTimer> questionAnswer;
        whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
            proposed = dialog.directory().absoluteFilePath(nameBox(dialog));
            questionAnswer = onNextModal(
                &dialog,
                [&](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (!box) return;
                    replaceQuestion = box->text();
                    if (replace) box->button(QMessageBox::Yes)->click();
                },
                &asked);
            press(dialog, QDialogButtonBox::Save);
            waitFor([&] { return asked; }, 5000);
            if (dialog.isVisible()) dialog.reject();
        });
        trigger("Save1Click");
        EXPECT_EQ(proposed, pkg() + QStringLiteral("Data/cars"));
        EXPECT_TRUE(asked);
        EXPECT_TRUE(replaceQuestion.contains(QStringLiteral("cars.csv"))) << replaceQuestion.toStdString();
        if (!replace) {
            EXPECT_EQ(fileBytes(), original) << "the file read with a warning is not written over";
        } else {
            EXPECT_TRUE(fileBytes().startsWith("Vexa;\"mpg\";\"origin\"\r\n")) << fileBytes().toStdString();
        }
    }
}

} // namespace
} // namespace tabulo
