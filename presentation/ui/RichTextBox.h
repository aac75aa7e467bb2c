#pragma once
// The rich-text box of the text panel and of the page composer: pasting puts
// in the text only, in the caret's format (never pictures or objects).

#include <QTextEdit>

namespace tabulo::presentation {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    // Inserts plain text at the caret in the caret's format.
    void pasteText(const QString& text);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tabulo::presentation
