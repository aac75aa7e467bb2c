#pragma once
// The header of a picture description ("IntPresent.prs", lines 1 to 43): the
// object counts, the axis limits, the frame in per cent of the picture side,
// colours, marks, label digits and the axis font. Values are held as the
// editor holds them (a sign that carries a second setting in the file is a
// separate flag here); `headerLines` and `readHeaderLines` convert to and
// from the file's lines.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tabulo::presentation {

using TColor = std::uint32_t; // 0x00BBGGRR

inline const QString kReservedLine = QStringLiteral("Rezerva"); // "keep the value you have"
inline constexpr int kHeaderLineCount = 43;
// The counts of inserted marks that the axis panel offers.
inline constexpr int kMinInterMarks = 2;
inline constexpr int kMaxInterMarks = 10;

struct PictureHeader {
    // Lines 2 to 6.
    int bitmapCount = 0;
    int lineCount = 0;
    int functionLineCount = 0;
    int shapeCount = 0;
    int textCount = 0;

    double xMin = 0;           // 7
    double xMax = 10;          // 8
    int frameLeftPercent = 12; // 9
    int frameRightPercent = 88;
    double yMin = 0; // 11
    double yMax = 10;
    int frameTopPercent = 12; // 13
    int frameBottomPercent = 88;
    TColor backgroundColour = 0xFFFFFF; // 15
    TColor plotColour = 0xFFFFFF;       // 16: inside the frame; background of turned bitmaps
    TColor frameColour = 0;             // 17, before "#"
    TColor axisFontColour = 0;          // 17, after "#"
    int carried18 = 0;                  // kept and written back, used nowhere
    int carried19 = 0;
    int framePenWidth = 2; // 20, pixels before scaling
    // 21 to 24 and 26 to 29: the frame and its inner rectangle in pixels as the
    // last drawing computed them.
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    TColor defaultBrushColour = 0xFFFFFF; // 25
    int innerLeft = 0, innerRight = 0, innerTop = 0, innerBottom = 0;
    int xDivisions = 5;                             // 30, "Divide X by"
    bool marksCross = false;                        // 30 negative: "Marks In/Out"
    int yDivisions = 5;                             // 31
    bool endMarks = true;                           // 31 positive: "Least Mark Yes/No"
    bool xInterMarks = false;                       // 32
    bool yInterMarks = false;                       // 33
    int xInterCount = 2;                            // 34
    int yInterCount = 2;                            // 35
    int xDigits = 3;                                // 36: the panel's digits plus one
    int yDigits = 3;                                // 37
    int axisFontSize = 8;                           // 38
    int axisFontStyle = 0;                          // 39: 0 regular, 1 bold, 2 italic
    QString axisFontName = QStringLiteral("Arial"); // 40
    int textSizePercent = 100;                      // 41
    bool boxMode = true;                            // 41 positive: "Box/Axis"
    bool xExponent = false;                         // 42
    bool yExponent = false;                         // 43

    bool operator==(const PictureHeader&) const = default;
};

// The 43 lines as the editor writes them; line 1 is `title`.
QStringList headerLines(const PictureHeader& h, const QString& title);

// Which lines a reading takes: the whole header, or the default-axis subset
// (lines 9, 10 and 13 to 43: the counts and the axis limits stay).
enum class HeaderScope { All, DefaultAxis };

// Takes the header lines (at least 43; line 1 is skipped) over `header`.
// Integers are read as a leading number (blanks before it skipped, the rest
// of the line ignored); reals, colours after "#" and the "Rezerva" lines as
// whole texts. On a bad number returns the conversion error message and
// leaves `header` as it was, and `failedLine` (when given) the line number.
QString readHeaderLines(const QStringList& lines, PictureHeader& header, HeaderScope scope = HeaderScope::All,
                        int* failedLine = nullptr);

// Pascal's Readln of an integer: blanks, an optional sign, digits; the rest of
// the line is ignored.
bool leadingInteger(const QString& line, int& value);

} // namespace tabulo::presentation
