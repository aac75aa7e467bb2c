#pragma once
// What the regression window and the best-subset window share: the
// instruction line, loading a data matrix, the "Source Set" and "Regression
// Set" lists with the guided choice of columns, and the results text buttons.
// The window hands its data matrix back when it closes.

#include "regression/core/RegressionPicks.h"
#include "regression/ui/RegressionWindowServices.h"
#include "shared/core/TextTable.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tabulo::regression {

class RegressionPickWindow : public HandBackDialog {
public:
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }
    const ModuleArgs& args() const { return m_args; }
    const QString& sourceFile() const { return m_sourceFile; }
    const TextTable& dataMatrix() const { return m_xymat; }
    const RegressionPicks& picks() const { return m_picks; }
    void setServices(RegressionWindowServices services) { m_services = std::move(services); }

    // The handlers of the controls (tests call them directly).
    void newDataClicked();
    void sourceClicked(int index);
    void sourceDoubleClicked();
    void regressionClicked(int index);
    virtual void runClicked() = 0;
    void listClicked();
    void printListClicked();

protected:
    RegressionPickWindow(const ModuleArgs& args, bool withWeight, int helpContext, QWidget* parent);

    // Builds the controls; `calculation` receives the buttons below which a
    // window adds its own.
    void buildControls(const QString& calculationTitle);
    QVBoxLayout* calculationLayout() const { return m_calculationLayout; }
    QHBoxLayout* mainLayout() const { return m_mainLayout; }

    virtual QString baseCaption() const = 0;
    virtual QString selectInstruction() const = 0;
    virtual QString analyseInstruction() const = 0;
    virtual void beforeLoad() {}
    virtual void afterPick() {}
    virtual void setResultButtonsEnabled(bool on);

    void setInstruction(const QString& text);
    void refreshLists();
    void updateRun();
    // The choice after a run: no roles, every column listed again.
    void resetChoice();
    // Every control that F1 and Esc reach.
    void registerControl(QWidget* w);

    void handBack() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ModuleArgs m_args;
    QString m_sourceFile;
    TextTable m_xymat{2, 2};
    RegressionPicks m_picks;
    RegressionWindowServices m_services;
    int m_helpContext;

    QGroupBox* m_instructions = nullptr;
    QLabel* m_instruction = nullptr;
    QPushButton* m_close = nullptr;
    QListWidget* m_sourceList = nullptr;
    QListWidget* m_regressionList = nullptr;
    QGroupBox* m_calculation = nullptr;
    QPushButton* m_newData = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_list = nullptr;
    QPushButton* m_printList = nullptr;

private:
    QVBoxLayout* m_calculationLayout = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    bool m_swallowRelease = false; // the second release of a double-click picks nothing
};

} // namespace tabulo::regression
