#include "main/ui/DriveVectorListing.h"

#include "main/core/DriveVectorFiles.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tabulo {

namespace {

QFont listingFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        return fixed;
    }
    return font;
}

} // namespace

bool printListingLines(QPagedPaintDevice& device, const QStringList& lines) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setFont(listingFont());
    painter.setPen(Qt::black);
    const QFontMetricsF fm(painter.font(), &device);
    const qreal margin = device.logicalDpiY() * 0.5;
    const qreal top = margin + fm.ascent();
    const qreal bottom = device.height() - margin;
    const qreal lineHeight = fm.lineSpacing();
    qreal y = top;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (y > bottom) {
            if (!device.newPage()) {
                painter.end();
                return false;
            }
            y = top;
        }
        painter.drawText(QPointF(margin, y), QStringLiteral("  ") + lines[i]);
        y += lineHeight;
    }
    painter.end();
    return true;
}

bool ListDriveVector(const QString& progDir, const TextTable& table, const QString& driveVectorFileName) {
    const QString path = driveVectorListingPath(progDir);
    const QStringList lines = driveVectorListing(table, driveVectorFileName);
    QString error;
    if (!writeTextLinesKeepingText(path, lines, &error)) {
        showError(error);
        return false;
    }
    // Without a printer the listing stays in its file.
    const PrintStart printer = ui().beginPrint(QStringLiteral("TempRiv.txt"), false);
    if (!reportPrintStart(printer)) return true;
    BusyGuard busy;
    if (!printListingLines(*printer.device, lines)) showError(printerNotStartedText());
    return true;
}

} // namespace tabulo
