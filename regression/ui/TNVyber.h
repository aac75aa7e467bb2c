#pragma once
// The best-subset window: the best small sets of regressors for one Y.

#include "regression/ui/RegressionPickWindow.h"

class QProgressBar;
class QSpinBox;

namespace tabulo::regression {

class TNVyber : public RegressionPickWindow {
public:
    static constexpr int kHelpContext = 7500;
    static const QString kCaption;

    explicit TNVyber(const ModuleArgs& args, QWidget* parent = nullptr);

    void runClicked() override;

    int numberOfVariables() const;
    int maxOutputs() const;

protected:
    QString baseCaption() const override;
    QString selectInstruction() const override;
    QString analyseInstruction() const override;
    void beforeLoad() override;
    void afterPick() override;

private:
    // The reset that ends every run, also one that stops at its checks.
    void endRun();

    QSpinBox* m_numberOfVariables = nullptr;
    QSpinBox* m_maxOutputs = nullptr;
    QProgressBar* m_gauge = nullptr;
};

} // namespace tabulo::regression
