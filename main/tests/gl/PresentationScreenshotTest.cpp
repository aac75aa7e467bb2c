// The main menu's "Presentation" item as a user meets it on an X server
// (xvfb-run): the page composer opened fresh, New, CreatePict through the
// picture editor (saved there), a centred text block, Save as a package, a
// new page, then Open of the package. The windows are saved as
// "PresentEditor.png", "PresentEditorTexts.png", "PresentPage.png" and
// "PresentOpened.png" in the folder named by TABULO_TEST_OUTPUT (the build's
// test output).

#include "main/ui/ModuleLauncherMenu.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/TNPaPres.h"

#include "../MainFixture.h"
#include "ModalScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace tabulo;

namespace {

class PresentationScreenshot : public tabulo::testing::MainFixture {};

using tabulo::testing::onNextModal;
using tabulo::testing::saveShot;

TEST_F(PresentationScreenshot, NewPictureTextSaveAndOpen) {
    makeCompletePackage();
    storeRoots();
    root.mkdir(QStringLiteral("pkg/Data/F24"));
    const QString package = root.path(QStringLiteral("pkg/Data/F24/talk.prp"));
    auto window = startedWindow();
    installModuleLaunchers(*window);
    window->show();
    ui.messageAnswers.push_back(Yes); // the picture editor's "Save data ?"
    ui.messageAnswers.push_back(No);  // the composer's "Save data ?" after Open
    ui.saveAnswers.push_back(package);
    ui.openAnswers.push_back(package);

    bool composerSeen = false, editorSeen = false;
    std::unique_ptr<QTimer> editorWatch;
    const auto composerWatch = onNextModal(
        nullptr,
        [&](QWidget* w) {
            auto* composer = dynamic_cast<presentation::TNPaPres*>(w);
            ASSERT_NE(composer, nullptr);
            composer->resize(1400, 1000);
            composer->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); // New
            editorWatch = onNextModal(
                composer,
                [&](QWidget* editor) {
                    editor->resize(1600, 1200);
                    QApplication::processEvents();
                    saveShot(editor, QStringLiteral("PresentEditor.png"));
                    editor->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))
                        ->setChecked(true); // Texts
                    QApplication::processEvents();
                    saveShot(editor, QStringLiteral("PresentEditorTexts.png"));
                },
                &editorSeen);
            composer->findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click(); // CreatePict
            composer->editor()->insertPlainText(QStringLiteral("Iris: petal width against petal length"));
            composer->findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click(); // centred
            QApplication::processEvents();
            saveShot(composer, QStringLiteral("PresentPage.png"));
            composer->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click(); // Save
            EXPECT_TRUE(composer->pageSaved());
            composer->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); // New
            composer->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click(); // Open
            EXPECT_EQ(composer->editor()->toPlainText(),
                      QStringLiteral("Iris: petal width against petal length"));
            QApplication::processEvents();
            saveShot(composer, QStringLiteral("PresentOpened.png"));
        },
        &composerSeen);
    window->menus().trigger(QStringLiteral("Presentation1Click"));
    EXPECT_TRUE(composerSeen);
    EXPECT_TRUE(editorSeen);
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("pkg/Data/F24/talk.jpg"))));
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("Save data ?"), QStringLiteral("Save data ?")}));
}

} // namespace
