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

// The window shows what the run does while it works.
class WindowFeedback final : public LatentRunFeedback {
public:
    WindowFeedback(ProgressDigits* progress, std::function<void(int)> bound,
                   std::function<void(QString)> text)
        : m_progress(progress), m_bound(std::move(bound)), m_text(std::move(text)) {}
    void setProgress(int v) override { m_progress->setProgress(v, true); }
    void setVariance(int v) override { m_progress->setVariance(v, true); }
    void showBound(int maxNlv) override { m_bound(maxNlv); }
    void setInstruction(const QString& t) override { m_text(t); }

private:
    ProgressDigits* m_progress;
    std::function<void(int)> m_bound;
    std::function<void(QString)> m_text;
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
    setWindowState(windowState() | Qt::WindowMaximized);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFF, 0xAA)); // 11206587 as a Delphi colour
    setPalette(pal);
    setAutoFillBackground(true);

    auto button = [this](int n, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QStringLiteral("Button%1").arg(n));
        b->setAutoDefault(false);
        m_button[n] = b;
        return b;
    };
    auto group = [this](int n, const char* caption) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(QStringLiteral("GroupBox%1").arg(n));
        m_group[n] = g;
        return g;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    auto* layout = new QVBoxLayout(this);

    auto* g1 = group(1, " Inctructions ");
    auto* g1l = new QHBoxLayout(g1);
    m_label1 = new QLabel(QStringLiteral(" Select file of source matrix "), g1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_close = new QPushButton(QStringLiteral("Close"), g1);
    m_close->setObjectName(QStringLiteral("BitBtn1"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    g1l->addWidget(m_label1, 1);
    g1l->addWidget(m_close);
    layout->addWidget(g1);

    auto* files = new QGridLayout;
    m_edit1 = edit("Edit1");
    m_edit2 = edit("Edit2");
    m_edit1->setReadOnly(true);
    m_edit2->setReadOnly(true);
    files->addWidget(button(1, "Source matrix X, XY"), 0, 0);
    files->addWidget(m_edit1, 0, 1);
    files->addWidget(button(2, "Drive vector"), 1, 0);
    files->addWidget(m_edit2, 1, 1);
    layout->addLayout(files);

    auto* options = new QHBoxLayout;
    auto* g2 = group(2, " Number of Latent Variables ");
    auto* g2l = new QHBoxLayout(g2);
    for (int n = 1; n <= 7; ++n) {
        m_radio[n] = new QRadioButton(this);
        m_radio[n]->setObjectName(QStringLiteral("RadioButton%1").arg(n));
    }
    for (int n = 1; n <= 5; ++n) {
        m_radio[n]->setParent(g2);
        m_radio[n]->setText(QString::number(n));
        g2l->addWidget(m_radio[n]);
        connect(m_radio[n], &QRadioButton::clicked, this, [this, n] { radioClicked(n); });
        m_radio[n]->installEventFilter(this);
    }
    m_radio[1]->setChecked(true);
    options->addWidget(g2);

    auto* g3 = group(3, " Number of Iterations ");
    m_edit4 = edit("Edit4");
    (new QVBoxLayout(g3))->addWidget(m_edit4);
    m_edit4->installEventFilter(this);
    auto* g4 = group(4, " Dumping Factor ");
    m_edit5 = edit("Edit5");
    (new QVBoxLayout(g4))->addWidget(m_edit5);
    connect(m_edit4, &QLineEdit::textChanged, this, [this] { entriesChanged(); });
    connect(m_edit5, &QLineEdit::textChanged, this, [this] { entriesChanged(); });
    // Both keys give the decimal point.
    connect(m_edit5, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int pos = m_edit5->cursorPosition();
            m_edit5->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            m_edit5->setCursorPosition(pos);
        }
    });
    options->addWidget(g3);
    options->addWidget(g4);

    auto* g7 = group(7, " Conditions ");
    auto* g7l = new QVBoxLayout(g7);
    const char* checkCaptions[] = {"Drive Vector X", "Drive Vector Y", "Standardization ",
                                   "t-Test in Regressions"};
    for (int n = 1; n <= 4; ++n) {
        m_check[n] = new QCheckBox(QString::fromUtf8(checkCaptions[n - 1]), g7);
        m_check[n]->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        g7l->addWidget(m_check[n]);
    }
    connect(m_check[3], &QCheckBox::toggled, this,
            [this](bool on) { (on ? m_radio[6] : m_radio[7])->setChecked(true); });
    options->addWidget(g7);

    auto* g8 = group(8, " For Output Regressions to Use ");
    auto* g8l = new QVBoxLayout(g8);
    m_radio[6]->setParent(g8);
    m_radio[6]->setText(QStringLiteral("Standardized"));
    m_radio[7]->setParent(g8);
    m_radio[7]->setText(QStringLiteral("Nonstandardized"));
    g8l->addWidget(m_radio[6]);
    g8l->addWidget(m_radio[7]);
    g8l->addWidget(new QLabel(QStringLiteral("Source Matrix"), g8));
    m_radio[6]->setChecked(true);
    options->addWidget(g8);
    layout->addLayout(options);

    auto* g5 = group(5, " Calculation ");
    auto* g5l = new QHBoxLayout(g5);
    g5l->addWidget(button(3, "Run"));
    m_progress = new ProgressDigits(g5);
    g5l->addWidget(m_progress, 1);
    layout->addWidget(g5);

    auto* g6 = group(6, " Results ");
    auto* g6l = new QHBoxLayout(g6);
    for (auto [n, caption] : std::initializer_list<std::pair<int, const char*>>{{8, "List"},
                                                                                {9, "PrintList"},
                                                                                {10, "Plots Score"},
                                                                                {7, "Plots Biplot"},
                                                                                {11, "Plots Loadings"},
                                                                                {4, "ImplCurve Score"},
                                                                                {5, "ImplCurve Loadings"},
                                                                                {6, "Data Results"}})
        g6l->addWidget(button(n, caption));
    layout->addWidget(g6);
    layout->addStretch(1);

    connect(m_button[1], &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_button[2], &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    connect(m_button[3], &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_button[8], &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_button[9], &QPushButton::clicked, this, [this] { printListClicked(); });
    connect(m_button[10], &QPushButton::clicked, this, [this] { plotClicked(kScorePlot, false, false); });
    connect(m_button[7], &QPushButton::clicked, this, [this] { plotClicked(kBiplotPlot, false, false); });
    connect(m_button[4], &QPushButton::clicked, this, [this] { plotClicked(kScorePlot, true, false); });
    connect(m_button[11], &QPushButton::clicked, this, [this] { plotClicked(kLoadPlot, false, true); });
    connect(m_button[5], &QPushButton::clicked, this, [this] { plotClicked(kLoadPlot, true, true); });
    connect(m_button[6], &QPushButton::clicked, this, [this] { dataResultsClicked(); });
}

void TNLatent::applyMode() {
    const LatentModeSettings s = modeSettings(m_mode);
    setWindowTitle(s.caption);
    m_savedCaption = s.caption;
    QList<QWidget*> controls{this, m_close, m_edit1, m_edit2, m_edit4, m_edit5};
    for (int n = 1; n <= 8; ++n)
        controls << m_group[n];
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11})
        controls << m_button[n];
    for (int n = 1; n <= 7; ++n)
        controls << m_radio[n];
    for (int n = 1; n <= 4; ++n)
        controls << m_check[n];
    for (QWidget* w : controls)
        setHelpContext(w, s.helpContext);

    m_group[3]->setVisible(s.iterationGroups);
    m_group[4]->setVisible(s.iterationGroups);
    if (m_mode == ModeOmegaPca) {
        m_group[3]->setTitle(QStringLiteral(" Width "));
        m_group[4]->setTitle(QStringLiteral(" Exponent "));
        for (QWidget* w : {static_cast<QWidget*>(m_group[3]), static_cast<QWidget*>(m_edit4)})
            w->setToolTip(QStringLiteral("Šířka pásma snižujících se vah"));
        for (QWidget* w : {static_cast<QWidget*>(m_group[4]), static_cast<QWidget*>(m_edit5)})
            w->setToolTip(QStringLiteral("Exponent určující rychlost poklesu vah"));
    } else if (m_mode == ModeCda) {
        for (QWidget* w : {static_cast<QWidget*>(m_group[3]), static_cast<QWidget*>(m_edit4)})
            w->setToolTip(QStringLiteral("Počet iterací v metodě CDA"));
        for (QWidget* w : {static_cast<QWidget*>(m_group[4]), static_cast<QWidget*>(m_edit5)})
            w->setToolTip(QStringLiteral("Tlumící faktor v metodě CDA"));
    }
    m_check[1]->setEnabled(s.driveVectorChecksEnabled);
    m_check[2]->setEnabled(s.driveVectorChecksEnabled);
    m_check[3]->setEnabled(s.conditionChecksEnabled);
    m_check[4]->setEnabled(s.conditionChecksEnabled);
    m_group[8]->setEnabled(s.outputGroupEnabled);
    for (int n = 1; n <= 4; ++n)
        m_check[n]->setChecked(s.checks[size_t(n - 1)]);
    m_radio[6]->setChecked(true); // the opening state, whatever the standardisation check says

    // Opened: only the source matrix is of use.
    setResultButtonsEnabled(false);
    m_button[6]->setEnabled(false);
    m_button[2]->setEnabled(false);
    m_edit2->setEnabled(false);
    m_maxNlv = 5;
    pathsChanged();
    setInstruction(QStringLiteral(" Select file of source matrix "));
}

