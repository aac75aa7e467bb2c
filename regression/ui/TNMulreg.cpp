#include "regression/ui/TNMulreg.h"

#include "regression/core/MulregRun.h"
#include "shared/core/UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::regression {

QString TNMulreg::captionForMode(int regressionMode) {
    switch (regressionMode) {
    case 1:
        return QStringLiteral("Multiple Linear Regression");
    case 2:
        return QStringLiteral("Multiple Weighting Linear Regression");
    case 3:
        return QStringLiteral("Self-consistent Multiple Weighting Linear Regression");
    default:
        return QStringLiteral("Multiple Linear Regression ");
    }
}

TNMulreg::TNMulreg(const ModuleArgs& args, int regressionMode, QWidget* parent)
    : RegressionPickWindow(args, regressionMode == 2, kHelpContext, parent), m_mode(regressionMode) {
    buildControls(QStringLiteral(" Calcul && Results "));
    m_plots = new QPushButton(QStringLiteral("Plots"), m_calculation);
    m_plots->setObjectName(QStringLiteral("Button6"));
    m_plots->setAutoDefault(false);
    registerControl(m_plots);
    calculationLayout()->addWidget(m_plots);
    connect(m_plots, &QPushButton::clicked, this, [this] { plotsClicked(); });

    auto option = [this](const char* name, const char* caption, const char* labelText) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), m_calculation);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        registerControl(box);
        calculationLayout()->addWidget(box);
        if (labelText)
            calculationLayout()->addWidget(new QLabel(QString::fromUtf8(labelText), m_calculation));
        return box;
    };
    m_diagnostics = option("CheckBox1", "Regression", "Diagnostics");
    m_residuals = option("CheckBox2", "Calculation of ", "Residuals");
    m_tTest = option("CheckBox3", "t-Test", nullptr);
    calculationLayout()->addStretch(1);

    setWindowTitle(captionForMode(m_mode));
    setResultButtonsEnabled(false);
}

QString TNMulreg::selectInstruction() const {
    return m_mode == 2 ? QStringLiteral(" Select Y, W, X1, X2, ... and press the button Regression ")
                       : QStringLiteral(" Select Y, X1, X2, ... and press the button Regression ");
}

QString TNMulreg::analyseInstruction() const {
    return m_mode == 2
               ? QStringLiteral(" Analyse results or read new data or select Y, W, X1, X2, ... and press "
                                "the button Regression ")
               : QStringLiteral(" Analyse results or read new data or select Y, X1, X2, ... and press the "
                                "button Regression ");
}

void TNMulreg::setResultButtonsEnabled(bool on) {
    RegressionPickWindow::setResultButtonsEnabled(on);
    if (m_plots) m_plots->setEnabled(on);
}

void TNMulreg::runClicked() {
    if (!m_picks.runEnabled()) return;
    MulregRunRequest request;
    request.mode = m_mode == 2   ? RegressionMode::Weighted
                   : m_mode == 3 ? RegressionMode::SelfConsistent
                                 : RegressionMode::Ordinary;
    request.diagnostics = m_diagnostics->isChecked();
    request.residuals = m_residuals->isChecked();
    request.tTest = m_tTest->isChecked();
    request.resultsPath = m_args.resultsPath();
    request.sourceFile = m_sourceFile;
    MulregRunOutcome out;
    {
        BusyGuard busy;
        out = runMulreg(m_xymat, m_picks.roles(), request);
    }
    showRunMessages(out.messages);
    // A run that did not start touched no file and keeps the choice.
    if (!out.started) return;
    resetChoice();
    if (out.stoppedAtFirstRegression) {
        // The plot file of the earlier run is gone.
        m_plots->setEnabled(false);
        return;
    }
    setResultButtonsEnabled(true);
    m_plots->setEnabled(out.plotWritten);
}

void TNMulreg::plotsClicked() {
    if (!m_services.ploty) return;
    int column = 1; // the plot window's column is not kept
    m_services.ploty(m_args.helpFile, m_args.progDir, m_args.resultsPath() + kPlotFile, m_args.resultsDir,
                     m_args.presentDir, m_args.pointRow, column, m_args.canPrint);
}

} // namespace tabulo::regression
