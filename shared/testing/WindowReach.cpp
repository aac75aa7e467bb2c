#include "shared/testing/WindowReach.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

namespace tabulo::testing {

namespace {

bool isControl(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false; // a scroll area's own
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QProgressBar*>(w);
}

QString nameOf(const QWidget* w) {
    const QString name = w->objectName();
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!name.isEmpty()) text = name + QLatin1String(" (") + text + QLatin1Char(')');
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        text += QLatin1String(" \"") + b->text() + QLatin1Char('"');
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        text += QLatin1String(" \"") + l->text().left(40) + QLatin1Char('"');
    return text;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A part of a control (the field of a spin box, a cell editor) is reached
// through its control.
bool insideControl(const QWidget* w, const QWidget& window) {
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (isControl(p)) return true;
    return false;
}

// The scroll area whose viewport is `w`.
const QScrollArea* scrollAreaOfViewport(const QWidget* w) {
    auto* area = qobject_cast<const QScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

// Why `w` cannot be seen whole, or "": it is walked up to the window, each
// widget on the way must hold it, except where a scroll area scrolls.
QString cutOff(const QWidget* w, const QWidget& window) {
    QRect r = w->geometry();
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && child != &window; p = p->parentWidget()) {
        if (const QScrollArea* area = scrollAreaOfViewport(p); area && area->widget() == child) {
            const QSize view = p->size();
            const QSize content = child->size();
            if (content.width() > view.width() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                return QStringLiteral("beyond the right edge of a scroll area that does not scroll sideways");
            if (content.height() > view.height() && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                return QStringLiteral("below a scroll area that does not scroll down");
            child = area;
            r = area->geometry();
            p = area; // the loop steps on to the area's parent
            continue;
        }
        if (!p->rect().contains(r))
            return QStringLiteral("at %1, cut off by %2 (%3)")
                .arg(rectText(r), nameOf(p), rectText(p->rect()));
        r.translate(p->pos());
        child = p;
        if (p == &window) break;
    }
    return {};
}

} // namespace

QStringList unreachableParts(const QWidget& window, const QRect& screenArea) {
    QStringList faults;
    if (!screenArea.contains(window.frameGeometry()))
        faults << QStringLiteral("the window (%1) runs past the screen's free area (%2)")
                      .arg(rectText(window.frameGeometry()), rectText(screenArea));
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisible() || !isControl(w) || insideControl(w, window)) continue;
        if (const QString why = cutOff(w, window); !why.isEmpty()) {
            faults << nameOf(w) + QLatin1String(": ") + why;
            continue;
        }
        QSize need = w->minimumSizeHint();
        if (!need.isValid()) continue;
        if (w->minimumWidth() > 0) need.setWidth(w->minimumWidth());
        if (w->minimumHeight() > 0) need.setHeight(w->minimumHeight());
        // A label that wraps may be narrower and taller than its hint says.
        if (auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap()) need.setWidth(0);
        if (w->width() + 1 < need.width() || w->height() + 1 < need.height())
            faults << QStringLiteral("%1: squeezed to %2x%3, needs %4x%5")
                          .arg(nameOf(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(need.height());
    }
    return faults;
}

} // namespace tabulo::testing
