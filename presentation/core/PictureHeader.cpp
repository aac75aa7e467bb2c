/*
 * Turns a PictureHeader into the 43 text lines that open a picture description, and back again.
 * Writing appends the fields strictly in file order, so a value's position in the list is its line
 * number, while reading addresses each line by that number; the two must change together. Reading
 * fills a copy through small helpers that share one error text: the first failure turns the later
 * number conversions into no-ops, and the copy replaces the caller's header only when no error was
 * recorded. Some settings travel as the sign of a number and are split off on reading.
 */
#include "presentation/core/PictureHeader.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tabulo::presentation {

namespace {

// readHeaderLines compares with these exact spellings, capital letter included, so a change here
// must be made there too.
QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Written back as the Integer it was read as: a colour with the high bit set
// (a system colour) is negative.
QString colourText(TColor c) {
    // The cast keeps the 32 bits and changes only how they are read: 0x80000005 is written as
    // -2147483643, which colourOf turns back into 0x80000005.
    return QString::number(static_cast<std::int32_t>(c));
}

// Header colours are Integers; their bits are the colour.
TColor colourOf(int v) {
    return static_cast<TColor>(v);
}

// |v| without the overflow of the most negative int.
int magnitude(int v) {
    return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(v);
}

} // namespace

// Converts only the piece made of one optional sign and the digits after it, so "  12 mm" gives 12
// and "3.7" gives 3. Returns false without touching `value` when there is no digit, as in an empty
// line or a lone "-", or when parseInteger refuses the piece.
bool leadingInteger(const QString& line, int& value) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    qsizetype j = i;
    if (j < line.size() && (line[j] == QLatin1Char('+') || line[j] == QLatin1Char('-'))) ++j;
    const qsizetype digits = j;
    // isDigit also accepts the digits of other scripts; the bound 0x80 ends the number at the
    // first of them.
    while (j < line.size() && line[j].isDigit() && line[j].unicode() < 0x80)
        ++j;
    if (j == digits) return false;
    const auto v = parseInteger(line.mid(i, j - i));
    if (!v) return false;
    value = *v;
    return true;
}

QStringList headerLines(const PictureHeader& h, const QString& title) {
    QStringList l;
    l.reserve(kHeaderLineCount);
    l << title;
    l << QString::number(h.bitmapCount) << QString::number(h.lineCount)
      << QString::number(h.functionLineCount) << QString::number(h.shapeCount)
      << QString::number(h.textCount);
    l << FloatToStr(h.xMin) << FloatToStr(h.xMax) << QString::number(h.frameLeftPercent)
      << QString::number(h.frameRightPercent);
    l << FloatToStr(h.yMin) << FloatToStr(h.yMax) << QString::number(h.frameTopPercent)
      << QString::number(h.frameBottomPercent);
    l << colourText(h.backgroundColour) << colourText(h.plotColour)
      << colourText(h.frameColour) + QLatin1Char('#') + colourText(h.axisFontColour);
    l << QString::number(h.carried18) << QString::number(h.carried19) << QString::number(h.framePenWidth);
    l << QString::number(h.frameLeft) << QString::number(h.frameRight) << QString::number(h.frameTop)
      << QString::number(h.frameBottom);
    l << colourText(h.defaultBrushColour);
    l << QString::number(h.innerLeft) << QString::number(h.innerRight) << QString::number(h.innerTop)
      << QString::number(h.innerBottom);
    // The two flags use the sign in opposite senses: five divisions are written as -5 when
    // marksCross is set, but when endMarks is clear. This needs counts above 0, since 0 has no
    // sign to carry.
    l << QString::number(h.marksCross ? -h.xDivisions : h.xDivisions)
      << QString::number(h.endMarks ? h.yDivisions : -h.yDivisions);
    l << boolText(h.xInterMarks) << boolText(h.yInterMarks) << QString::number(h.xInterCount)
      << QString::number(h.yInterCount) << QString::number(h.xDigits) << QString::number(h.yDigits);
    l << QString::number(h.axisFontSize) << QString::number(h.axisFontStyle) << h.axisFontName.left(255);
    l << QString::number(h.boxMode ? h.textSizePercent : -h.textSizePercent);
    l << boolText(h.xExponent) << boolText(h.yExponent);
    return l;
}

