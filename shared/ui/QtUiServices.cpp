#include "shared/ui/QtUiServices.h"

#include "shared/core/TextFile.h"
#include "shared/ui/FontColourDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>

namespace tabulo {

namespace {

QMessageBox::StandardButton toQt(MsgButton b) {
    switch (b) {
    case Ok:
        return QMessageBox::Ok;
    case Cancel:
        return QMessageBox::Cancel;
    case Yes:
        return QMessageBox::Yes;
    case No:
        return QMessageBox::No;
    case Abort:
        return QMessageBox::Abort;
    case Retry:
        return QMessageBox::Retry;
    case Ignore:
        return QMessageBox::Ignore;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QColor fromTColor(std::uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

std::uint32_t toTColor(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Qt wants the default extension without "*" and ".".
QString qtSuffix(QString suffix) {
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

// Whether a filter entry lists every file ("All (*.*)", "All (*)"): a name
// typed or picked under it is taken as it stands, so a file without an
// extension can be opened and saved. Qt reads the patterns in the last
// parentheses.
bool listsEveryFile(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return false;
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return patterns.contains(QStringLiteral("*")) || patterns.contains(QStringLiteral("*.*"));
}

// "*.*" means every file, as on Windows; Qt's dialog would hide names
// without a dot. The dialog's own file model takes the patterns of the
// chosen filter, so the entry keeps its caption and the model lists all.
void listNamesWithoutExtension(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return;
    QStringList patterns = model->nameFilters();
    if (!patterns.contains(QStringLiteral("*.*"))) return;
    for (QString& pattern : patterns)
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    model->setNameFilters(patterns);
}

} // namespace

QWidget* QtUiServices::parentWidget() const {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return m_fallbackParent;
}

MsgButton QtUiServices::message(const QString& text, const QString& caption, MsgButtons buttons,
                                MsgIcon icon) {
    if (buttons == NoButton) buttons = Ok;
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, parentWidget());
    MsgButton first = NoButton;
    for (unsigned b = 1; b <= Ignore; b <<= 1) {
        if (!(buttons & b)) continue;
        box.addButton(toQt(static_cast<MsgButton>(b)));
        if (first == NoButton) first = static_cast<MsgButton>(b);
    }
    box.setDefaultButton(toQt(first));
    const int answer = box.exec();
    for (unsigned b = 1; b <= Ignore; b <<= 1)
        if ((buttons & b) && answer == toQt(static_cast<MsgButton>(b))) return static_cast<MsgButton>(b);
    // Closed by the window's close button or Esc: the "negative" answer.
    if (buttons & Cancel) return Cancel;
    if (buttons & No) return No;
    return first;
}

QString QtUiServices::runFileDialog(const FileDialogRequest& request, bool save) {
    // What the dialog's handlers touch while it is open, made before it so
    // that it outlives it.
    FileDialogState state{request.filterIndex, request.fileName, request.defaultSuffix};
    bool applying = false;
    // A save dialog puts the picked type's extension into the name box
    // before the handlers run, "x.*" for "All (*.*)"; the name the user left
    // is the last one without a wildcard.
    QString lastName = request.fileName.contains(QLatin1Char('*')) ? QString() : request.fileName;

    QFileDialog dialog(parentWidget(), request.title, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const auto filterAt = [&](int index) {
        return index >= 0 && index < request.filters.size() ? request.filters.at(index) : QString();
    };
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        if (!filterAt(request.filterIndex).isEmpty()) dialog.selectNameFilter(filterAt(request.filterIndex));
    }
    // The default extension is added to a name without one, except under a
    // type that lists every file.
    const auto setSuffix = [&](const QString& filter, const QString& suffix) {
        dialog.setDefaultSuffix(listsEveryFile(filter) ? QString() : qtSuffix(suffix));
    };
    setSuffix(dialog.selectedNameFilter(), request.defaultSuffix);
    if (!request.fileName.isEmpty() && !request.fileName.contains(QLatin1Char('*')))
        dialog.selectFile(request.fileName);
    listNamesWithoutExtension(dialog);

    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box)
        QObject::connect(box, &QLineEdit::textChanged, &dialog, [&lastName](const QString& text) {
            if (!text.contains(QLatin1Char('*'))) lastName = text;
        });
    // selectFile() leaves a name box that has the focus as it is.
    auto showName = [&](const QString& name) {
        dialog.selectFile(name);
        if (box && box->text() != name) box->setText(name);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        if (applying) return;
        applying = true;
        // The name box of Qt's own dialog; its selection is the fallback.
        QString name;
        if (box)
            name = save && box->text().contains(QLatin1Char('*')) && !lastName.isEmpty() ? lastName
                                                                                         : box->text();
        else if (!dialog.selectedFiles().isEmpty())
            name = QFileInfo(dialog.selectedFiles().first()).fileName();
        if (request.typeChanged) {
            state.fileName = name;
            state.filterIndex = int(request.filters.indexOf(filter));
            const int picked = state.filterIndex;
            request.typeChanged(state);
            if (!state.fileName.contains(QLatin1Char('*'))) showName(state.fileName);
            const QString chosen = filterAt(state.filterIndex);
            if (state.filterIndex != picked && !chosen.isEmpty()) dialog.selectNameFilter(chosen);
            setSuffix(chosen.isEmpty() ? filter : chosen, state.defaultSuffix);
        } else {
            if (save && !name.contains(QLatin1Char('*'))) showName(name);
            setSuffix(filter, request.defaultSuffix);
        }
        listNamesWithoutExtension(dialog);
        applying = false;
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString QtUiServices::openFileName(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

QString QtUiServices::saveFileName(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

QString QtUiServices::chooseFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parentWidget(), title, startFolder);
}

std::optional<std::uint32_t> QtUiServices::chooseColor(std::uint32_t initial) {
    const QColor c = QColorDialog::getColor(fromTColor(initial), parentWidget());
    if (!c.isValid()) return std::nullopt;
    return toTColor(c);
}

std::optional<FontChoice> QtUiServices::chooseFont(const FontChoice& initial) {
    QFont font(initial.family, initial.pointSize);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeOut);
    FontColourDialog dialog(font, fromTColor(initial.color), parentWidget());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QFont chosen = dialog.chosenFont();
    FontChoice out = initial;
    out.family = chosen.family();
    out.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : initial.pointSize;
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    out.color = toTColor(dialog.colour());
    return out;
}

std::optional<QString> QtUiServices::inputText(const QString& caption, const QString& prompt,
                                               const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

bool QtUiServices::printerAvailable() {
    // Where no printer is installed, printing goes to a PDF file.
    return true;
}

PrintStart QtUiServices::beginPrint(const QString& jobName, bool askUser) {
    // Windows start their wait cursor before they print; a dialog that asks
    // shows the normal one.
    const bool busy = m_busyDepth > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restore = qScopeGuard([busy] {
        if (busy) QApplication::restoreOverrideCursor();
    });
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return beginPdfPrint(jobName);
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    if (askUser) {
        QPrintDialog dialog(printer.get(), parentWidget());
        if (dialog.exec() != QDialog::Accepted) return {PrintStatus::Cancelled, nullptr, {}};
    }
    if (!printer->isValid()) return {PrintStatus::NoPrinter, nullptr, {}};
    return {PrintStatus::Ready, std::move(printer), {}};
}

PrintStart QtUiServices::beginPdfPrint(const QString& jobName) {
    FileDialogRequest request;
    request.title = QStringLiteral("Print to PDF file");
    request.filters = {QStringLiteral("PDF (*.pdf)")};
    request.folder = m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder;
    const QString name = QFileInfo(jobName).completeBaseName();
    request.fileName = (name.isEmpty() ? QStringLiteral("Tabulo") : name) + QStringLiteral(".pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = runFileDialog(request, true);
    if (path.isEmpty()) return {PrintStatus::Cancelled, nullptr, {}};
    // The PDF writer would only fail when the window starts painting, where
    // each window has its own words for a printer that does not start; a
    // file that cannot be written is said as such, before anything is drawn.
    // The probe appends nothing, so a file that is there stays as it is
    // until the pages replace it.
    QFile probe(path);
    const bool existed = probe.exists();
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return {PrintStatus::Failed, nullptr,
                cannotWriteMessage(QDir::toNativeSeparators(path), probe.errorString())};
    probe.close();
    if (!existed) probe.remove();
    m_pdfFolder = QFileInfo(path).absolutePath();
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setDocName(jobName);
    return {PrintStatus::Ready, std::move(printer), {}};
}

QDateTime QtUiServices::now() {
    return QDateTime::currentDateTime();
}

double QtUiServices::random() {
    return QRandomGenerator::global()->generateDouble();
}

void QtUiServices::setBusy(bool busy) {
    if (busy) {
        if (m_busyDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        if (--m_busyDepth == 0) QApplication::restoreOverrideCursor();
    }
}

QString QtUiServices::clipboardText() {
    return QApplication::clipboard()->text();
}

void QtUiServices::setClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

void QtUiServices::setClipboardImage(const QImage& image) {
    QApplication::clipboard()->setImage(image);
}

bool QtUiServices::readClipboardImage(QImage& image) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage()) return false;
    image = qvariant_cast<QImage>(data->imageData());
    return !image.isNull();
}

bool QtUiServices::openUrl(const QString& url) {
    const QUrl u = QUrl::fromUserInput(url);
    return u.isValid() && QDesktopServices::openUrl(u);
}

bool QtUiServices::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

} // namespace tabulo
