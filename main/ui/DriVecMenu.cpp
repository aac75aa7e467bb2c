#include "main/ui/DriVecMenu.h"

#include "main/core/DataMenuRules.h"
#include "main/ui/DriveVectorListing.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TNRidVec.h"
#include "main/ui/TNVexa.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/FileDeletion.h"
#include "shared/core/Paths.h"
#include "shared/core/SaveDataQuestion.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <QFileInfo>

namespace tabulo {

namespace {

const QString kRivFilter = QStringLiteral("Vexa Drive vector (*.riv)");
const QString kRivSuffix = QStringLiteral("*.riv");

const DriVecItem kItems[] = {DriVecItem::New,    DriVecItem::Open, DriVecItem::Save, DriVecItem::SaveAs,
                             DriVecItem::Delete, DriVecItem::Edit, DriVecItem::Print};

FileDialogRequest rivRequest(const QString& title, const QString& folder, const QString& fileName) {
    FileDialogRequest request;
    request.title = title;
    request.filters = {kRivFilter};
    request.folder = folder;
    request.fileName = fileName;
    request.defaultSuffix = kRivSuffix;
    return request;
}

} // namespace

DriVecMenu::DriVecMenu(DriveVectorState state, QString progDir, bool printerAvailable, TNRidVec* window,
                       QObject* parent)
    : QObject(parent), m_state(state), m_progDir(std::move(progDir)), m_printerAvailable(printerAvailable),
      m_window(window), m_showWindow([](TNRidVec& w) { w.exec(); }),
      m_savedCharacters(driveVectorCharacters(m_state.table)) {}

QString DriVecMenu::itemId(DriVecItem item) {
    switch (item) {
    case DriVecItem::New:
        return QStringLiteral("RVNew1Click");
    case DriVecItem::Open:
        return QStringLiteral("RVOpen1Click");
    case DriVecItem::Save:
        return QStringLiteral("RVSaveClick");
    case DriVecItem::SaveAs:
        return QStringLiteral("RVSaveAsClick");
    case DriVecItem::Delete:
        return QStringLiteral("RVDeleteClick");
    case DriVecItem::Edit:
        return QStringLiteral("RVEditClick");
    case DriVecItem::Print:
        return QStringLiteral("RVPrintClick");
    }
    return {};
}

void DriVecMenu::attach(MainMenus& menus) {
    for (DriVecItem item : kItems)
        menus.setHandler(itemId(item), [this, item] { run(item); });
    setEnabledCallback([&menus](DriVecItem item, bool enabled) { menus.setEnabled(itemId(item), enabled); });
}

void DriVecMenu::setEnabledCallback(std::function<void(DriVecItem, bool)> callback) {
    m_setEnabled = std::move(callback);
    applyStates();
}

void DriVecMenu::applyStates() {
    if (!m_setEnabled) return;
    for (DriVecItem item : kItems)
        m_setEnabled(item, m_states.enabled(item));
}

void DriVecMenu::run(DriVecItem item) {
    switch (item) {
    case DriVecItem::New:
        RVNew1Click();
        break;
    case DriVecItem::Open:
        RVOpen1Click();
        break;
    case DriVecItem::Save:
        RVSaveClick();
        break;
    case DriVecItem::SaveAs:
        RVSaveAsClick();
        break;
    case DriVecItem::Delete:
        RVDeleteClick();
        break;
    case DriVecItem::Edit:
        RVEditClick();
        break;
    case DriVecItem::Print:
        RVPrintClick();
        break;
    }
}

void DriVecMenu::copyStep() {
    m_window->editor().copyFromMain();
}

bool DriVecMenu::write() {
    const TextTable& written = m_window->editor().table();
    const bool ok = WriteDriveVectorFile(m_state.fileName, written);
    if (ok) m_savedCharacters = driveVectorCharacters(written);
    m_states.afterWrite(ok, m_printerAvailable);
    applyStates();
    return ok;
}

bool DriVecMenu::saveWithProposal(const QString& dialogTitle) {
    DriveVectorState& s = m_state;
    if (RemoveBlanks(s.fileName).isEmpty()) return false;
    const DriveVectorSaveProposal proposal = driveVectorSaveProposal(s.fileName, m_progDir);
    s.fileName = proposal.path();
    const QString chosen = ui().saveFileName(rivRequest(dialogTitle, proposal.folder, proposal.fileName));
    if (chosen.isEmpty()) return false;
    s.fileName = chosen;
    return write();
}

void DriVecMenu::showWindow(bool newVector) {
    m_editing = true;
    m_editingNew = newVector;
    m_showWindow(*m_window);
    m_editing = false;
}

bool DriVecMenu::unsaved() const {
    return driveVectorUnsaved(m_editing ? m_window->editor().table() : m_state.table, m_savedCharacters);
}

bool DriVecMenu::saveUnsaved() {
    // A closed window's editor table may be older than the main vector.
    if (!m_editing) copyStep();
    if (!driveVectorComplete(m_window->editor().table())) {
        showError(QStringLiteral("Error in drive vector"));
        return false;
    }
    if (RemoveBlanks(m_state.fileName).isEmpty()) m_state.fileName = QStringLiteral("New.riv");
    return saveWithProposal(m_editing && m_editingNew ? QStringLiteral("New Drive Vector Save As")
                                                      : QStringLiteral("Drive Vector Save As"));
}

bool DriVecMenu::mayReplaceVector() {
    return !unsaved() || mayGiveUpUnsaved([this] { return saveUnsaved(); });
}

void DriVecMenu::RVNew1Click() {
    DriveVectorState& s = m_state;
    if (!mayReplaceVector()) return;
    if (s.table.rowCount() < 2) s.table.resize(2, 2);
    s.table.setCell(1, 1, QString());
    s.fileName = QStringLiteral("New.riv");
    showWindow(true);
    if (m_window->endRequested()) return; // the program is ending
    m_states.afterNew();
    applyStates();
    if (s.complete)
        saveWithProposal(QStringLiteral("New Drive Vector Save As"));
    else
        showError(QStringLiteral("Error in drive vector"));
}

void DriVecMenu::RVOpen1Click() {
    DriveVectorState& s = m_state;
    if (!mayReplaceVector()) return;
    const QString path =
        ui().openFileName(rivRequest(QStringLiteral("Drive Vector Open"),
                                     asFolder(joinPath(m_progDir, QStringLiteral("Data"))), s.fileName));
    if (path.isEmpty()) return;
    s.table.resize(2, 2);
    s.table.clearCells();
    s.fileName = path;
    const DriveVectorReadResult read = ReadDriveVectorFile(path, s.table);
    m_savedCharacters = driveVectorCharacters(s.table); // what the file holds, read well or not
    if (m_setCaption) m_setCaption(QStringLiteral("Tabulo, File: ") + path);
    m_states.afterOpen(read.ok, m_printerAvailable);
    applyStates();
    if (!read.ok) showError(QStringLiteral("Error in reading of ") + fileNameOf(path));
}

void DriVecMenu::RVSaveClick() {
    if (RemoveBlanks(m_state.fileName).isEmpty()) return;
    copyStep();
    write();
}

void DriVecMenu::RVSaveAsClick() {
    DriveVectorState& s = m_state;
    const QString chosen = ui().saveFileName(
        rivRequest(QStringLiteral("Drive Vector Save As"), folderOf(s.fileName), fileNameOf(s.fileName)));
    if (chosen.isEmpty()) return;
    s.fileName = chosen;
    copyStep();
    write();
}

void DriVecMenu::RVDeleteClick() {
    DriveVectorState& s = m_state;
    QString folder = folderOf(s.fileName);
    if (folder.isEmpty()) folder = asFolder(joinPath(m_progDir, QStringLiteral("Data")));
    const QString path =
        ui().openFileName(rivRequest(QStringLiteral("Drive Vector Delete"), folder, s.fileName));
    if (path.isEmpty()) return;
    if (!confirmAndDeleteFile(path)) return;
    m_states.afterDelete();
    applyStates();
    s.fileName.clear();
}

void DriVecMenu::RVEditClick() {
    copyStep();
    showWindow(false);
    if (m_window->endRequested()) return; // the program is ending
    if (m_window->Edited() && m_state.complete) saveWithProposal(QStringLiteral("Drive Vector Save As"));
}

void DriVecMenu::RVPrintClick() {
    if (m_state.fileName.isEmpty()) return;
    copyStep();
    ListDriveVector(m_progDir, m_window->editor().table(), m_state.fileName);
}

DriVecMenu* installDriVecMenu(TNVexa& mainWindow) {
    MainState& main = mainWindow.state();
    const DriveVectorState state{main.driveVector, main.driveVectorFileName, main.driveVectorComplete};
    auto* window = new TNRidVec(state, mainWindow.config().progDir, &mainWindow);
    window->setEndProgram([&mainWindow] { return mainWindow.close(); });
    auto* menu = new DriVecMenu(state, mainWindow.config().progDir, mainWindow.config().printerAvailable,
                                window, &mainWindow);
    mainWindow.setUnsavedWork(MainWork::DriveVector,
                              {[menu] { return menu->unsaved(); }, [menu] { return menu->saveUnsaved(); }});
    menu->setCaptionCallback([&mainWindow](const QString& caption) { mainWindow.setCaption(caption); });
    menu->attach(mainWindow.menus());
    return menu;
}

} // namespace tabulo
