#include "outside/reportview/ReportPrinter.h"

#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tabulo::reportview {

QFont reportFont(qreal pointSize) {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    if (!QFontInfo(font).fixedPitch()) {
        // Without the Liberation fonts, fall back to the system's fixed font.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(pointSize);
        return fixed;
    }
    return font;
}

QString expandTabs(const QString& line, int tabSize) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    QString out;
    out.reserve(line.size() + 16);
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            const int blanks = tabSize - int(out.size() % tabSize);
            out.append(QString(blanks, QLatin1Char(' ')));
        } else {
            out.append(c);
        }
    }
    return out;
}

PrintOutcome printTextLines(QPagedPaintDevice& device, const QString& title, const QStringList& lines) {
    PrintOutcome outcome;
    QStringList expanded;
    expanded.reserve(lines.size());
    qsizetype longest = 1;
    for (const QString& line : lines) {
        // A form feed in a report means nothing on paper but would print as a box.
        QString l = expandTabs(line);
        l.remove(QLatin1Char('\f'));
        longest = std::max(longest, l.size());
        expanded.append(std::move(l));
    }

    QPainter painter;
    if (!painter.begin(&device)) {
        outcome.error = printerNotStartedText();
        return outcome;
    }
    const QRectF page(0, 0, device.width(), device.height());
    // A small inner margin on top of the printer's own.
    const qreal margin = device.logicalDpiX() * 0.25;
    const QRectF area = page.adjusted(margin, margin, -margin, -margin);

    QFont bodyFont = reportFont(10);
    {
        QFontMetricsF fm(bodyFont, &device);
        const qreal needed = fm.horizontalAdvance(QLatin1Char('M')) * qreal(longest);
        if (needed > area.width()) bodyFont.setPointSizeF(std::max(6.0, 10.0 * area.width() / needed));
    }
    const QFontMetricsF fm(bodyFont, &device);
    const qreal charWidth = fm.horizontalAdvance(QLatin1Char('M'));
    const int charsPerLine = std::max(1, int(std::floor(area.width() / charWidth)));
    const qreal lineHeight = fm.lineSpacing();

    QFont headerFont = reportFont(9);
    headerFont.setBold(true);
    const QFontMetricsF hfm(headerFont, &device);
    const qreal headerHeight = hfm.lineSpacing() * 1.8;
    const int linesPerPage = std::max(1, int(std::floor((area.height() - headerHeight) / lineHeight)));

    // Long lines continue on the next printed line.
    QStringList printed;
    for (const QString& line : expanded) {
        if (line.size() <= charsPerLine) {
            printed.append(line);
            continue;
        }
        for (qsizetype pos = 0; pos < line.size(); pos += charsPerLine)
            printed.append(line.mid(pos, charsPerLine));
    }
    const int pageCount = std::max<qsizetype>(1, (printed.size() + linesPerPage - 1) / linesPerPage);

    for (int p = 0; p < pageCount; ++p) {
        if (p > 0 && !device.newPage()) {
            outcome.error = QStringLiteral("The printer refused a new page.");
            painter.end();
            return outcome;
        }
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        const QString pageText = QStringLiteral("Page ") + QString::number(p + 1);
        const qreal pageTextWidth = hfm.horizontalAdvance(pageText);
        const QString shownTitle =
            hfm.elidedText(title, Qt::ElideMiddle,
                           area.width() - pageTextWidth - hfm.horizontalAdvance(QLatin1Char('M')) * 2);
        const qreal headerBase = area.top() + hfm.ascent();
        painter.drawText(QPointF(area.left(), headerBase), shownTitle);
        painter.drawText(QPointF(area.right() - pageTextWidth, headerBase), pageText);
        const qreal ruleY = area.top() + hfm.lineSpacing() * 1.3;
        painter.drawLine(QPointF(area.left(), ruleY), QPointF(area.right(), ruleY));

        painter.setFont(bodyFont);
        qreal y = area.top() + headerHeight + fm.ascent();
        const int first = p * linesPerPage;
        const int last = std::min<int>(int(printed.size()), first + linesPerPage);
        for (int i = first; i < last; ++i, y += lineHeight)
            painter.drawText(QPointF(area.left(), y), printed[i]);
    }
    painter.end();
    outcome.ok = true;
    outcome.pages = pageCount;
    return outcome;
}

bool printTextFile(const QString& fileName) {
    const TextReadResult text = readTextLines(fileName);
    if (!text.ok) {
        showError(text.error);
        return false;
    }
    if (!ui().printerAvailable()) {
        showMessage(QStringLiteral("No printer is installed."), QStringLiteral("Print"));
        return false;
    }
    const PrintStart printer = ui().beginPrint(QFileInfo(fileName).fileName(), true);
    if (!reportPrintStart(printer)) return false;
    BusyGuard busy;
    const PrintOutcome outcome =
        printTextLines(*printer.device, QFileInfo(fileName).absoluteFilePath(), text.lines);
    if (!outcome.ok) {
        showError(outcome.error);
        return false;
    }
    return true;
}

} // namespace tabulo::reportview
