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
    void nlvGroupEntered();
    void nlvRadioClicked(int n);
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

    // Controls by meaning; their objectNames are the form's component names.
    QGroupBox* m_instructionsGroup = nullptr;        // GroupBox1 " Inctructions "
    QLabel* m_instruction = nullptr;                 // Label1
    QPushButton* m_close = nullptr;                  // BitBtn1
    QPushButton* m_sourceMatrix = nullptr;           // Button1 "Source matrix X, XY"
    QLineEdit* m_sourcePath = nullptr;               // Edit1
    QPushButton* m_driveVector = nullptr;            // Button2 "Drive vector"
    QLineEdit* m_driveVectorPath = nullptr;          // Edit2
    QGroupBox* m_nlvGroup = nullptr;                 // GroupBox2 " Number of Latent Variables "
    std::array<QRadioButton*, 6> m_nlvRadio{};       // RadioButton1..5 by number (index 0 unused)
    QGroupBox* m_iterationsGroup = nullptr;          // GroupBox3 " Number of Iterations " / " Width "
    QLineEdit* m_iterations = nullptr;               // Edit4
    QGroupBox* m_dampingGroup = nullptr;             // GroupBox4 " Dumping Factor " / " Exponent "
    QLineEdit* m_damping = nullptr;                  // Edit5
    QGroupBox* m_conditionsGroup = nullptr;          // GroupBox7 " Conditions "
    QCheckBox* m_useX = nullptr;                     // CheckBox1 "Drive Vector X"
    QCheckBox* m_useY = nullptr;                     // CheckBox2 "Drive Vector Y"
    QCheckBox* m_standardize = nullptr;              // CheckBox3 "Standardization "
    QCheckBox* m_tTest = nullptr;                    // CheckBox4 "t-Test in Regressions"
    QGroupBox* m_outputGroup = nullptr;              // GroupBox8 " For Output Regressions to Use "
    QRadioButton* m_standardizedOutput = nullptr;    // RadioButton6
    QRadioButton* m_nonstandardizedOutput = nullptr; // RadioButton7
    QGroupBox* m_calculationGroup = nullptr;         // GroupBox5 " Calculation "
    QPushButton* m_run = nullptr;                    // Button3 "Run"
    QGroupBox* m_resultsGroup = nullptr;             // GroupBox6 " Results "
    QPushButton* m_list = nullptr;                   // Button8 "List"
    QPushButton* m_printList = nullptr;              // Button9 "PrintList"
    QPushButton* m_scorePlot = nullptr;              // Button10 "Plots Score"
    QPushButton* m_biplot = nullptr;                 // Button7 "Plots Biplot"
    QPushButton* m_loadingPlot = nullptr;            // Button11 "Plots Loadings"
    QPushButton* m_implicitScores = nullptr;         // Button4 "ImplCurve Score"
    QPushButton* m_implicitLoadings = nullptr;       // Button5 "ImplCurve Loadings"
    QPushButton* m_dataResults = nullptr;            // Button6 "Data Results"
    ProgressDigits* m_progress = nullptr;
};

} // namespace tabulo::latent
