#include "shared/testing/ScriptedUiServices.h"

#include <QPrinter>

namespace tabulo::testing {

namespace {
template <typename T> T take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    fallback = std::move(queue.front());
    queue.pop_front();
    return fallback;
}
} // namespace

ScriptedUiServices::ScriptedUiServices() {
    m_previous = installUiServices(this);
}

ScriptedUiServices::~ScriptedUiServices() {
    installUiServices(m_previous);
}

QStringList ScriptedUiServices::messageTexts() const {
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

MsgButton ScriptedUiServices::message(const QString& text, const QString& caption, MsgButtons buttons,
                                      MsgIcon icon) {
    messages.push_back({text, caption, buttons, icon});
    MsgButton fallback = Ok;
    for (unsigned b = 1; b <= Ignore; b <<= 1)
        if (buttons & b) {
            fallback = static_cast<MsgButton>(b);
            break;
        }
    return take(messageAnswers, fallback);
}

void ScriptedUiServices::pickTypes(const FileDialogRequest& request) {
    if (!request.typeChanged) return;
    FileDialogState state{request.filterIndex, request.fileName, request.defaultSuffix};
    while (!typePicks.empty()) {
        state.filterIndex = typePicks.front();
        typePicks.pop_front();
        request.typeChanged(state);
        typeChanges.push_back(state);
    }
}

QString ScriptedUiServices::openFileName(const FileDialogRequest& request) {
    openRequests.push_back(request);
    pickTypes(request);
    return take(openAnswers, QString());
}

QString ScriptedUiServices::saveFileName(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    pickTypes(request);
    return take(saveAnswers, QString());
}

QString ScriptedUiServices::chooseFolder(const QString&, const QString&) {
    return take(folderAnswers, QString());
}

std::optional<std::uint32_t> ScriptedUiServices::chooseColor(std::uint32_t) {
    return take(colorAnswers, std::optional<std::uint32_t>());
}

std::optional<FontChoice> ScriptedUiServices::chooseFont(const FontChoice&) {
    return take(fontAnswers, std::optional<FontChoice>());
}

std::optional<QString> ScriptedUiServices::inputText(const QString&, const QString&, const QString&) {
    return take(inputAnswers, std::optional<QString>());
}

PrintStart ScriptedUiServices::beginPrint(const QString& jobName, bool) {
    printJobs.push_back(jobName);
    if (!hasPrinter) return {PrintStatus::NoPrinter, nullptr, {}};
    if (cancelPrint) return {PrintStatus::Cancelled, nullptr, {}};
    if (!printFailure.isEmpty()) return {PrintStatus::Failed, nullptr, printFailure};
    if (printFolder.isEmpty()) return {PrintStatus::NoPrinter, nullptr, {}};
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printFolder + QStringLiteral("/print-") + QString::number(printJobs.size()) +
                               QStringLiteral(".pdf"));
    printer->setDocName(jobName);
    return {PrintStatus::Ready, std::move(printer), {}};
}

void ScriptedUiServices::setBusy(bool busy) {
    busyDepth += busy ? 1 : -1;
    maxBusyDepth = std::max(maxBusyDepth, busyDepth);
}

bool ScriptedUiServices::openUrl(const QString& url) {
    openedUrls.push_back(url);
    return true;
}

bool ScriptedUiServices::startProgram(const QString& program, const QStringList& arguments) {
    startedPrograms.emplace_back(program, arguments);
    return true;
}

} // namespace tabulo::testing
