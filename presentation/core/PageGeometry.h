#pragma once
// Geometry of the page composer's A4 page (210 x 297 mm): the printable area
// inside the margins as a bitmap at the page's density, the square picture
// on it, the text blocks' places, the preview and the printed rectangle.
// Millimetres are whole numbers as typed; pixels are rounded half to even.

#include <QString>
#include <array>
#include <optional>

namespace tabulo::presentation {

inline constexpr int kPaperWidthMm = 210;
inline constexpr int kPaperHeightMm = 297;
inline constexpr int kMinBpi = 50;
inline constexpr int kMaxBpi = 600;
inline const QString kBpiOutOfRange = QStringLiteral("Bpi out of range (50..600)");
inline const QString kMarginsOutOfRange = QStringLiteral("Page margins out of range");
// The picture's fields, each with its own range on the paper.
inline const QString kPictureSizeOutOfRange =
    QStringLiteral("Picture size out of range (above 0 up to 210 mm)");
inline const QString kPictureLeftOutOfRange = QStringLiteral("Picture left edge out of range (0..210 mm)");
inline const QString kPictureTopOutOfRange = QStringLiteral("Picture top edge out of range (0..297 mm)");

// Left, top, right and bottom edges, as a drawing call takes them.
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Edges&) const = default;
};

// round(mm x 10 x dpi / 254).
int mmToPixels(double mm, double dpi);

struct PageNumbers {
    double bpi = 300;
    double left = 10, right = 10, top = 10, bottom = 10; // margins
    double size = 190, pictLeft = 10, pictTop = 54;      // the picture
};

// The eight page fields in their order, as a message names them.
inline const std::array<QString, 8> kPageFieldNames{
    QStringLiteral("Bpi"),          QStringLiteral("left margin"),   QStringLiteral("right margin"),
    QStringLiteral("top margin"),   QStringLiteral("bottom margin"), QStringLiteral("picture size"),
    QStringLiteral("picture left"), QStringLiteral("picture top")};

// The numbers of the eight page fields ("Bpi", the margins, the picture's
// size, left and top), or the message why not and the field it is about: a
// field that is no number (the conversion error), a density outside 50..600
// (kBpiOutOfRange), margins that leave no page (kMarginsOutOfRange), or a
// picture that leaves no picture or lies off the paper (kPictureSizeOutOfRange,
// kPictureLeftOutOfRange, kPictureTopOutOfRange).
struct PageNumbersRead {
    PageNumbers numbers;
    QString error;
    int field = -1; // the field the error is about
    bool ok() const { return error.isEmpty(); }
};
PageNumbersRead readPageNumbers(const std::array<QString, 8>& fields);

// Width and height of the page bitmap: the printable area at `bpi`.
Edges pageRect(const PageNumbers& n);
// Where the picture goes on the page bitmap.
Edges pictureRect(const PageNumbers& n);
// A text block's baseline or left edge on the page bitmap, from millimetres
// on the paper.
int pageX(double mm, const PageNumbers& n);
int pageY(double mm, const PageNumbers& n);
// The printable area on paper printed at `dpi`, measured from the paper's edges.
Edges printRect(const PageNumbers& n, double dpi);
// The printable area inside a preview of `width` x `height` pixels.
Edges previewRect(const PageNumbers& n, int width, int height);

// The left edge in mm of a block `widthPixels` wide on the page bitmap:
// alignment 1 at the left margin, 2 centred between the margins, 3 at the
// right margin.
int blockLeftMm(int alignment, const PageNumbers& n, int widthPixels);

// How far a character is raised on the page for its offset in twips
// (negative: lowered), at `fontScale` (Bpi / 91).
int pageRise(int offsetTwips, double fontScale);
// The character height in page pixels of a font of `points`.
int pageFontHeight(double points, double fontScale);

} // namespace tabulo::presentation
