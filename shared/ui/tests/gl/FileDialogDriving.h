#pragma once
// Drives Qt's own file dialog from a test as a user would (once open, see
// whenModalShown): picks a file type, reads and types the name, presses its
// buttons.

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tabulo::testing {

// Runs the event loop until `done` or the deadline.
template <typename Done> bool waitFor(Done done, int milliseconds = 10000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Moves the file-type box to `index` with the arrow keys, each step a pick.
inline void pickFileType(QFileDialog& dialog, int index) {
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    for (int step = 0; step < 20 && combo->currentIndex() != index; ++step) {
        QKeyEvent key(QEvent::KeyPress, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up,
                      Qt::NoModifier);
        QApplication::sendEvent(combo, &key);
    }
    ASSERT_EQ(combo->currentIndex(), index);
}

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
