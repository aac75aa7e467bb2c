#include "plot2d/render/PlotPages.h"

#include "shared/numerics/RoundHalfEven.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace tabulo::plot2d {

namespace {

// The plot bitmap drawn by the renderer and stretched onto the page at
// (kPlotBitmapLeft, top), one pixel larger than itself, framed by a black
// line; the tick labels go onto the page as the renderer draws them.
void drawPlotOnPage(QPainter& page, int top, const QFont& pageFont, PlotRenderer& renderer,
                    const PlotPaperInput& in, std::vector<QRect>& labels, RenderStatus* status,
                    RenderTrace* trace) {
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
        s.pageTexts = &labels;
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

// Places the axis titles on a page: each at the first of its candidate
// places (top-left corners, moved sideways into the page) that lies inside
// the page and clear of the plot and the texts already there (the tick
// labels, the header, the titles placed before it); at the last one when
// none is free.
class TitlePlacer {
public:
    // Texts keep `gap` pixels from each other, titles 2 from the plot.
    TitlePlacer(QSize page, QRect plot, const std::vector<QRect>& texts, int gap)
        : m_page(QPoint(0, 0), page), m_gap(gap) {
        m_taken.push_back(plot.adjusted(gap - 2, gap - 2, 2 - gap, 2 - gap));
        m_taken.insert(m_taken.end(), texts.begin(), texts.end());
    }

    QRect place(QSize size, std::initializer_list<QPoint> candidates) {
        QRect box;
        for (const QPoint& at : candidates) {
            const int x = std::clamp(at.x(), 0, std::max(0, m_page.width() - size.width()));
            box = QRect(QPoint(x, at.y()), size);
            if (isFree(box)) break;
        }
        m_taken.push_back(box);
        return box;
    }

private:
    bool isFree(const QRect& box) const {
        if (!m_page.contains(box)) return false;
        for (const QRect& t : m_taken)
            if (box.intersects(t.adjusted(-m_gap, -m_gap, m_gap, m_gap))) return false;
        return true;
    }

    QRect m_page;
    int m_gap;
    std::vector<QRect> m_taken;
};

// The page's two titles. The X title ends at `xTitleRight` below the x tick
// labels; the Y title goes to `yTitleAt` (its usual place) when that is
// free, else above the y tick labels, else on the lines below the x labels.
void drawAxisTitles(QPainter& p, const PlotPaperInput& in, int plotTop, const std::vector<QRect>& labels,
                    std::vector<QRect> texts, int xTitleRight, int xTitleTop, QPoint yTitleAt,
                    RenderTrace* trace) {
    const QFontMetrics fm(p.font(), p.device());
    const int h = fm.height();
    const int gap = std::max(2, h / 4);
    const QRect plot(kPlotBitmapLeft, plotTop, kPlotBitmapSide + 1, kPlotBitmapSide + 1);
    QRect xLabels, yLabels;
    for (const QRect& r : labels)
        (r.top() > plot.bottom() ? xLabels : yLabels) |= r;
    texts.insert(texts.end(), labels.begin(), labels.end());
    TitlePlacer placer(p.device() ? QSize(p.device()->width(), p.device()->height()) : QSize(), plot, texts,
                       gap);

    // Under the x tick labels, not on the line of the last one.
    const int xTop = xLabels.isEmpty() ? xTitleTop : std::max(xTitleTop, xLabels.bottom() + 1 + gap);
    const QSize xSize(fm.horizontalAdvance(in.xTitle), h);
    const int xLeft = xTitleRight - xSize.width();
    const QRect xBox = placer.place(xSize, {QPoint(xLeft, xTop), QPoint(xLeft, xTop + h + gap)});

    const QSize ySize(fm.horizontalAdvance(in.yTitle), h);
    const int labelsLeft = yLabels.isEmpty() ? kPlotBitmapLeft - kPlotBitmapSide * 13 / 100 : yLabels.left();
    const int aboveLabels = (yLabels.isEmpty() ? plotTop : std::min(plotTop, yLabels.top())) - gap - h;
    const QRect yBox = placer.place(ySize, {yTitleAt, QPoint(labelsLeft, aboveLabels),
                                            QPoint(labelsLeft, xTop), QPoint(labelsLeft, xTop + h + gap)});

    for (const auto& [title, box] : {std::pair{in.yTitle, yBox}, std::pair{in.xTitle, xBox}}) {
        textOut(p, box.left(), box.top(), title);
        if (trace) trace->texts.push_back({title, box.topLeft(), QStringLiteral("title"), box});
    }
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
    const QString dateLine =
        QStringLiteral("Date: ") + header.date + QStringLiteral("    Time: ") + header.time;
    const QString fileLine = QStringLiteral("Printed from file: ") + header.dataFileName;
    const int dateTop = roundHalfEven(50400 / dpi);
    const int fileTop = roundHalfEven(84000 / dpi);
    textOut(p, left, dateTop, dateLine);
    textOut(p, left, fileTop, fileLine);
    const std::vector<QRect> headerLines{textBox(p, left, dateTop, dateLine),
                                         textBox(p, left, fileTop, fileLine)};

    const QFont pageFont = pageFontOf(serif, in.tickPointSize);
    std::vector<QRect> labels;
    drawPlotOnPage(p, kPrintHeaderHeight, pageFont, renderer, in, labels, status, trace);

    p.setFont(pageFont);
    p.setPen(Qt::black);
    const int h = QFontMetrics(pageFont, &page).height();
    drawAxisTitles(p, in, kPrintHeaderHeight, labels, headerLines, kPlotBitmapLeft + kPlotBitmapSide,
                   kPrintHeaderHeight + kPlotBitmapSide + kPlotBitmapSide * 2 / 100,
                   QPoint(kPlotBitmapLeft - kPlotBitmapSide * 13 / 100, kPrintHeaderHeight + h), trace);
    return page;
}

QImage copyPage(PlotRenderer& renderer, const PlotPaperInput& in, RenderStatus* status, RenderTrace* trace) {
    QImage page(kPageWidth, kPageWidth, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    const QFont pageFont = pageFontOf(QStringLiteral("Arial"), in.tickPointSize);
    std::vector<QRect> labels;
    drawPlotOnPage(p, 0, pageFont, renderer, in, labels, status, trace);

    p.setFont(pageFont);
    p.setPen(Qt::black);
    const QFontMetrics fm(pageFont, &page);
    drawAxisTitles(
        p, in, 0, labels, {}, kPlotBitmapLeft + kPlotBitmapSide - kPlotBitmapLeft / 8,
        kPlotBitmapSide + fm.height() * 8 / 10,
        QPoint(kPlotBitmapLeft - kPlotBitmapLeft / 5 - fm.horizontalAdvance(in.yTitle), fm.height()), trace);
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
