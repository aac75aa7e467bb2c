#pragma once
// Small pieces that the picture editor and the page composer build their
// windows from.

#include "shared/ui/FormControls.h"

#include <QString>

class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tabulo::presentation {

using tabulo::primaryScreenHeight;

// The control with its documented component name as its object name.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The instruction both windows show while a picture is being made.
inline const QString kCreatePicture = QStringLiteral(" Create picture ");

// A push button that Enter in a field never presses.
QPushButton* fieldSafeButton(const QString& caption, const char* name, QWidget* parent);
QToolButton* toolButton(const QString& text, const char* name, bool checkable, QWidget* parent);
// A spin edit with its range.
QSpinBox* spin(int min, int max, const char* name, QWidget* parent);

// Sets a flag for a scope and puts back what it was, on every path.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true) : m_flag(flag), m_old(flag) { flag = value; }
    ~ScopedFlag() { m_flag = m_old; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace tabulo::presentation
