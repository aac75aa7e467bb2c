#pragma once
// A UiServices for tests: answers come from queues filled by the test, and
// every message and dialog request is recorded. An unexpected dialog (empty
// queue) is recorded and answered with the first button / "cancelled".

#include "shared/core/UiServices.h"

#include <QDateTime>
#include <QImage>
#include <deque>
#include <vector>

namespace tabulo::testing {

struct RecordedMessage {
    QString text;
    QString caption;
    MsgButtons buttons;
    MsgIcon icon;
};

class ScriptedUiServices : public UiServices {
public:
    // Installs itself for its lifetime.
    ScriptedUiServices();
    ~ScriptedUiServices() override;

    // Answers, consumed in order.
    std::deque<MsgButton> messageAnswers;
    std::deque<QString> openAnswers; // "" means cancelled
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<std::uint32_t>> colorAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    // File types (filter indices) the user picks in the next file dialog
    // that follows type changes, in order, before it is answered.
    std::deque<int> typePicks;

    // Recorded interactions.
    std::vector<RecordedMessage> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    // What the dialog showed after each type pick.
    std::vector<FileDialogState> typeChanges;
    std::vector<QString> openedUrls;
    std::vector<std::pair<QString, QStringList>> startedPrograms;
    std::vector<QString> printJobs;
    int busyDepth = 0;
    int maxBusyDepth = 0;

    // Without a printer nothing can print. With one, print jobs go to PDF
    // files in `printFolder` (job name + number); while that is empty, the
    // printer cannot be set up.
    bool hasPrinter = false;
    QString printFolder;
    // The user cancels the printer or file dialog of each print job.
    bool cancelPrint = false;
    // When set, the chosen output cannot be used, for this reason.
    QString printFailure;
    QDateTime clock = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    double randomValue = 0.5;
    QString clipboard;
    QImage clipboardImage;

    // Texts of the recorded messages, for compact assertions.
    QStringList messageTexts() const;

    MsgButton message(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    bool printerAvailable() override { return hasPrinter; }
    PrintStart beginPrint(const QString& jobName, bool askUser) override;
    QDateTime now() override { return clock; }
    double random() override { return randomValue; }
    void setBusy(bool busy) override;
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    void setClipboardImage(const QImage& image) override { clipboardImage = image; }
    bool readClipboardImage(QImage& image) override {
        if (clipboardImage.isNull()) return false;
        image = clipboardImage;
        return true;
    }
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    void pickTypes(const FileDialogRequest& request);

    UiServices* m_previous = nullptr;
};

} // namespace tabulo::testing
