#pragma once
// Drives Qt's own file dialog from a test as a user would (once open, see
// whenModalShown): reads and types the name, presses its buttons.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tabulo::testing {

inline QString nameBox(QFileDialog& dialog) {
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return box ? box->text() : QStringLiteral("<no name box>");
}

// Puts the caret into the name box, where the dialog starts with it once
// its window is active.
inline void focusNameBox(QFileDialog& dialog) {
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    dialog.activateWindow();
    box->setFocus();
    QDeadlineTimer deadline(5000);
    while (!box->hasFocus() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(box->hasFocus());
}

inline void typeName(QFileDialog& dialog, const QString& name) {
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(name);
}

inline void press(QFileDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* button = buttons->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

} // namespace tabulo::testing
