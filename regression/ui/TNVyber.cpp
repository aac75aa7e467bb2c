#include "regression/ui/TNVyber.h"

#include "regression/core/SubsetRun.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"

#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::regression {

const QString TNVyber::kCaption = QStringLiteral("Mining of Best Variables for Multiplte Linear Regression");

namespace {

// The gauge shows each phase of the search in its own colour and repaints at
// most about 30 times a second, without processing events.
class GaugeFeedback final : public SubsetRunFeedback {
public:
    explicit GaugeFeedback(QProgressBar* gauge) : m_gauge(gauge) { m_clock.start(); }

    void phase(SearchPhase phase, int maximum) override {
        static const char* colours[] = {"yellow", "blue", "aqua", "fuchsia", "red"};
        setGaugeColour(m_gauge, colours[static_cast<int>(phase)]);
        m_gauge->setRange(0, std::max(maximum, 1));
        m_gauge->setValue(0);
        m_gauge->repaint();
        m_clock.restart();
    }
    void progress(int value) override {
        m_gauge->setValue(value);
        if (m_clock.elapsed() < 33 && value < m_gauge->maximum()) return;
        m_gauge->repaint();
        m_clock.restart();
    }

private:
    QProgressBar* m_gauge;
    QElapsedTimer m_clock;
};

} // namespace

TNVyber::TNVyber(const ModuleArgs& args, QWidget* parent)
    : RegressionPickWindow(args, false, kHelpContext, parent) {
    buildControls(QStringLiteral(" Calcul && Results "));
    calculationLayout()->addStretch(1);

    auto* conditions = new QGroupBox(QStringLiteral(" Conditions && Progress of Calculation "), this);
    conditions->setObjectName(QStringLiteral("GroupBox3"));
    auto* form = new QFormLayout(conditions);
    auto spin = [&](const char* name, const char* label, int lo, int hi, int value) {
        auto* s = new QSpinBox(conditions);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(lo, hi);
        s->setValue(value);
        registerControl(s);
        form->addRow(QString::fromUtf8(label), s);
        return s;
    };
    m_numberOfVariables = spin("SpinEdit1", "Number of Variables", 1, 5, 3);
    m_maxOutputs = spin("SpinEdit2", "Max Outputs", 1, 99, 10);
    m_gauge = new QProgressBar(conditions);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    registerControl(m_gauge);
    form->addRow(m_gauge);
    mainLayout()->addWidget(conditions);

    setWindowTitle(kCaption);
}

int TNVyber::numberOfVariables() const {
    return m_numberOfVariables->value();
}

int TNVyber::maxOutputs() const {
    return m_maxOutputs->value();
}

QString TNVyber::baseCaption() const {
    return kCaption + QLatin1Char(' ');
}

QString TNVyber::selectInstruction() const {
    return QStringLiteral(" Select Y, X1, X2, ... and press the button Regression ");
}

QString TNVyber::analyseInstruction() const {
    return QStringLiteral(
        " Analyse results or read new data or select Y, X1, X2, ... and press the button Regression ");
}

void TNVyber::beforeLoad() {
    m_gauge->setValue(0);
    m_numberOfVariables->setValue(3);
}

void TNVyber::afterPick() {
    m_gauge->setValue(0);
}

void TNVyber::runClicked() {
    if (!m_picks.runEnabled()) return;
    SubsetRunRequest request;
    request.kmax = m_numberOfVariables->value();
    request.maxOutputs = m_maxOutputs->value();
    request.regressionSet = m_picks.regressionList();
    request.resultsPath = m_args.resultsPath();
    request.sourceFile = m_sourceFile;
    SubsetRunOutcome out;
    {
        BusyGuard busy;
        m_instruction->hide();
        m_sourceList->clear();
        m_regressionList->setEnabled(false);
        m_run->setEnabled(false);
        GaugeFeedback feedback(m_gauge);
        out = runSubsetSearch(m_xymat, m_picks.roles(), request, &feedback);
    }
    if (out.kmaxLowered && out.kmax >= 1) m_numberOfVariables->setValue(out.kmax);
    showRunMessages(out.messages);
    endRun();
}

void TNVyber::endRun() {
    resetChoice();
    setResultButtonsEnabled(true);
    m_regressionList->setEnabled(true);
}

} // namespace tabulo::regression
