#include "latent/ui/TNLatent.h"

#include "latent/common/ProgressDigits.h"
#include "latent/core/DriveVectorLookup.h"
#include "latent/core/LatentCores.h"
#include "latent/core/LatentRun.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"
#include "shared/core/UiServices.h"
#include "shared/ui/BackgroundRun.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace tabulo::latent {

namespace {

TNLatent* g_open = nullptr;

LatentModeSettings settingsRow(int context, const char* caption, bool groups, bool cb12, bool cb34, bool gb8,
                               std::array<bool, 4> checks) {
    LatentModeSettings s;
    s.helpContext = context;
    s.caption = QString::fromUtf8(caption);
    s.iterationGroups = groups;
    s.driveVectorChecksEnabled = cb12;
    s.conditionChecksEnabled = cb34;
    s.outputGroupEnabled = gb8;
    s.checks = checks;
    return s;
}

// The window shows what the run does while it works. The run works on a
// thread of its own: each call is handed to the window's thread.
class WindowFeedback final : public LatentRunFeedback {
public:
    WindowFeedback(QObject* window, ProgressDigits* progress, std::function<void(int)> bound,
                   std::function<void(QString)> text)
        : m_window(window), m_progress(progress), m_bound(std::move(bound)), m_text(std::move(text)) {}
    void setProgress(int v) override {
        post([this, v] { m_progress->setProgress(v, true); });
    }
    void setVariance(int v) override {
        post([this, v] { m_progress->setVariance(v, true); });
    }
    void showBound(int maxNlv) override {
        post([this, maxNlv] { m_bound(maxNlv); });
    }
    void setInstruction(const QString& t) override {
        post([this, t] { m_text(t); });
    }
    // Factor analysis gives millions of signs of life: they are handed over
    // in batches, at most every 40 ms, each batch toggling its count of digits.
    void signOfLife() override {
        ++m_pendingSigns;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastBlink < std::chrono::milliseconds(40)) return;
        m_lastBlink = now;
        post([this, count = std::exchange(m_pendingSigns, 0)] {
            m_progress->blinkDigits(count, [] { return ui().random(); });
        });
    }

private:
    template <typename F> void post(F f) {
        QMetaObject::invokeMethod(m_window, std::move(f), Qt::AutoConnection);
    }

    QObject* m_window;
    ProgressDigits* m_progress;
    std::function<void(int)> m_bound;
    std::function<void(QString)> m_text;
    // Touched by the run's thread only.
    int m_pendingSigns = 0;
    std::chrono::steady_clock::time_point m_lastBlink;
};

} // namespace

LatentModeSettings TNLatent::modeSettings(int mode) {
    switch (mode) {
    case 1:
        return settingsRow(9100, "Principal Component Analysis - PCA", false, true, true, true, {1, 0, 1, 0});
    case 2:
        return settingsRow(9300, "Factor Analysis - FA", false, true, false, false, {1, 0, 1, 0});
    case 3:
        return settingsRow(9400, "Conjugated Deviation Analysis - CDA", true, true, true, true, {1, 0, 1, 1});
    case 4:
        return settingsRow(9600, "Canonical Correlation Analysis - CCA", false, false, false, false,
                           {1, 1, 1, 0});
    case 5:
        return settingsRow(9700, "Partial Least Squares - PLS", false, false, true, true, {1, 1, 1, 0});
    case 6:
        return settingsRow(9200, "Principal Component Analysis with Weight - omegaPCA", true, true, false,
                           false, {1, 0, 1, 0});
    case 7:
        return settingsRow(9150, "TP Matrix Decomposition", false, true, false, true, {1, 1, 0, 0});
    default: {
        LatentModeSettings s;
        s.caption = QStringLiteral("Methods with Latent Variable");
        return s;
    }
    }
}

QString TNLatent::captionForMode(int mode) {
    return modeSettings(mode).caption;
}

int TNLatent::helpContextForMode(int mode) {
    return modeSettings(mode).helpContext;
}

TNLatent* TNLatent::openWindow() {
    return g_open;
}

