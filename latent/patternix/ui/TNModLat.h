#pragma once
// The pattern-model window: loads a source matrix and a drive vector whose
// pattern columns define the latent variables, runs the pattern model through
// the run layer and opens the results.

#include "latent/patternix/core/PatternRun.h"
#include "latent/ui/LatentWindowServices.h"
#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tabulo::latent {
class ProgressDigits;
}

namespace tabulo::patternix {

class TNModLat : public HandBackDialog {
public:
    explicit TNModLat(const ModuleArgs& args, QWidget* parent = nullptr);
    ~TNModLat() override;

    // The pattern-model window that is open now (the progress exports act on it).
    static TNModLat* openWindow();

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const QString& sourceFile() const { return m_sourceFile; }
    const QString& driveVectorFile() const { return m_driveVectorFile; }
    const TextTable& dataMatrix() const { return m_xymat; }
    const TextTable& roles() const { return m_xyrid; }
    int patternCount() const { return m_patterns; }
    bool weighted() const { return m_weighted; }
    bool missingPattern() const { return m_missingPattern; }
    latent::ProgressDigits* progress() const { return m_progress; }

    // Tests run the window with their own model and outside windows.
    void setCore(PatternCore core) { m_core = std::move(core); }
    void setServices(latent::LatentWindowServices services) { m_services = std::move(services); }

    // The handlers of the controls.
    void sourceMatrixClicked();
    void driveVectorClicked();
    void runClicked();
    void listClicked();
    void printListClicked();
    void scorePlotClicked();
    void loadingPlotClicked();
    void residualPlotClicked();

protected:
    void handBack() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void setResultButtonsEnabled(bool on);
    void setInstruction(const QString& text);
    void acceptDriveVector(const TextTable& roles);
    latent::PlotWindowCall plotCall(const QString& file) const;

    ModuleArgs m_args;
    QString m_sourceFile;
    QString m_driveVectorFile;
    TextTable m_xymat{2, 2};
    TextTable m_xyrid;
    bool m_sourceLoaded = false;
    int m_patterns = 0;
    bool m_weighted = false;
    bool m_missingPattern = false;
    PatternRunOutcome m_lastRun; // where the cells of the residual plot are

    PatternCore m_core = outsidePatternCore();
    latent::LatentWindowServices m_services;

    // Controls by meaning; their objectNames are the form's component names.
    QLabel* m_instruction = nullptr;                 // Label1
    QLabel* m_requiredLabel = nullptr;               // Label2
    QLabel* m_countLabel = nullptr;                  // Label6
    QPushButton* m_sourceMatrix = nullptr;           // Button1 "Source matrix X, XY"
    QLineEdit* m_sourcePath = nullptr;               // Edit1
    QPushButton* m_driveVector = nullptr;            // Button2 "Drive vector"
    QLineEdit* m_driveVectorPath = nullptr;          // Edit2
    QGroupBox* m_widthGroup = nullptr;               // GroupBox3 " Width "
    QLineEdit* m_width = nullptr;                    // Edit4
    QGroupBox* m_exponentGroup = nullptr;            // GroupBox4 " Exponent "
    QLineEdit* m_exponent = nullptr;                 // Edit5
    QGroupBox* m_conditionsGroup = nullptr;          // GroupBox7 " Conditions "
    QCheckBox* m_useX = nullptr;                     // CheckBox1 "Drive Vector X"
    QCheckBox* m_useY = nullptr;                     // CheckBox2 "Drive Vector Y"
    QCheckBox* m_standardize = nullptr;              // CheckBox3 "Standardiazation "
    QCheckBox* m_tTest = nullptr;                    // CheckBox4 "t-Test in Regressions"
    QGroupBox* m_outputGroup = nullptr;              // GroupBox8 " For Output Regressions to Use "
    QRadioButton* m_standardizedOutput = nullptr;    // RadioButton6
    QRadioButton* m_nonstandardizedOutput = nullptr; // RadioButton7
    QPushButton* m_run = nullptr;                    // Button3 "Run"
    QPushButton* m_list = nullptr;                   // Button8 "List"
    QPushButton* m_printList = nullptr;              // Button9 "PrintList"
    QPushButton* m_scorePlot = nullptr;              // Button10 "Plots Score"
    QPushButton* m_loadingPlot = nullptr;            // Button11 "Plots Loadings"
    QPushButton* m_residualPlot = nullptr;           // Button12 "Plots Residuals"
    latent::ProgressDigits* m_progress = nullptr;
};

} // namespace tabulo::patternix
