#pragma once
// Printing plain text: fixed pitch (reports are laid out in columns),
// paginated, with a header carrying the title and the page number.

#include <QFont>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tabulo::reportview {

// The fixed-pitch font of reports ("Courier New" is Liberation Mono here).
QFont reportFont(qreal pointSize = 10);

// Tabs expanded to blanks at stops every `tabSize` characters.
QString expandTabs(const QString& line, int tabSize = 8);

struct PrintOutcome {
    bool ok = false;
    int pages = 0;
    QString error;
};

// Prints `lines` on `device`. The font shrinks (down to 6 pt) so that the
// longest line fits the page width; lines still too long are continued on the
// next printed line rather than cut, so nothing of the report is lost.
PrintOutcome printTextLines(QPagedPaintDevice& device, const QString& title, const QStringList& lines);

// Asks the printer seam for a print job named after the file and prints it.
// Messages go through UiServices; returns true when pages were printed.
bool printTextFile(const QString& fileName);

} // namespace tabulo::reportview
