#pragma once
// The non-linear-mapping window: loads a data matrix and its drive vector,
// computes the matrix of object distances under the chosen transformation
// and measure (or reads one from a similarity file), generates and compiles
// the mapping model and fits it in the optimiser dialog, whose close writes
// the map. The steps run in the run layer (MappingData, MappingGenerator,
// MappingResults); the window holds the controls and shows the messages.

#include "nonlinear/dunmere/core/MapSteps.h"
#include "nonlinear/dunmere/core/MappingData.h"
#include "nonlinear/optimiser/core/WrittenResults.h"
#include "nonlinear/optimiser/ui/ModelWindowServices.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tabulo::nonlinear {

using MapWindowServices = ModelWindowServices;

class TNoLinMap : public HandBackDialog {
public:
    static constexpr int kHelpContext = 10300;

    explicit TNoLinMap(const ModuleArgs& args, QWidget* parent = nullptr);

    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }

    // For tests.
    MapWindowServices& services() { return m_services; }
    void setUserFunctionSettings(const userfn::UserFunctionSettings& s) { m_settings = s; }
    const MapState& state() const { return m_state; }
    MapStep step() const { return m_step; }
    const QString& sourceFile() const { return m_sourceFile; }
    const QString& driveVectorFile() const { return m_driveVectorFile; }
    const QString& similarityFile() const { return m_similarityFile; }
    QString instruction() const;
    // "<data root>/Data/Class/": the window's fixed folder.
    QString classFolder() const;
    QString compileFolder() const;

    // The handlers of the controls (also called by tests).
    void sourceMatrixClicked();
    void driveVectorClicked();
    void transformationChosen(int index);
    void measureChosen(int index);
    void exponentEntered(); // Enter released in Edit3
    void calculateClicked();
    void saveToFileClicked();
    void fromFileClicked();
    void createFunctionClicked();
    void compileFunctionClicked();
    void runClicked();
    void listClicked();
    void printListClicked();
    void plotsResidClicked();
    void plotNlmClicked();
    void implCurveClicked();

protected:
    void handBack() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setStep(MapStep step);
    void setInstruction(const QString& text);
    // Shows a step's messages; true when there were none.
    bool report(const MapStepResult& result);
    void offerTransformations();
    // The result buttons offer the files of `written` only.
    void noteWrittenResults(const WrittenResults& written);
    // The dialog of a similarity file in "Data/Class/MatSim/".
    FileDialogRequest similarityRequest(const QString& title) const;

    ModuleArgs m_args;
    MapWindowServices m_services;
    userfn::UserFunctionSettings m_settings;
    MapState m_state;
    MapStep m_step = MapStep::Start;
    MapFacts m_facts;
    int m_chosenTransformation = 0;
    int m_chosenMeasure = 0;
    QString m_sourceFile; // the data-file path, also the name of the hand-back
    QString m_driveVectorFile;
    QString m_similarityFile;

    QLabel* m_instruction = nullptr;
    QLineEdit* m_exponent = nullptr;
    QPushButton* m_sourceMatrix = nullptr;
    QLineEdit* m_sourcePath = nullptr;
    QPushButton* m_driveVector = nullptr;
    QLineEdit* m_drivePath = nullptr;
    QGroupBox* m_transformGroup = nullptr;
    QComboBox* m_transformation = nullptr;
    QComboBox* m_measure = nullptr;
    QPushButton* m_calculate = nullptr;
    QPushButton* m_fromFile = nullptr;
    QPushButton* m_saveToFile = nullptr;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_createFunction = nullptr;
    QPushButton* m_compileFunction = nullptr;
    QPlainTextEdit* m_listing = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_list = nullptr;
    QPushButton* m_printList = nullptr;
    QPushButton* m_plotsResid = nullptr;
    QPushButton* m_plotNlm = nullptr;
    QPushButton* m_implCurve = nullptr;
};

} // namespace tabulo::nonlinear
