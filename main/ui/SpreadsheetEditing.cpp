#include "main/ui/SpreadsheetEditing.h"

#include "main/core/DataMenuRules.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/LibreOfficeBridge.h"
#include "main/core/SpreadsheetRules.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TNVexa.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tabulo {

namespace {

const QString kNotInstalled = QStringLiteral("Excel may be not installed in your computer, no export");
const QString kBeingEdited =
    QStringLiteral("The matrix is being edited in LibreOffice Calc; close the document there to return");

} // namespace

SpreadsheetEditing::SpreadsheetEditing(TNVexa& window, std::unique_ptr<SpreadsheetBridge> bridge,
                                       QObject* parent)
    : QObject(parent), m_window(window), m_bridge(std::move(bridge)) {
    SpreadsheetBridge* b = m_bridge.get();
    connect(b, &SpreadsheetBridge::workbookOpen, this, &SpreadsheetEditing::ExcelApplication1WorkbookOpen);
    connect(b, &SpreadsheetBridge::workbookBeforeClose, this,
            &SpreadsheetEditing::ExcelApplication1WorkbookBeforeClose);
    connect(b, &SpreadsheetBridge::sheetChange, this, &SpreadsheetEditing::ExcelApplication1SheetChange);
    connect(b, &SpreadsheetBridge::windowDeactivate, this,
            &SpreadsheetEditing::ExcelApplication1WindowDeactivate);
    connect(b, &SpreadsheetBridge::programFailed, this, &SpreadsheetEditing::spreadsheetFailed);
}

SpreadsheetEditing::~SpreadsheetEditing() {
    if (m_documentOpen && m_exchange) m_exchange->setAutoRemove(false);
}

void SpreadsheetEditing::attach(MainMenus& menus) {
    menus.setHandler(QStringLiteral("EditingbyExcel1Click"), [this] { EditingbyExcel1Click(); });
    m_window.setTickHook([this] { deferredSave(); });
}

void SpreadsheetEditing::EditingbyExcel1Click() {
    m_window.pauseMain();
    m_excelEditing = false;
    m_sheetChanged = false;
    m_savePending = false;
    m_imported = false;
    m_readFailed = false;
    m_readCols = m_readRows = 0;
    m_exported = TextTable();
    m_exchangeFile.clear();
    m_exchange.reset();

    if (!m_bridge->available()) {
        showError(kNotInstalled);
        m_window.resumeMain();
        return;
    }
    m_exchange = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Tabulo-XXXXXX"));
    if (!m_exchange->isValid()) {
        showError(QStringLiteral("Cannot create a folder in ") + QDir::tempPath() + QStringLiteral(": ") +
                  m_exchange->errorString());
        m_exchange.reset();
        m_window.resumeMain();
        return;
    }
    const bool started = m_window.menus().wantsEnabled(kSaveItem) ? exportMatrix() : importWorkbook();
    if (!started) {
        // The program could not be started: its message says so.
        m_exchange.reset();
        m_window.resumeMain();
        return;
    }
    if (!m_excelEditing) {
        endWithoutEditing();
        return;
    }
    m_documentOpen = true;
    if (QFileInfo(m_exchangeFile).isFile()) m_exchangeWritten = QFileInfo(m_exchangeFile).lastModified();
    m_window.setHeld(true, kBeingEdited);
}

bool SpreadsheetEditing::exportMatrix() {
    const MainState& s = m_window.state();
    const TextTable& grid = s.matrix;
    bool fits = true;
    if (grid.colCount() > kSheetMaxColumns) {
        showError(QStringLiteral("NoColumns > NoColumnsMax in Excel"));
        fits = false;
    }
    if (grid.rowCount() > kSheetMaxRows) {
        showError(QStringLiteral("NoRows > NoRowsMax in Excel"));
        fits = false;
    }
    if (!fits || grid.rowCount() < 2 || grid.colCount() < 2) return true;

    m_exchangeFile = m_exchange->filePath(exchangeFileName(s.dataFileName));
    FodsResult written;
    {
        BusyGuard busy;
        written = writeFods(m_exchangeFile, grid, exportCaption(s.dataFileName));
    }
    if (!written.ok) {
        showError(written.error);
        return true;
    }
    m_exported = grid;
    if (!m_bridge->open(m_exchangeFile)) {
        showError(kNotInstalled);
        return false;
    }
    m_excelEditing = true;
    return true;
}

bool SpreadsheetEditing::importWorkbook() {
    MainState& s = m_window.state();
    FileDialogRequest request;
    request.title = QStringLiteral("Open Excel Data");
    request.filters = {QStringLiteral("Excel (*.xls)"), QStringLiteral("Excel 2007 (*.xlsx)")};
    request.folder = asFolder(joinPath(m_window.config().progDir, QStringLiteral("Data")));
    request.fileName = QStringLiteral("*.xls");
    request.defaultSuffix = QStringLiteral("*.xls");
    const QString workbook = ui().openFileName(request);
    if (workbook.isEmpty()) return true;

    m_sheetChanged = true;
    m_imported = true;
    // The workbook itself is never written: a copy is edited.
    QString error;
    {
        BusyGuard busy;
        m_exchangeFile = m_bridge->convertToFods(workbook, m_exchange->path(), &error);
    }
    if (m_exchangeFile.isEmpty()) {
        showError(error);
        return true;
    }
    if (!m_bridge->open(m_exchangeFile)) {
        showError(kNotInstalled);
        return false;
    }
    if (m_excelEditing) s.dataFileName = withFourCharacterExtension(workbook, QStringLiteral(".dat"));
    return true;
}

