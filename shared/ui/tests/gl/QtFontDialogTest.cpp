// The program's real font dialog (behind QtUiServices) on the X server,
// driven as a user drives it: a colour picked in the colour dialog it opens,
// a size chosen, OK or Cancel pressed; and a family that is not installed.
#include "shared/testing/ModalCloser.h"
#include "shared/testing/QtPrinters.h"
#include "shared/ui/FontColourDialog.h"
#include "shared/ui/QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

void press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(which), nullptr);
    buttons->button(which)->click();
}

// In the colour dialog the font dialog opens: `colour` chosen, then OK or
// Cancel.
void answerColourDialog(const QColor& colour, bool accept) {
    testing::whenModalShown<QColorDialog>([colour, accept](QColorDialog& dialog) {
        dialog.setCurrentColor(colour);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
    });
}

FontChoice arial12() {
    FontChoice f;
    f.family = QStringLiteral("Arial");
    f.pointSize = 12;
    f.color = 0x000000;
    return f;
}

TEST(QtFontDialogTest, TheColourIsChosenWithTheFont) {
    QtUiServices services;
    struct Case {
        const char* what;
        bool acceptColour;
        int size;
        bool bold;
        std::uint32_t expectedColour; // TColor
    };
    const Case cases[] = {
        {"red, 20 points, bold", true, 20, true, 0x0000FF},
        {"colour dialog cancelled", false, 14, false, 0x000000},
    };
    for (const Case& c : cases) {
        QString shownFamily;
        testing::whenModalShown<FontColourDialog>([&](FontColourDialog& dialog) {
            shownFamily = dialog.fontPanel()->currentFont().family();
            answerColourDialog(QColor(255, 0, 0), c.acceptColour);
            dialog.colourButton()->click();
            QFont f = dialog.fontPanel()->currentFont();
            f.setStyleName(QString()); // the style follows the weight
            f.setPointSize(c.size);
            f.setBold(c.bold);
            dialog.fontPanel()->setCurrentFont(f);
            press(dialog, QDialogButtonBox::Ok);
        });
        const auto chosen = services.chooseFont(arial12());
        ASSERT_TRUE(chosen.has_value()) << c.what;
        EXPECT_EQ(chosen->color, c.expectedColour) << c.what;
        EXPECT_EQ(chosen->pointSize, c.size) << c.what;
        EXPECT_EQ(chosen->bold, c.bold) << c.what;
        // The family stays as it was given.
        EXPECT_EQ(chosen->family, QStringLiteral("Arial")) << c.what;
        EXPECT_EQ(shownFamily, installedFamilyFor(QStringLiteral("Arial"))) << c.what;
    }
}

TEST(QtFontDialogTest, AMissingFamilyShowsItsStandInAndOkKeepsTheSelection) {
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
        << "this test needs a system without Arial";
    const QString standIn = installedFamilyFor(QStringLiteral("Arial"));
    EXPECT_TRUE(QFontDatabase::families().contains(standIn)) << standIn.toStdString();
    // The Liberation families are the ones the setup installs everywhere.
    EXPECT_EQ(installedFamilyFor(QStringLiteral("Liberation Mono")), QStringLiteral("Liberation Mono"));

    QtUiServices services;
    FontChoice initial = arial12();
    initial.italic = true;
    initial.underline = true;
    initial.color = 0x00FF8040;
    QString shown;
    testing::whenModalShown<FontColourDialog>([&](FontColourDialog& dialog) {
        shown = dialog.fontPanel()->currentFont().family();
        press(dialog, QDialogButtonBox::Ok);
    });
    const auto kept = services.chooseFont(initial);
    EXPECT_EQ(shown, standIn);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->family, QStringLiteral("Arial"));
    EXPECT_EQ(kept->pointSize, 12);
    EXPECT_TRUE(kept->italic);
    EXPECT_FALSE(kept->bold);
    EXPECT_TRUE(kept->underline);
    EXPECT_EQ(kept->color, 0x00FF8040u);

    // Another family picked in the list is taken as it is.
    testing::whenModalShown<FontColourDialog>([&](FontColourDialog& dialog) {
        QFont f = dialog.fontPanel()->currentFont();
        f.setFamilies({QStringLiteral("Liberation Serif")});
        dialog.fontPanel()->setCurrentFont(f);
        press(dialog, QDialogButtonBox::Ok);
    });
    const auto other = services.chooseFont(initial);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->family, QStringLiteral("Liberation Serif"));

    // Cancelled: nothing.
    testing::whenModalShown<FontColourDialog>(
        [&](FontColourDialog& dialog) { press(dialog, QDialogButtonBox::Cancel); });
    EXPECT_FALSE(services.chooseFont(initial).has_value());
}

} // namespace
} // namespace tabulo