TNLatent::TNLatent(const ModuleArgs& args, int mode, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_mode(mode), m_services(defaultLatentWindowServices()) {
    buildControls();
    applyMode();
    g_open = this;
}

TNLatent::~TNLatent() {
    if (g_open == this) g_open = nullptr;
}

void TNLatent::buildControls() {
    maximizeWindow(*this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFF, 0xAA)); // 11206587 as a Delphi colour
    setPalette(pal);
    setAutoFillBackground(true);

    auto button = [](const char* name, const char* caption, QWidget* parent) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto group = [this](const char* name, const char* caption) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(QString::fromLatin1(name));
        return g;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto radio = [](const char* name, const QString& caption, QWidget* parent) {
        auto* r = new QRadioButton(caption, parent);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };

    auto* layout = new QVBoxLayout(this);

    m_instructionsGroup = group("GroupBox1", " Inctructions ");
    auto* instructions = new QHBoxLayout(m_instructionsGroup);
    m_instruction = new QLabel(QStringLiteral(" Select file of source matrix "), m_instructionsGroup);
    m_instruction->setObjectName(QStringLiteral("Label1"));
    m_close = button("BitBtn1", "Close", m_instructionsGroup);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    instructions->addWidget(m_instruction, 1);
    instructions->addWidget(m_close);
    layout->addWidget(m_instructionsGroup);

    auto* files = new QGridLayout;
    m_sourceMatrix = button("Button1", "Source matrix X, XY", this);
    m_sourcePath = edit("Edit1");
    m_driveVector = button("Button2", "Drive vector", this);
    m_driveVectorPath = edit("Edit2");
    m_sourcePath->setReadOnly(true);
    m_driveVectorPath->setReadOnly(true);
    files->addWidget(m_sourceMatrix, 0, 0);
    files->addWidget(m_sourcePath, 0, 1);
    files->addWidget(m_driveVector, 1, 0);
    files->addWidget(m_driveVectorPath, 1, 1);
    layout->addLayout(files);

    auto* options = new QHBoxLayout;
    m_nlvGroup = group("GroupBox2", " Number of Latent Variables ");
    auto* nlv = new QHBoxLayout(m_nlvGroup);
    const char* nlvNames[] = {
        "", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"};
    for (int n = 1; n <= 5; ++n) {
        m_nlvRadio[n] = radio(nlvNames[n], QString::number(n), m_nlvGroup);
        nlv->addWidget(m_nlvRadio[n]);
        connect(m_nlvRadio[n], &QRadioButton::clicked, this, [this, n] { nlvRadioClicked(n); });
        m_nlvRadio[n]->installEventFilter(this);
    }
    m_nlvRadio[1]->setChecked(true);
    options->addWidget(m_nlvGroup);

    m_iterationsGroup = group("GroupBox3", " Number of Iterations ");
    m_iterations = edit("Edit4");
    (new QVBoxLayout(m_iterationsGroup))->addWidget(m_iterations);
    m_iterations->installEventFilter(this);
    m_dampingGroup = group("GroupBox4", " Dumping Factor ");
    m_damping = edit("Edit5");
    (new QVBoxLayout(m_dampingGroup))->addWidget(m_damping);
    connect(m_iterations, &QLineEdit::textChanged, this, [this] { entriesChanged(); });
    connect(m_damping, &QLineEdit::textChanged, this, [this] { entriesChanged(); });
    // Both keys give the decimal point.
    connect(m_damping, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int pos = m_damping->cursorPosition();
            m_damping->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            m_damping->setCursorPosition(pos);
        }
    });
    options->addWidget(m_iterationsGroup);
    options->addWidget(m_dampingGroup);

    m_conditionsGroup = group("GroupBox7", " Conditions ");
    auto* conditions = new QVBoxLayout(m_conditionsGroup);
    auto check = [this, conditions](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), m_conditionsGroup);
        c->setObjectName(QString::fromLatin1(name));
        conditions->addWidget(c);
        return c;
    };
    m_useX = check("CheckBox1", "Drive Vector X");
    m_useY = check("CheckBox2", "Drive Vector Y");
    m_standardize = check("CheckBox3", "Standardization ");
    m_tTest = check("CheckBox4", "t-Test in Regressions");
    connect(m_standardize, &QCheckBox::toggled, this,
            [this](bool on) { (on ? m_standardizedOutput : m_nonstandardizedOutput)->setChecked(true); });
    options->addWidget(m_conditionsGroup);

    m_outputGroup = group("GroupBox8", " For Output Regressions to Use ");
    auto* output = new QVBoxLayout(m_outputGroup);
    m_standardizedOutput = radio("RadioButton6", QStringLiteral("Standardized"), m_outputGroup);
    m_nonstandardizedOutput = radio("RadioButton7", QStringLiteral("Nonstandardized"), m_outputGroup);
    output->addWidget(m_standardizedOutput);
    output->addWidget(m_nonstandardizedOutput);
    output->addWidget(new QLabel(QStringLiteral("Source Matrix"), m_outputGroup));
    m_standardizedOutput->setChecked(true);
    options->addWidget(m_outputGroup);
    layout->addLayout(options);

    m_calculationGroup = group("GroupBox5", " Calculation ");
    auto* calculation = new QHBoxLayout(m_calculationGroup);
    m_run = button("Button3", "Run", m_calculationGroup);
    calculation->addWidget(m_run);
    m_progress = new ProgressDigits(m_calculationGroup);
    calculation->addWidget(m_progress, 1);
    layout->addWidget(m_calculationGroup);

    m_resultsGroup = group("GroupBox6", " Results ");
    auto* results = new QHBoxLayout(m_resultsGroup);
    m_list = button("Button8", "List", m_resultsGroup);
    m_printList = button("Button9", "PrintList", m_resultsGroup);
    m_scorePlot = button("Button10", "Plots Score", m_resultsGroup);
    m_biplot = button("Button7", "Plots Biplot", m_resultsGroup);
    m_loadingPlot = button("Button11", "Plots Loadings", m_resultsGroup);
    m_implicitScores = button("Button4", "ImplCurve Score", m_resultsGroup);
    m_implicitLoadings = button("Button5", "ImplCurve Loadings", m_resultsGroup);
    m_dataResults = button("Button6", "Data Results", m_resultsGroup);
    for (QWidget* b : {m_list, m_printList, m_scorePlot, m_biplot, m_loadingPlot, m_implicitScores,
                       m_implicitLoadings, m_dataResults})
        results->addWidget(b);
    layout->addWidget(m_resultsGroup);
    layout->addStretch(1);

    connect(m_sourceMatrix, &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_driveVector, &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    connect(m_run, &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_list, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_printList, &QPushButton::clicked, this, [this] { printListClicked(); });
    connect(m_scorePlot, &QPushButton::clicked, this, [this] { plotClicked(kScorePlot, false, false); });
    connect(m_biplot, &QPushButton::clicked, this, [this] { plotClicked(kBiplotPlot, false, false); });
    connect(m_implicitScores, &QPushButton::clicked, this, [this] { plotClicked(kScorePlot, true, false); });
    connect(m_loadingPlot, &QPushButton::clicked, this, [this] { plotClicked(kLoadPlot, false, true); });
    connect(m_implicitLoadings, &QPushButton::clicked, this, [this] { plotClicked(kLoadPlot, true, true); });
    connect(m_dataResults, &QPushButton::clicked, this, [this] { dataResultsClicked(); });
}

