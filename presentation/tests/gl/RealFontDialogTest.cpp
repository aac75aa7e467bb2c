// The Font buttons of the page composer and of the picture editor's text
// panel with the program's real font dialog (QtUiServices) on the X server:
// the colour picked there reaches the text's rich text.

#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/TNPaPres.h"
#include "presentation/ui/TNPres.h"
#include "shared/core/RtfText.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/FontColourDialog.h"
#include "shared/ui/QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using tabulo::testing::TempRoot;

// The real dialogs: the font dialog opens the colour dialog, where green is
// picked; the font becomes 16 points; OK.
void pickGreenSixteenPoints() {
    // This runs before the click that opens the font dialog: a modal dialog takes over inside that
    // click, so the steps that drive it have to be waiting beforehand. The colour dialog is
    // prepared the same way, one level deeper.
    tabulo::testing::whenModalShown<FontColourDialog>([](FontColourDialog& dialog) {
        tabulo::testing::whenModalShown<QColorDialog>([](QColorDialog& colours) {
            colours.setCurrentColor(QColor(0, 128, 0));
            colours.accept();
        });
        dialog.colourButton()->click();
        // The dialog's current font is changed in size alone, so its face stays and the later
        // check for Arial still holds.
        QFont f = dialog.fontPanel()->currentFont();
        f.setPointSize(16);
        dialog.fontPanel()->setCurrentFont(f);
        // Searching direct children keeps a button box inside the embedded font panel from being
        // found instead.
        dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
}

void selectAll(RichTextBox& box) {
    QTextCursor c = box.textCursor();
    c.select(QTextCursor::Document);
    box.setTextCursor(c);
}

struct RealFontDialog : ::testing::Test {
    TempRoot root;
    QtUiServices services;
    // Members are built in declaration order, so services exists before its address is installed.
    // The destructor body puts the previous services back before the member is destroyed, which
    // leaves no installed pointer to a dead object.
    UiServices* previous = installUiServices(&services);
    ~RealFontDialog() override { installUiServices(previous); }

    // A failed ASSERT returns from this function, which is why it returns void. A single run shows
    // that the whole selection took the same format.
    static void expectGreenSixteenPoints(const QString& rtf, const QString& text) {
        const RtfReadResult read = readRtf(rtf);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        ASSERT_EQ(read.text.runs.size(), 1u) << rtf.toStdString();
        const RtfRun& run = read.text.runs.front();
        EXPECT_EQ(run.text, text);
        EXPECT_EQ(run.colour, 0x008000u); // TColor of green 128
        // RTF sizes count half points: 16 points are stored as 32.
        EXPECT_EQ(run.halfPoints, 32);
        EXPECT_EQ(run.face, QStringLiteral("Arial"));
    }
};

TEST_F(RealFontDialog, TheComposersFontButtonColoursTheSelection) {
    root.mkdir("Data/F24");
    PageComposerRequest r;
    r.progDir = root.path();
    r.presentDir = QStringLiteral("F24");
    TNPaPres w(r, 1200);
    w.show();
    w.editor()->insertPlainText(QStringLiteral("Title"));
    // The text is selected first, because the colour and size are applied to the selection.
    selectAll(*w.editor());
    pickGreenSixteenPoints();
    w.findChild<QPushButton*>(QStringLiteral("BitBtn7"))->click();
    expectGreenSixteenPoints(w.blocks().cell(BlockRtf, 1), QStringLiteral("Title"));
}

TEST_F(RealFontDialog, TheEditorsTextPanelColoursTheSelection) {
    auto w = presentation::testing::newPictureEditor(root, 1200);
    w->show();
    w->showTextPanel();
    w->textBox()->insertPlainText(QStringLiteral("Axis"));
    selectAll(*w->textBox());
    pickGreenSixteenPoints();
    w->findChild<QPushButton*>(QStringLiteral("BitBtn7"))->click();
    expectGreenSixteenPoints(w->document().table(PictureTable::Texts).cell(4, 1), QStringLiteral("Axis"));
}

} // namespace
} // namespace tabulo::presentation
