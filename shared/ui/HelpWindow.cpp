#include "shared/ui/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tabulo {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Tabulo Help"));
    resize(720, 560);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    auto* contents = new QPushButton(QStringLiteral("Contents"), this);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (!m_contents.isEmpty()) m_browser->setSource(QUrl::fromLocalFile(m_contents));
    });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        setWindowTitle(QStringLiteral("Tabulo Help - ") + m_browser->documentTitle());
        (void)url;
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

void HelpWindow::showPage(const QString& page) {
    m_contents = QFileInfo(page).absolutePath() + QStringLiteral("/index.html");
    m_browser->setSource(QUrl::fromLocalFile(page));
}

QString HelpWindow::currentPage() const {
    return m_browser->source().toLocalFile();
}

} // namespace tabulo
