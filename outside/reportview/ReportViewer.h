#pragma once
// The viewer window of a text file: read-only, fixed pitch, no wrapping (reports
// are laid out in columns), with find, copy of the selection and print.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tabulo::reportview {

class ReportViewer : public QDialog {
    Q_OBJECT
public:
    ReportViewer(const QString& helpFile, const QString& progDir, const QString& fileName,
                 QWidget* parent = nullptr);

    // Reads the file into the viewer. On failure returns false and `error`
    // holds the message for the user.
    bool load(QString* error = nullptr);

    const QString& fileName() const { return m_fileName; }
    QPlainTextEdit* textView() const { return m_text; }
    QLineEdit* findField() const { return m_findField; }
    QString statusText() const;

    // Selects the next (or previous) occurrence of `text`, case-insensitively,
    // wrapping around at the end. Returns false when the text does not occur.
    bool find(const QString& text, bool backward = false);
    // The selection with line ends as "\n".
    QString selectedText() const;
    // Puts the selection on the user's clipboard; false when nothing is selected.
    bool copySelection();
    bool print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findFromField(bool backward);
    void showContextMenu(const QPoint& pos);

    QString m_helpFile;
    QString m_progDir;
    QString m_fileName;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_findField = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_copyButton = nullptr;
};

} // namespace tabulo::reportview
