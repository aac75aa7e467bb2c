#include "outside/reportview/ReportViewer.h"

#include "outside/reportview/ReportPrinter.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>

namespace tabulo::reportview {

namespace {

// Runs a handler so that no exception leaves a Qt event handler.
template <typename F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unexpected error."));
    }
}

} // namespace

ReportViewer::ReportViewer(const QString& helpFile, const QString& progDir, const QString& fileName,
                           QWidget* parent)
    : QDialog(parent), m_helpFile(helpFile), m_progDir(progDir), m_fileName(fileName) {
    setWindowTitle(QStringLiteral("Results, File: ") + QFileInfo(fileName).fileName());
    setHelpContext(this, kViewerHelpContext);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(reportFont(10));
    m_text->setTabStopDistance(QFontMetricsF(m_text->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copy goes through the clipboard seam, not the text control's own copy.
    m_text->installEventFilter(this);
    connect(m_text, &QWidget::customContextMenuRequested, this, &ReportViewer::showContextMenu);

    m_findField = new QLineEdit(this);
    m_findField->setPlaceholderText(QStringLiteral("Find"));
    m_findField->setClearButtonEnabled(true);
    auto* findNext = new QPushButton(QStringLiteral("Find next"), this);
    auto* findPrev = new QPushButton(QStringLiteral("Previous"), this);
    m_copyButton = new QPushButton(QStringLiteral("Copy"), this);
    m_copyButton->setEnabled(false);
    auto* printButton = new QPushButton(QStringLiteral("Print"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {findNext, findPrev, m_copyButton, printButton, closeButton})
        b->setAutoDefault(false);
    m_status = new QLabel(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Find:"), this));
    bar->addWidget(m_findField, 1);
    bar->addWidget(findNext);
    bar->addWidget(findPrev);
    bar->addSpacing(12);
    bar->addWidget(m_copyButton);
    bar->addWidget(printButton);
    bar->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_status);

    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findFromField(false); });
    connect(findNext, &QPushButton::clicked, this, [this] { findFromField(false); });
    connect(findPrev, &QPushButton::clicked, this, [this] { findFromField(true); });
    connect(m_copyButton, &QPushButton::clicked, this, [this] { guarded([this] { copySelection(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_text, &QPlainTextEdit::copyAvailable, m_copyButton, &QPushButton::setEnabled);

    auto* findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    connect(findAction, &QAction::triggered, this, [this] {
        m_findField->setFocus();
        m_findField->selectAll();
    });
    auto* findNextAction = new QAction(this);
    findNextAction->setShortcut(QKeySequence::FindNext);
    connect(findNextAction, &QAction::triggered, this, [this] { findFromField(false); });
    auto* findPrevAction = new QAction(this);
    findPrevAction->setShortcut(QKeySequence::FindPrevious);
    connect(findPrevAction, &QAction::triggered, this, [this] { findFromField(true); });
    auto* printAction = new QAction(this);
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, [this] { guarded([this] { print(); }); });
    addActions({findAction, findNextAction, findPrevAction, printAction});

    // Wide enough for a report of 100 columns where the screen allows it.
    const QFontMetricsF fm(m_text->font());
    QSize size(int(fm.horizontalAdvance(QLatin1Char('M')) * 100 + 60), int(fm.lineSpacing() * 40 + 100));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
}

bool ReportViewer::load(QString* error) {
    const TextReadResult text = readTextLines(m_fileName);
    if (!text.ok) {
        if (error) *error = text.error;
        return false;
    }
    m_text->setPlainText(text.lines.join(QLatin1Char('\n')));
    m_text->moveCursor(QTextCursor::Start);
    m_status->setText(QFileInfo(m_fileName).absoluteFilePath() + QStringLiteral("   (") +
                      QString::number(text.lines.size()) + QStringLiteral(" lines)"));
    return true;
}

QString ReportViewer::statusText() const {
    return m_status->text();
}

bool ReportViewer::find(const QString& text, bool backward) {
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = m_text->document()->find(text, m_text->textCursor(), flags);
    if (found.isNull()) {
        // Wrap around to the other end of the report.
        QTextCursor from(m_text->document());
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = m_text->document()->find(text, from, flags);
    }
    if (found.isNull()) {
        m_status->setText(QStringLiteral("\"") + text + QStringLiteral("\" not found"));
        return false;
    }
    m_text->setTextCursor(found);
    m_text->ensureCursorVisible();
    m_status->setText(QStringLiteral("Line ") + QString::number(found.blockNumber() + 1));
    return true;
}

QString ReportViewer::selectedText() const {
    QString s = m_text->textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return s;
}

bool ReportViewer::copySelection() {
    const QString s = selectedText();
    if (s.isEmpty()) return false;
    ui().setClipboardText(s);
    return true;
}

bool ReportViewer::print() {
    return printTextFile(m_fileName);
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            if (event->type() == QEvent::KeyPress) guarded([this] { copySelection(); });
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportViewer::findFromField(bool backward) {
    guarded([&] { find(m_findField->text(), backward); });
}

void ReportViewer::showContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    copy->setEnabled(m_text->textCursor().hasSelection());
    QAction* all = menu.addAction(QStringLiteral("Select all"));
    QAction* chosen = menu.exec(m_text->viewport()->mapToGlobal(pos));
    if (chosen == copy) guarded([this] { copySelection(); });
    if (chosen == all) m_text->selectAll();
}

} // namespace tabulo::reportview
