/*
 * Takes in text without formatting, yet lets the selection be formatted. Pasting and dropping both
 * end in pasteText, so inserted text takes the caret's format; the font dialog and the script
 * buttons then change the format of what is selected.
 */
#include "presentation/ui/RichTextBox.h"

#include "presentation/render/RichTextBridge.h"
#include "shared/core/UiServices.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QAbstractButton>
#include <QMimeData>

namespace tabulo::presentation {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    // What is typed without a format of its own is what the RTF runs take
    // by default: Arial, 12 points.
    const RtfRun plain;
    QFont font(plain.face);
    font.setPointSizeF(plain.pointSize());
    document()->setDefaultFont(font);
}

void RichTextBox::pasteText(const QString& text) {
    textCursor().insertText(text);
}

void RichTextBox::copySelection() {
    ui().setClipboardText(textCursor().selectedText());
    setFocus();
}

void RichTextBox::pasteClipboard() {
    pasteText(ui().clipboardText());
    setFocus();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) pasteText(source->text());
}

RtfRun RichTextBox::selectionRun() const {
    return selectionFormat(textCursor());
}

bool RichTextBox::chooseSelectionFont() {
    QTextCursor cursor = textCursor();
    const RtfRun now = selectionFormat(cursor);
    FontChoice initial;
    initial.family = now.face;
    // Rounds halves to the even number: 10.5 is offered as 10, 11.5 as 12.
    initial.pointSize = roundHalfEven(now.pointSize());
    initial.bold = now.bold;
    initial.italic = now.italic;
    initial.underline = now.underline;
    initial.strikeOut = now.strikeOut;
    initial.color = now.colour;
    const auto chosen = ui().chooseFont(initial);
    if (chosen) {
        QTextCharFormat f;
        f.setFontFamilies({chosen->family});
        f.setFontPointSize(chosen->pointSize);
        f.setFontWeight(chosen->bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(chosen->italic);
        f.setFontUnderline(chosen->underline);
        f.setFontStrikeOut(chosen->strikeOut);
        f.setForeground(gdi::toQColor(chosen->color & 0xFFFFFF));
        // Merging changes only the properties set above; others, such as a raised or lowered
        // position, stay.
        mergeCurrentCharFormat(f);
    }
    // Formatting moves no characters, so the end taken from the earlier cursor still holds. This
    // runs after Cancel too.
    const int end = cursor.selectionEnd();
    cursor.clearSelection();
    cursor.setPosition(end);
    setTextCursor(cursor);
    return chosen.has_value();
}

char RichTextBox::scriptButtonClicked(QAbstractButton* pressed, QAbstractButton* other, bool subscript) {
    const bool down = pressed->isChecked();
    // setChecked sends no clicked signal, so releasing the other button does not count as a click
    // on it.
    if (down) other->setChecked(false);
    const char mode = down ? (subscript ? 'D' : 'H') : '0';
    QTextCursor cursor = textCursor();
    applyScriptMode(cursor, mode, down);
    return mode;
}

} // namespace tabulo::presentation
