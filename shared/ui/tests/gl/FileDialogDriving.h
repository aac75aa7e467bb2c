#pragma once
// Drives Qt's own file dialog from a test as a user would (once open, see
// whenModalShown): reads and types the name, presses its buttons.

#include <QApplication>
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
