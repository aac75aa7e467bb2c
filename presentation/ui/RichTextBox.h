#pragma once
// The rich-text box of the text panel and of the page composer: pasting puts
// in the text only, in the caret's format (never pictures or objects), and
// the editing both windows offer on the selection: the font dialog, sub- and
// superscripts, copy and paste.

#include "shared/core/RtfText.h"

#include <QTextEdit>

class QAbstractButton;

namespace tabulo::presentation {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    // Inserts plain text at the caret in the caret's format.
    void pasteText(const QString& text);
    // The user's clipboard: the selection's text to it, its text at the caret.
    void copySelection();
    void pasteClipboard();

    // The format of the selection's first character.
    RtfRun selectionRun() const;
    // The font dialog preset with the selection's face, size, colour and
    // style; on OK these go to the selection (its offsets stay). The caret
    // then goes to the end of the former selection. True on OK.
    bool chooseSelectionFont();
    // A subscript (`subscript`) or superscript button was clicked: the other
    // is released when this one went down, and the selection is lowered,
    // raised or put back (see applyScriptMode). Returns the mode: 'D', 'H'
    // or '0'.
    char scriptButtonClicked(QAbstractButton* pressed, QAbstractButton* other, bool subscript);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tabulo::presentation
