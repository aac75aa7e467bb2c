#pragma once
// The latent-variable window: one window for the seven methods, chosen by
// mode. It loads a source matrix and a drive vector, lets the user choose the
// number of latent variables and the conditions, runs the method through the
// run layer and opens the results.

#include "latent/ui/LatentWindowServices.h"
#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tabulo::latent {

class LatentCores;
class ProgressDigits;

// How a mode sets up the window.
struct LatentModeSettings {
    int helpContext = 0;
    QString caption;
    bool iterationGroups = false; // GroupBox3 and GroupBox4 shown
    bool driveVectorChecksEnabled = true;
    bool conditionChecksEnabled = true;
    bool outputGroupEnabled = true;
    std::array<bool, 4> checks{true, false, true, false};
};

class TNLatent : public HandBackDialog {
public:
    TNLatent(const ModuleArgs& args, int mode, QWidget* parent = nullptr);
    ~TNLatent() override;

    // The caption and help context of a mode; a mode outside 1..7 keeps the
    // form's caption and has no help context.
    static QString captionForMode(int mode);
    static int helpContextForMode(int mode);
    static LatentModeSettings modeSettings(int mode);

    // The latent window that is open now (the progress exports act on it).
    static TNLatent* openWindow();

    int mode() const { return m_mode; }
    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const QString& driveVectorFile() const { return m_driveVectorFile; }
    const TextTable& dataMatrix() const { return m_xymat; }
    const TextTable& roles() const { return m_xyrid; }
    int maxNlv() const { return m_maxNlv; }
    bool groupEntered() const { return m_groupEntered; }
    ProgressDigits* progress() const { return m_progress; }

    // Tests run the window with their own cores and outside windows.
    void setCores(LatentCores* cores) { m_cores = cores; }
    void setServices(LatentWindowServices services) { m_services = std::move(services); }

    // The handlers of the controls.
    void sourceMatrixClicked();
    void driveVectorClicked();
    void runClicked();
    void groupBox2Entered();
    void radioClicked(int n);
    void listClicked();
    void printListClicked();
    void plotClicked(const QString& file, bool implicitCurve, bool loadings);
    void dataResultsClicked();

protected:
    void handBack() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyMode();
    void setResultButtonsEnabled(bool listAndPlots);
    void pathsChanged();
    void entriesChanged();
    void showBound(int maxNlv);
    void setInstruction(const QString& text);

    ModuleArgs m_args;
    int m_mode;
    QString m_sourceFile;
    QString m_driveVectorFile;
    QString m_savedCaption;
    TextTable m_xymat{2, 2};
    TextTable m_xyrid;
    int m_maxNlv = 5;
    bool m_groupEntered = false;
    bool m_driveVectorValid = false;

    std::unique_ptr<LatentCores> m_ownCores;
    LatentCores* m_cores = nullptr;
    LatentWindowServices m_services;

    QLabel* m_label1 = nullptr;
    QLineEdit *m_edit1 = nullptr, *m_edit2 = nullptr, *m_edit4 = nullptr, *m_edit5 = nullptr;
    QPushButton* m_button[12] = {};
    QGroupBox* m_group[9] = {};
    QRadioButton* m_radio[8] = {};
    QCheckBox* m_check[5] = {};
    QPushButton* m_close = nullptr;
    ProgressDigits* m_progress = nullptr;
};

} // namespace tabulo::latent
