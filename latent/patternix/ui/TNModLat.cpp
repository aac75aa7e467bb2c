#include "latent/patternix/ui/TNModLat.h"

#include "latent/common/ProgressDigits.h"
#include "latent/core/LatentReport.h"
#include "latent/patternix/core/PatternReport.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/DriveVectorLookup.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/SourceMatrixDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tabulo::patternix {

namespace {

TNModLat* g_open = nullptr;

constexpr int kHelpContext = 9500;
const QString kCaption = QStringLiteral("Modelling of Latent Variables");

// The window shows what the run does while it works.
class WindowFeedback final : public PatternRunFeedback {
public:
    explicit WindowFeedback(latent::ProgressDigits* progress) : m_progress(progress) {}
    void setProgress(int v) override { m_progress->setProgress(v, true); }
    void setVariance(int v) override { m_progress->setVariance(v, true); }

private:
    latent::ProgressDigits* m_progress;
};

} // namespace

TNModLat* TNModLat::openWindow() {
    return g_open;
}

TNModLat::TNModLat(const ModuleArgs& args, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_services(latent::defaultLatentWindowServices()) {
    buildControls();
    g_open = this;
}

TNModLat::~TNModLat() {
    if (g_open == this) g_open = nullptr;
}

void TNModLat::buildControls() {
    setWindowTitle(kCaption);
    maximizeWindow(*this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFF, 0xAA)); // 11206587 as a Delphi colour
    setPalette(pal);
    setAutoFillBackground(true);

    QList<QWidget*> controls{this};
    auto named = [&controls](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        controls << w;
    };
    auto button = [&](const char* name, const char* caption, QWidget* parent) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };
    auto group = [&](const char* name, const char* caption) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        named(g, name);
        return g;
    };
    auto edit = [&](const char* name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        named(e, name);
        return e;
    };
    auto label = [&](const char* name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    auto* layout = new QVBoxLayout(this);
    QGroupBox* instructions = group("GroupBox1", " Inctructions ");
    auto* instructionRow = new QHBoxLayout(instructions);
    m_instruction = label("Label1", instructions);
    QPushButton* close = button("BitBtn1", "Close", instructions);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    instructionRow->addWidget(m_instruction, 1);
    instructionRow->addWidget(close);
    layout->addWidget(instructions);

    auto* files = new QGridLayout;
    m_sourceMatrix = button("Button1", "Source matrix X, XY", this);
    m_sourcePath = edit("Edit1", this);
    m_driveVector = button("Button2", "Drive vector", this);
    m_driveVectorPath = edit("Edit2", this);
    m_sourcePath->setReadOnly(true);
    m_driveVectorPath->setReadOnly(true);
    files->addWidget(m_sourceMatrix, 0, 0);
    files->addWidget(m_sourcePath, 0, 1);
    files->addWidget(m_driveVector, 1, 0);
    files->addWidget(m_driveVectorPath, 1, 1);
    layout->addLayout(files);

    auto* options = new QHBoxLayout;
    auto* countColumn = new QVBoxLayout;
    m_requiredLabel = label("Label2", this);
    m_countLabel = label("Label6", this);
    countColumn->addWidget(m_requiredLabel);
    countColumn->addWidget(m_countLabel);
    options->addLayout(countColumn);
    m_widthGroup = group("GroupBox3", " Width ");
    m_width = edit("Edit4", m_widthGroup);
    (new QVBoxLayout(m_widthGroup))->addWidget(m_width);
    m_exponentGroup = group("GroupBox4", " Exponent ");
    m_exponent = edit("Edit5", m_exponentGroup);
    (new QVBoxLayout(m_exponentGroup))->addWidget(m_exponent);
    options->addWidget(m_widthGroup);
    options->addWidget(m_exponentGroup);

    m_conditionsGroup = group("GroupBox7", " Conditions ");
    auto* conditions = new QVBoxLayout(m_conditionsGroup);
    auto check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), m_conditionsGroup);
        named(c, name);
        conditions->addWidget(c);
        return c;
    };
    m_useX = check("CheckBox1", "Drive Vector X");
    m_useY = check("CheckBox2", "Drive Vector Y");
    m_standardize = check("CheckBox3", "Standardiazation ");
    m_tTest = check("CheckBox4", "t-Test in Regressions");
    options->addWidget(m_conditionsGroup);

    m_outputGroup = group("GroupBox8", " For Output Regressions to Use ");
    auto* output = new QVBoxLayout(m_outputGroup);
    m_standardizedOutput = new QRadioButton(QStringLiteral("Standardized"), m_outputGroup);
    named(m_standardizedOutput, "RadioButton6");
    m_nonstandardizedOutput = new QRadioButton(QStringLiteral("Nonstandardized"), m_outputGroup);
    named(m_nonstandardizedOutput, "RadioButton7");
    output->addWidget(m_standardizedOutput);
    output->addWidget(m_nonstandardizedOutput);
    options->addWidget(m_outputGroup);
    layout->addLayout(options);

    QGroupBox* calculation = group("GroupBox5", " Calculation ");
    auto* calculationRow = new QHBoxLayout(calculation);
    m_run = button("Button3", "Run", calculation);
    calculationRow->addWidget(m_run);
    m_progress = new latent::ProgressDigits(calculation);
    calculationRow->addWidget(m_progress, 1);
    layout->addWidget(calculation);

    QGroupBox* results = group("GroupBox6", " Results ");
    auto* resultsRow = new QHBoxLayout(results);
    m_list = button("Button8", "List", results);
    m_printList = button("Button9", "PrintList", results);
    m_scorePlot = button("Button10", "Plots Score", results);
    m_loadingPlot = button("Button11", "Plots Loadings", results);
    m_residualPlot = button("Button12", "Plots Residuals", results);
    for (QWidget* b : {m_list, m_printList, m_scorePlot, m_loadingPlot, m_residualPlot})
        resultsRow->addWidget(b);
    layout->addWidget(results);
    layout->addStretch(1);

    for (QWidget* w : controls)
        setHelpContext(w, kHelpContext);

    connect(m_sourceMatrix, &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_driveVector, &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    connect(m_run, &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_list, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_printList, &QPushButton::clicked, this, [this] { printListClicked(); });
    connect(m_scorePlot, &QPushButton::clicked, this, [this] { scorePlotClicked(); });
    connect(m_loadingPlot, &QPushButton::clicked, this, [this] { loadingPlotClicked(); });
    connect(m_residualPlot, &QPushButton::clicked, this, [this] { residualPlotClicked(); });
    connect(m_standardize, &QCheckBox::toggled, this,
            [this](bool on) { (on ? m_standardizedOutput : m_nonstandardizedOutput)->setChecked(true); });

    // Opened: only the source matrix is of use.
    m_run->setEnabled(false);
    setResultButtonsEnabled(false);
    m_driveVector->setEnabled(false);
    m_driveVectorPath->setEnabled(false);
    m_widthGroup->setVisible(false);
    m_exponentGroup->setVisible(false);
    m_useX->setChecked(true);
    m_useY->setChecked(false);
    m_standardize->setChecked(true);
    m_tTest->setChecked(false);
    m_standardizedOutput->setChecked(true);
    setInstruction(QStringLiteral(" Select file of source matrix "));
}

