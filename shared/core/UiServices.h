#pragma once
// The seam through which every modal interaction of the package passes:
// message boxes (exact text, caption and buttons), file, colour and font
// dialogs, the printer, the clock, the random source, the wait cursor and the
// user's clipboard. The program installs the Qt implementation; tests install
// a scripted one that answers dialogs and records messages.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPagedPaintDevice;

namespace tabulo {

enum MsgButton : unsigned {
    NoButton = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
};
using MsgButtons = unsigned;

enum class MsgIcon { None, Information, Warning, Error, Question };

// What a file dialog shows while it is open: the chosen file type (0-based
// filter index), the name in its name box and its default extension.
struct FileDialogState {
    int filterIndex = 0;
    QString fileName;
    QString defaultSuffix;
};

struct FileDialogRequest {
    QString title;
    // Qt filter list, e.g. {"Data files (*.dat)", "All files (*)"}; extensions
    // are matched case-insensitively.
    QStringList filters;
    int filterIndex = 0;
    QString folder;   // initial folder
    QString fileName; // proposed name
    QString defaultSuffix;
    // Called while the dialog is open when the user picks another file type;
    // the handler may change the name box, the default extension and the
    // filter index, and the dialog follows.
    std::function<void(FileDialogState&)> typeChanged;
};

// How a print job started. A dialog that the user cancelled is the user's
// choice: the caller prints nothing and says nothing.
enum class PrintStatus {
    Ready,     // `device` takes the pages
    Cancelled, // the user cancelled the printer or file dialog
    NoPrinter, // nothing can print here
    Failed,    // the chosen output cannot be used; `error` says why
};

struct PrintStart {
    PrintStatus status = PrintStatus::NoPrinter;
    std::shared_ptr<QPagedPaintDevice> device; // set when Ready
    QString error;

    explicit operator bool() const { return device != nullptr; }
};

struct FontChoice {
    QString family;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t color = 0; // Delphi TColor, 0x00BBGGRR
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // Shows a modal message box and returns the button pressed (one of `buttons`).
    virtual MsgButton message(const QString& text, const QString& caption, MsgButtons buttons,
                              MsgIcon icon) = 0;
    // File dialogs: the chosen path, or "" when cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;

    // True when the program can print: to an installed printer or, where
    // none is installed, to a PDF file.
    virtual bool printerAvailable() = 0;
    // A paint device for a print job, or why there is none. With `askUser`
    // the printer dialog is shown first; without an installed printer a save
    // dialog asks for the PDF file.
    virtual PrintStart beginPrint(const QString& jobName, bool askUser) = 0;

    virtual QDateTime now() = 0;
    // Uniform in [0, 1).
    virtual double random() = 0;

    virtual void setBusy(bool busy) = 0;

    // The user's clipboard (plain text).
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // Puts a picture on the user's clipboard; the headless default drops it.
    virtual void setClipboardImage(const QImage& image) { (void)image; }
    // The picture on the user's clipboard into `image`; false when the
    // clipboard holds none (the headless default never holds one).
    virtual bool readClipboardImage(QImage& image) {
        (void)image;
        return false;
    }

    // Opens a URL or a local file with the desktop's handler.
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program detached with an argument list (never a shell).
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// The installed implementation. Before one is installed, a headless default
// answers every dialog with its first button or "cancelled" and writes the
// messages to standard error.
UiServices& ui();
// Installs `services` (not owned); nullptr restores the headless default.
// Returns the previous one.
UiServices* installUiServices(UiServices* services);
// The installed implementation, or nullptr while the headless default answers.
UiServices* installedUiServices();

// Convenience wrappers.
void showMessage(const QString& text, const QString& caption = QString());
void showError(const QString& text, const QString& caption = QStringLiteral("Error"));
void showWarning(const QString& text, const QString& caption = QStringLiteral("Warning"));
bool askYesNo(const QString& text, const QString& caption = QStringLiteral("Confirm"));
// What a window says when a print job started but its device refuses to paint.
inline QString printerNotStartedText() {
    return QStringLiteral("The printer cannot be started.");
}
// True when `start` can print. Otherwise says why, as an error: nothing after
// a cancelled dialog, `noPrinterText` where nothing can print, the reason of
// an output that failed.
bool reportPrintStart(const PrintStart& start,
                      const QString& noPrinterText = QStringLiteral("No printer is installed."));

// Wait cursor for the lifetime of the guard, restored on every path.
class BusyGuard {
public:
    BusyGuard() { ui().setBusy(true); }
    ~BusyGuard() { ui().setBusy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

} // namespace tabulo
