#include "main/ui/ResultsMenu.h"

#include "main/core/DataMenuRules.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TNVexa.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"

namespace tabulo {

namespace {

const QString kTempResult = QStringLiteral("TempResult.txt");

} // namespace

ResultsMenuCalls ResultsMenuCalls::outside() {
    ResultsMenuCalls calls;
    calls.showReport = [](const QString& helpFile, const QString& progDir, const QString& fileName) {
        reportview::showReport(helpFile, progDir, fileName);
    };
    calls.printReport = [](const QString& helpFile, const QString& progDir, const QString& fileName) {
        reportview::printReport(helpFile, progDir, fileName);
    };
    return calls;
}

ResultsMenu::ResultsMenu(TNVexa& window, ResultsMenuCalls calls, QObject* parent)
    : QObject(parent), m_window(window), m_calls(std::move(calls)) {}

void ResultsMenu::attach(MainMenus& menus) {
    const std::pair<const char*, void (ResultsMenu::*)()> items[] = {
        {"ResMonitorClick", &ResultsMenu::ResMonitorClick}, {"ResPrintClick", &ResultsMenu::ResPrintClick},
        {"ResCopyClick", &ResultsMenu::ResCopyClick},       {"NotePad1Click", &ResultsMenu::NotePad1Click},
        {"WordPad1Click", &ResultsMenu::WordPad1Click},
    };
    // The handler is copied into the lambda by name: clang before 16
    // captures no structured binding.
    for (const auto& item : items) {
        const auto handler = item.second;
        menus.setHandler(QString::fromLatin1(item.first), [this, handler] { (this->*handler)(); });
    }
}

QString ResultsMenu::resultsFolder() const {
    const MainConfig& c = m_window.config();
    return asFolder(resolveCaseInsensitive(joinPath(c.progDir, QStringLiteral("Data"), c.resultsDir())));
}

QString ResultsMenu::resultsText() const {
    return resolveCaseInsensitive(resultsFolder() + kTempResult);
}

QString ResultsMenu::chooseResultsFile(const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filters = resultsFilters();
    request.filterIndex = 0;
    request.folder = resultsFolder();
    request.fileName = kTempResult;
    request.defaultSuffix = QStringLiteral("*.txt");
    const QString chosen = ui().openFileName(request);
    if (!chosen.isEmpty()) m_window.state().resultsFileName = chosen;
    return chosen;
}

void ResultsMenu::ResMonitorClick() {
    const QString path = chooseResultsFile(QStringLiteral("Results List"));
    if (path.isEmpty() || !m_calls.showReport) return;
    m_calls.showReport(m_window.config().helpFile, m_window.config().progDir, path);
}

void ResultsMenu::ResPrintClick() {
    m_window.setCaption(QStringLiteral("Print Results, File: TempResult.txt"));
    const QString path = chooseResultsFile(QStringLiteral("Print of Results"));
    if (!path.isEmpty() && m_calls.printReport)
        m_calls.printReport(m_window.config().helpFile, m_window.config().progDir, path);
    m_window.setCaption(QString());
}

void ResultsMenu::ResCopyClick() {
    m_window.setCaption(QStringLiteral("Copy Results, File: TempResult.txt"));
    FileDialogRequest request;
    request.title = QStringLiteral("File Copy");
    request.filters = resultsCopyFilter();
    request.folder = resultsFolder();
    request.fileName = resultsCopyProposal(m_window.state().dataFileName);
    request.defaultSuffix = QStringLiteral("*.txt");
    const QString target = ui().saveFileName(request);
    if (!target.isEmpty()) {
        m_window.state().resultsFileName = target;
        const TextReadResult read = readTextLines(resultsText());
        QString error;
        if (!read.ok)
            showError(read.error);
        else if (!writeTextLinesKeepingText(target, cutLinesTo80(read.lines), &error))
            showError(error.isEmpty() ? QStringLiteral("Cannot write ") + target : error);
    }
    m_window.setCaption(QString());
}

void ResultsMenu::openWith(const QString& program, const QStringList& arguments, const QString& path) {
    if (!ui().startProgram(program, arguments + QStringList{path}))
        showError(QStringLiteral("Cannot start ") + program + QStringLiteral(" for ") + path);
}

void ResultsMenu::NotePad1Click() {
    m_window.setCaption(QStringLiteral("Results, File: TempResult.txt"));
    const QString path = chooseResultsFile(QStringLiteral("Results List"));
    if (!path.isEmpty()) {
        const ExternalProgram editor = textEditorProgram();
        openWith(editor.program, editor.arguments, path);
    }
    m_window.setCaption(QString());
}

void ResultsMenu::WordPad1Click() {
    m_window.setCaption(QStringLiteral("Results, File: TempResult.txt"));
    const QString path = chooseResultsFile(QStringLiteral("Results List"));
    if (!path.isEmpty()) {
        // The whole path: a detached program gets no working folder to look in.
        const ExternalProgram writer = wordProcessorProgram();
        openWith(writer.program, writer.arguments, path);
    }
    m_window.setCaption(QString());
}

ResultsMenu* installResultsMenu(TNVexa& mainWindow) {
    auto* menu = new ResultsMenu(mainWindow, ResultsMenuCalls::outside(), &mainWindow);
    menu->attach(mainWindow.menus());
    return menu;
}

} // namespace tabulo