void TNModLat::setInstruction(const QString& text) {
    m_instruction->setText(text);
    m_instruction->repaint();
}

void TNModLat::setResultButtonsEnabled(bool on) {
    m_list->setEnabled(on);
    m_printList->setEnabled(on && m_args.canPrint);
    m_scorePlot->setEnabled(on);
    m_loadingPlot->setEnabled(on);
    m_residualPlot->setEnabled(on);
}

void TNModLat::sourceMatrixClicked() {
    setResultButtonsEnabled(false);
    // A file that fails to read leaves the loaded matrix, its path and its
    // drive vector as they were (the reader has said why).
    if (std::optional<LoadedMatrix> loaded =
            openSourceMatrix(QStringLiteral("Source Matrix"), m_args, m_sourceFile)) {
        m_xymat = std::move(loaded->table);
        m_sourceFile = loaded->path;
        m_sourcePath->setText(m_sourceFile);
        setWindowTitle(kCaption + QStringLiteral(", File: ") + m_sourceFile);
        m_sourceLoaded = true;
        m_driveVector->setEnabled(true);
        m_driveVectorPath->setEnabled(true);
        m_driveVectorFile.clear();
        m_driveVectorPath->clear();
        m_xyrid = TextTable();
        // The roles went with the drive vector.
        m_run->setEnabled(false);
        setInstruction(QStringLiteral(" Select file of drive vector "));
    }
    m_progress->setProgress(5, true);
}

void TNModLat::driveVectorClicked() {
    setResultButtonsEnabled(false);
    if (!m_sourceLoaded) return;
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
        // Until its pattern columns are accepted, Run waits and the
        // instruction asks for a drive vector. The model size and the
        // variance of a run before belong to the old drive vector; a refused
        // one leaves them empty.
        m_run->setEnabled(false);
        setInstruction(QStringLiteral(" Select file of drive vector "));
        m_requiredLabel->clear();
        m_countLabel->clear();
        m_progress->setVariance(0, true);
        m_driveVectorFile = path;
        m_driveVectorPath->setText(path);
        TextTable grid;
        const DriveVectorReadResult read = ReadDriveVectorFile(path, grid);
        m_sourceLoaded = read.ok;
        if (read.ok && grid.rowCount() == m_xymat.colCount())
            acceptDriveVector(grid);
        else if (read.ok)
            showError(patternErrorText(6));
        // After a file that did not read, the source matrix comes first.
        if (!m_sourceLoaded) setInstruction(QStringLiteral(" Select file of source matrix "));
    }
    m_progress->setProgress(10, true);
}

