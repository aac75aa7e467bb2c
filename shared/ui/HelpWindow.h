#pragma once
// The window that shows the pages of the HTML help.

#include <QWidget>

class QTextBrowser;

namespace tabulo {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows `page` (an HTML file); the contents page is the index.html beside it.
    void showPage(const QString& page);
    QString currentPage() const;

private:
    QTextBrowser* m_browser = nullptr;
    QString m_contents;
};

} // namespace tabulo
