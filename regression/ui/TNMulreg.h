#pragma once
// The regression window: ordinary, weighted and self-consistent weighted
// multiple linear regression with backward elimination.

#include "regression/ui/RegressionPickWindow.h"

class QCheckBox;

namespace tabulo::regression {

class TNMulreg : public RegressionPickWindow {
public:
    static constexpr int kHelpContext = 7000;

    TNMulreg(const ModuleArgs& args, int regressionMode, QWidget* parent = nullptr);

    // The caption of the window in a regression mode (the form's own caption
    // for a mode outside 1..3).
    static QString captionForMode(int regressionMode);

    int regressionMode() const { return m_mode; }

    void runClicked() override;
    void plotsClicked();

protected:
    QString baseCaption() const override { return captionForMode(m_mode); }
    QString selectInstruction() const override;
    QString analyseInstruction() const override;
    void setResultButtonsEnabled(bool on) override;

private:
    int m_mode;
    QPushButton* m_plots = nullptr;
    QCheckBox* m_diagnostics = nullptr;
    QCheckBox* m_residuals = nullptr;
    QCheckBox* m_tTest = nullptr;
};

} // namespace tabulo::regression
