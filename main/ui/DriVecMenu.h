#pragma once
// The items of the "DriVec  " menu: new, open, save, save as, delete, edit
// and print drive vectors. The main window keeps the drive vector and runs
// the items (between PauseMain and ResumeMain); this object holds their
// handlers and enabled states and the drive-vector window they show.

#include "main/core/DriveVectorFiles.h"

#include <QObject>
#include <QString>
#include <functional>

namespace tabulo {

class MainMenus;
class TNRidVec;
class TNVexa;

class DriVecMenu : public QObject {
    Q_OBJECT
public:
    // `window` is the drive-vector window, created once with the program;
    // `progDir` the data root.
    DriVecMenu(DriveVectorState state, QString progDir, bool printerAvailable, TNRidVec* window,
               QObject* parent = nullptr);

    // The handler name under which the main menu knows the item.
    static QString itemId(DriVecItem item);

    // Registers the seven handlers with the main menu, which from then on
    // shows the enabled states kept here.
    void attach(MainMenus& menus);
    // Called with every item whose enabled state may have changed.
    void setEnabledCallback(std::function<void(DriVecItem, bool)> callback);
    // Sets the main window's caption ("Tabulo, File: " + the opened file).
    void setCaptionCallback(std::function<void(const QString&)> callback) {
        m_setCaption = std::move(callback);
    }

    const DriVecMenuState& states() const { return m_states; }

    // Shows the drive-vector window modally (exec() by default; tests drive
    // the window directly instead).
    void setShowWindow(std::function<void(TNRidVec&)> show) { m_showWindow = std::move(show); }

    void run(DriVecItem item);
    void RVNew1Click();
    void RVOpen1Click();
    void RVSaveClick();
    void RVSaveAsClick();
    void RVDeleteClick();
    void RVEditClick();
    void RVPrintClick();

    // True when the vector (the one being typed while the window is open)
    // holds characters that no file was last read or written with.
    bool unsaved() const;
    // Saves that vector as "New" and "Edit" do, through the save dialog with
    // the proposed name; an incomplete vector is refused with "Error in drive
    // vector". True when it was written.
    bool saveUnsaved();
    // Before "New" or "From File" replaces an unsaved vector: "Save data ?";
    // false keeps it.
    bool mayReplaceVector();

private:
    void copyStep();
    bool write();
    bool saveWithProposal(const QString& dialogTitle);
    void applyStates();
    void showWindow(bool newVector);

    DriveVectorState m_state;
    QString m_progDir;
    bool m_printerAvailable;
    TNRidVec* m_window;
    DriVecMenuState m_states;
    std::function<void(TNRidVec&)> m_showWindow;
    std::function<void(DriVecItem, bool)> m_setEnabled;
    std::function<void(const QString&)> m_setCaption;
    QStringList m_savedCharacters; // of the vector a file held when last read or written
    bool m_editing = false;        // the window is open
    bool m_editingNew = false;     // ... for "New"
};

// Creates the drive-vector window and the "DriVec  " items for a started
// main window: the items work on its drive vector, Esc in the drive-vector
// window closes it, and the main window asks about an unsaved vector before
// it ends. Both objects are children of the main window.
DriVecMenu* installDriVecMenu(TNVexa& mainWindow);

} // namespace tabulo
