#pragma once
// The spreadsheet program that edits the data grid, as the editing sees it:
// it starts on a file, converts workbooks, and reports its events. The
// program uses LibreOffice Calc (LibreOfficeBridge); tests use a fake.

#include <QObject>
#include <QString>

namespace tabulo {

class SpreadsheetBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True when the spreadsheet program can be started.
    virtual bool available() = 0;
    // Opens `file` for editing in an instance of its own; workbookOpen()
    // follows when it runs, then either the close events or programFailed().
    // False when it could not be started.
    virtual bool open(const QString& file) = 0;
    // Converts a workbook (".xls", ".xlsx") into a flat ODF spreadsheet in
    // `outDir` without touching it: the copy's path, or "" and `error`.
    virtual QString convertToFods(const QString& workbook, const QString& outDir, QString* error) = 0;

signals:
    void workbookOpen();
    // The document is being closed; what it holds can be read back now.
    void workbookBeforeClose();
    void sheetChange();
    // The program's window has gone.
    void windowDeactivate();
    // The program ended abnormally (it died or failed): what it edited is not
    // to be read back. `why` names the program and its exit status.
    void programFailed(const QString& why);
};

} // namespace tabulo
