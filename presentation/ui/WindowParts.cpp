#include "presentation/ui/WindowParts.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

namespace tabulo::presentation {

QPushButton* fieldSafeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QToolButton* toolButton(const QString& text, const char* name, bool checkable, QWidget* parent) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setCheckable(checkable);
    return b;
}

QSpinBox* spin(int min, int max, const char* name, QWidget* parent) {
    auto* s = named(new QSpinBox(parent), name);
    s->setRange(min, max);
    return s;
}

} // namespace tabulo::presentation