void SpreadsheetEditing::endWithoutEditing() {
    m_exchange.reset();
    m_exchangeFile.clear();
    showError(QStringLiteral("No file was not readed or imported to Excel"));
    m_window.resumeMain();
}

void SpreadsheetEditing::ExcelApplication1WorkbookOpen() {
    m_excelEditing = true;
}

void SpreadsheetEditing::ExcelApplication1SheetChange() {
    if (m_excelEditing) m_sheetChanged = true;
}

void SpreadsheetEditing::ExcelApplication1WorkbookBeforeClose() {
    if (!m_excelEditing) return;
    SheetCells sheet;
    FodsResult read;
    {
        BusyGuard busy;
        read = readFods(m_exchangeFile, sheet);
    }
    if (!read.ok) {
        m_readFailed = true;
        showError(read.error);
        return;
    }
    if (!read.warning.isEmpty()) showWarning(read.warning);
    const SheetBlock block = filledBlockAroundA1(sheet);
    m_readCols = block.cols;
    m_readRows = block.rows;
    // A block of less than 2 x 2 holds no matrix: the current one stays.
    if (block.cols < 2 || block.rows < 2) return;
    TextTable grid(block.cols, block.rows);
    ExcelToGrid(sheet, grid);
    // An export that comes back as it went keeps the matrix's own texts.
    if (!m_imported && grid == sheetRoundTrip(m_exported)) return;
    m_sheetChanged = true;
    numberUnnamedRowsAndColumns(grid);
    m_window.state().matrix = std::move(grid);
    m_window.state().matrixUnsaved = true; // until the offered save writes it
}

void SpreadsheetEditing::ExcelApplication1WindowDeactivate() {
    m_documentOpen = false;
    m_exchange.reset();
    m_savePending = true;
    m_window.setHeld(false);
    m_window.resumeMain();
}

void SpreadsheetEditing::spreadsheetFailed(const QString& why) {
    if (!m_documentOpen) return;
    m_documentOpen = false;
    m_excelEditing = false; // nothing comes back, nothing is offered for saving
    QString message = why;
    // A sheet the user saved before the program died is not thrown away.
    const QFileInfo exchange(m_exchangeFile);
    if (m_exchange && exchange.isFile() && exchange.lastModified() != m_exchangeWritten) {
        m_exchange->setAutoRemove(false);
        message += QStringLiteral("\nThe sheet as it was last saved is kept in ") + m_exchangeFile;
    }
    m_exchange.reset();
    m_exchangeFile.clear();
    m_window.setHeld(false);
    showError(message);
    m_window.resumeMain();
}

void SpreadsheetEditing::deferredSave() {
    if (!m_savePending || !m_excelEditing) return;
    m_savePending = false;
    if (m_readFailed) return; // reported when the document closed
    if (m_readCols < 2 || m_readRows < 2) {
        showError(QStringLiteral("NoRows or NoColumns < 2"));
        return;
    }
    if (!m_sheetChanged) return;

    MainState& s = m_window.state();
    bool numbersOk = true;
    // Cells that came back with the value they went out with keep their
    // text; no value is rounded to fewer digits than its field holds.
    NormalizeNumericCells(s.matrix, &numbersOk, &m_exported);
    if (!numbersOk) return;
    // The proposal comes from the file name alone; the name stays until
    // another is chosen.
    const DialogProposal p = saveAsProposal(s.dataFileName);
    s.dialogFolder = p.folder;
    s.dialogName = p.name;
    s.dialogExt = p.ext;
    FileDialogRequest request;
    request.title = QStringLiteral("File Save As");
    request.filters = dataFilters();
    request.filterIndex = dataFilterIndex(p.ext, 0);
    request.folder = p.folder;
    request.fileName = p.name;
    request.defaultSuffix = p.ext;
    const QString chosen = ui().saveFileName(request);
    if (!chosen.isEmpty()) {
        QString error;
        bool written = false;
        {
            BusyGuard busy;
            written = fileFormFor(chosen) == MatrixFileForm::Csv
                          ? WriteCsvFile(chosen, s.matrix, &error)
                          : WriteMatrixFile(chosen, s.matrix, chosen, nullptr, &error);
        }
        if (written) {
            if (fileFormFor(chosen) != MatrixFileForm::Csv) sayWhatTheFieldsCut(s.matrix, chosen);
            s.dataFileName = chosen;
            s.matrixUnsaved = false;
            PutMatrix(m_window.config().progDir, s.dataFileName, s.matrix);
            for (const DataItemState& item : dataItemStates(true, m_window.config().printerAvailable))
                m_window.menus().setEnabled(item.id, item.enabled);
        } else {
            showError(error.isEmpty() ? QStringLiteral("Cannot write ") + chosen : error);
        }
    }
    m_window.setCaption(fileCaption(s.dataFileName));
}

SpreadsheetEditing* installSpreadsheetEditing(TNVexa& mainWindow) {
    auto* editing = new SpreadsheetEditing(mainWindow, std::make_unique<LibreOfficeBridge>(), &mainWindow);
    editing->attach(mainWindow.menus());
    return editing;
}

} // namespace tabulo
