#pragma once
// What of a shown window a user cannot reach on a screen: the window running
// past the screen's free area, and controls (buttons, fields, lists, labels
// that say something) cut off by the widgets around them or squeezed below
// the size they need. A control inside a scroll area counts as reachable
// where the area scrolls to it.

#include <QRect>
#include <QStringList>

class QWidget;

namespace tabulo::testing {

// One line per fault: the control's object name (or class) and what is
// wrong with it. Empty when everything can be reached.
QStringList unreachableParts(const QWidget& window, const QRect& screenArea);

} // namespace tabulo::testing
