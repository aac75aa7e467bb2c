/*
 * Turns the page composer's typed millimetre fields into checked numbers, and those into pixel
 * rectangles, text positions and font sizes. readPageNumbers comes first: the other functions
 * check nothing, and blockLeftMm divides by the density. The page bitmap starts at the corner of
 * the printable area, so pictureRect, pageX and pageY subtract the margins, whereas printRect and
 * previewRect measure from the paper's edge.
 */
#include "presentation/core/PageGeometry.h"

#include "shared/core/NumberParse.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>

namespace tabulo::presentation {

int mmToPixels(double mm, double dpi) {
    // At 300 dpi, 190 mm gives 190 * 10 * 300 / 254 = 2244.09, so 2244 pixels.
    return roundHalfEven(mm * 10 * dpi / 254);
}

PageNumbersRead readPageNumbers(const std::array<QString, 8>& fields) {
    PageNumbersRead r;
    // A refusal returns `r` as filled so far, so its numbers may be defaults or the refused
    // values; they count only when ok() holds.
    const auto refuse = [&](int field, const QString& error) {
        r.field = field;
        r.error = error;
        return r;
    };
    std::array<double, 8> v{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto x = parseNumber(fields[i]);
        if (!x) return refuse(int(i), conversionErrorText(fields[i]));
        v[i] = *x;
    }
    PageNumbers& n = r.numbers;
    // The fields hold whole numbers; a fraction typed is taken as its whole part.
    n.bpi = std::trunc(v[0]);
    n.left = v[1], n.right = v[2], n.top = v[3], n.bottom = v[4];
    n.size = v[5], n.pictLeft = v[6], n.pictTop = v[7];
    // The density is checked after truncation, so 600.9 passes as 600 and 49.9 fails as 49. It
    // must precede the checks below, which measure in pixels at this density.
    if (n.bpi < kMinBpi || n.bpi > kMaxBpi) return refuse(0, kBpiOutOfRange);
    // Each field in turn, so that the first one that leaves no page is named.
    const Edges page = pageRect(n);
    // Entry i of `sound` and of `why` belongs to field i. With left 150 and right 70 the left
    // margin passes alone, but the width is 210 - 220 = -10 mm, so the right margin is named.
    const bool sound[] = {true, n.left >= 0 && n.left < kPaperWidthMm, n.right >= 0 && page.width() > 0,
                          n.top >= 0 && n.top < kPaperHeightMm, n.bottom >= 0 && page.height() > 0,
                          // The picture lies on the paper.
                          n.size > 0 && n.size <= kPaperWidthMm && mmToPixels(n.size, n.bpi) > 0,
                          n.pictLeft >= 0 && n.pictLeft <= kPaperWidthMm,
                          n.pictTop >= 0 && n.pictTop <= kPaperHeightMm};
    const QString* why[] = {&kBpiOutOfRange,         &kMarginsOutOfRange,   &kMarginsOutOfRange,
                            &kMarginsOutOfRange,     &kMarginsOutOfRange,   &kPictureSizeOutOfRange,
                            &kPictureLeftOutOfRange, &kPictureTopOutOfRange};
    for (int i = 1; i < 8; ++i)
        if (!sound[i]) return refuse(i, *why[i]);
    return r;
}

Edges pageRect(const PageNumbers& n) {
    return {0, 0, mmToPixels(kPaperWidthMm - n.right - n.left, n.bpi),
            mmToPixels(kPaperHeightMm - n.bottom - n.top, n.bpi)};
}

Edges pictureRect(const PageNumbers& n) {
    const int left = mmToPixels(n.pictLeft - n.left, n.bpi);
    const int top = mmToPixels(n.pictTop - n.top, n.bpi);
    // The side is rounded once and added to both corners, which keeps the picture square; rounding
    // right and bottom separately could make them differ by a pixel.
    const int side = mmToPixels(n.size, n.bpi);
    return {left, top, left + side, top + side};
}

int pageX(double mm, const PageNumbers& n) {
    return mmToPixels(mm - n.left, n.bpi);
}

int pageY(double mm, const PageNumbers& n) {
    return mmToPixels(mm - n.top, n.bpi);
}

Edges printRect(const PageNumbers& n, double dpi) {
    return {mmToPixels(n.left, dpi), mmToPixels(n.top, dpi), mmToPixels(kPaperWidthMm - n.right, dpi),
            mmToPixels(kPaperHeightMm - n.bottom, dpi)};
}

Edges previewRect(const PageNumbers& n, int width, int height) {
    return {roundHalfEven(n.left * width / kPaperWidthMm), roundHalfEven(n.top * height / kPaperHeightMm),
            roundHalfEven((kPaperWidthMm - n.right) * width / kPaperWidthMm),
            roundHalfEven((kPaperHeightMm - n.bottom) * height / kPaperHeightMm)};
}

int blockLeftMm(int alignment, const PageNumbers& n, int widthPixels) {
    // Any alignment other than 2 or 3 counts as left.
    if (alignment != 2 && alignment != 3) return roundHalfEven(n.left);
    // Back from page pixels to mm: at 300 bpi, 1181 pixels are 99.99 mm. With 10 mm margins,
    // centring gives 10 + (190 - 99.99) / 2, rounded to 55, and right alignment gives 100.
    const double widthMm = widthPixels * 254.0 / n.bpi / 10;
    if (alignment == 2) return roundHalfEven(n.left + ((kPaperWidthMm - n.left - n.right) - widthMm) / 2);
    return roundHalfEven(kPaperWidthMm - n.right - widthMm);
}

int pageRise(int offsetTwips, double fontScale) {
    // The integer division drops the fraction towards zero before scaling: 90 twips give 7 and -90
    // give -7, and offsets below 12 twips give no rise.
    return roundHalfEven((offsetTwips / 12) * fontScale);
}

int pageFontHeight(double points, double fontScale) {
    // The screen's character height at 96 pixels per inch, scaled to the page.
    return roundHalfEven(roundHalfEven(points * 96 / 72) * fontScale);
}

} // namespace tabulo::presentation
