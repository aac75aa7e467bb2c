/*
 * Sends user interactions through ui(), which reads one process-wide pointer on each call and
 * falls back to a headless object while that pointer is null. The wrappers at the end pick buttons
 * and icon and pass them to message() of whichever implementation is current. They work before
 * anything is installed: the text goes to standard error and the answer is computed, not asked.
 * Don't keep a reference from ui() across installUiServices(), as it would still name the earlier
 * implementation.
 */
#include "shared/core/UiServices.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

namespace tabulo {

namespace {

// Tests the bits from the lowest up, so enum order decides the headless answer: Yes | No is 4 | 8
// = 12, bits 1 and 2 miss, 4 matches, and askYesNo() returns true unattended. A mask with no known
// bit gives Ok.
MsgButton firstButton(MsgButtons buttons) {
    for (unsigned b = 1; b <= Ignore; b <<= 1)
        if (buttons & b) return static_cast<MsgButton>(b);
    return Ok;
}

// Used when no window system is up (command-line tools, benchmarks).
class HeadlessUiServices final : public UiServices {
public:
    MsgButton message(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
        return firstButton(buttons);
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return std::nullopt; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool printerAvailable() override { return false; }
    // A default PrintStart has status NoPrinter and a null device, so reportPrintStart() ends at
    // its noPrinterText.
    PrintStart beginPrint(const QString&, bool) override { return {}; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    double random() override { return QRandomGenerator::global()->generateDouble(); }
    void setBusy(bool) override {}
    QString clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString& text) override { m_clipboard = text; }
    bool openUrl(const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }

private:
    QString m_clipboard;
};

HeadlessUiServices& headless() {
    static HeadlessUiServices instance;
    return instance;
}

UiServices* g_installed = nullptr;

} // namespace

UiServices& ui() {
    return g_installed ? *g_installed : headless();
}

// Returning the old pointer lets a caller put it back later; nested installs must be undone in
// reverse order.
UiServices* installUiServices(UiServices* services) {
    UiServices* previous = g_installed;
    g_installed = services;
    return previous;
}

UiServices* installedUiServices() {
    return g_installed;
}

void showMessage(const QString& text, const QString& caption) {
    ui().message(text, caption.isEmpty() ? QCoreApplication::applicationName() : caption, Ok, MsgIcon::None);
}

void showError(const QString& text, const QString& caption) {
    ui().message(text, caption, Ok, MsgIcon::Error);
}

void showWarning(const QString& text, const QString& caption) {
    ui().message(text, caption, Ok, MsgIcon::Warning);
}

bool askYesNo(const QString& text, const QString& caption) {
    return ui().message(text, caption, Yes | No, MsgIcon::Question) == Yes;
}

// A break leads to noPrinterText: besides NoPrinter, that covers Ready with a null device and
// Failed with an empty error.
bool reportPrintStart(const PrintStart& start, const QString& noPrinterText) {
    switch (start.status) {
    case PrintStatus::Ready:
        if (start.device) return true;
        break;
    case PrintStatus::Cancelled:
        return false;
    case PrintStatus::Failed:
        if (!start.error.isEmpty()) {
            showError(start.error);
            return false;
        }
        break;
    case PrintStatus::NoPrinter:
        break;
    }
    showError(noPrinterText);
    return false;
}

} // namespace tabulo
