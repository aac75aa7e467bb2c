#pragma once
// "Editing by Excel" of the "Data  " menu, done in a spreadsheet program:
// the current matrix goes to a new sheet (export) or, with no data loaded,
// a workbook the user picks is opened (import). The main window stays
// paused with its menus disabled and a notice while the spreadsheet is open;
// when the document closes, the filled block around A1 comes back into the matrix,
// and on the next timer tick a changed matrix is offered for saving.

#include "main/core/SpreadsheetBridge.h"
#include "shared/core/TextTable.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace tabulo {

class MainMenus;
class TNVexa;

class SpreadsheetEditing : public QObject {
    Q_OBJECT
public:
    // Takes the bridge; its events drive the editing.
    SpreadsheetEditing(TNVexa& window, std::unique_ptr<SpreadsheetBridge> bridge, QObject* parent = nullptr);
    // A spreadsheet still open keeps its file: the user may still save it.
    ~SpreadsheetEditing() override;

    // Registers the menu handler and the timer's deferred save.
    void attach(MainMenus& menus);

    void EditingbyExcel1Click();
    void ExcelApplication1WorkbookOpen();
    void ExcelApplication1WorkbookBeforeClose();
    void ExcelApplication1SheetChange();
    void ExcelApplication1WindowDeactivate();
    // The spreadsheet program died or failed: nothing is read back.
    void spreadsheetFailed(const QString& why);
    // Runs at every tick of the main window's timer.
    void deferredSave();

    bool excelEditing() const { return m_excelEditing; }
    bool sheetChanged() const { return m_sheetChanged; }
    bool savePending() const { return m_savePending; }
    // The file the spreadsheet edits ("" when none).
    const QString& exchangeFile() const { return m_exchangeFile; }
    SpreadsheetBridge& bridge() { return *m_bridge; }

private:
    bool exportMatrix();
    bool importWorkbook();
    void endWithoutEditing();

    TNVexa& m_window;
    std::unique_ptr<SpreadsheetBridge> m_bridge;
    std::unique_ptr<QTemporaryDir> m_exchange;
    QString m_exchangeFile;
    QDateTime m_exchangeWritten; // when the exchange file went out
    TextTable m_exported;        // what went out, to tell a changed sheet
    bool m_imported = false;
    bool m_excelEditing = false;
    bool m_sheetChanged = false;
    bool m_savePending = false;
    bool m_documentOpen = false;
    bool m_readFailed = false;
    int m_readCols = 0; // the block read back
    int m_readRows = 0;
};

// Creates the editing on LibreOffice Calc for a started main window.
SpreadsheetEditing* installSpreadsheetEditing(TNVexa& mainWindow);

} // namespace tabulo
