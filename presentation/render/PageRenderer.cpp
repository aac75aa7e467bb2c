/*
 * Composes a page image from text blocks and a picture. renderPage clears the page, draws the
 * usable table rows in order and puts the picture on top. pageGlyphs splits a block into styled
 * characters for both measuring and drawing; as both add up the same advances, textWidthOnPage
 * matches the distance drawTextBlock moves when given the same scale and advance function.
 */
#include "presentation/render/PageRenderer.h"

#include "presentation/core/PageSettings.h"
#include "shared/core/NumberParse.h"
#include "shared/gui/GdiCanvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace tabulo::presentation {

// Characters are measured one at a time, so kerning between neighbours does not enter the widths.
GlyphAdvance fontAdvance() {
    return [](const QFont& font, const QString& character) {
        return QFontMetrics(font).horizontalAdvance(character);
    };
}

std::vector<PageGlyph> pageGlyphs(const RtfText& text, double fontScale) {
    std::vector<PageGlyph> glyphs;
    for (const RtfRun& run : text.runs) {
        QFont font(run.face);
        // QFont accepts only pixel sizes above zero, so very small scales stop at 1.
        font.setPixelSize(std::max(1, pageFontHeight(run.pointSize(), fontScale)));
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setUnderline(run.underline);
        font.setStrikeOut(run.strikeOut);
        if (run.pitch == 1) {
            font.setFixedPitch(true);
            font.setStyleHint(QFont::TypeWriter);
        }
        const QColor colour = gdi::toQColor(run.colour);
        const int rise = pageRise(run.offsetTwips, fontScale);
        const QString& t = run.text;
        for (qsizetype i = 0; i < t.size(); ++i) {
            // A block is one line: breaks are neither drawn nor measured.
            if (t[i] == QLatin1Char('\n') || t[i] == QLatin1Char('\r')) continue;
            // A surrogate pair is one character in two QChars and must stay together to be drawn;
            // a lone surrogate is taken by itself.
            const qsizetype n =
                t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
            glyphs.push_back({t.mid(i, n), font, colour, rise});
            // The loop adds one more, so a pair advances i by two in all.
            i += n - 1;
        }
    }
    return glyphs;
}

int textWidthOnPage(const RtfText& text, double fontScale, const GlyphAdvance& advance) {
    int width = 0;
    for (const PageGlyph& g : pageGlyphs(text, fontScale))
        width += advance(g.font, g.text);
    return width;
}

void drawTextBlock(QPainter& painter, int x0, int y0, const RtfText& text, double fontScale,
                   const GlyphAdvance& advance) {
    int x = x0;
    for (const PageGlyph& g : pageGlyphs(text, fontScale)) {
        painter.setFont(g.font);
        painter.setPen(g.colour);
        // The point is the left end of the baseline, and y grows downwards, so a positive rise
        // lifts the character. The rise does not affect x.
        painter.drawText(QPoint(x, y0 - g.rise), g.text);
        x += advance(g.font, g.text);
    }
}

RtfText blockText(const QString& rtf) {
    return readRtf(rtf).text;
}

void renderPage(QImage& page, const PageNumbers& n, const TextTable& blocks, const QImage& picture,
                const GlyphAdvance& advance) {
    const Edges size = pageRect(n);
    // A page image of the right size and format is reused; otherwise a new one of at least 1 x 1
    // replaces it. This must come before the painter is created, which draws into the image it was
    // given.
    if (page.width() != size.width() || page.height() != size.height() ||
        page.format() != QImage::Format_RGB32)
        page = QImage(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const double fontScale = n.bpi / 91;
    for (int r = 1; r < blocks.rowCount(); ++r) {
        // One empty cell from BlockLeft to BlockRtf drops the row, as does a position that does
        // not parse; the other blocks are still drawn.
        bool filled = true;
        for (int c = BlockLeft; c <= BlockRtf; ++c)
            filled = filled && !blocks.cell(c, r).isEmpty();
        if (!filled) continue;
        const auto left = parseNumber(blocks.cell(BlockLeft, r));
        const auto baseline = parseNumber(blocks.cell(BlockBaseline, r));
        if (!left || !baseline) continue;
        drawTextBlock(painter, pageX(*left, n), pageY(*baseline, n), blockText(blocks.cell(BlockRtf, r)),
                      fontScale, advance);
    }
    // Drawn after the text, so the picture covers blocks that it overlaps. It is stretched to the
    // rectangle whatever its own size.
    if (!picture.isNull()) {
        const Edges p = pictureRect(n);
        painter.drawImage(QRect(p.left, p.top, p.width(), p.height()), picture);
    }
}

// The aspect ratio is not kept, so `size` must have the page's proportions if the preview is to
// look undistorted. A null page or an empty size gives a null image.
QImage pagePreviewImage(const QImage& page, QSize size) {
    if (page.isNull() || size.isEmpty()) return {};
    return page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tabulo::presentation
