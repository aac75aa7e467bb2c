/*
 * Answers UI requests with no user present: messages get Ok, pickers and prompts come back empty,
 * and time and random draws are constants. An instance takes effect on construction and must
 * outlive the run it serves.
 */
#pragma once
// The seam of the benchmarks: a fixed clock, so reports and plot files are
// the same in every run, and no dialogs.

#include "shared/core/UiServices.h"

namespace tabulo::bench {

class FixedClockUi final : public UiServices {
public:
    // Nested instances must be destroyed in reverse order, or a destructor could reinstall an
    // object that is already gone.
    FixedClockUi() { m_previous = installUiServices(this); }
    ~FixedClockUi() override { installUiServices(m_previous); }
    MsgButton message(const QString&, const QString&, MsgButtons, MsgIcon) override { return Ok; }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    // No value means nothing was chosen; 0 would count as a colour.
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool printerAvailable() override { return false; }
    PrintStart beginPrint(const QString&, bool) override { return {}; }
    // Differences between two calls are zero, so durations need a real timer such as
    // QElapsedTimer.
    QDateTime now() override { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }
    // A loop waiting for a different draw would never end.
    double random() override { return 0.5; }
    void setBusy(bool) override {}
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString&) override {}
    bool openUrl(const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }

private:
    UiServices* m_previous = nullptr;
};

} // namespace tabulo::bench
