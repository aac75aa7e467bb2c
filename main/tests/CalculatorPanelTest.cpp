// The calculator panel in the main window: shown by a double click on the
// free area, its buttons, its key map and Esc.
#include "main/ui/CalculatorPanel.h"
#include "main/tests/MainFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace tabulo {
namespace {

class CalculatorPanelTest : public testing::MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
        main = startedWindow();
        panel = new CalculatorPanel(*main);
        main->resize(800, 600);
        main->show();
        main->activate();
    }

    void doubleClickFreeArea() {
        // Left of the about panel, below the menu bar.
        const QPointF at(10, main->height() / 2.0);
        QMouseEvent e(QEvent::MouseButtonDblClick, at, main->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(main.get(), &e);
    }
    // Types into the display; "\r" is Enter, "\x1b" Esc.
    void type(const QString& keys) {
        for (QChar c : keys) {
            int key = c.unicode();
            if (c == QLatin1Char('\r')) key = Qt::Key_Return;
            if (c == QChar(0x1b)) key = Qt::Key_Escape;
            if (c.isLetter()) key = c.toUpper().unicode();
            const QString text = c == QLatin1Char('\r') || c == QChar(0x1b) ? QString() : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(panel->display(), &press);
        }
    }
    void click(const char* caption) {
        QPushButton* b = panel->button(QString::fromLatin1(caption));
        ASSERT_NE(b, nullptr) << caption;
        b->click();
    }
    QString shown() const { return panel->display()->text(); }

    std::unique_ptr<TNVexa> main;
    CalculatorPanel* panel = nullptr;
};

TEST_F(CalculatorPanelTest, DoubleClickShowsAndPausesCloseHidesAndResumes) {
    QWidget* p1 = main->calculatorPanel();
    EXPECT_TRUE(p1->isHidden());
    EXPECT_EQ(p1->toolTip(), QStringLiteral("Kalkulačka"));
    EXPECT_TRUE(main->timerActive());
    doubleClickFreeArea();
    EXPECT_FALSE(p1->isHidden());
    EXPECT_FALSE(main->timerActive());
    click("Close");
    EXPECT_TRUE(p1->isHidden());
    EXPECT_TRUE(main->timerActive());
    // Each activation hides the panel; the calculator keeps its state.
    doubleClickFreeArea();
    type(QStringLiteral("12+"));
    main->activate();
    EXPECT_TRUE(p1->isHidden());
    EXPECT_EQ(panel->engine().tokenCount(), 2);
}

TEST_F(CalculatorPanelTest, ButtonsAreDeadWhileHiddenExceptMemoryClear) {
    doubleClickFreeArea();
    click("7");
    click("MS");
    click("Close");
    click("3");
    click("MR");
    EXPECT_EQ(shown(), QStringLiteral("7"));
    click("MC");
    EXPECT_EQ(panel->engine().memory(), 0);
    doubleClickFreeArea();
    click("MR");
    EXPECT_EQ(shown(), QStringLiteral("0"));
}

TEST_F(CalculatorPanelTest, KeysClickTheirButtons) {
    doubleClickFreeArea();
    struct Case {
        const char* keys;
        const char* display;
    };
    // Operator keys and "(" clear the display after their click, ")" does not.
    const Case cases[] = {
        {"2+", ""},         {"2+3*4=", "14"}, {"2+3*4\r", "14"},   {"(2+3)", "5"},
        {"(2+3)*4=", "20"}, {"1,5*2=", "3"},  {"2.5E2=", "2.5E2"}, {"12c", ""},
    };
    for (const Case& c : cases) {
        type(QStringLiteral("c"));
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(shown(), QString::fromLatin1(c.display)) << c.keys;
        EXPECT_EQ(panel->display()->cursorPosition(), shown().size()) << c.keys;
        EXPECT_TRUE(ui.messages.empty()) << c.keys;
    }
    // Letters other than "c" are typed as they are.
    type(QStringLiteral("c5e"));
    EXPECT_EQ(shown(), QStringLiteral("5e"));
}

TEST_F(CalculatorPanelTest, ErrorsAreShownInABox) {
    doubleClickFreeArea();
    type(QStringLiteral("(2)("));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("ERROR")});
    EXPECT_EQ(shown(), QString());
    ui.messages.clear();
    click("sqrt");
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("'' is not a valid floating point value")});
}

TEST_F(CalculatorPanelTest, EscInTheDisplayEndsTheProgram) {
    doubleClickFreeArea();
    ASSERT_TRUE(main->isVisible());
    type(QString(QChar(0x1b)));
    EXPECT_FALSE(main->isVisible());
}

} // namespace
} // namespace tabulo