QString readHeaderLines(const QStringList& lines, PictureHeader& header, HeaderScope scope, int* failedLine) {
    if (lines.size() < kHeaderLineCount) {
        // Names the first line that is not there: with 40 lines present, 41.
        if (failedLine) *failedLine = int(lines.size()) + 1;
        return QStringLiteral("Read beyond end of file");
    }
    // Starting from the caller's values is what lets untaken lines keep them, such as the axis
    // limits under DefaultAxis or a "Rezerva" line.
    PictureHeader h = header;
    QString error;
    int at = 0; // the last line read before an error
    // Line n (1-based).
    const auto line = [&](int n) -> const QString& {
        // Frozen once an error is recorded, because the True/False and "Rezerva" checks below
        // still fetch lines after a failure and would otherwise move the reported number.
        if (error.isEmpty()) at = n;
        return lines[n - 1];
    };
    const auto integer = [&](int n, int& target) {
        if (!error.isEmpty()) return;
        if (!leadingInteger(line(n), target)) error = integerConversionErrorText(line(n));
    };
    const auto real = [&](int n, double& target) {
        if (!error.isEmpty()) return;
        if (const auto v = parseNumber(line(n)))
            target = *v;
        else
            error = conversionErrorText(line(n));
    };
    const auto colour = [&](int n, TColor& target) {
        int v = 0;
        integer(n, v);
        if (error.isEmpty()) target = colourOf(v);
    };
    // Unlike `integer`, this hands the complete text to parseInteger instead of cutting out a
    // leading number first.
    const auto wholeInteger = [&](const QString& text, int& target) {
        if (!error.isEmpty()) return;
        if (const auto v = parseInteger(text))
            target = *v;
        else
            error = integerConversionErrorText(text);
    };

    const bool all = scope == HeaderScope::All;
    if (all) {
        integer(2, h.bitmapCount);
        integer(3, h.lineCount);
        integer(4, h.functionLineCount);
        integer(5, h.shapeCount);
        integer(6, h.textCount);
        real(7, h.xMin);
        real(8, h.xMax);
    }
    integer(9, h.frameLeftPercent);
    integer(10, h.frameRightPercent);
    if (all) {
        real(11, h.yMin);
        real(12, h.yMax);
    }
    integer(13, h.frameTopPercent);
    integer(14, h.frameBottomPercent);
    colour(15, h.backgroundColour);
    colour(16, h.plotColour);

    // Line 17: frame colour, "#", axis-font colour; without "#" the frame colour alone.
    if (error.isEmpty()) {
        const QString& l17 = line(17);
        // "255#0" splits at position 3 into 255 and 0. Both halves must convert before either
        // colour is stored.
        const qsizetype hash = l17.indexOf(QLatin1Char('#'));
        int frame = 0, font = 0;
        wholeInteger(hash < 0 ? l17 : l17.left(hash), frame);
        if (hash >= 0) wholeInteger(l17.mid(hash + 1), font);
        if (error.isEmpty()) {
            h.frameColour = colourOf(frame);
            if (hash >= 0) h.axisFontColour = colourOf(font);
        }
    }
    integer(18, h.carried18);
    integer(19, h.carried19);
    integer(20, h.framePenWidth);
    integer(21, h.frameLeft);
    integer(22, h.frameRight);
    integer(23, h.frameTop);
    integer(24, h.frameBottom);
    colour(25, h.defaultBrushColour);
    integer(26, h.innerLeft);
    integer(27, h.innerRight);
    integer(28, h.innerTop);
    integer(29, h.innerBottom);

    // Lines 30 and 31: the mark counts, their signs two check boxes. The
    // counts are those of spin edits from 1 to 20.
    int marks = 0;
    integer(30, marks);
    // -5 becomes marksCross with 5 divisions; 0 is not negative, so it clears the flag and is
    // raised to 1, and 30 is cut to 20.
    if (error.isEmpty()) {
        h.marksCross = marks < 0;
        h.xDivisions = std::clamp(magnitude(marks), 1, 20);
    }
    integer(31, marks);
    if (error.isEmpty()) {
        h.endMarks = marks >= 0;
        h.yDivisions = std::clamp(magnitude(marks), 1, 20);
    }
    h.xInterMarks = line(32) == QLatin1String("True");
    h.yInterMarks = line(33) == QLatin1String("True");
    // Lines 34 and 35: the inserted-mark counts, those of spin edits from 2
    // to 10 (an export writes 0).
    for (const auto& [n, count] : {std::pair{34, &h.xInterCount}, std::pair{35, &h.yInterCount}}) {
        int value = 0;
        integer(n, value);
        // The pairs hold pointers into `h`, so this sets the copy's own fields; a 0 in the file
        // becomes 2.
        if (error.isEmpty()) *count = std::clamp(value, kMinInterMarks, kMaxInterMarks);
    }
    integer(36, h.xDigits);
    integer(37, h.yDigits);
    integer(38, h.axisFontSize);

    // Lines 39 to 43 may say "Rezerva": keep the value.
    if (line(39) != kReservedLine) wholeInteger(line(39), h.axisFontStyle);
    if (line(40) != kReservedLine) h.axisFontName = line(40).left(255);
    if (line(41) != kReservedLine) {
        int percent = 0;
        wholeInteger(line(41), percent);
        if (error.isEmpty()) {
            // No range is applied as for the mark counts: -150 gives 150 with boxMode off, and 0
            // gives 0 with boxMode on.
            h.boxMode = percent >= 0;
            h.textSizePercent = magnitude(percent);
        }
    }
    for (const auto& [n, flag] : {std::pair{42, &h.xExponent}, std::pair{43, &h.yExponent}}) {
        if (line(n) == QLatin1String("True")) *flag = true;
        if (line(n) == QLatin1String("False")) *flag = false;
    }

    if (error.isEmpty())
        header = h;
    else if (failedLine)
        *failedLine = at;
    return error;
}

} // namespace tabulo::presentation
