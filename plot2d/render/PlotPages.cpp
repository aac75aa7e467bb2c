#include "plot2d/render/PlotPages.h"

#include "shared/numerics/RoundHalfEven.h"

#include <QFontMetrics>
#include <QPainter>

namespace tabulo::plot2d {

namespace {

// The plot bitmap drawn by the renderer and stretched onto the page at
// (kPlotBitmapLeft, top), one pixel larger than itself, framed by a black
// line; the tick labels go onto the page as the renderer draws them.
void drawPlotOnPage(QPainter& page, int top, const QFont& pageFont, PlotRenderer& renderer,
                    const PlotPaperInput& in, RenderStatus* status, RenderTrace* trace) {
    QImage bitmap(kPlotBitmapSide, kPlotBitmapSide, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter b(&bitmap);
        b.setFont(QFont(QStringLiteral("Arial")));
        b.setBrush(Qt::white);
        PaperSurfaces s;
        s.bitmap = &b;
        s.side = kPlotBitmapSide;
        s.page = &page;
        s.bitmapPos = QPoint(kPlotBitmapLeft, top);
        s.pageFont = pageFont;
        s.plotFont = in.plotFont;
        s.screenHeight = in.screenHeight;
        s.labelPointSize = in.labelPointSize;
        const RenderStatus drawn = renderer.redrawPaper(s, trace);
        if (status) *status = drawn;
    }
    page.drawImage(QRect(kPlotBitmapLeft, top, kPlotBitmapSide + 1, kPlotBitmapSide + 1), bitmap);
    page.setPen(QPen(Qt::black, 0));
    page.setBrush(Qt::NoBrush);
    page.drawRect(kPlotBitmapLeft, top, kPlotBitmapSide - 1, kPlotBitmapSide - 1);
}

QFont pageFontOf(const QString& family, int pointSize) {
    QFont f(family);
    f.setPointSize(pointSize);
    return f;
}

} // namespace

QImage printPage(PlotRenderer& renderer, const PlotPaperInput& in, const PrintHeader& header,
                 RenderStatus* status, RenderTrace* trace) {
    QImage page(kPageWidth, kPageWidth + kPrintHeaderHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    const QString serif = QStringLiteral("Liberation Serif");
    p.setFont(pageFontOf(serif, kPageWidth / 60));
    const int left = roundHalfEven(kPagePixelsPerCm);
    const double dpi = header.printerDpi > 0 ? header.printerDpi : 1;
    textOut(p, left, roundHalfEven(50400 / dpi),
            QStringLiteral("Date: ") + header.date + QStringLiteral("    Time: ") + header.time);
    textOut(p, left, roundHalfEven(84000 / dpi), QStringLiteral("Printed from file: ") + header.dataFileName);

    const QFont pageFont = pageFontOf(serif, in.tickPointSize);
    drawPlotOnPage(p, kPrintHeaderHeight, pageFont, renderer, in, status, trace);

    p.setFont(pageFont);
    p.setPen(Qt::black);
    const QFontMetrics fm(pageFont, &page);
    textOut(p, kPlotBitmapLeft - kPlotBitmapSide * 13 / 100, kPrintHeaderHeight + fm.height(), in.yTitle);
    textOut(p, kPlotBitmapLeft + kPlotBitmapSide - fm.horizontalAdvance(in.xTitle),
            kPrintHeaderHeight + kPlotBitmapSide + kPlotBitmapSide * 2 / 100, in.xTitle);
    return page;
}

QImage copyPage(PlotRenderer& renderer, const PlotPaperInput& in, RenderStatus* status, RenderTrace* trace) {
    QImage page(kPageWidth, kPageWidth, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    const QFont pageFont = pageFontOf(QStringLiteral("Arial"), in.tickPointSize);
    drawPlotOnPage(p, 0, pageFont, renderer, in, status, trace);

    p.setFont(pageFont);
    p.setPen(Qt::black);
    const QFontMetrics fm(pageFont, &page);
    textOut(p, kPlotBitmapLeft - kPlotBitmapLeft / 5 - fm.horizontalAdvance(in.yTitle), fm.height(),
            in.yTitle);
    textOut(p, kPlotBitmapLeft + kPlotBitmapSide - kPlotBitmapLeft / 8 - fm.horizontalAdvance(in.xTitle),
            kPlotBitmapSide + fm.height() * 8 / 10, in.xTitle);
    return page;
}

QRect printTargetRect(int printerDpi) {
    const double scale = printerDpi / 210.0;
    const int left = roundHalfEven(printerDpi * kPagePixelsPerCm / 210);
    const int top = left;
    const int right = roundHalfEven(left + kPageWidth * scale);
    const int bottom = roundHalfEven(top + kPrintHeaderHeight * scale + kPageWidth * scale);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace tabulo::plot2d
