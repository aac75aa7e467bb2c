#include "main/ui/DataMenu.h"

#include "main/core/DataMenuRules.h"
#include "main/core/ModuleLaunchers.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TNVexa.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/FileDeletion.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/Paths.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

namespace tabulo {

namespace {

const QString kFileSaveAs = QStringLiteral("File Save As");

FileDialogRequest dataRequest(const QString& title, const DialogProposal& p, int filterIndex) {
    FileDialogRequest request;
    request.title = title;
    request.filters = dataFilters();
    request.filterIndex = filterIndex;
    request.folder = p.folder;
    request.fileName = p.name;
    request.defaultSuffix = p.ext;
    return request;
}

// The matrix of "New Data": 2 x 2 with the names "1".
TextTable newMatrix() {
    TextTable t(2, 2);
    t.setCell(0, 1, QStringLiteral("1"));
    t.setCell(1, 0, QStringLiteral("1"));
    return t;
}

bool keepsExtras(const QString& path) {
    return hasExtension(fileNameOf(path), QStringLiteral("plt")) ||
           hasExtension(fileNameOf(path), QStringLiteral("sim"));
}

} // namespace

DataMenuCalls DataMenuCalls::outside() {
    DataMenuCalls calls;
    calls.editData = [](const ledgerly::EditDataArgs& args, int& pointRow, int& pointCol) {
        return ledgerly::editData(args, pointRow, pointCol);
    };
    calls.buildMatrix = [](const QString& helpFile, const QString& progDir) {
        ledgerly::buildMatrix(helpFile, progDir);
    };
    calls.printReport = [](const QString& helpFile, const QString& progDir, const QString& fileName) {
        reportview::printReport(helpFile, progDir, fileName);
    };
    return calls;
}

DataMenu::DataMenu(TNVexa& window, DataMenuCalls calls, QObject* parent)
    : QObject(parent), m_window(window), m_calls(std::move(calls)) {
    // "Yes" to "Save data ?" saves the matrix as "Save to File as ..." does.
    m_window.setUnsavedWork(MainWork::Matrix, {[this] { return m_window.state().matrixUnsaved; },
                                               [this] { return saveAsFromProposal(); }});
}

void DataMenu::attach(MainMenus& menus) {
    const std::pair<const char*, void (DataMenu::*)()> items[] = {
        {"New1Click", &DataMenu::New1Click},
        {"Open1Click", &DataMenu::Open1Click},
        {"OpenFileEdit1Click", &DataMenu::OpenFileEdit1Click},
        {"Save1Click", &DataMenu::Save1Click},
        {"Saveas1Click", &DataMenu::Saveas1Click},
        {"Delete1Click", &DataMenu::Delete1Click},
        {"EditaceClick", &DataMenu::EditaceClick},
        {"DatPrintClick", &DataMenu::DatPrintClick},
        {"BuildMat1Click", &DataMenu::BuildMat1Click},
        {"CopytoClipboard1Click", &DataMenu::CopytoClipboard1Click},
        {"CopyformClipboard1Click", &DataMenu::CopyformClipboard1Click},
    };
    // The handler is copied into the lambda by name: clang before 16
    // captures no structured binding.
    for (const auto& item : items) {
        const auto handler = item.second;
        menus.setHandler(QString::fromLatin1(item.first), [this, handler] { (this->*handler)(); });
    }
}

QString DataMenu::progDir() const {
    return m_window.config().progDir;
}

QString DataMenu::dataFolder() const {
    return asFolder(joinPath(progDir(), QStringLiteral("Data")));
}

ledgerly::EditDataArgs DataMenu::editArgs() const {
    const MainConfig& c = m_window.config();
    return {c.helpFile, c.progDir, c.resultsDir(), c.presentDir(), c.printerAvailable};
}

void DataMenu::setCaption(const QString& caption) {
    m_window.setCaption(caption);
}

void DataMenu::enableDataItems(bool enable) {
    for (const DataItemState& item : dataItemStates(enable, m_window.config().printerAvailable))
        m_window.menus().setEnabled(item.id, item.enabled);
}

FileDialogRequest DataMenu::openRequest(const QString& title, const DialogProposal& p, int filterIndex) {
    FileDialogRequest request = dataRequest(title, p, filterIndex);
    request.typeChanged = [this](FileDialogState& d) { OpenDialog1TypeChange(d); };
    return request;
}

FileDialogRequest DataMenu::saveRequest(const QString& title, const DialogProposal& p, int filterIndex) {
    FileDialogRequest request = dataRequest(title, p, filterIndex);
    request.typeChanged = [this](FileDialogState& d) { SaveDialog1TypeChange(d); };
    return request;
}

void DataMenu::SaveDialog1TypeChange(FileDialogState& dialog) {
    m_window.state().dialogExt = saveDialogTypeChange(dialog);
    m_saveFilterIndex = dialog.filterIndex;
}

void DataMenu::OpenDialog1TypeChange(FileDialogState& dialog) {
    m_window.state().dialogExt = dataFilterExtension(dialog.filterIndex);
    m_openFilterIndex = dialog.filterIndex;
}

void DataMenu::forgetFileExtras() {
    m_extras = MatrixFileExtras{};
    m_extrasSource.clear();
}

bool DataMenu::readChosenFile(const QString& path) {
    MainState& s = m_window.state();
    // The file is read into tables of its own: until it has been read
    // whole, the matrix, its file name, the caption and the menu stay as
    // they were, so a failed read loses nothing and "Save to File" never
    // writes the old matrix over the file that failed.
    TextTable table;
    TextTable lineTable; // the LINE section: the main program does not use it
    MatrixFileExtras extras;
    MatrixReadResult read;
    {
        BusyGuard busy;
        if (fileFormFor(path) == MatrixFileForm::Csv)
            read = ReadCsvFile(path, table);
        else
            read = ReadMatrixFile(path, table, lineTable, &extras);
    }
    if (!read.ok) return false; // the reader has said why
    forgetFileExtras();
    // A file read with a warning holds more than the matrix took from it:
    // "Save to File" asks before writing over it.
    m_readWithWarning = read.warnings.isEmpty() ? QString() : path;
    s.dataFileName = path;
    s.matrix = std::move(table);
    s.matrixUnsaved = false;
    if (keepsExtras(path)) {
        m_extras = std::move(extras);
        m_extrasSource = path;
    }
    setCaption(fileCaption(path));
    enableDataItems(true);
    PutMatrix(progDir(), path, s.matrix);
    return true;
}

bool DataMenu::editCurrentMatrix() {
    MainState& s = m_window.state();
    if (!PutMatrix(progDir(), s.dataFileName, s.matrix)) return false;
    const bool modified = m_calls.editData && m_calls.editData(editArgs(), s.pointRow, s.pointCol);
    QString name;
    TextTable table;
    // Nothing handed back, or nothing changed: the matrix and its name stay
    // (the hand-off text cuts names and cells to their fields; a matrix only
    // looked at keeps its longer texts).
    if (GetMatrix(name, progDir(), table) && modified) {
        s.matrix = table;
        s.dataFileName = name;
    }
    if (modified) s.matrixUnsaved = true;
    return modified;
}

bool DataMenu::writeTo(const QString& target, MatrixFileForm form) {
    MainState& s = m_window.state();
    QString error;
    bool ok = false;
    {
        BusyGuard busy;
        if (form == MatrixFileForm::Csv) {
            ok = WriteCsvFile(target, s.matrix, &error);
        } else {
            // A plot or similarity file saved again as its own kind keeps its
            // plot-only parts and settings trailer.
            const bool extras = !m_extrasSource.isEmpty() && s.dataFileName == m_extrasSource &&
                                lowerExtension(target) == lowerExtension(m_extrasSource);
            const QString title =
                extras && hasExtension(target, QStringLiteral("plt")) ? m_extras.title : target;
            ok = WriteMatrixFile(target, s.matrix, title, extras ? &m_extras : nullptr, &error);
        }
    }
    if (!ok) {
        showError(error.isEmpty() ? QStringLiteral("Cannot write ") + target : error);
        return false;
    }
    if (form != MatrixFileForm::Csv) sayWhatTheFieldsCut(s.matrix, target);
    if (target == m_readWithWarning) m_readWithWarning.clear(); // replaced as the user chose
    if (s.dataFileName != target) {
        // The saved file now holds what was kept.
        if (s.dataFileName == m_extrasSource && lowerExtension(target) == lowerExtension(m_extrasSource))
            m_extrasSource = target;
        else
            forgetFileExtras();
    }
    s.dataFileName = target;
    s.matrixUnsaved = false;
    return true;
}

bool DataMenu::saveAsFromProposal() {
    MainState& s = m_window.state();
    const DialogProposal p = saveAsProposal(s.dataFileName);
    s.dialogFolder = p.folder;
    s.dialogName = p.name;
    s.dialogExt = p.ext;
    m_saveFilterIndex = dataFilterIndex(p.ext, m_saveFilterIndex);
    const QString chosen = ui().saveFileName(saveRequest(kFileSaveAs, p, m_saveFilterIndex));
    const bool saved = !chosen.isEmpty() && writeTo(chosen, fileFormFor(chosen));
    if (saved) {
        PutMatrix(progDir(), s.dataFileName, s.matrix);
        enableDataItems(true);
    }
    setCaption(fileCaption(s.dataFileName));
    return saved;
}

void DataMenu::New1Click() {
    MainState& s = m_window.state();
    if (!m_window.mayReplaceMatrix()) return;
    s.matrix = newMatrix();
    s.matrixUnsaved = false; // nothing typed into it yet
    forgetFileExtras();
    s.dataFileName = QStringLiteral("New");
    setCaption(fileCaption(s.dataFileName));
    const bool modified = editCurrentMatrix();
    if (modified) {
        s.dataFileName = joinPath(progDir(), QStringLiteral("Data/*.dat"));
        const DialogProposal p = proposalFrom(s.dataFileName);
        s.dialogFolder = p.folder;
        s.dialogName = p.name;
        s.dialogExt = p.ext;
        m_saveFilterIndex = 0;
        const QString chosen = ui().saveFileName(saveRequest(kFileSaveAs, p, m_saveFilterIndex));
        if (!chosen.isEmpty() && writeTo(chosen, fileFormFor(chosen))) {
            PutMatrix(progDir(), s.dataFileName, s.matrix);
            enableDataItems(true);
        }
    }
    setCaption(fileCaption(s.dataFileName));
}

QString DataMenu::askFileToOpen() {
    MainState& s = m_window.state();
    const QString name = RemoveBlanks(s.dataFileName);
    if (name.isEmpty() || name == QLatin1String("*.*"))
        s.dataFileName = joinPath(progDir(), QStringLiteral("Data/*.dat"));
    const DialogProposal p = proposalFrom(s.dataFileName);
    s.dialogFolder = p.folder;
    s.dialogName = p.name;
    s.dialogExt = p.ext;
    m_openFilterIndex = dataFilterIndex(p.ext, m_openFilterIndex);
    return ui().openFileName(openRequest(QStringLiteral("Open File"), p, m_openFilterIndex));
}

void DataMenu::Open1Click() {
    if (!m_window.mayReplaceMatrix()) return;
    const QString chosen = askFileToOpen();
    if (chosen.isEmpty()) return;
    readChosenFile(chosen);
}

void DataMenu::OpenFileEdit1Click() {
    MainState& s = m_window.state();
    if (!m_window.mayReplaceMatrix()) return;
    const QString chosen = askFileToOpen();
    if (chosen.isEmpty() || !readChosenFile(chosen)) return;

    const bool modified = editCurrentMatrix();
    setCaption(fileCaption(s.dataFileName));
    if (!modified) return;
    m_saveFilterIndex = 0;
    const DialogProposal current = proposalFrom(s.dataFileName);
    FileDialogRequest request = saveRequest(kFileSaveAs, current, m_saveFilterIndex);
    request.defaultSuffix = QStringLiteral("*.dat");
    const QString target = ui().saveFileName(request);
    if (!target.isEmpty() && writeTo(target, fileFormFor(target))) {
        PutMatrix(progDir(), s.dataFileName, s.matrix);
        setCaption(fileCaption(s.dataFileName));
    }
}

void DataMenu::Save1Click() {
    MainState& s = m_window.state();
    // "New", "*.dat" and the like are no file to write to, and a file read
    // with a warning is not written over unasked: ask for a name.
    if (needsFileName(s.dataFileName) || s.dataFileName == m_readWithWarning) {
        Saveas1Click();
        return;
    }
    PutMatrix(progDir(), s.dataFileName, s.matrix);
    setCaption(fileCaption(s.dataFileName));
    writeTo(s.dataFileName, fileFormFor(s.dataFileName));
}

void DataMenu::Saveas1Click() {
    saveAsFromProposal();
}

void DataMenu::Delete1Click() {
    MainState& s = m_window.state();
    // The name "*.*" lists every file; Qt's dialog takes that from the "All" entry.
    const DialogProposal p{dataFolder(), QStringLiteral("*.*"), QString()};
    const QString path =
        ui().openFileName(openRequest(QStringLiteral("Delete File"), p, int(dataFilters().size()) - 1));
    if (path.isEmpty()) return;
    if (!confirmAndDeleteFile(path)) return;
    enableDataItems(false);
    s.dataFileName = QStringLiteral("*.*");
    forgetFileExtras();
    // The deleted file's matrix must not come back from the channel.
    ClearHandoff(progDir());
    setCaption(fileCaption(QString()));
}

void DataMenu::EditaceClick() {
    MainState& s = m_window.state();
    setCaption(fileCaption(s.dataFileName));
    const bool modified = editCurrentMatrix();
    setCaption(fileCaption(s.dataFileName));
    if (modified) saveAsFromProposal();
}

void DataMenu::DatPrintClick() {
    MainState& s = m_window.state();
    if (s.dataFileName.isEmpty()) return;
    const QString listing = joinPath(progDir(), QStringLiteral("Data"), m_window.config().resultsDir(),
                                     QStringLiteral("TempDat.txt"));
    QString error;
    if (!ListData(listing, s.matrix, s.dataFileName, &error)) {
        showError(error.isEmpty() ? QStringLiteral("Cannot write ") + listing : error);
        return;
    }
    if (m_calls.printReport) m_calls.printReport(m_window.config().helpFile, progDir(), listing);
}

void DataMenu::BuildMat1Click() {
    const HandoffMark beforeCall = markHandoffs();
    if (m_calls.buildMatrix) m_calls.buildMatrix(m_window.config().helpFile, progDir());
    LauncherHost host;
    host.mayReplaceMatrix = [this] { return m_window.mayReplaceMatrix(); };
    host.showHandedBackMatrix = [this](const QString& name, const TextTable& table) {
        MainState& s = m_window.state();
        s.matrix = table;
        s.dataFileName = name;
        s.matrixUnsaved = !fileExistsFor(name); // the builder writes no file
        forgetFileExtras();
        setCaption(fileCaption(name));
        enableDataItems(true);
    };
    // A cancelled build hands back nothing: everything stays as it was.
    reloadMatrixAfterModule(progDir(), host, beforeCall);
}

void DataMenu::CopytoClipboard1Click() {
    ui().setClipboardText(clipboardTableText(m_window.state().matrix));
}

bool DataMenu::PasteTable(TextTable& table) {
    ClipboardTable pasted;
    {
        BusyGuard busy;
        pasted = parseClipboardTable(ui().clipboardText());
    }
    if (!pasted.ok) {
        ui().message(QStringLiteral("No data in Clipboard"), QStringLiteral("Information"), Ok,
                     MsgIcon::Information);
        return false;
    }
    table = std::move(pasted.table);
    return true;
}

void DataMenu::CopyformClipboard1Click() {
    MainState& s = m_window.state();
    TextTable pasted;
    if (!PasteTable(pasted)) return;
    if (!m_window.mayReplaceMatrix()) return;
    s.dialogFolder = folderOf(s.dataFileName);
    s.dialogExt = QStringLiteral(".dat");
    FileDialogRequest request;
    request.title = kFileSaveAs;
    request.typeChanged = [this](FileDialogState& d) { SaveDialog1TypeChange(d); };
    request.filters = datOnlyFilter();
    request.folder = s.dialogFolder;
    request.defaultSuffix = s.dialogExt;
    const QString chosen = ui().saveFileName(request);
    // The pasted matrix replaces the current one only once it has a file:
    // a cancelled save leaves the current matrix under its own name.
    if (chosen.isEmpty()) return;
    const TextTable previous = s.matrix;
    s.matrix = pasted;
    const QString previousName = s.dataFileName;
    s.dataFileName.clear(); // the pasted matrix has no file extras
    if (!writeTo(chosen, MatrixFileForm::Matrix)) {
        s.matrix = previous;
        s.dataFileName = previousName;
        return;
    }
    forgetFileExtras();
    PutMatrix(progDir(), s.dataFileName, s.matrix);
    setCaption(fileCaption(s.dataFileName));
    enableDataItems(true);
}

DataMenu* installDataMenu(TNVexa& mainWindow) {
    auto* menu = new DataMenu(mainWindow, DataMenuCalls::outside(), &mainWindow);
    menu->attach(mainWindow.menus());
    return menu;
}

} // namespace tabulo