void TNLatent::setInstruction(const QString& text) {
    m_label1->setText(text);
    m_label1->repaint();
}

void TNLatent::setResultButtonsEnabled(bool on) {
    m_button[8]->setEnabled(on);
    m_button[9]->setEnabled(on && m_args.canPrint);
    m_button[10]->setEnabled(on && m_mode != ModeFa);
    m_button[4]->setEnabled(on && m_mode != ModeFa);
    m_button[7]->setEnabled(on && (m_mode == ModePca || m_mode == ModeCda));
    m_button[11]->setEnabled(on);
    m_button[5]->setEnabled(on);
}

// The enabled states that follow from the loaded files: the number of latent
// variables, the conditions and Run are of use only with a drive vector that
// was read without error and fits the matrix.
void TNLatent::pathsChanged() {
    const bool ready = !m_sourceFile.isEmpty() && !m_driveVectorFile.isEmpty() && m_driveVectorValid;
    if (!ready) m_groupEntered = false;
    m_group[2]->setEnabled(ready && m_maxNlv > 0);
    m_group[7]->setEnabled(ready);
    m_group[3]->setEnabled(ready);
    m_group[4]->setEnabled(ready);
    entriesChanged();
}

void TNLatent::entriesChanged() {
    const bool iterationEntries = m_mode == ModeCda || m_mode == ModeOmegaPca;
    const bool entries =
        !iterationEntries || (!m_edit4->text().trimmed().isEmpty() && !m_edit5->text().trimmed().isEmpty());
    const bool run = m_driveVectorValid && m_groupEntered && entries && m_group[2]->isEnabled();
    m_button[3]->setEnabled(run);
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
            m_edit1->setText(path);
            setWindowTitle(m_savedCaption + QStringLiteral(", File: ") + path);
            m_button[2]->setEnabled(true);
            m_edit2->setEnabled(true);
            m_driveVectorFile.clear();
            m_edit2->clear();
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
            m_edit2->setText(path);
            m_driveVectorValid = true;
            m_groupEntered = false;
            m_maxNlv = 6;
            m_radio[1]->setChecked(true);
            if (m_mode == ModeCda) {
                m_edit4->setText(QStringLiteral("100"));
                m_edit5->setText(FloatToStrF(0.01, FloatFormat::Fixed, 15, 3));
            } else if (m_mode == ModeOmegaPca) {
                m_edit4->setText(QStringLiteral("10"));
                m_edit5->setText(QStringLiteral("2"));
            }
            setInstruction(QStringLiteral(" Select number of latent variables and conditions "));
        } else if (read.ok) {
            // The drive vector loaded before (if any) stays in force.
            showLatentError(6);
        }
    }
    m_progress->setProgress(10, true);
    pathsChanged();
    if (m_driveVectorValid)
        setInstruction(QStringLiteral(" Select number of latent variables and conditions "));
}

