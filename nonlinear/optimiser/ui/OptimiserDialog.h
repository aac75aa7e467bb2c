#pragma once
// The optimiser dialog: start values entered by hand or loaded from
// "ZalPar.par", then the Monte Carlo, simplex and Levenberg-Marquardt methods
// in any order and as often as wanted, each showing its new parameters beside
// the best so far. Closing after an admissible fit has the opener's results
// written. The factor-modelling window (TNFacDial) and the non-linear-mapping
// window open it with their own OptimiserInput (see OptimiserSession.h).
//
// Everything that runs the model runs on the model's thread while the dialog
// goes on painting under the wait cursor: a method keeps the controls
// disabled until it ends while the gauge moves; the short evaluations (the
// opening, a start vector entered or loaded, the closing) block the
// handlers until they end. The dialog cannot be closed meanwhile.

#include "nonlinear/optimiser/core/OptimiserSession.h"
#include "nonlinear/optimiser/ui/ModelThread.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tabulo::nonlinear {

class OptimiserDialog : public QDialog {
public:
    OptimiserDialog(OptimiserInput input, std::unique_ptr<ModelBackend> backend, QWidget* parent = nullptr);
    ~OptimiserDialog() override;

    // Opening, done when the dialog is first shown (tests call it directly).
    // False when the dialog closes again.
    bool openDialog();

    // The handlers of the controls (also called by tests).
    void newListClicked(int item);
    void valueEntered(); // Enter in the value field
    void valueDoubleClicked();
    void initialParamClicked();
    // Starts a method; it ends later (methodRunning).
    void runMethod(OptimiserMethod method);

    bool methodRunning() const { return m_running; }
    // Returns when the running method has ended and its result is shown (tests).
    void waitForMethod();
    const OptimiserSession& session() const { return m_session; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    void buildControls();
    // The session's texts into the controls.
    void refresh();
    // Shows the messages; true when the dialog is to close.
    bool report(const SessionOutcome& outcome);
    void methodEnded(const MethodResult& result, const QString& failure);
    // Runs `work` on the model's thread under the wait cursor while the dialog
    // paints; false (after its message) when the work failed.
    bool onModel(const std::function<void()>& work);
    void setRunning(bool running);

    OptimiserSession m_session;
    ModelThread m_thread;
    bool m_opened = false;
    bool m_closed = false;
    bool m_running = false;
    bool m_inModelCall = false; // an evaluation outside a method is in hand
    QEventLoop* m_waitLoop = nullptr;

    std::array<QLineEdit*, 3> m_scale{};      // Edit1, Edit3, Edit5
    std::array<QLineEdit*, 3> m_iterations{}; // Edit2, Edit4, Edit6
    std::array<QPushButton*, 3> m_methods{};  // Button1..3
    QProgressBar* m_gauge = nullptr;
    QLabel* m_instruction = nullptr;
    QPushButton* m_close = nullptr;
    QGroupBox* m_methodGroup = nullptr;
    QGroupBox* m_parameterGroup = nullptr;
    QLineEdit* m_number = nullptr; // Edit7
    QLineEdit* m_value = nullptr;  // Edit8
    QPushButton* m_initialParam = nullptr;
    QLineEdit* m_newStDev = nullptr;
    QLineEdit* m_bestStDev = nullptr;
    QLineEdit* m_percentStDev = nullptr;
    QListWidget* m_newList = nullptr;
    QListWidget* m_bestList = nullptr;
    QListWidget* m_percentList = nullptr;
};

} // namespace tabulo::nonlinear