void TNModLat::acceptDriveVector(const TextTable& roles) {
    m_xyrid = roles;
    m_widthGroup->setEnabled(true);
    m_exponentGroup->setEnabled(true);
    m_conditionsGroup->setEnabled(true);
    m_tTest->setEnabled(true);
    m_missingPattern = m_weighted = false;
    m_patterns = 0;
    const int n = m_xymat.rowCount() - 1;
    for (int c = 1; c < m_xymat.colCount(); ++c) {
        const QString& role = m_xyrid.cell(1, c);
        if (!isPatternRole(role)) continue;
        ++m_patterns;
        for (int i = 1; i <= n && !m_missingPattern; ++i)
            if (m_xymat.cell(c, i) == QLatin1String("-")) m_missingPattern = true;
        if (isWeightedRole(role)) m_weighted = true;
    }
    // Without the model's regressions there is nothing to test.
    if (m_missingPattern) {
        m_tTest->setChecked(false);
        m_tTest->setEnabled(false);
    }
    // Width and Exponent belong to weighted patterns only.
    m_widthGroup->setVisible(m_weighted);
    m_exponentGroup->setVisible(m_weighted);
    if (m_weighted) {
        m_width->setText(QStringLiteral("10.0"));
        m_exponent->setText(QStringLiteral("2.0"));
        m_width->setEnabled(true);
        m_exponent->setEnabled(true);
    }
    if (m_patterns == 0) {
        showError(patternErrorText(8));
        return;
    }
    if (m_patterns > kMaxPatterns) {
        showError(patternErrorText(10));
        return;
    }
    m_run->setEnabled(true);
    m_requiredLabel->setText(QStringLiteral("Required Number of"));
    m_countLabel->setText(QStringLiteral("ModLat Variable = ") + QString::number(m_patterns));
    setInstruction(m_weighted ? QStringLiteral(" Set Width and Exponent and/or Run ")
                              : QStringLiteral(" Set Run "));
}

void TNModLat::runClicked() {
    if (!m_run->isEnabled()) return;
    PatternRunOptions o;
    o.useX = m_useX->isChecked();
    o.useY = m_useY->isChecked();
    o.standardize = m_standardize->isChecked();
    o.tTest = m_tTest->isChecked();
    o.standardizedOutput = m_standardizedOutput->isChecked();
    o.weighted = m_weighted;
    o.missingPattern = m_missingPattern;
    o.widthText = m_width->text();
    o.exponentText = m_exponent->text();
    o.resultsPath = m_args.resultsPath();
    o.sourcePath = m_sourceFile;
    o.driveVectorPath = m_driveVectorFile;
    o.clock = ui().now();
    WindowFeedback feedback(m_progress);
    PatternRunOutcome out;
    {
        BusyGuard busy;
        out = runPatternModel(o, m_xymat, m_xyrid, m_core, &feedback);
    }
    for (const QString& e : out.errors)
        showError(e);
    // Columns that cannot be standardised stay out of the analysis.
    for (int c : out.droppedColumns)
        m_xyrid.setCell(1, c, QString());
    if (!out.started) return;
    m_lastRun = out;
    // The files of an earlier run are gone: its result buttons go with them.
    setResultButtonsEnabled(out.modelled);
    if (!out.modelled) return;
    m_progress->setProgress(100, true);
    setInstruction(QStringLiteral(" Select file of source matrix "));
}

void TNModLat::listClicked() {
    if (m_services.showReport)
        m_services.showReport(m_args.helpFile, m_args.progDir, m_args.resultsPath() + latent::kReportFile);
}

void TNModLat::printListClicked() {
    if (m_services.printReport)
        m_services.printReport(m_args.helpFile, m_args.progDir, m_args.resultsPath() + latent::kReportFile);
}

latent::PlotWindowCall TNModLat::plotCall(const QString& file) const {
    return {m_args.helpFile,   m_args.progDir,    m_args.resultsPath() + file,
            m_args.resultsDir, m_args.presentDir, m_args.canPrint};
}

void TNModLat::scorePlotClicked() {
    if (!m_services.ploty) return;
    int col = 1;
    m_services.ploty(plotCall(latent::kScorePlot), m_args.pointRow, col);
    m_args.pointCol = 1;
}

void TNModLat::loadingPlotClicked() {
    if (!m_services.ploty) return;
    // A loading point is a data column: its row is the column asked for.
    int row = 1, col = 1;
    m_services.ploty(plotCall(latent::kLoadPlot), row, col);
    m_args.pointRow = 1;
    m_args.pointCol = row;
}

void TNModLat::residualPlotClicked() {
    if (!m_services.ploty) return;
    // A point of the residual plot is a data cell: its object and column.
    int position = m_args.pointRow, col = 1;
    m_services.ploty(plotCall(kResidualPlot), position, col);
    int row = 0, column = 0;
    if (residualCell(m_lastRun, position, &row, &column)) {
        m_args.pointRow = row;
        m_args.pointCol = column;
    }
}

void TNModLat::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window only from the standardisation box.
    if (event->key() == Qt::Key_Escape && focusWidget() != m_standardize) {
        event->accept();
        return;
    }
    HandBackDialog::keyPressEvent(event);
}

void TNModLat::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::patternix