void TNLatent::applyMode() {
    const LatentModeSettings s = modeSettings(m_mode);
    setWindowTitle(s.caption);
    m_savedCaption = s.caption;
    // Every control but "Data Results" carries the mode's help context.
    const QList<QWidget*> controls{this,
                                   m_instructionsGroup,
                                   m_nlvGroup,
                                   m_iterationsGroup,
                                   m_dampingGroup,
                                   m_calculationGroup,
                                   m_resultsGroup,
                                   m_conditionsGroup,
                                   m_outputGroup,
                                   m_close,
                                   m_sourceMatrix,
                                   m_driveVector,
                                   m_run,
                                   m_implicitScores,
                                   m_implicitLoadings,
                                   m_biplot,
                                   m_list,
                                   m_printList,
                                   m_scorePlot,
                                   m_loadingPlot,
                                   m_sourcePath,
                                   m_driveVectorPath,
                                   m_iterations,
                                   m_damping,
                                   m_nlvRadio[1],
                                   m_nlvRadio[2],
                                   m_nlvRadio[3],
                                   m_nlvRadio[4],
                                   m_nlvRadio[5],
                                   m_standardizedOutput,
                                   m_nonstandardizedOutput,
                                   m_useX,
                                   m_useY,
                                   m_standardize,
                                   m_tTest};
    for (QWidget* w : controls)
        setHelpContext(w, s.helpContext);

    m_iterationsGroup->setVisible(s.iterationGroups);
    m_dampingGroup->setVisible(s.iterationGroups);
    auto hint = [](const QString& text, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->setToolTip(text);
    };
    if (m_mode == ModeOmegaPca) {
        m_iterationsGroup->setTitle(QStringLiteral(" Width "));
        m_dampingGroup->setTitle(QStringLiteral(" Exponent "));
        hint(QStringLiteral("Šířka pásma snižujících se vah"), {m_iterationsGroup, m_iterations});
        hint(QStringLiteral("Exponent určující rychlost poklesu vah"), {m_dampingGroup, m_damping});
    } else if (m_mode == ModeCda) {
        hint(QStringLiteral("Počet iterací v metodě CDA"), {m_iterationsGroup, m_iterations});
        hint(QStringLiteral("Tlumící faktor v metodě CDA"), {m_dampingGroup, m_damping});
    }
    m_useX->setEnabled(s.driveVectorChecksEnabled);
    m_useY->setEnabled(s.driveVectorChecksEnabled);
    m_standardize->setEnabled(s.conditionChecksEnabled);
    m_tTest->setEnabled(s.conditionChecksEnabled);
    m_outputGroup->setEnabled(s.outputGroupEnabled);
    m_useX->setChecked(s.checks[0]);
    m_useY->setChecked(s.checks[1]);
    m_standardize->setChecked(s.checks[2]);
    m_tTest->setChecked(s.checks[3]);
    m_standardizedOutput->setChecked(true); // the opening state, whatever the standardisation check says

    // Opened: only the source matrix is of use.
    setResultButtonsEnabled(false);
    m_dataResults->setEnabled(false);
    m_driveVector->setEnabled(false);
    m_driveVectorPath->setEnabled(false);
    m_maxNlv = 5;
    pathsChanged();
    setInstruction(QStringLiteral(" Select file of source matrix "));
}

