// The picture editor's text panel: the current text in the rich-text box and
// in the text table, removing a text, the font size list, the arrangements.
#include "presentation/core/PictureFile.h"
#include "presentation/render/RichTextBridge.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

// The order of the members matters: root and ui must exist before the editor is created in the
// initializer list, and the editor is destroyed before them because members go in reverse order.
struct TextPanel : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;

    TextPanel() : w(presentation::testing::newPictureEditor(root)) {}

    void setTexts(const std::vector<std::array<const char*, 3>>& texts) {
        presentation::testing::setTexts(*w, texts);
    }
    QString cell(int col, int row) const { return w->document().table(PictureTable::Texts).cell(col, row); }
    // Column 4 holds the text as RTF, so it is parsed back and compared without its formatting.
    QString plain(int row) const { return readRtf(cell(4, row)).text.plainText(); }
    template <typename T> T* child(const char* name) const {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    void choose(int n) const { child<QSpinBox>("SpinEdit16")->setValue(n); }
    // Deletes through a cursor over the whole document, so the box sees an ordinary edit by the
    // user. The question about removing the text comes up during this call, so its answer has to
    // be queued first.
    void emptyTheBox() const {
        QTextCursor c = w->textBox()->textCursor();
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    }
};

TEST_F(TextPanel, TypingIntoTheNextTextStoresItWithoutCountingIt) {
    w->showTextPanel();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Modify picture or close "));
    // The selector reaches one past the counted texts, so with none it offers text 1, the next one
    // to be written.
    EXPECT_EQ(child<QSpinBox>("SpinEdit16")->maximum(), 1);
    w->textBox()->insertPlainText(QStringLiteral("Axis x"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(plain(1), QStringLiteral("Axis x"));
    // Column 5 holds the arrangement, and a new text starts with 1.
    EXPECT_EQ(cell(5, 1), QStringLiteral("1"));
    EXPECT_EQ(w->document().header.textCount, 0); // counted once placed
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TextPanel, RemovingAText) {
    // Text 2 of 3: text 3 moves up and shows; both placed ones count.
    setTexts({{"1", "1", "one"}, {"2", "2", "two"}, {"3", "3", "three"}});
    w->showTextPanel();
    choose(2);
    EXPECT_EQ(w->textBox()->toPlainText(), QStringLiteral("two"));
    // Answers the question that emptying the box raises.
    ui.messageAnswers.push_back(Yes);
    emptyTheBox();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Remove this text ?")});
    EXPECT_EQ(plain(2), QStringLiteral("three"));
    // The position moves up together with the text.
    EXPECT_EQ(cell(2, 2), QStringLiteral("3"));
    EXPECT_EQ(w->document().header.textCount, 2);
    EXPECT_EQ(w->textBox()->toPlainText(), QStringLiteral("three"));
    // Two texts are left, and the third number is the next free one.
    EXPECT_EQ(child<QSpinBox>("SpinEdit16")->maximum(), 3);

    // No keeps the text and says what to do.
    ui.messageAnswers.push_back(No);
    emptyTheBox();
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Type new text"));
    EXPECT_EQ(w->document().header.textCount, 2);
}

TEST_F(TextPanel, RemovingAboveAnUnplacedTextKeepsThePlacedOnesBelowIt) {
    // Empty x and y cells mean that a text has been written but not yet placed. The panel opens at
    // text 1, so the removal below hits "one" without choosing it first.
    setTexts({{"1", "1", "one"}, {"", "", "unplaced"}, {"3", "3", "three"}, {"4", "4", "four"}});
    w->showTextPanel();
    ui.messageAnswers.push_back(Yes);
    emptyTheBox();
    EXPECT_EQ(plain(1), QStringLiteral("unplaced"));
    EXPECT_EQ(plain(3), QStringLiteral("four"));
    // Two rows have positions, but the last placed one is row 3: all three are drawn.
    EXPECT_EQ(w->document().header.textCount, 3);
}

TEST_F(TextPanel, FontSizesOfTheListAndScripts) {
    w->showTextPanel();
    w->textBox()->insertPlainText(QStringLiteral("abc"));
    QTextCursor c = w->textBox()->textCursor();
    c.select(QTextCursor::Document);
    // textCursor() returns a copy, so the selection takes effect in the box just when the cursor
    // is set back.
    w->textBox()->setTextCursor(c);
    const auto size = [&] { return selectionFormat(w->textBox()->textCursor()).pointSize(); };
    // A typed size ends on a size of the list: 60 is 4 away from 56 and 12 from 72, so it becomes
    // 56, while 65 is 7 away from 72 and 9 from 56, so it becomes 72.
    for (const auto& [typed, kept] : {std::pair{13, 12}, {60, 56}, {65, 72}, {12, 12}}) {
        child<QSpinBox>("SpinEdit21")->setValue(typed);
        EXPECT_EQ(size(), kept) << typed;
    }
    child<QToolButton>("ToolButton1")->click();
    // The script form shrinks 12 points to 8 and lowers the text by 48 twips, a fifth of the 240
    // twips in 12 points. The second click brings back both size and base line.
    EXPECT_EQ(size(), 8);
    EXPECT_EQ(selectionFormat(w->textBox()->textCursor()).offsetTwips, -48);
    child<QToolButton>("ToolButton1")->click();
    EXPECT_EQ(size(), 12);
    EXPECT_EQ(selectionFormat(w->textBox()->textCursor()).offsetTwips, 0);
    // RTF counts font sizes in half points, so 24 is the 12 points shown in the box.
    EXPECT_EQ(readRtf(cell(4, 1)).text.runs.front().halfPoints, 24);
}

TEST_F(TextPanel, ArrangementsAndTheirField) {
    w->showTextPanel();
    auto* label = child<QLabel>("Label48");
    auto* radius = child<QLineEdit>("Edit16");
    // The first arrangement needs no extra value, so the field stays hidden. Later ones show it,
    // and the label tells what the value means for the chosen one.
    child<QToolButton>("ToolButton52")->click();
    EXPECT_TRUE(radius->isHidden());
    EXPECT_EQ(cell(5, 1), QStringLiteral("1"));
    child<QToolButton>("ToolButton56")->click();
    EXPECT_FALSE(radius->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("Angle"));
    // Choosing an arrangement writes its number into column 5 of the current text; the field's
    // value goes into column 6.
    EXPECT_EQ(cell(5, 1), QStringLiteral("5"));
    radius->setText(QStringLiteral("30x"));
    emit radius->returnPressed();
    EXPECT_EQ(cell(6, 1), QStringLiteral("30x")); // kept as typed; the renderer meets it
    child<QToolButton>("ToolButton59")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Radius X"));
    child<QSlider>("TrackBar1")->setValue(250);
    EXPECT_EQ(w->document().header.textSizePercent, 250);
}

} // namespace
} // namespace tabulo::presentation
