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

private:
    void copyStep();
    void write();
    void saveWithProposal(const QString& dialogTitle);
    void applyStates();

    DriveVectorState m_state;
    QString m_progDir;
    bool m_printerAvailable;
    TNRidVec* m_window;
    DriVecMenuState m_states;
    std::function<void(TNRidVec&)> m_showWindow;
    std::function<void(DriVecItem, bool)> m_setEnabled;
    std::function<void(const QString&)> m_setCaption;
};

// Creates the drive-vector window and the "DriVec  " items for a started
// main window: the items work on its drive vector, Esc in the drive-vector
// window closes it. Both objects are children of the main window.
DriVecMenu* installDriVecMenu(TNVexa& mainWindow);

} // namespace tabulo