void TNLatent::setInstruction(const QString& text) {
    m_instruction->setText(text);
    m_instruction->repaint();
}

void TNLatent::setResultButtonsEnabled(bool on) {
    m_list->setEnabled(on);
    m_printList->setEnabled(on && m_args.canPrint);
    m_scorePlot->setEnabled(on && m_mode != ModeFa);
    m_implicitScores->setEnabled(on && m_mode != ModeFa);
    m_biplot->setEnabled(on && (m_mode == ModePca || m_mode == ModeCda));
    m_loadingPlot->setEnabled(on);
    m_implicitLoadings->setEnabled(on);
}

// The enabled states that follow from the loaded files: the number of latent
// variables, the conditions and Run are of use only with a drive vector that
// was read without error and fits the matrix.
void TNLatent::pathsChanged() {
    const bool ready = !m_sourceFile.isEmpty() && !m_driveVectorFile.isEmpty() && m_driveVectorValid;
    if (!ready) m_groupEntered = false;
    m_nlvGroup->setEnabled(ready && m_maxNlv > 0);
    m_conditionsGroup->setEnabled(ready);
    m_iterationsGroup->setEnabled(ready);
    m_dampingGroup->setEnabled(ready);
    entriesChanged();
}

void TNLatent::entriesChanged() {
    const bool iterationEntries = m_mode == ModeCda || m_mode == ModeOmegaPca;
    const bool entries = !iterationEntries || (!m_iterations->text().trimmed().isEmpty() &&
                                               !m_damping->text().trimmed().isEmpty());
    const bool run = m_driveVectorValid && m_groupEntered && entries && m_nlvGroup->isEnabled();
    m_run->setEnabled(run);
    if (iterationEntries && m_driveVectorValid)
        setInstruction(run ? QStringLiteral(" Run ")
                           : QStringLiteral(" Set number of iterations and dumping factor "));
}

