#pragma once
// The items of the "Data  " menu: new, open, open and edit, save, save as,
// delete, edit in the data manager, print a listing, build a matrix, and copy
// the matrix to and from the clipboard. They work on the main window's
// matrix and file name; "FromPlot" and "Editing by Excel" are hooked
// elsewhere.

#include "main/core/DataMenuRules.h"
#include "outside/ledgerly/Ledgerly.h"
#include "shared/core/MatrixFile.h"

#include <QObject>
#include <QString>
#include <functional>

namespace tabulo {

class MainMenus;
class TNVexa;
class TextTable;

// The outside calls of the items (Ledgerly, Reportview); tests put fakes in
// their place.
struct DataMenuCalls {
    // Edits the matrix on the hand-off channel and hands it back; true when
    // the data were changed.
    std::function<bool(const ledgerly::EditDataArgs& args, int& pointRow, int& pointCol)> editData;
    // Builds a matrix and hands it off (nothing when cancelled).
    std::function<void(const QString& helpFile, const QString& progDir)> buildMatrix;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> printReport;

    static DataMenuCalls outside();
};

class DataMenu : public QObject {
    Q_OBJECT
public:
    DataMenu(TNVexa& window, DataMenuCalls calls, QObject* parent = nullptr);

    // Registers the handlers with the main menu.
    void attach(MainMenus& menus);

    void New1Click();
    void Open1Click();
    void OpenFileEdit1Click();
    void Save1Click();
    void Saveas1Click();
    void Delete1Click();
    void EditaceClick();
    void DatPrintClick();
    void BuildMat1Click();
    void CopytoClipboard1Click();
    void CopyformClipboard1Click();

    // Reads the clipboard's table into `table`; shows "No data in Clipboard"
    // and returns false when it holds none.
    bool PasteTable(TextTable& table);

    // The dialogs' answers to a change of file type while they are open.
    void SaveDialog1TypeChange(FileDialogState& dialog);
    void OpenDialog1TypeChange(FileDialogState& dialog);

private:
    QString progDir() const;
    QString dataFolder() const;
    ledgerly::EditDataArgs editArgs() const;
    void setCaption(const QString& caption);
    void enableDataItems(bool enable);
    void forgetFileExtras();
    // The data dialogs ("OpenDialog1", "SaveDialog1") with their type-change handlers.
    FileDialogRequest openRequest(const QString& title, const DialogProposal& p, int filterIndex);
    FileDialogRequest saveRequest(const QString& title, const DialogProposal& p, int filterIndex);

    // Asks for the data file to open (title "Open File"), proposing the current one.
    QString askFileToOpen();
    // Reads the chosen file (".csv" or the matrix text form); true when Ok.
    bool readChosenFile(const QString& path);
    // Puts the matrix on the hand-off channel, runs the data editor and
    // takes the matrix back; true when the data were changed.
    bool editCurrentMatrix();
    // Writes the matrix to `target` in the form its name says; on success
    // `target` becomes the data file name. A failure is reported.
    bool writeTo(const QString& target, MatrixFileForm form);
    // Save dialog and write from the save-as proposal on; true when written.
    bool saveAsFromProposal();

    TNVexa& m_window;
    DataMenuCalls m_calls;
    int m_openFilterIndex = 0;
    int m_saveFilterIndex = 0;
    // The plot-only parts and trailer of the file the matrix was read from,
    // kept when the matrix is saved again as the same kind of file.
    MatrixFileExtras m_extras;
    QString m_extrasSource;
    // The file last read with a warning, until the user chose to replace it.
    QString m_readWithWarning;
};

// Creates the "Data  " items for a started main window (child of it).
DataMenu* installDataMenu(TNVexa& mainWindow);

} // namespace tabulo
