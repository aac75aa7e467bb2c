#pragma once
// Where the picture print window puts the title, the picture and the footer
// on a page, in printer pixels: the title centred at three text heights from
// the top, the picture 76 % of the page wide from 12 % at five text heights,
// the footer at the picture's left edge one footer height above the bottom.

#include <QDateTime>
#include <QString>

namespace tabulo {

struct PrintBitmapPage {
    int pageWidth = 0; // the printable width
    int pageHeight = 0;
    int textHeight = 0;   // of "X" in the 12-point title font
    int titleWidth = 0;   // of the title text
    int footerHeight = 0; // of the 8-point footer font
    int bitmapWidth = 0;
    int bitmapHeight = 0;
};

struct PrintBitmapLayout {
    int titleX = 0; // may be negative: a title wider than the page is clipped
    int titleY = 0;
    int pictureLeft = 0;
    int pictureTop = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int footerX = 0;
    int footerY = 0; // top of the footer text
};

PrintBitmapLayout printBitmapLayout(const PrintBitmapPage& page);

// The footer's date and time: "3/5/24  14:07" (month, day, two-digit year,
// two blanks, hour, minutes), with "/" and ":" whatever the locale.
QString printBitmapFooter(const QDateTime& when);

} // namespace tabulo