void TNLatent::sourceMatrixClicked() {
    m_progress->setProgress(0, true);
    setResultButtonsEnabled(false);
    FileDialogRequest request;
    request.title = QStringLiteral("Source Matrix");
    request.filters = {QStringLiteral("Vexa (*.dat)"), QStringLiteral("All (*)")};
    request.folder = m_args.modulePath();
    request.fileName = m_sourceFile;
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().openFileName(request);
    if (!path.isEmpty()) {
        TextTable grid, lines;
        const MatrixReadResult read = ReadMatrixFile(path, grid, lines);
        // A file that fails to read leaves the loaded matrix, its path and
        // its drive vector as they were (the reader has said why).
        if (read.ok) {
            m_xymat = grid;
            m_sourceFile = path;
            m_sourcePath->setText(path);
            setWindowTitle(m_savedCaption + QStringLiteral(", File: ") + path);
            m_driveVector->setEnabled(true);
            m_driveVectorPath->setEnabled(true);
            m_driveVectorFile.clear();
            m_driveVectorPath->clear();
            m_xyrid = TextTable();
            m_driveVectorValid = false;
            m_groupEntered = false;
            setInstruction(QStringLiteral(" Select file of drive vector "));
        }
    }
    m_progress->setProgress(5, true);
    pathsChanged();
}

void TNLatent::driveVectorClicked() {
    setResultButtonsEnabled(false);
    const DriveVectorCandidates candidates = collectDriveVectors(
        m_args.progDir, driveVectorLibrary(m_args.progDir, m_args.moduleFolder), m_xymat.colCount());
    if (!candidates.found) showWarning(QStringLiteral("Drive vector not found in connected RidVec library "));
    FileDialogRequest request;
    request.title = QStringLiteral("Drive vector");
    request.filters = {QStringLiteral("Vexa (*.riv)")};
    request.folder = candidates.workFolder;
    request.fileName = m_driveVectorFile;
    request.defaultSuffix = QStringLiteral("riv");
    const QString path = ui().openFileName(request);
    if (!path.isEmpty()) {
        TextTable grid;
        const DriveVectorReadResult read = ReadDriveVectorFile(path, grid);
        if (read.ok && grid.rowCount() == m_xymat.colCount()) {
            m_xyrid = grid;
            m_driveVectorFile = path;
            m_driveVectorPath->setText(path);
            m_driveVectorValid = true;
            m_groupEntered = false;
            m_maxNlv = 6;
            m_nlvRadio[1]->setChecked(true);
            if (m_mode == ModeCda) {
                m_iterations->setText(QStringLiteral("100"));
                m_damping->setText(FloatToStrF(0.01, FloatFormat::Fixed, 15, 3));
            } else if (m_mode == ModeOmegaPca) {
                m_iterations->setText(QStringLiteral("10"));
                m_damping->setText(QStringLiteral("2"));
            }
            setInstruction(QStringLiteral(" Select number of latent variables and conditions "));
        } else if (read.ok) {
            // The drive vector loaded before (if any) stays in force.
            showError(latentErrorText(6));
        }
    }
    m_progress->setProgress(10, true);
    pathsChanged();
    if (m_driveVectorValid)
        setInstruction(QStringLiteral(" Select number of latent variables and conditions "));
}

void TNLatent::nlvGroupEntered() {
    if (!m_nlvGroup->isEnabled()) return;
    m_groupEntered = true;
    entriesChanged();
    setInstruction(m_mode == ModeOmegaPca ? QStringLiteral(" Set Width and Exponent and/or Run ")
                                          : QStringLiteral(" Run "));
}

void TNLatent::nlvRadioClicked(int n) {
    int settled = std::clamp(n, 1, 5);
    while (settled > 1 && m_maxNlv < settled)
        --settled;
    m_nlvRadio[settled]->setChecked(true);
    if (settled == 1) {
        if (m_maxNlv <= 0) m_nlvGroup->setEnabled(false);
        setInstruction(m_mode == ModeCda ? QStringLiteral(" Set number of iterations ")
                                         : QStringLiteral(" Run "));
    }
}

void TNLatent::showBound(int maxNlv) {
    m_maxNlv = maxNlv;
    nlvRadioClicked(1);
    nlvRadioClicked(5);
}

