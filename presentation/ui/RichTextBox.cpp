#include "presentation/ui/RichTextBox.h"

#include <QMimeData>

namespace tabulo::presentation {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
}

void RichTextBox::pasteText(const QString& text) {
    textCursor().insertText(text);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) pasteText(source->text());
}

} // namespace tabulo::presentation
