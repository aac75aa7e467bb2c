#pragma once
// The rich-text boxes of the presentation edit a QTextDocument; the tables
// keep the text as RTF (shared/core/RtfText.h). This bridge turns the runs
// into character formats and back. A character's vertical offset in twips is
// a user property of its format (shown raised or lowered through Qt's
// sub- and superscript alignment), so it survives the round trip exactly.

#include "shared/core/RtfText.h"

#include <QTextCharFormat>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;

namespace tabulo::presentation {

inline constexpr int kOffsetTwipsProperty = QTextFormat::UserProperty + 1;
// The font's pitch as the RTF gave it (0 default, 1 fixed, 2 variable).
inline constexpr int kPitchProperty = QTextFormat::UserProperty + 2;

QTextCharFormat charFormatOf(const RtfRun& run);
// The run's format (its text empty) of a character format.
RtfRun runFormatOf(const QTextCharFormat& format);

// Replaces the document's text by the runs (an empty text empties it).
void setRichText(QTextDocument& document, const RtfText& text);
// The document as runs; blocks are separated by line breaks.
RtfText richTextOf(const QTextDocument& document);

// The format of the selection's first character (of the character before
// the caret without a selection).
RtfRun selectionFormat(const QTextCursor& cursor);

// Raises or lowers the selection: offset and size only.
void setSelectionOffset(QTextCursor& cursor, int offsetTwips);
void setSelectionPointSize(QTextCursor& cursor, int points);

// The subscript and superscript buttons: '0' normal, 'D' subscript, 'H'
// superscript. The selection is lowered by 4 x its size in twips, raised by
// 6 x its size, or put on the baseline, then made a script size when the
// button went down and a normal size when it came up (12 points: an 8-point
// subscript 48 twips down, and back).
void applyScriptMode(QTextCursor& cursor, char mode, bool buttonDown);

} // namespace tabulo::presentation
