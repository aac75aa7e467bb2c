#include "main/core/PrintBitmapLayout.h"

#include "shared/numerics/RoundHalfEven.h"

#include <QLocale>

namespace tabulo {

PrintBitmapLayout printBitmapLayout(const PrintBitmapPage& page) {
    PrintBitmapLayout l;
    l.titleX = (page.pageWidth - page.titleWidth) / 2; // truncates towards zero
    l.titleY = 3 * page.textHeight;
    l.pictureLeft = roundHalfEven(page.pageWidth * 12.0 / 100.0);
    l.pictureWidth = roundHalfEven(page.pageWidth * 76.0 / 100.0);
    l.pictureTop = 5 * page.textHeight;
    if (page.bitmapWidth > 0)
        l.pictureHeight =
            static_cast<int>(static_cast<long long>(page.bitmapHeight) * l.pictureWidth / page.bitmapWidth);
    l.footerX = l.pictureLeft;
    l.footerY = page.pageHeight - page.footerHeight;
    return l;
}

QString printBitmapFooter(const QDateTime& when) {
    return QLocale::c().toString(when, QStringLiteral("M/d/yy  H:mm"));
}

} // namespace tabulo
