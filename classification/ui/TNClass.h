#pragma once
// The classification window: a data matrix and its drive vector, the
// transformation, a measure and a weight per column type, the dissimilarity
// matrix (Calculate), and the hierarchical clustering of its objects (Run).
// The guided sequence lives in one ClassSteps state; the handlers move it
// and the controls follow it. Calculate and Run work off the window's
// thread while the gauges follow; the window takes no input meanwhile.

#include "classification/core/Calculation.h"
#include "classification/core/ClassInputs.h"
#include "classification/core/ClassSteps.h"
#include "classification/core/ClusterRun.h"
#include "classification/core/DissimilarityStore.h"
#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tabulo::classification {

inline constexpr int kClassHelpContext = 10000;

// The windows of other libraries that the classification window opens, each
// modal: the results viewer and its printing (Reportview), the 2D plot and
// implicit-curve windows, the 3D implicit-surface window (Stellan) and the
// data manager (Ledgerly). Tests replace them with recording fakes.
struct ClassWindowServices {
    std::function<void(const ModuleArgs& args, const QString& file)> showReport;  // VyslMan
    std::function<void(const ModuleArgs& args, const QString& file)> printReport; // VysTisk
    // Ploty and ImplicKriv: the point inspected last comes back.
    std::function<void(const ModuleArgs& args, const QString& file, int& pointRow, int& pointCol)> ploty;
    std::function<void(const ModuleArgs& args, const QString& file, int& pointRow, int& pointCol)>
        implicitCurve;
    std::function<void(int helpKind, const ModuleArgs& args)> planety;
    // EditaceDat on the matrix of the hand-off channel.
    std::function<void(const ModuleArgs& args, int& pointRow, int& pointCol)> editData;
};
ClassWindowServices defaultClassWindowServices();

class TNClass : public HandBackDialog {
public:
    TNClass(int helpKind, const ModuleArgs& args, QWidget* parent = nullptr);
    ~TNClass() override;

    // The handlers of the controls (tests call them as the clicks would).
    void sourceMatrixClicked();
    void driveVectorClicked();
    void transformationChosen(int line);
    void scalesDoubleClicked();
    void measureChosen(int line);
    void exponentEntered();
    void weightEdited(const QString& text);
    void spinDown();
    void spinUp();
    void methodClicked(int line);
    void calculateClicked();
    void clusterRunClicked();
    void fromFileClicked();
    void saveClicked();
    void discriminantRunClicked();
    void listClicked();
    void printListClicked();
    void plotsClicked();
    void run2DClicked();
    void run3DClicked();
    void classMatrixClicked();

    ClassWindowServices& services() { return m_services; }

    // What the window holds.
    const ClassSteps& steps() const { return m_steps; }
    const TextTable& dataTable() const { return m_dataTable; }
    const TextTable& driveTable() const { return m_driveTable; }
    const ColumnRoles& roles() const { return m_roles; }
    const DissimilarityStore& dissimilarities() const { return m_d; }
    const DissimilaritySettings& dissimilaritySettings() const { return m_dSettings; }
    const ClassificationTable& classificationTable() const { return m_classTable; }
    const QString& sourceFile() const { return m_sourceFile; }
    const QString& driveFile() const { return m_driveFile; }
    const QString& simFile() const { return m_simFile; }
    // StringGrid1: the matrix Run 2D or Run 3D took back, and its name.
    const TextTable& takenBack() const { return m_takenBack; }
    const QString& takenBackName() const { return m_takenBackName; }
    int pointRow() const { return m_pointRow; }
    int pointCol() const { return m_pointCol; }
    const std::array<QString, 3>& weightTexts() const { return m_weightText; }
    int weightIndex() const { return m_weightIndex; }
    int minkowskiExponent() const { return m_minkowskiExponent; }
    QString instruction() const;

protected:
    void handBack() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applySteps();
    void setInstruction(const QString& text);
    void fillMethods();
    void emptyMethods();
    void setGauge(int gauge, int position, int maximum = 100);
    void offerMeasures(int type);
    void completeChoices();
    void showWeight();
    int firstOpenType() const;
    bool allTypesChosen() const;
    QString typeWord(int type) const;
    int typeAt(int position) const;
    void matrixReset();
    void takeBackMatrix();
    void showMessages(const std::vector<ClassMessage>& messages);
    void showFileSettings();
    FileDialogRequest similarityRequest(const QString& title) const;
    // Runs `work` on a thread of its own with the window closed for input,
    // the wait cursor on and the gauges following; returns when it is done.
    void runInBackground(const std::function<void(const GaugeFeed&)>& work);

    int m_helpKind;
    ModuleArgs m_args;
    ClassWindowServices m_services;
    ClassSteps m_steps;

    TextTable m_dataTable;
    TextTable m_driveTable;
    ColumnRoles m_roles;
    DissimilarityStore m_d;
    DissimilaritySettings m_dSettings;
    ClassificationTable m_classTable;
    QString m_sourceFile, m_driveFile, m_simFile;
    TextTable m_takenBack;
    QString m_takenBackName;
    int m_pointRow = 0, m_pointCol = 0;

    // The choices: codes as the lists number them, types 1 metric, 2
    // ordinal, 3 nominal.
    int m_transformation = 0;
    std::array<int, 4> m_measure{};
    std::array<bool, 4> m_chosen{true, true, true, true};
    int m_minkowskiExponent = 0;
    QString m_exponentText;
    std::array<QString, 3> m_weightText;
    int m_weightIndex = 1;
    bool m_weightsEditable = true;
    int m_methodIndex = -1;

    bool m_busy = false;
    bool m_shown = false;
    std::array<std::atomic<int>, 5> m_gaugePosition{};
    std::array<std::atomic<int>, 5> m_gaugeMaximum{};

    QLabel* m_instruction = nullptr;
    QLineEdit *m_sourcePath = nullptr, *m_drivePath = nullptr, *m_exponent = nullptr, *m_weight = nullptr,
              *m_methodName = nullptr;
    QComboBox *m_transformations = nullptr, *m_scales = nullptr;
    QGroupBox *m_transformationGroup = nullptr, *m_scaleGroup = nullptr, *m_weightGroup = nullptr,
              *m_methodGroup = nullptr;
    QToolButton *m_spinUp = nullptr, *m_spinDown = nullptr;
    QWidget* m_spin = nullptr;
    QListWidget* m_methods = nullptr;
    QPushButton* m_button[14] = {};
    QProgressBar* m_gauge[5] = {};
    QPushButton* m_close = nullptr;
};

} // namespace tabulo::classification
