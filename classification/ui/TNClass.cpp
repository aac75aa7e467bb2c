/*
 * Runs a dialog that leads from a source matrix and a drive vector, through transformation,
 * measures and weights, to a dissimilarity matrix, and from there to clustering or to a similarity
 * file. Handlers that change the state report the event to m_steps and then call applySteps, which
 * opens and closes controls by the flags m_steps returns. Long calculations pass through
 * runInBackground, which works in a thread while a local event loop moves the gauges and the
 * window is locked. A similarity file is a second way in: it replaces data, drive vector, matrix
 * and settings together. Viewers, plots and the editor are called through m_services, and matrices
 * travel over the hand-off channel under progDir.
 */
#include "classification/ui/TNClass.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/DiscriminantRun.h"
#include "classification/core/SimilarityFile.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/reportview/Reportview.h"
#include "outside/stellan/Stellan.h"
#include "plot2d/corvane/Ploty.h"
#include "plot2d/veldrin/Veldrin.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/DriveVectorLookup.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tabulo::classification {

namespace {

// The values are indexes into m_measure and m_chosen, whose slot 0 is a filler. Type 0 stands for
// "no type", as firstOpenType and typeAt return it, so no real type may take that value.
enum Type { Metric = 1, Ordinal = 2, Nominal = 3 };

// The weight text that measureChosen puts into all three slots whenever a measure is picked.
const QString kWeightOne = QStringLiteral("1.000");

void showClassError(int code) {
    showError(classErrorText(code));
}

// The keys of the weight and exponent fields give the decimal point.
QString withDecimalPoint(QString text) {
    // Replaces each comma by one character, so the length stays the same and a cursor position
    // taken before remains valid: "0,25" becomes "0.25".
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// The array returned is a temporary that lives until the end of the full expression. Its
// constData() may be passed straight into a call, but must not be stored in a pointer for later.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// Prompts put in the edit line of the lists or fields without being choices; they also count in
// the width set by fitLongestText.
const QString kInputValueHere = QStringLiteral("Input value HERE");
const QString kInputValuesHere = QStringLiteral("Input values HERE");
const QString kClickOnRun = QStringLiteral("Click on Run");

// Every text a choice list shows, as offered or as a similarity file names
// its settings.
QStringList transformationTexts() {
    // The prompt is added because showFileSettings puts it in the edit line of this list in place
    // of a name.
    return transformationNames() << kInputValueHere;
}
QStringList scaleTexts() {
    QStringList texts = metricMeasureNames() + ordinalMeasureNames() + nominalMeasureNames();
    // The prefixed forms are those showFileSettings adds for a loaded file. They are three
    // characters longer than the bare names, so they have to be measured too; a change of prefix
    // belongs in both places.
    for (int code = 1; code <= 5; ++code)
        texts << QStringLiteral("m: ") + metricMeasureName(code);
    // Ordinal measures take their names from the metric table here, just as showFileSettings does
    // for the "o: " line.
    for (int code = 1; code <= 3; ++code)
        texts << QStringLiteral("o: ") + metricMeasureName(code)
              << QStringLiteral("b: ") + nominalIndexName(code);
    return texts << kInputValuesHere << kClickOnRun;
}

// A choice list as wide as the longest text it can show, whatever it holds
// when the window is laid out, so no name is cut.
void fitLongestText(QComboBox* list, const QStringList& texts) {
    // Length is counted in characters, not pixels; with an empty list of texts it stays 0.
    qsizetype longest = 0;
    for (const QString& text : texts)
        longest = std::max(longest, text.size());
    // With this policy the size hint follows the minimum contents length and not the current
    // items, so clearing or refilling the list does not change its width.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(int(longest));
}

} // namespace

// Builds the table of outside tools the window works with. Each entry turns the module arguments
// into UTF-8 strings and calls the tool directly, so the strings live exactly as long as the call.
ClassWindowServices defaultClassWindowServices() {
    ClassWindowServices s;
    s.showReport = [](const ModuleArgs& a, const QString& file) {
        VyslMan(utf8(a.helpFile).constData(), utf8(a.progDir).constData(), utf8(file).constData());
    };
    s.printReport = [](const ModuleArgs& a, const QString& file) {
        VysTisk(utf8(a.helpFile).constData(), utf8(a.progDir).constData(), utf8(file).constData());
    };
    // The point position goes in and out by reference: the tool receives the addresses, and what
    // it writes there is what the window passes on at the next plot.
    s.ploty = [](const ModuleArgs& a, const QString& file, int& pointRow, int& pointCol) {
        // The tool gets this buffer with its size; the content is dropped when the call returns.
        char shown[1024] = {};
        Ploty(shown, int(sizeof shown), utf8(a.helpFile).constData(), utf8(a.progDir).constData(),
              utf8(file).constData(), utf8(a.resultsDir).constData(), utf8(a.presentDir).constData(),
              &pointRow, &pointCol, 0, a.canPrint ? 1 : 0);
    };
    s.implicitCurve = [](const ModuleArgs& a, const QString& file, int& pointRow, int& pointCol) {
        char shown[1024] = {};
        ImplicKriv(shown, int(sizeof shown), utf8(a.helpFile).constData(), utf8(a.progDir).constData(),
                   utf8(file).constData(), utf8(a.resultsDir).constData(), utf8(a.presentDir).constData(),
                   &pointRow, &pointCol, 0, a.canPrint ? 1 : 0);
    };
    // Takes the kind of help and the module folder instead of a file, so the caller has no path to
    // choose first.
    s.planety = [](int helpKind, const ModuleArgs& a) {
        Planety(helpKind, utf8(a.helpFile).constData(), utf8(a.progDir).constData(),
                utf8(a.resultsDir).constData(), utf8(a.moduleFolder).constData(),
                utf8(a.presentDir).constData(), a.canPrint ? 1 : 0);
    };
    s.editData = [](const ModuleArgs& a, int& pointRow, int& pointCol) {
        // The tool needs a place for its modified flag, but the flag is not passed on to the
        // caller.
        unsigned char modified = 0;
        EditaceDat(utf8(a.helpFile).constData(), utf8(a.progDir).constData(), utf8(a.resultsDir).constData(),
                   utf8(a.presentDir).constData(), &pointRow, &pointCol, a.canPrint ? 1 : 0, &modified);
    };
    return s;
}

TNClass::TNClass(int helpKind, const ModuleArgs& args, QWidget* parent)
    : HandBackDialog(parent), m_helpKind(helpKind), m_args(args), m_services(defaultClassWindowServices()) {
    // Has to come first: emptyMethods, applySteps and setInstruction all use the widgets created
    // here.
    buildControls();
    // The state of a fresh window: only the source matrix is of use; the
    // report and the plot of an earlier session can be looked at.
    m_steps.setResultsOpen(true);
    m_dSettings = DissimilaritySettings{};
    emptyMethods();
    applySteps();
    setInstruction(QStringLiteral(" Select source matrix "));
}

TNClass::~TNClass() = default;

// Creates the controls, lays them out, sets their help context and connects their signals. What is
// enabled is not decided here but in applySteps, which the constructor calls afterwards.
void TNClass::buildControls() {
    setWindowTitle(QStringLiteral("Classification Methods"));
    maximizeWindow(*this);

    // The number serves both as object name and as index: button 3 is "Button3" and m_button[3].
    // applySteps, the connections and keyPressEvent address the buttons by the same numbers.
    auto button = [this](int n, const char* caption) {
        const QByteArray name = "Button" + QByteArray::number(n);
        m_button[n] = formButton(this, name.constData(), QString::fromUtf8(caption));
        return m_button[n];
    };
    auto group = [this](const char* name, const char* caption) {
        return formGroup(this, name, QString::fromUtf8(caption));
    };
    auto edit = [this](const char* name) { return formEdit(this, name); };
    // Gauges are stored under their number in the same way. Number 1 belongs to Calculate, 2 and 3
    // to the clustering run, 4 to the discriminant run.
    auto gauge = [this](int n) {
        auto* g = new QProgressBar(this);
        g->setObjectName(QStringLiteral("Gauge%1").arg(n));
        g->setRange(0, 100);
        g->setValue(0);
        m_gauge[n] = g;
        return g;
    };

    auto* layout = new QVBoxLayout(this);

    const InstructionBar bar = addInstructionBar(this, layout, "Label2");
    m_instruction = bar.label;
    m_close = bar.close;

    auto* files = new QGridLayout;
    m_sourcePath = edit("Edit1");
    m_drivePath = edit("Edit2");
    m_sourcePath->setReadOnly(true);
    m_drivePath->setReadOnly(true);
    files->addWidget(button(1, "Source matrix X, XY"), 0, 0);
    files->addWidget(m_sourcePath, 0, 1);
    files->addWidget(button(2, "Drive vector"), 1, 0);
    files->addWidget(m_drivePath, 1, 1);
    layout->addLayout(files);

    auto* choices = new QHBoxLayout;
    m_transformationGroup = group("GroupBox3", " Transformation of Data ");
    m_transformations = new QComboBox(m_transformationGroup);
    m_transformations->setObjectName(QStringLiteral("ComboBox1"));
    // Editable with a read-only line: setEditText can then show a prompt that is not among the
    // items, while the user still cannot type into the list.
    m_transformations->setEditable(true);
    m_transformations->lineEdit()->setReadOnly(true);
    fitLongestText(m_transformations, transformationTexts());
    (new QVBoxLayout(m_transformationGroup))->addWidget(m_transformations);
    choices->addWidget(m_transformationGroup);

    m_scaleGroup = group("GroupBox4", " Scales ");
    auto* scaleLayout = new QVBoxLayout(m_scaleGroup);
    m_scales = new QComboBox(m_scaleGroup);
    m_scales->setObjectName(QStringLiteral("ComboBox2"));
    m_scales->setEditable(true);
    m_scales->lineEdit()->setReadOnly(true);
    fitLongestText(m_scales, scaleTexts());
    // The filter goes on the line edit as well as on the list, because a double click on the text
    // arrives at the line edit, a child widget, and not at the combo box.
    m_scales->lineEdit()->installEventFilter(this);
    m_scales->installEventFilter(this);
    m_exponent = edit("Edit3");
    m_exponent->setParent(m_scaleGroup);
    // Lets eventFilter catch Return in this field before the dialog sees it.
    m_exponent->installEventFilter(this);
    scaleLayout->addWidget(m_scales);
    scaleLayout->addWidget(m_exponent);
    choices->addWidget(m_scaleGroup);

    m_weightGroup = group("GroupBox5", " Weights ");
    auto* weightLayout = new QHBoxLayout(m_weightGroup);
    m_weight = edit("Edit4");
    m_weight->setParent(m_weightGroup);
    m_spin = new QWidget(m_weightGroup);
    m_spin->setObjectName(QStringLiteral("SpinButton1"));
    auto* spinLayout = new QVBoxLayout(m_spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    m_spinUp = new QToolButton(m_spin);
    m_spinUp->setArrowType(Qt::UpArrow);
    m_spinDown = new QToolButton(m_spin);
    m_spinDown->setArrowType(Qt::DownArrow);
    spinLayout->addWidget(m_spinUp);
    spinLayout->addWidget(m_spinDown);
    weightLayout->addWidget(m_weight, 1);
    weightLayout->addWidget(m_spin);
    choices->addWidget(m_weightGroup);
    layout->addLayout(choices);

    auto* calculation = new QHBoxLayout;
    calculation->addWidget(button(3, "Calculate"));
    calculation->addWidget(gauge(1), 1);
    calculation->addWidget(button(4, "From file"));
    calculation->addWidget(button(5, "Save to file"));
    layout->addLayout(calculation);

    auto* clustering = new QHBoxLayout;
    m_methodGroup = group("GroupBox7", " Menu of methods ");
    m_methods = new QListWidget(m_methodGroup);
    m_methods->setObjectName(QStringLiteral("ListBox1"));
    (new QVBoxLayout(m_methodGroup))->addWidget(m_methods);
    clustering->addWidget(m_methodGroup, 1);
    auto* run = new QVBoxLayout;
    m_methodName = edit("Edit5");
    m_methodName->setReadOnly(true);
    run->addWidget(m_methodName);
    run->addWidget(button(6, "Run"));
    run->addWidget(gauge(2));
    run->addWidget(gauge(3));
    run->addSpacing(12);
    run->addWidget(button(7, "Run"));
    run->addWidget(gauge(4));
    run->addStretch(1);
    clustering->addLayout(run, 1);
    layout->addLayout(clustering, 1);

    auto* results = new QHBoxLayout;
    // The order of this list is the order on screen, not that of the numbers: 13 stands between 10
    // and 11.
    for (auto [n, caption] : std::initializer_list<std::pair<int, const char*>>{{8, "List"},
                                                                                {9, "PrintList"},
                                                                                {10, "Plots"},
                                                                                {13, "Cls Matrix"},
                                                                                {11, "Run 2D"},
                                                                                {12, "Run 3D"}})
        results->addWidget(button(n, caption));
    layout->addLayout(results);

    setHelpContext(this, kClassHelpContext);
    // Covers the children that exist at this moment, at all depths. A control created after this
    // loop would be left without the help context.
    for (QWidget* w : findChildren<QWidget*>())
        setHelpContext(w, kClassHelpContext);

    connect(m_button[1], &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_button[2], &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    connect(m_button[3], &QPushButton::clicked, this, [this] { calculateClicked(); });
    connect(m_button[6], &QPushButton::clicked, this, [this] { clusterRunClicked(); });
    // The activated signal comes from a choice by the user and not from clear, addItems or
    // setEditText, so the handlers can refill the lists without calling themselves.
    connect(m_transformations, qOverload<int>(&QComboBox::activated), this,
            [this](int line) { transformationChosen(line); });
    connect(m_scales, qOverload<int>(&QComboBox::activated), this, [this](int line) { measureChosen(line); });
    // Unlike textChanged, textEdited is not sent by setText, so showWeight and the comma
    // replacement in weightEdited do not lead back into the handler.
    connect(m_weight, &QLineEdit::textEdited, this, [this](const QString& t) { weightEdited(t); });
    connect(m_spinUp, &QToolButton::clicked, this, [this] { spinUp(); });
    connect(m_spinDown, &QToolButton::clicked, this, [this] { spinDown(); });
    // Passes the row and not the item, because methodClicked refills the list and thereby deletes
    // the item that was clicked.
    connect(m_methods, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { methodClicked(m_methods->row(item)); });
    const std::pair<int, void (TNClass::*)()> handlers[] = {
        {4, &TNClass::fromFileClicked},        {5, &TNClass::saveClicked},
        {7, &TNClass::discriminantRunClicked}, {8, &TNClass::listClicked},
        {9, &TNClass::printListClicked},       {10, &TNClass::plotsClicked},
        {11, &TNClass::run2DClicked},          {12, &TNClass::run3DClicked},
        {13, &TNClass::classMatrixClicked}};
    for (const auto& entry : handlers) {
        // Copied so that the lambda holds the member pointer by value; the table and the loop
        // entry are gone by the time a button is clicked.
        const auto handler = entry.second;
        connect(m_button[entry.first], &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
}

void TNClass::showEvent(QShowEvent* event) {
    HandBackDialog::showEvent(event);
    // A window can receive several show events; the first sets the focus, and later ones leave it
    // where the user had it.
    if (m_shown) return;
    m_shown = true;
    m_button[1]->setFocus();
}

QString TNClass::instruction() const {
    return m_instruction->text();
}

void TNClass::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

// Turns the state of m_steps into enabled and visible controls. It has to be called after each
// change of m_steps, or the window keeps showing the old state. Buttons 1, 4, 11 and 12 are not
// touched here and so do not depend on the step.
void TNClass::applySteps() {
    const ClassControls c = m_steps.controls();
    m_button[2]->setEnabled(c.driveVector);
    m_drivePath->setEnabled(c.driveVector);
    m_transformations->setEnabled(c.transformation);
    m_scales->setEnabled(c.scales);
    // The exponent field is hidden as well as disabled, since it has a meaning only for Minkowski.
    m_exponent->setVisible(c.exponent);
    m_exponent->setEnabled(c.exponent);
    m_weight->setEnabled(c.weights);
    m_spin->setEnabled(c.weights);
    m_button[3]->setEnabled(c.calculate);
    m_methods->setEnabled(c.methods);
    m_methodName->setEnabled(c.clusterRun);
    m_button[6]->setEnabled(c.clusterRun);
    m_button[5]->setEnabled(c.save);
    m_button[7]->setEnabled(c.discriminantRun);
    m_button[8]->setEnabled(c.results);
    // Printing needs the permission from the module arguments in addition to open results.
    m_button[9]->setEnabled(c.results && m_args.canPrint);
    m_button[10]->setEnabled(c.results);
    m_button[13]->setEnabled(c.classMatrix);
}

// Rebuilding the list also drops its selection; methodClicked therefore puts the chosen name in
// m_methodName before it calls this.
void TNClass::fillMethods() {
    m_methods->clear();
    m_methods->addItems(methodLines());
}

void TNClass::emptyMethods() {
    m_methods->clear();
}

// Sets the stored numbers together with the widget, as showGauges in runInBackground draws from
// the stored ones.
void TNClass::setGauge(int gauge, int position, int maximum) {
    m_gaugePosition[size_t(gauge)] = position;
    m_gaugeMaximum[size_t(gauge)] = maximum;
    // The upper end is kept at 1 or more, because a progress bar with the range 0 to 0 shows a
    // moving busy bar. With position 5 and maximum 0 the range is 0 to 1 and the value shown is 1.
    m_gauge[gauge]->setRange(0, std::max(maximum, 1));
    m_gauge[gauge]->setValue(std::clamp(position, 0, std::max(maximum, 1)));
}

// ------------------------------------------------------------------ inputs

void TNClass::matrixReset() {
    // The matrix of the objects of the new data: no values yet.
    m_d.unset(objectCount(m_dataTable));
    // The settings describe the matrix of dissimilarities, so they fall back to their defaults
    // along with it; the file names are then filled in again.
    m_dSettings = DissimilaritySettings{};
    m_dSettings.sourceFile = m_sourceFile;
    m_dSettings.driveFile = m_driveFile;
}

// Empties the choices before the dialog opens, so even a cancelled dialog leaves the lists, the
// weight and the menu of methods empty. The loaded data table and its path stay in that case.
void TNClass::sourceMatrixClicked() {
    m_steps.beforeSourceDialog();
    m_transformations->clear();
    m_scales->clear();
    m_weight->clear();
    // Gauge 2 is left out here and in the other handlers with this loop; the next clustering run
    // sets it back.
    for (int g : {1, 3, 4})
        setGauge(g, 0);
    applySteps();

    const QString path = ui().openFileName(sourceMatrixRequest(m_args, m_sourceFile));
    if (!path.isEmpty()) {
        // Reported before the file is read, so this state change also holds when reading fails;
        // sourceRead follows after success.
        m_steps.sourceChosen();
        TextTable grid, lines;
        // A file that cannot be read leaves the loaded matrix and its path
        // as they were (the reader has said why).
        if (ReadMatrixFile(path, grid, lines).ok) {
            // The file was read into a local table and is moved in after success, so a failed read
            // cannot leave half a matrix behind.
            m_dataTable = std::move(grid);
            m_sourceFile = path;
            m_sourcePath->setText(path);
            setWindowTitle(QStringLiteral("Classification Methods, File: ") + path);
            m_drivePath->clear();
            // Uses m_dataTable and m_sourceFile, so both must already be those of the new file.
            matrixReset();
            m_steps.sourceRead();
            setInstruction(QStringLiteral(" Select drive vector "));
        }
    }
    emptyMethods();
    applySteps();
}

// Lets the user pick a drive vector, reads it, checks it against the data matrix and prepares the
// choice of transformation and measures. A cancelled dialog and a failed read end the same way:
// driveNotRead, no methods, old table kept.
void TNClass::driveVectorClicked() {
    for (int g : {1, 3, 4})
        setGauge(g, 0);
    m_steps.beforeDriveDialog();
    applySteps();

    // The column count of the loaded data is passed along as the size to look for, so the data
    // matrix has to be loaded before this.
    const DriveVectorCandidates candidates = collectDriveVectors(
        m_args.progDir, driveVectorLibrary(m_args.progDir, m_args.moduleFolder), m_dataTable.colCount());
    // A warning and not an end: the file dialog still opens afterwards.
    if (!candidates.found) showWarning(QStringLiteral("Drive vector not found in connected RidVec library "));
    FileDialogRequest request;
    request.title = QStringLiteral("Drive vector");
    request.filters = {QStringLiteral("Drive vector (*.riv)")};
    request.folder = candidates.workFolder;
    request.defaultSuffix = QStringLiteral("riv");
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) {
        m_steps.driveNotRead();
        emptyMethods();
        applySteps();
        return;
    }
    m_steps.driveChosen();
    // The file of that name in the library, not the working copy.
    const QString path =
        resolveCaseInsensitive(joinPath(m_args.progDir, QStringLiteral("Data"), m_args.moduleFolder,
                                        QStringLiteral("RidVec"), QFileInfo(chosen).fileName()));
    TextTable grid;
    if (!ReadDriveVectorFile(path, grid).ok) {
        m_steps.driveNotRead();
        emptyMethods();
        applySteps();
        return;
    }
    m_driveTable = std::move(grid);
    m_driveFile = path;
    m_drivePath->setText(path);
    // Once a matrix has been calculated, its settings keep the drive file it was made with; a
    // newly chosen one must not be written there.
    if (!m_d.isSet()) m_dSettings.driveFile = path;

    // The roles depend on both tables, so they are found again here and after loading a similarity
    // file.
    m_roles = columnRoles(m_driveTable, dataColumnCount(m_dataTable));
    // Codes start at 1, so 0 in a slot means that no measure has been chosen for that type.
    m_measure = {};
    // All three checks are made before the first error is shown, because driveRead takes their
    // results together. Of the errors, a bad nominal symbol is reported before a wrong column
    // count, and just one of the two is shown.
    const bool nominalBad = !nominalCellsValid(m_dataTable, m_roles);
    const bool fits = m_dataTable.colCount() == m_driveTable.rowCount();
    const bool complete = metricCellsComplete(m_dataTable, m_roles);
    m_steps.driveRead(nominalBad, fits, complete, m_roles.hasMetric);
    if (nominalBad) {
        showClassError(BadNominalSymbol);
        applySteps();
        return;
    }
    if (!fits) {
        showClassError(ColumnsNotAgreeing);
        emptyMethods();
        applySteps();
        return;
    }
    // An incomplete metric part is reported, but the method goes on and sets up the choices; which
    // of them open is left to m_steps.
    if (!complete) showClassError(SourceNotComplete);

    // A type that does not occur counts as chosen already. With metric and nominal columns the
    // array is {true, false, true, false}, so firstOpenType gives Metric first and Nominal next.
    m_chosen = {true, !m_roles.hasMetric, !m_roles.hasOrdinal, !m_roles.hasNominal};
    if (m_roles.hasMetric) {
        m_transformationGroup->setVisible(true);
        m_transformations->clear();
        m_transformations->addItems(transformationNames());
        m_transformations->setEditText(QStringLiteral("None"));
        setInstruction(QStringLiteral(" Select transformation of data "));
    } else {
        m_transformations->clear();
        m_transformations->setEditText(QString());
        m_transformationGroup->setVisible(false);
    }
    setGauge(1, 0);
    emptyMethods();
    applySteps();
}

// ----------------------------------------------------------------- choices

QString TNClass::typeWord(int type) const {
    // Whatever is neither Metric nor Ordinal gives the last word, also the 0 that typeAt returns
    // for a position without a type.
    return type == Metric    ? QStringLiteral("Metric")
           : type == Ordinal ? QStringLiteral("Ordinar")
                             : QStringLiteral("Nominal");
}

// Fixes the order in which measures are asked for: metric, ordinal, nominal. The result 0 means
// that nothing is left to choose.
int TNClass::firstOpenType() const {
    for (int type : {Metric, Ordinal, Nominal})
        if (!m_chosen[size_t(type)]) return type;
    return 0;
}

bool TNClass::allTypesChosen() const {
    return firstOpenType() == 0;
}

// The type at a weight position (1-based) among the present ones.
int TNClass::typeAt(int position) const {
    // The counter rises for present types alone, as && skips the increment for an absent one. With
    // metric and nominal data, position 2 skips Ordinal and gives Nominal; a position beyond the
    // last present type gives 0.
    int p = 0;
    for (auto [type, present] :
         {std::pair{int(Metric), m_roles.hasMetric}, std::pair{int(Ordinal), m_roles.hasOrdinal},
          std::pair{int(Nominal), m_roles.hasNominal}})
        if (present && ++p == position) return type;
    return 0;
}

void TNClass::transformationChosen(int line) {
    // A choice outside its own step is ignored, as is the line -1 of an empty selection.
    if (m_steps.step() != ChoiceStep::Transformation || line < 0) return;
    // Lines count from 0 and transformation codes from 1, so the third line is stored as 3.
    m_transformation = line + 1;
    setInstruction(QStringLiteral(" Double click on Edit in Scales "));
    m_steps.transformationChosen();
    // With metric data alone the measures are offered at once, without waiting for a double click.
    // offerMeasures then replaces the instruction set above, so it has to run after it.
    if (!m_roles.hasOrdinal && !m_roles.hasNominal) offerMeasures(Metric);
    applySteps();
}

// Fills the list of measures for one type and sets title and instruction to match. It changes
// neither m_measure nor m_chosen; that is done in measureChosen.
void TNClass::offerMeasures(int type) {
    setGauge(1, 0);
    m_scales->clear();
    // Type 0 comes from firstOpenType when all types are chosen. It must be handled before the
    // table below, which is indexed by type - 1.
    if (type == 0) {
        m_scales->setEditText(kClickOnRun);
        return;
    }
    const struct {
        const char* caption;
        const char* instruction;
        QStringList measures;
        const char* first;
    } offers[] = {
        {" Metric scale ", " Select metric scale ", metricMeasureNames(), "Euclidean distance"},
        {" Ordinar scale ", " Select ordinary scale ", ordinalMeasureNames(), "Euclidean distance"},
        {" Nominal scale ", " Select nominal scale ", nominalMeasureNames(), "Sokal-Michener"},
    };
    const auto& offer = offers[type - 1];
    m_scaleGroup->setTitle(QString::fromLatin1(offer.caption));
    setInstruction(QString::fromLatin1(offer.instruction));
    m_scales->addItems(offer.measures);
    // Shown as a suggestion after the items are in, since adding them would replace it. It still
    // has to be activated to count as chosen.
    m_scales->setEditText(QString::fromLatin1(offer.first));
}

// Offers the measures of the first type still open, so repeated double clicks lead through the
// types one after another.
void TNClass::scalesDoubleClicked() {
    if (m_steps.step() != ChoiceStep::Measure) return;
    offerMeasures(firstOpenType());
}

void TNClass::showWeight() {
    // The index counts from 1 and means the position among the present types, not the type itself.
    // With ordinal and nominal data alone, position 1 is the ordinal weight, kept in slot 0.
    m_weight->setText(m_weightText[size_t(m_weightIndex - 1)]);
}

// Stores the chosen measure for the first open type. Minkowski leaves the type open until
// exponentEntered accepts an exponent; other measures close it at once, and the last one closed
// goes on to the weights.
void TNClass::measureChosen(int line) {
    if (m_steps.step() != ChoiceStep::Measure || line < 0 || line >= m_scales->count()) return;
    const int type = firstOpenType();
    if (type == 0) return;
    // Every choice starts the weights again; the field shows the first.
    m_weightText = {kWeightOne, kWeightOne, kWeightOne};
    // Ends the state left by a similarity file, in which typed weights are not stored.
    m_weightsEditable = true;
    m_weightIndex = 1;
    showWeight();
    // Stored before the branch for Minkowski, because exponentEntered finds the types to close by
    // this code.
    m_measure[size_t(type)] = line + 1;
    // The nominal list has a numbering of its own, so an equal code there does not mean Minkowski
    // and must not ask for an exponent.
    const bool minkowski = type != Nominal && line + 1 == Minkowski;
    if (minkowski) {
        m_steps.measureChosen(true, false);
        // Has to come before setFocus, as a disabled field does not take the focus.
        applySteps();
        m_exponent->setFocus();
        setInstruction(QStringLiteral(" Set exponent of Minkowski "));
        return;
    }
    m_chosen[size_t(type)] = true;
    setInstruction(type == Metric ? QStringLiteral(" Double click on Edit in Scales ")
                                  : QStringLiteral(" Double Click on Edit in Scales "));
    // Emptied so that the lines of the finished type cannot be activated for the next one; a
    // double click fills the list again.
    m_scales->clear();
    m_steps.measureChosen(false, allTypesChosen());
    if (allTypesChosen()) {
        if (type == Nominal) m_scaleGroup->setTitle(QStringLiteral(" Scales "));
        completeChoices();
    }
    applySteps();
}

// Called on Return or Enter in the exponent field. An empty field is passed over silently; text
// that is not a whole number, or a number below 1, is reported and the step stays at the exponent
// for another try.
void TNClass::exponentEntered() {
    if (m_steps.step() != ChoiceStep::Exponent) return;
    const QString text = withDecimalPoint(m_exponent->text());
    if (text.isEmpty()) return;
    const std::optional<int> exponent = parseInteger(text);
    if (!exponent) {
        showError(integerConversionErrorText(text));
        return;
    }
    if (*exponent < 1) {
        showError(QStringLiteral("The exponent of Minkowski must be a whole number of at least 1"));
        return;
    }
    // There is one exponent for both scales. Entering it therefore closes each of the two types
    // whose stored measure is Minkowski, not just the one last chosen.
    m_minkowskiExponent = *exponent;
    m_exponentText = m_exponent->text();
    if (m_measure[Metric] == Minkowski) m_chosen[Metric] = true;
    if (m_measure[Ordinal] == Minkowski) m_chosen[Ordinal] = true;
    setInstruction(QStringLiteral(" Double click on Edit in Scales "));
    m_steps.exponentEntered(allTypesChosen());
    if (allTypesChosen()) completeChoices();
    applySteps();
    // Leads the focus back to the list for the next type; when no type is left, completeChoices
    // has dealt with the focus instead.
    if (!allTypesChosen()) m_scales->setFocus();
}

// The common end of measureChosen and exponentEntered once all types have a measure: the list is
// emptied and the weights start at the first present type.
void TNClass::completeChoices() {
    m_scales->clear();
    m_weightIndex = 1;
    showWeight();
    m_weight->setFocus();
    const int first = typeAt(1);
    // Nominal is last in the order, so when it is the first present type no further weight
    // follows, and the text leaves out the words about a continued type.
    setInstruction(first == Nominal ? QStringLiteral(" Set Weight for Nominal data or click on Run ")
                                    : QStringLiteral(" Set Weight for ") + typeWord(first) +
                                          QStringLiteral(" (and continued type) data or click on Run "));
}

void TNClass::weightEdited(const QString& text) {
    const QString withPoint = withDecimalPoint(text);
    if (withPoint != text) {
        // setText moves the cursor to the end, so the position is saved and put back. Otherwise a
        // comma typed in the middle would throw the cursor out of its place.
        const int cursor = m_weight->cursorPosition();
        m_weight->setText(withPoint);
        m_weight->setCursorPosition(cursor);
    }
    // Stores the text as typed, without checking that it is a number. After a similarity file has
    // been loaded, typed text is not stored until a measure is chosen again.
    if (m_weightsEditable) m_weightText[size_t(m_weightIndex - 1)] = withPoint;
}

void TNClass::spinDown() {
    // Stops at the first position and does not wrap around to the last.
    m_weightIndex = std::max(m_weightIndex - 1, 1);
    showWeight();
    if (!m_weightsEditable) return;
    const QString word = typeWord(typeAt(m_weightIndex));
    setInstruction(QStringLiteral(" Set Weight for ") + word + QStringLiteral(" data or click on Run "));
    m_weightGroup->setTitle(QStringLiteral(" Weight for ") + word + QStringLiteral(" data"));
}

void TNClass::spinUp() {
    // Stops at the number of present types: with two types, going up from 2 gives 3 and is brought
    // back to 2. The inner max keeps the bounds valid when no type is present.
    m_weightIndex = std::clamp(m_weightIndex + 1, 1, std::max(m_roles.typeCount(), 1));
    showWeight();
    if (!m_weightsEditable) return;
    const QString word = typeWord(typeAt(m_weightIndex));
    setInstruction(QStringLiteral(" Set Weight for ") + word + QStringLiteral(" data or click on Run "));
    m_weightGroup->setTitle(QStringLiteral(" Weight for ") + word + QStringLiteral(" data"));
}

void TNClass::methodClicked(int line) {
    // The six empty lines choose nothing.
    if (!m_steps.controls().methods || line < 0 || line >= kMethodCount) return;
    for (int g : {1, 3, 4})
        setGauge(g, 0);
    // The method index starts at 0, unlike the codes of measures and transformations, and goes to
    // the report input unchanged.
    m_methodIndex = line;
    m_methodName->setText(methodName(line));
    fillMethods();
    m_steps.methodChosen();
    applySteps();
    m_button[6]->setFocus();
    setInstruction(QStringLiteral(" Click on Run "));
}

// ------------------------------------------------------------- calculations

void TNClass::runInBackground(const std::function<void(const GaugeFeed&)>& work) {
    // Does the work in a thread and returns when it has ended, so callers may capture locals by
    // reference and read their results straight afterwards. An exception thrown by the work comes
    // out of this call.
    BusyGuard busy;
    m_busy = true;
    // Locks the whole window, because the work reads members such as m_dataTable and m_d while
    // events are still being handled.
    setEnabled(false);
    std::exception_ptr failure;
    // Starts from what the widgets show now. showGauges draws all four, so without this a gauge
    // the work does not feed would jump to an older value.
    for (size_t g = 0; g < m_gaugePosition.size(); ++g) {
        m_gaugePosition[g] = m_gauge[g] ? m_gauge[g]->value() : 0;
        m_gaugeMaximum[g] = m_gauge[g] ? m_gauge[g]->maximum() : 100;
    }
    // Called from the worker thread, so it stores numbers and leaves the widgets alone; Qt widgets
    // may be used in the main thread only. Numbers outside 1 to 4 are ignored.
    const GaugeFeed feed = [this](int gauge, int position, int maximum) {
        if (gauge < 1 || gauge > 4) return;
        m_gaugeMaximum[size_t(gauge)] = maximum;
        m_gaugePosition[size_t(gauge)] = position;
    };
    auto showGauges = [this] {
        for (int g = 1; g <= 4; ++g) {
            m_gauge[g]->setRange(0, std::max(m_gaugeMaximum[size_t(g)].load(), 1));
            m_gauge[g]->setValue(std::clamp(m_gaugePosition[size_t(g)].load(), 0, m_gauge[g]->maximum()));
        }
    };
    QEventLoop loop;
    QTimer timer;
    // The timer belongs to this thread, so the gauges are drawn here, ten times a second at most,
    // however often the work reports.
    connect(&timer, &QTimer::timeout, this, showGauges);
    timer.start(100);
    QThread* thread = QThread::create([&] {
        // An exception that left the thread function would end the program. It is kept and thrown
        // again below, in the thread of the caller.
        try {
            work(feed);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Connected before the start. The signal is sent from the other thread and therefore queued,
    // so even work that ends before loop.exec begins still ends the loop.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Timer and thread events are handled while mouse and keyboard input is held back until the
    // loop has ended.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    thread->wait();
    delete thread;
    timer.stop();
    // Draws once more, since the last numbers may have come in after the last tick of the timer.
    showGauges();
    setEnabled(true);
    m_busy = false;
    // Comes last, so the window is enabled and m_busy is false again before the exception leaves.
    if (failure) std::rethrow_exception(failure);
}

// Collects the choices, calculates the dissimilarities in the background and, after success, opens
// saving and the methods. Uses the exponent and weights as stored by their handlers, not the texts
// standing in the fields.
void TNClass::calculateClicked() {
    if (!m_steps.controls().calculate) return;
    m_steps.calculateStarted();
    m_scales->clear();
    applySteps();

    MeasureChoices choices;
    choices.transformation = m_transformation;
    choices.metricMeasure = m_measure[Metric];
    choices.ordinalMeasure = m_measure[Ordinal];
    choices.nominalMeasure = m_measure[Nominal];
    choices.minkowskiExponent = m_minkowskiExponent;
    choices.exponentText = m_exponentText;
    choices.weightTexts = m_weightText;
    CalculationOutcome outcome;
    // Gauge1 counts the objects of the pairs in red.
    setGaugeColour(m_gauge[1], "red");
    runInBackground([&](const GaugeFeed& gauges) {
        outcome =
            calculateDissimilarity(m_dataTable, m_roles, choices, m_sourceFile, m_driveFile, m_d, gauges);
    });
    if (outcome.error.isError()) {
        // Save, the method list and Run stay closed: D is the one before.
        showError(outcome.error.text);
        applySteps();
        return;
    }
    // Taken over after success alone, so m_dSettings goes on describing the matrix that m_d holds.
    m_dSettings = outcome.settings;
    m_steps.calculateSucceeded(m_roles.hasMetric);
    // Opens the present types again, so the next choice of measures starts from the first of them.
    m_chosen = {true, !m_roles.hasMetric, !m_roles.hasOrdinal, !m_roles.hasNominal};
    // One of one fills the gauge, whatever number of objects it counted to.
    setGauge(1, 1, 1);
    setInstruction(QStringLiteral(" Click on Save to file or select Method of clustering "));
    fillMethods();
    applySteps();
}

// Clusters the current matrix with the chosen method and keeps the classification table for Cls
// Matrix. On an error the table of the previous run stays.
void TNClass::clusterRunClicked() {
    if (!m_steps.controls().clusterRun || m_methodIndex < 0 || m_methodIndex >= kMethodCount) return;
    m_steps.runStarted();
    applySteps();
    setGauge(2, 0);
    setGauge(3, 0);
    // Gauge2 counts the clusters in blue, Gauge3 the steps in yellow; the
    // ordering of the objects, the run's last phase, leaves Gauge3 red.
    setGaugeColour(m_gauge[2], "blue");
    setGaugeColour(m_gauge[3], "yellow");
    ClusterReportInput input;
    input.resultsPath = m_args.resultsPath();
    // The settings stored with the matrix, not the current choices, which may have changed since
    // it was calculated.
    input.settings = m_dSettings;
    input.method = m_methodIndex;
    input.now = ui().now();
    const QStringList names = objectNames(m_dataTable);
    ClusterRunOutcome outcome;
    setInstruction(QStringLiteral(" Please wait! "));
    runInBackground([&](const GaugeFeed& gauges) { outcome = runClustering(m_d, names, input, gauges); });
    if (outcome.error.isError()) {
        showError(outcome.error.text);
        applySteps();
        return;
    }
    setGaugeColour(m_gauge[3], "red");
    m_classTable = std::move(outcome.table);
    m_steps.runFinished();
    fillMethods();
    m_methodName->clear();
    setInstruction(QStringLiteral(" Select Method of clustering "));
    applySteps();
}

// ------------------------------------------------------- similarity files

FileDialogRequest TNClass::similarityRequest(const QString& title) const {
    // Used for opening and for saving, so both dialogs start in the same folder and suggest the
    // similarity file used last.
    FileDialogRequest request;
    request.title = title;
    request.filters = {QStringLiteral("Matrix of similarity (*.sim)"), QStringLiteral("All (*)")};
    request.folder = asFolder(joinPath(m_args.modulePath(), QStringLiteral("MatSim")));
    request.fileName = m_simFile;
    request.defaultSuffix = QStringLiteral("sim");
    return request;
}

void TNClass::showMessages(const std::vector<ClassMessage>& messages) {
    for (const ClassMessage& m : messages)
        showError(m.text);
}

void TNClass::saveClicked() {
    if (!m_steps.controls().save) return;
    setGauge(1, 0);
    const QString path =
        ui().saveFileName(similarityRequest(QStringLiteral("Saving of Matrix of Similarity")));
    if (path.isEmpty()) return;
    // Remembered before writing, so the same name is suggested again after a failed attempt.
    m_simFile = path;
    // The file names the settings the matrix was made with.
    const SimilarityFileSettings s = similarityFileSettings(m_dSettings);
    QString error;
    // The error text is filled in the worker thread and shown after the return, as message boxes
    // belong to the main thread.
    runInBackground(
        [&](const GaugeFeed&) { error = writeSimilarityFile(path, s, objectNames(m_dataTable), m_d); });
    if (!error.isEmpty()) showError(error);
}

// Loads a similarity file in place of the steps from source matrix to Calculate. Reading goes on
// in the background; completing the load and showing its messages follow in the main thread.
void TNClass::fromFileClicked() {
    m_steps.beforeFileDialog();
    for (int g : {1, 3, 4})
        setGauge(g, 0);
    applySteps();
    const QString path = ui().openFileName(similarityRequest(QStringLiteral("Matrix of Similarity")));
    if (!path.isEmpty()) {
        SimilarityFileRead file;
        runInBackground([&](const GaugeFeed&) { file = readSimilarityFile(path); });
        SimilarityLoad load = completeSimilarityLoad(std::move(file), m_args.progDir);
        // Shown for a failed load and for a successful one, so a file can be accepted and still
        // bring messages.
        showMessages(load.messages);
        if (load.ok) {
            // The whole file was read: it replaces matrix, data and settings.
            m_simFile = path;
            const SimilarityFileSettings& f = load.settings;
            m_sourceFile = f.sourceFile;
            m_sourcePath->setText(m_sourceFile);
            setWindowTitle(QStringLiteral("Classification Methods, File: ") + m_sourceFile);
            m_dataTable = std::move(load.data);
            m_d.swap(load.d);
            m_driveTable = std::move(load.drive);
            m_driveFile = f.driveFile;
            m_drivePath->setText(m_driveFile);
            // Must follow the replacement of both tables, and come before settingsOfFile, which
            // takes the roles found here.
            m_roles = columnRoles(m_driveTable, dataColumnCount(m_dataTable));
            m_transformation = f.transformation;
            m_measure = {0, f.metricMeasure, f.ordinalMeasure, f.nominalMeasure};
            m_chosen = {true, !m_roles.hasMetric, !m_roles.hasOrdinal, !m_roles.hasNominal};

            m_dSettings = settingsOfFile(f, m_roles.hasMetric, m_roles.hasOrdinal, m_roles.hasNominal);
            // The weights of the file become the current ones, until measureChosen sets all three
            // back to "1.000".
            m_weightText = m_dSettings.weightTexts;
            m_steps.fileRead(m_roles.hasMetric && f.transformation != 0);
            showFileSettings();
            // A drive vector that does not fit is reported, but the loaded matrix and settings
            // stay in place.
            if (!load.driveFits) showClassError(ColumnsNotAgreeing);
        }
    }
    // Reached after a cancelled dialog and a failed load as well, so the state set by
    // beforeFileDialog is closed on each of these paths.
    m_steps.afterFileDialog();
    fillMethods();
    applySteps();
}

void TNClass::showFileSettings() {
    const DissimilaritySettings& d = m_dSettings;
    // The group is shown when the file has both a metric part and a transformation code other than
    // 0; the name is looked up under that condition alone.
    const bool transformationShown = d.hasMetric && d.transformation != 0;
    m_transformationGroup->setVisible(transformationShown);
    m_transformations->clear();
    if (transformationShown) m_transformations->addItem(transformationName(d.transformation));
    // Set after the item is added, because adding to an empty list puts the item itself in the
    // edit line.
    m_transformations->setEditText(kInputValueHere);
    m_scales->clear();
    if (d.hasMetric) m_scales->addItem(QStringLiteral("m: ") + metricMeasureName(d.metricMeasure));
    if (d.hasOrdinal) m_scales->addItem(QStringLiteral("o: ") + metricMeasureName(d.ordinalMeasure));
    if (d.hasNominal) m_scales->addItem(QStringLiteral("b: ") + nominalIndexName(d.nominalMeasure));
    m_scales->setEditText(kInputValuesHere);
    // The exponent as the file gives it (Calculate keeps the one entered).
    m_exponent->setText(d.exponentText);
    // The field now holds a prompt and no number; with this flag off, typed text is not taken over
    // as a weight.
    m_weightsEditable = false;
    m_weightIndex = 1;
    m_weight->setText(kInputValuesHere);
    setInstruction(QStringLiteral(" Click on Save to file or select Method of clustering "));
}

// ------------------------------------------------------------ discriminant

void TNClass::discriminantRunClicked() {
    // Works on the data table and the column roles and does not use the dissimilarity matrix, so
    // it does not depend on the chosen measure.
    if (!m_steps.controls().discriminantRun) return;
    setGauge(4, 0);
    DiscriminantInput input;
    input.resultsPath = m_args.resultsPath();
    input.sourceFile = m_sourceFile;
    input.driveFile = m_driveFile;
    input.now = ui().now();
    // The instruction in force is kept and put back after the run, also when the run reports an
    // error, since this branch does not move the other steps on.
    const QString before = instruction();
    setInstruction(QStringLiteral(" Please wait! "));
    DiscriminantOutcome outcome;
    runInBackground(
        [&](const GaugeFeed& gauges) { outcome = runDiscriminant(m_dataTable, m_roles, input, gauges); });
    setInstruction(before);
    if (outcome.error.isError()) {
        showError(outcome.error.text);
        return;
    }
    m_steps.discriminantFinished();
    applySteps();
}

// ---------------------------------------------------------------- results

void TNClass::listClicked() {
    m_services.showReport(m_args, m_args.resultsPath() + kReportFile);
}

void TNClass::printListClicked() {
    if (!m_args.canPrint) return;
    m_services.printReport(m_args, m_args.resultsPath() + kReportFile);
}

// Shares the point position with Run 2D, which sets it back to 1, 1 after its own call.
void TNClass::plotsClicked() {
    m_services.ploty(m_args, m_args.resultsPath() + kQualityPlotFile, m_pointRow, m_pointCol);
}

void TNClass::takeBackMatrix() {
    // Nothing on the channel: StringGrid1 and its name stay.
    QString name;
    TextTable table;
    if (GetMatrix(name, m_args.progDir, table)) {
        m_takenBack = std::move(table);
        m_takenBackName = name;
    }
}

void TNClass::run2DClicked() {
    const QString path = ui().openFileName(sourceMatrixRequest(m_args, m_sourceFile));
    // A cancelled dialog ends here, before the results are closed and before the channel is
    // emptied.
    if (path.isEmpty()) return;
    m_steps.resultsClosed();
    applySteps();
    // A stale matrix on the channel must not come back as this window's.
    ClearHandoff(m_args.progDir);
    m_services.implicitCurve(m_args, path, m_pointRow, m_pointCol);
    // Drops the position the tool may have written, so the next plot starts at 1, 1.
    m_pointRow = 1;
    m_pointCol = 1;
    takeBackMatrix();
}

void TNClass::run3DClicked() {
    // Order matters: empty the channel, run the tool, then take back what it left. Emptying later
    // would throw its result away.
    ClearHandoff(m_args.progDir);
    m_services.planety(m_helpKind, m_args);
    takeBackMatrix();
}

// Shows the table of the last clustering run in the data editor. It works on a copy as text, so
// m_classTable is not changed by the editing.
void TNClass::classMatrixClicked() {
    if (!m_steps.controls().classMatrix || m_classTable.isEmpty()) return;
    const ClassificationTable& t = m_classTable;
    const int n = t.objects();
    // One more in each direction for the headings: three objects give a grid of 4 by 4 with 9
    // labels inside.
    TextTable grid(n + 1, n + 1);
    for (int p = 0; p <= n; ++p)
        grid.setCell(0, p, t.cell(0, p));
    for (int k = 1; k <= n; ++k) {
        grid.setCell(k, 0, t.cell(k, 0));
        // The labels count from 0 and the grid cells from 1, as index 0 holds the headings; cell p
        // takes labels[p - 1].
        const std::vector<int> labels = t.column(k);
        for (int p = 1; p <= n; ++p)
            grid.setCell(k, p, QString::number(labels[size_t(p - 1)]));
    }
    // The editor call below is given no file, so the grid has to lie on the channel before it
    // starts.
    PutMatrix(m_args.progDir, m_args.resultsPath() + kClassMatrixFile, grid);
    // StringGrid1's current cell; nothing of the edit comes back.
    int row = 1, col = 1;
    m_services.editData(m_args, row, col);
    // Empties the channel after the editor returns, so the class matrix does not stay there for a
    // later reader.
    ClearHandoff(m_args.progDir);
}

// ------------------------------------------------------------------- window

void TNClass::handBack() {
    // The data matrix only with a complete drive vector; otherwise what
    // Run 2D or Run 3D took back, under its own name (an empty grid under an
    // empty name when nothing came).
    if (m_steps.driveVectorOk())
        PutMatrix(m_args.progDir, m_sourceFile, m_dataTable);
    else if (!m_takenBack.isEmpty())
        PutMatrix(m_args.progDir, m_takenBackName, m_takenBack);
    else
        PutMatrix(m_args.progDir, QString(), TextTable(2, 2));
}

void TNClass::keyPressEvent(QKeyEvent* event) {
    // Other keys keep their usual treatment. Escape is settled here and not passed on, because
    // QDialog would close the window on it wherever the focus is.
    if (event->key() != Qt::Key_Escape) {
        HandBackDialog::keyPressEvent(event);
        return;
    }
    // Esc closes the window from the file, choice, list and run controls
    // only; in the exponent and weight fields and on Cls Matrix it does not.
    QWidget* focus = focusWidget();
    const QList<QWidget*> closing{m_button[1],  m_button[2], m_sourcePath, m_drivePath, m_transformations,
                                  m_scales,     m_button[3], m_button[4],  m_button[5], m_methods,
                                  m_button[6],  m_button[7], m_button[8],  m_button[9], m_button[10],
                                  m_button[11], m_button[12]};
    bool closes = false;
    // The focus can lie in a part of a control, such as the edit line of a combo box, so ancestors
    // are tested along with the control itself.
    for (QWidget* w : closing)
        if (focus && (focus == w || w->isAncestorOf(focus))) closes = true;
    // close() goes through closeEvent, so the test for running work applies to Escape too.
    // Otherwise the event is accepted, which keeps it from travelling on to a parent.
    if (closes)
        close();
    else
        event->accept();
}

void TNClass::closeEvent(QCloseEvent* event) {
    // No closing while a calculation or run is working.
    if (m_busy) {
        // An ignored close event leaves the window open; the thread is still using its members.
        event->ignore();
        return;
    }
    HandBackDialog::closeEvent(event);
}

bool TNClass::eventFilter(QObject* watched, QEvent* event) {
    // The test of isEnabled keeps a double click without effect while the scales are closed.
    // Returning true ends the event, so the edit line does not select a word.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == m_scales || watched == m_scales->lineEdit()) && m_scales->isEnabled()) {
        scalesDoubleClicked();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_exponent) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main and the numeric keypad. Returning true keeps the key from the dialog,
        // where it could press a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            exponentEntered();
            return true;
        }
    }
    return HandBackDialog::eventFilter(watched, event);
}

} // namespace tabulo::classification
