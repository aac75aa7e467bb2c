/*
 * Converts between RTF runs and the contents of a QTextDocument, and edits the format of a
 * cursor's selection. Loading goes from setRichText through charFormatOf; reading back goes from
 * richTextOf through runFormatOf for each text fragment. The link between the directions is the
 * pair of user properties for offset and pitch, which must be written and read alike. The
 * selection functions write the same offset property, so a later richTextOf picks up their
 * changes.
 */
#include "presentation/render/RichTextBridge.h"

#include "presentation/core/FontSizeMaps.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace tabulo::presentation {

QTextCharFormat charFormatOf(const RtfRun& run) {
    QTextCharFormat f;
    f.setFontFamilies({run.face});
    f.setFontFixedPitch(run.pitch == 1);
    f.setFontPointSize(run.halfPoints / 2.0);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    f.setFontStrikeOut(run.strikeOut);
    f.setForeground(gdi::toQColor(run.colour));
    // The exact twips live in this property; the alignment set next only shows the direction, so
    // 30 and 72 twips up look the same on screen but read back as different values.
    f.setProperty(kOffsetTwipsProperty, run.offsetTwips);
    f.setVerticalAlignment(run.offsetTwips < 0   ? QTextCharFormat::AlignSubScript
                           : run.offsetTwips > 0 ? QTextCharFormat::AlignSuperScript
                                                 : QTextCharFormat::AlignNormal);
    if (run.pitch != 0) f.setProperty(kPitchProperty, run.pitch);
    return f;
}

RtfRun runFormatOf(const QTextCharFormat& f) {
    RtfRun run;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) run.face = families.front();
    if (f.hasProperty(kPitchProperty)) run.pitch = f.intProperty(kPitchProperty);
    const double points = f.fontPointSize();
    // A size that is not set reads as 0 and leaves the run's own default. Others go to the nearest
    // half point, ties to even: 10.25 points give 20.5, stored as 20.
    if (points > 0) run.halfPoints = roundHalfEven(points * 2);
    run.bold = f.fontWeight() >= QFont::DemiBold;
    run.italic = f.fontItalic();
    run.underline = f.fontUnderline();
    run.strikeOut = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush)) run.colour = gdi::fromRgb(f.foreground().color().rgb());
    // The stored twips win over the alignment. A format that has only an alignment gets an offset
    // from its size: at 12 points -48 for subscript, 72 for superscript, and 0 when no size is
    // set.
    if (f.hasProperty(kOffsetTwipsProperty))
        run.offsetTwips = f.intProperty(kOffsetTwipsProperty);
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        run.offsetTwips = -4 * roundHalfEven(points);
    else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        run.offsetTwips = 6 * roundHalfEven(points);
    return run;
}

void setRichText(QTextDocument& document, const RtfText& text) {
    document.clear();
    QTextCursor cursor(&document);
    for (const RtfRun& run : text.runs) {
        const QTextCharFormat f = charFormatOf(run);
        const QStringList lines = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Passing f gives an empty line the run's character format too, since no text is
            // inserted there to carry it.
            if (i > 0) cursor.insertBlock(QTextBlockFormat(), f);
            if (!lines[i].isEmpty()) cursor.insertText(lines[i], f);
        }
    }
    // An empty box takes the first run's format for what is typed next.
    if (!text.runs.empty() && text.plainText().isEmpty()) {
        QTextCursor start(&document);
        start.setCharFormat(charFormatOf(text.runs.front()));
    }
}

RtfText richTextOf(const QTextDocument& document) {
    RtfText text;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!first) {
            // The break takes the format of the block's first character.
            RtfRun f = runFormatOf(block.charFormat());
            // The last run collected so far lends the break its format; the block's own format
            // serves only while there is none, as after an empty first block.
            if (!text.runs.empty()) f = text.runs.back();
            text.append(f, QStringLiteral("\n"));
        }
        first = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty()) continue;
            text.append(runFormatOf(fragment.charFormat()), fragment.text());
        }
    }
    return text;
}

RtfRun selectionFormat(const QTextCursor& cursor) {
    if (!cursor.hasSelection()) return runFormatOf(cursor.charFormat());
    QTextCursor first(cursor.document());
    // A cursor reports the format of the character before it, so it must stand one past the
    // selection's start: for a selection from 3 to 7, position 4 reads character 3.
    first.setPosition(cursor.selectionStart() + 1);
    return runFormatOf(first.charFormat());
}

void setSelectionOffset(QTextCursor& cursor, int offsetTwips) {
    QTextCharFormat f;
    // An offset of 0 is stored as well, because merging keeps whatever is left out and an old
    // offset would stay.
    f.setProperty(kOffsetTwipsProperty, offsetTwips);
    f.setVerticalAlignment(offsetTwips < 0   ? QTextCharFormat::AlignSubScript
                           : offsetTwips > 0 ? QTextCharFormat::AlignSuperScript
                                             : QTextCharFormat::AlignNormal);
    cursor.mergeCharFormat(f);
}

void setSelectionPointSize(QTextCursor& cursor, int points) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    cursor.mergeCharFormat(f);
}

void applyScriptMode(QTextCursor& cursor, char mode, bool buttonDown) {
    // Read before anything changes, as both steps below need the old size. In a selection of mixed
    // sizes the first character's size decides for the whole.
    const int size = roundHalfEven(selectionFormat(cursor).pointSize());
    setSelectionOffset(cursor, mode == 'D' ? -4 * size : mode == 'H' ? 6 * size : 0);
    setSelectionPointSize(cursor, buttonDown ? ScriptSizeFromSize(size) : SizeFromScriptSize(size));
}

} // namespace tabulo::presentation
