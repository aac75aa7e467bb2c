#pragma once
// The factor-modelling window: loads a data matrix and its drive vector,
// forms the basic matrix and its principal loadings, lets the user choose
// the number of factors and edit the loadings in the data manager, then
// generates and compiles the model function. The steps run in the run layer
// (FactorModelling); the window holds the controls and shows the messages.

#include "nonlinear/optimiser/core/WrittenResults.h"
#include "nonlinear/optimiser/ui/ModelWindowServices.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "nonlinear/quillon/core/ModFacSteps.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tabulo::nonlinear {

class OptimiserDialog;

// The other windows the factor-modelling window opens; tests replace them.
struct ModFacWindowServices : ModelWindowServices {
    // The data manager (EditaceDat) on the matrix of the hand-off channel;
    // returns Modified and leaves the current cell in the point.
    std::function<bool(const ModuleArgs& args, int& pointRow, int& pointCol)> editData;
};
ModFacWindowServices defaultModFacWindowServices();

class TNModFac : public HandBackDialog {
public:
    static constexpr int kHelpContext = 9550;

    explicit TNModFac(const ModuleArgs& args, QWidget* parent = nullptr);

    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }

    // For tests.
    ModFacWindowServices& services() { return m_services; }
    void setUserFunctionSettings(const userfn::UserFunctionSettings& s) { m_settings = s; }
    const FactorModelState& state() const { return m_state; }
    ModFacStep step() const { return m_step; }
    const QString& sourceFile() const { return m_sourceFile; }
    const QString& dataName() const { return m_dataName; }
    const QString& driveVectorFile() const { return m_driveVectorFile; }
    QString instruction() const;
    QString compileFolder() const;

    // The handlers of the buttons (also called by tests).
    void sourceMatrixClicked();
    void driveVectorClicked();
    void matrixTypeChosen(int index);
    void calculationClicked();
    void factorsChosen(int factors);
    void ledgerlyClicked();
    void createFunctionClicked();
    void compileFunctionClicked();
    void runClicked();
    void listClicked();
    void printListClicked();
    void plotsResidClicked();
    void plotsModFacClicked();
    void implCurveClicked();

protected:
    void handBack() override;

private:
    void buildControls();
    void setStep(ModFacStep step);
    void setInstruction(const QString& text);
    void clearFactorButtons();
    // Shows a step's message; true when the step went through.
    bool report(const StepResult& result);
    void loadingsShown();

    ModuleArgs m_args;
    ModFacWindowServices m_services;
    userfn::UserFunctionSettings m_settings;
    FactorModelState m_state;
    ModFacStep m_step = ModFacStep::Start;
    QString m_sourceFile; // the data-file path, also the name of the hand-back
    QString m_dataName;   // the name the data manager returned last
    QString m_driveVectorFile;
    bool m_ledgerlyHidden = false; // after a ready correlation matrix, until the window closes
    WrittenResults m_written;      // the result files the last run wrote

    QLabel* m_instruction = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_sourceMatrix = nullptr;
    QLineEdit* m_sourcePath = nullptr;
    QPushButton* m_driveVector = nullptr;
    QLineEdit* m_drivePath = nullptr;
    QGroupBox* m_basicGroup = nullptr;
    QComboBox* m_matrixType = nullptr;
    QPushButton* m_calculation = nullptr;
    QProgressBar* m_gauge = nullptr;
    QGroupBox* m_factorGroup = nullptr;
    std::array<QRadioButton*, 6> m_factors{};
    QButtonGroup* m_factorButtons = nullptr;
    QPushButton* m_ledgerly = nullptr;
    QPushButton* m_createFunction = nullptr;
    QPushButton* m_compileFunction = nullptr;
    QPlainTextEdit* m_listing = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_list = nullptr;
    QPushButton* m_printList = nullptr;
    QPushButton* m_plotsResid = nullptr;
    QPushButton* m_plotsModFac = nullptr;
    QPushButton* m_implCurve = nullptr;
};

} // namespace tabulo::nonlinear