void TNLatent::groupBox2Entered() {
    if (!m_group[2]->isEnabled()) return;
    m_groupEntered = true;
    entriesChanged();
    setInstruction(m_mode == ModeOmegaPca ? QStringLiteral(" Set Width and Exponent and/or Run ")
                                          : QStringLiteral(" Run "));
}

void TNLatent::radioClicked(int n) {
    int settled = std::clamp(n, 1, 5);
    while (settled > 1 && m_maxNlv < settled)
        --settled;
    m_radio[settled]->setChecked(true);
    if (settled == 1) {
        if (m_maxNlv <= 0) m_group[2]->setEnabled(false);
        setInstruction(m_mode == ModeCda ? QStringLiteral(" Set number of iterations ")
                                         : QStringLiteral(" Run "));
    }
}

void TNLatent::showBound(int maxNlv) {
    m_maxNlv = maxNlv;
    radioClicked(1);
    radioClicked(5);
}

void TNLatent::runClicked() {
    if (!m_button[3]->isEnabled()) return;
    LatentRunOptions o;
    o.mode = m_mode;
    for (int n = 1; n <= 5; ++n)
        if (m_radio[n]->isChecked()) o.chosenNlv = n;
    o.useX = m_check[1]->isChecked();
    o.useY = m_check[2]->isChecked();
    o.standardize = m_check[3]->isChecked();
    o.tTest = m_check[4]->isChecked();
    o.standardizedOutput = m_radio[6]->isChecked();
    o.iterationsText = m_edit4->text();
    o.dampingText = m_edit5->text();
    o.resultsPath = m_args.resultsPath();
    o.sourcePath = m_sourceFile;
    o.driveVectorPath = m_driveVectorFile;
    if (!m_cores) {
        if (!m_ownCores) m_ownCores = makeOutsideCores();
        m_cores = m_ownCores.get();
    }
    WindowFeedback feedback(
        m_progress, [this](int b) { showBound(b); }, [this](const QString& t) { setInstruction(t); });
    LatentRun run(*m_cores, o, m_xymat, m_xyrid, m_maxNlv, &feedback);
    const LatentRunOutcome out = run.execute();
    if (!out.started) return;
    // The files of an earlier run are gone: its result buttons go with them.
    setResultButtonsEnabled(out.resultsReady);
    m_maxNlv = out.maxNlv;
    if (out.pointSet && out.pointRow > 0 && out.pointCol > 0) {
        m_args.pointRow = out.pointRow;
        m_args.pointCol = out.pointCol;
    }
    if (out.finished) {
        m_button[6]->setEnabled(out.dataResults);
        m_groupEntered = false;
        m_button[3]->setEnabled(false);
        m_group[7]->setEnabled(true);
    }
    if (m_maxNlv <= 0) m_group[2]->setEnabled(false);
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
            if (watched == m_radio[n]) groupBox2Entered();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_edit4) {
                m_edit5->setFocus();
                return true;
            }
            for (int n = 1; n <= 5; ++n)
                if (watched == m_radio[n]) {
                    m_edit4->setFocus();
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