void TNLatent::runClicked() {
    if (!m_run->isEnabled()) return;
    LatentRunOptions o;
    o.mode = m_mode;
    for (int n = 1; n <= 5; ++n)
        if (m_nlvRadio[n]->isChecked()) o.chosenNlv = n;
    o.useX = m_useX->isChecked();
    o.useY = m_useY->isChecked();
    o.standardize = m_standardize->isChecked();
    o.tTest = m_tTest->isChecked();
    o.standardizedOutput = m_standardizedOutput->isChecked();
    o.iterationsText = m_iterations->text();
    o.dampingText = m_damping->text();
    o.resultsPath = m_args.resultsPath();
    o.sourcePath = m_sourceFile;
    o.driveVectorPath = m_driveVectorFile;
    if (!m_cores) {
        if (!m_ownCores) m_ownCores = makeOutsideCores();
        m_cores = m_ownCores.get();
    }
    o.clock = ui().now();
    WindowFeedback feedback(
        this, m_progress, [this](int b) { showBound(b); }, [this](const QString& t) { setInstruction(t); });
    LatentRunOutcome out;
    {
        // The window keeps painting, and the gauges move, while the run works.
        BusyGuard busy;
        LatentRun run(*m_cores, o, m_xymat, m_xyrid, m_maxNlv, &feedback);
        out = runInBackground([&run] { return run.execute(); });
    }
    for (const LatentMessage& m : out.messages)
        m.warning ? showWarning(m.text) : showError(m.text);
    // Columns that cannot be standardised stay out of the analysis.
    for (int c : out.droppedColumns)
        m_xyrid.setCell(1, c, QString());
    if (!out.started) return;
    // The files of an earlier run are gone: its result buttons go with them.
    setResultButtonsEnabled(out.resultsReady);
    m_maxNlv = out.maxNlv;
    if (out.pointSet && out.pointRow > 0 && out.pointCol > 0) {
        m_args.pointRow = out.pointRow;
        m_args.pointCol = out.pointCol;
    }
    if (out.finished) {
        m_dataResults->setEnabled(out.dataResults);
        m_groupEntered = false;
        m_run->setEnabled(false);
        m_conditionsGroup->setEnabled(true);
    }
    if (m_maxNlv <= 0) {
        // No number of latent variables fits: nothing to run until another
        // drive vector or source is chosen.
        m_nlvGroup->setEnabled(false);
        m_run->setEnabled(false);
    }
}

void TNLatent::listClicked() {
    m_services.showReport(m_args.helpFile, m_args.progDir, m_args.resultsPath() + kReportFile);
}

void TNLatent::printListClicked() {
    m_services.printReport(m_args.helpFile, m_args.progDir, m_args.resultsPath() + kReportFile);
}

void TNLatent::plotClicked(const QString& file, bool implicitCurve, bool loadings) {
    const PlotWindowCall call{m_args.helpFile,   m_args.progDir,    m_args.resultsPath() + file,
                              m_args.resultsDir, m_args.presentDir, m_args.canPrint};
    const auto& show = implicitCurve ? m_services.implicitCurve : m_services.ploty;
    if (!show) return;
    if (loadings) {
        // A loading point is a data column: its row is the column asked for.
        int row = 1, col = 1;
        show(call, row, col);
        m_args.pointRow = 1;
        m_args.pointCol = row;
    } else {
        int col = 1;
        show(call, m_args.pointRow, col);
        m_args.pointCol = 1;
    }
}

void TNLatent::dataResultsClicked() {
    FileDialogRequest request;
    request.title = QStringLiteral("Latent matrix data");
    request.filters = {QStringLiteral("Latent matrix data(*.dat)")};
    request.folder = m_args.resultsPath();
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    BusyGuard busy;
    TextTable grid, lines;
    const MatrixReadResult read = ReadMatrixFile(path, grid, lines);
    m_args.pointRow = m_args.pointCol = 1;
    if (!read.ok) return;
    PutMatrix(m_args.progDir, path, grid);
    if (m_services.editData)
        m_services.editData(m_args.helpFile, m_args.progDir, m_args.resultsDir, m_args.presentDir,
                            m_args.pointRow, m_args.pointCol, m_args.canPrint);
}

bool TNLatent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int n = 1; n <= 5; ++n)
            if (watched == m_nlvRadio[n]) nlvGroupEntered();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_iterations) {
                m_damping->setFocus();
                return true;
            }
            for (int n = 1; n <= 5; ++n)
                if (watched == m_nlvRadio[n]) {
                    m_iterations->setFocus();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TNLatent::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::latent
