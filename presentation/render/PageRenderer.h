#pragma once
// Draws the page composer's page: white, the one-line text blocks at their
// places, then the picture stretched into its square (it covers texts that
// overlap it). Each character of a block is drawn in its own font at the
// page's scale, raised or lowered by its offset; line breaks are not drawn.

#include "presentation/core/PageGeometry.h"
#include "shared/core/RtfText.h"
#include "shared/core/TextTable.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <vector>

class QPainter;

namespace tabulo::presentation {

// The advance of one character in a font: the measuring seam (tests put fixed
// widths in place of the fonts').
using GlyphAdvance = std::function<int(const QFont& font, const QString& character)>;
GlyphAdvance fontAdvance();

struct PageGlyph {
    QString text; // one character (a surrogate pair counts as one)
    QFont font;   // pixel-sized for the page
    QColor colour;
    int rise = 0; // page pixels above the baseline (negative: below)
};
// The characters of a block at `fontScale` (Bpi / 91).
std::vector<PageGlyph> pageGlyphs(const RtfText& text, double fontScale);

// Width in page pixels of a block's text.
int textWidthOnPage(const RtfText& text, double fontScale, const GlyphAdvance& advance);

// The block with the left end of its baseline at (x0, y0).
void drawTextBlock(QPainter& painter, int x0, int y0, const RtfText& text, double fontScale,
                   const GlyphAdvance& advance);

// The whole page into `page` (made the page's size, 32-bit RGB): white, every
// block row whose left, baseline, alignment and RTF cells are filled, then
// `picture` (when not null) stretched into the picture's square.
void renderPage(QImage& page, const PageNumbers& n, const TextTable& blocks, const QImage& picture,
                const GlyphAdvance& advance);

// The page shrunk into a preview of `size`: each preview pixel averages the
// page pixels it covers, so strokes a few pixels thin (a label's minus sign,
// a fine line) stay visible instead of falling between sampled pixels.
QImage pagePreviewImage(const QImage& page, QSize size);

// The block's RTF cell as runs (a cell that is no RTF is plain text).
RtfText blockText(const QString& rtf);

} // namespace tabulo::presentation
