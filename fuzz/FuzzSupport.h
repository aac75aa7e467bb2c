#pragma once
// What the reader harnesses share: a UiServices that answers every dialog as
// cancelled and only counts its messages, a scratch folder for the files the
// readers open, and a check that stops the run with the property that failed.

#include "shared/core/TextTable.h"
#include "shared/core/UiServices.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tabulo::fuzz {

class CountingUi : public UiServices {
public:
    int messages = 0;

    MsgButton message(const QString&, const QString&, MsgButtons buttons, MsgIcon) override;
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool printerAvailable() override { return false; }
    PrintStart beginPrint(const QString&, bool) override { return {}; }
    QDateTime now() override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)); }
    double random() override { return 0.5; }
    void setBusy(bool) override {}
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString&) override {}
    bool openUrl(const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
};

// Installed once per process (LLVMFuzzerInitialize); its count is reset by
// each input.
CountingUi& countingUi();

// A folder of this process, removed at exit; ends with "/".
const QString& scratchFolder();
// Writes the input to `name` in the scratch folder and returns its path.
QString writeScratch(const QString& name, const std::uint8_t* data, std::size_t size);
QByteArray readScratch(const QString& name);

// A table with cells from an earlier matrix, to see that a failed read
// leaves nothing of it behind (or, for the hand-off, leaves it whole).
TextTable earlierTable();

[[noreturn]] void failProperty(const char* property, const char* file, int line);

} // namespace tabulo::fuzz

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) ::tabulo::fuzz::failProperty(#cond, __FILE__, __LINE__);                                \
    } while (0)
