#pragma once
// The UiServices of the running program: Qt dialogs, the system clipboard,
// QPrinter (a PDF file where no printer is installed) and the desktop's URL
// handler.

#include "shared/core/UiServices.h"

class QWidget;

namespace tabulo {

class QtUiServices final : public UiServices {
public:
    QtUiServices() = default;

    // Dialogs are parented to the active window, or to this one when none is
    // active.
    void setFallbackParent(QWidget* parent) { m_fallbackParent = parent; }

    MsgButton message(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    bool printerAvailable() override;
    PrintStart beginPrint(const QString& jobName, bool askUser) override;
    QDateTime now() override;
    double random() override;
    void setBusy(bool busy) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    void setClipboardImage(const QImage& image) override;
    bool readClipboardImage(QImage& image) override;
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    QWidget* parentWidget() const;
    QString runFileDialog(const FileDialogRequest& request, bool save);
    // Asks for a PDF file's name; a printer that writes it, or why none.
    PrintStart beginPdfPrint(const QString& jobName);

    QWidget* m_fallbackParent = nullptr;
    int m_busyDepth = 0;
    QString m_pdfFolder; // where the last PDF print went
};

} // namespace tabulo
