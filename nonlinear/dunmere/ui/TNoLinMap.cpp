/*
 * Drives the non-linear mapping window as a chain of steps: a source matrix and a drive vector, or
 * a stored similarity file, lead to distances, then to a generated regression function, its
 * compilation and an optimiser run. The click handlers leave the calculations to free functions
 * that work on the shared m_state, show their messages through report() and then call setStep().
 * setStep() is the central place where m_state and m_facts become enabled or disabled buttons, so
 * both must be up to date before it is called. The two list handlers and the exponent handler also
 * test the current step, so a late or repeated choice has no effect.
 */
#include "nonlinear/dunmere/ui/TNoLinMap.h"

#include "nonlinear/dunmere/core/MappingGenerator.h"
#include "nonlinear/dunmere/core/MappingResults.h"
#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/optimiser/core/ModelSourceText.h"
#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/DriveVectorLookup.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::nonlinear {

namespace {

// Used both as the folder below Data and as the class name under which the drive vector library is
// looked up.
const QString kClassFolder = QStringLiteral("Class");

} // namespace

// The order in the body matters: canPrint has to be in m_facts before setStep() passes the facts
// on, and buildControls() has to run before setInstruction() and setStep(), which use the widgets
// it creates.
TNoLinMap::TNoLinMap(const ModuleArgs& args, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_services(defaultModelWindowServices()),
      m_settings(userfn::UserFunctionSettings::load()) {
    m_facts.canPrint = args.canPrint;
    buildControls();
    setInstruction(QStringLiteral(" Select source matrix "));
    setStep(MapStep::Start);
    m_sourceMatrix->setFocus();
}

void TNoLinMap::buildControls() {
    setWindowTitle(QStringLiteral("Non Linear Mapping"));
    setHelpContext(this, kHelpContext);
    maximizeWindow(*this);
    QPalette pal = palette();
    // A Delphi colour keeps blue in the high byte and red in the low one: 11206587 is 0xAAFFBB, so
    // red is 0xBB, green 0xFF and blue 0xAA, the reverse of the argument order of QColor.
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFF, 0xAA)); // 11206587 as a Delphi colour
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    const InstructionBar bar = addInstructionBar(this, layout, "Label1");
    m_instruction = bar.label;
    m_exponent = formEdit(bar.group, "Edit3");
    m_exponent->setText(QStringLiteral("2"));
    m_exponent->setMaximumWidth(80);
    // The filter lets eventFilter() see the keys of this field before the field and the dialog do,
    // which is how Return ends the entry and Esc does not reach the dialog.
    m_exponent->installEventFilter(this);
    // The cast is unchecked, so the instruction bar must keep a QHBoxLayout. Index 1 puts the
    // field directly after the first item of the bar.
    static_cast<QHBoxLayout*>(bar.group->layout())->insertWidget(1, m_exponent);

    auto* input = formGroup(this, "GroupBox2", QStringLiteral(" Data Input "));
    auto* inputGrid = new QGridLayout(input);
    m_sourceMatrix = formButton(input, "Button1", QStringLiteral("Source matrix X, XY"));
    m_sourcePath = formEdit(input, "Edit1");
    m_driveVector = formButton(input, "Button2", QStringLiteral("Drive vector"));
    m_drivePath = formEdit(input, "Edit2");
    inputGrid->addWidget(m_sourceMatrix, 0, 0);
    inputGrid->addWidget(m_sourcePath, 0, 1);
    inputGrid->addWidget(m_driveVector, 1, 0);
    inputGrid->addWidget(m_drivePath, 1, 1);
    connect(m_sourceMatrix, &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_driveVector, &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    layout->addWidget(input);

    auto* measures = formGroup(this, "GroupBox5", QStringLiteral(" Similarity Measures  "));
    // The two lists side by side, their buttons and gauge below them: in one
    // row the window would be wider than a laptop's screen.
    auto* measureGrid = new QGridLayout(measures);
    m_transformGroup = formGroup(measures, "GroupBox3", QStringLiteral(" Transformation of Data "));
    auto* transformBox = new QVBoxLayout(m_transformGroup);
    m_transformation = new QComboBox(m_transformGroup);
    m_transformation->setObjectName(QStringLiteral("ComboBox1"));
    transformBox->addWidget(m_transformation);
    auto* scales = formGroup(measures, "GroupBox4", QStringLiteral(" Scales "));
    auto* scaleBox = new QVBoxLayout(scales);
    m_measure = new QComboBox(scales);
    m_measure->setObjectName(QStringLiteral("ComboBox2"));
    scaleBox->addWidget(m_measure);
    // Wide enough for the longest entry ("m: Correlation coefficient"), which
    // the lists only get later.
    for (QComboBox* list : {m_transformation, m_measure}) {
        // The longest entry, "m: Correlation coefficient", has 26 characters, counting the colon
        // and both spaces.
        list->setMinimumContentsLength(26);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    m_calculate = formButton(measures, "Button3", QStringLiteral("Calculate"));
    m_fromFile = formButton(measures, "Button4", QStringLiteral("From file"));
    m_saveToFile = formButton(measures, "Button5", QStringLiteral("Save to file"));
    m_gauge = new QProgressBar(measures);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    setGaugeColour(m_gauge, "yellow");
    measureGrid->addWidget(m_transformGroup, 0, 0, 1, 2);
    measureGrid->addWidget(scales, 0, 2, 1, 2);
    auto* actions = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_calculate, m_fromFile, m_saveToFile})
        actions->addWidget(w);
    measureGrid->addLayout(actions, 1, 0, 1, 2);
    measureGrid->addWidget(m_gauge, 1, 2, 1, 2);
    // activated is sent for a choice by the user, not for setCurrentIndex(). Filling a list and
    // preselecting its first entry therefore does not advance the step, and picking the entry
    // already shown still counts as a choice.
    connect(m_transformation, &QComboBox::activated, this,
            [this](int index) { transformationChosen(index); });
    connect(m_measure, &QComboBox::activated, this, [this](int index) { measureChosen(index); });
    connect(m_calculate, &QPushButton::clicked, this, [this] { calculateClicked(); });
    connect(m_fromFile, &QPushButton::clicked, this, [this] { fromFileClicked(); });
    connect(m_saveToFile, &QPushButton::clicked, this, [this] { saveToFileClicked(); });
    layout->addWidget(measures);

    auto* function = formGroup(this, "GroupBox6", QStringLiteral(" Regression Function "));
    auto* functionRow = new QHBoxLayout(function);
    m_createFunction = formButton(function, "Button6", QStringLiteral("Create function"));
    m_compileFunction = formButton(function, "Button7", QStringLiteral("Compile function"));
    functionRow->addWidget(m_createFunction);
    functionRow->addWidget(m_compileFunction);
    connect(m_createFunction, &QPushButton::clicked, this, [this] { createFunctionClicked(); });
    connect(m_compileFunction, &QPushButton::clicked, this, [this] { compileFunctionClicked(); });
    layout->addWidget(function);

    auto* listing = formGroup(this, "GroupBox7", QStringLiteral(" Listing of Created Regression Function  "));
    auto* listingBox = new QVBoxLayout(listing);
    m_listing = new QPlainTextEdit(listing);
    m_listing->setObjectName(QStringLiteral("Memo1"));
    m_listing->setLineWrapMode(QPlainTextEdit::NoWrap);
    listingBox->addWidget(m_listing);
    // The stretch factor of 1 gives spare window height to the listing, while the other groups are
    // added without one.
    layout->addWidget(listing, 1);

    auto* results = formGroup(this, "GroupBox8", QStringLiteral(" Calculation "));
    auto* resultRow = new QHBoxLayout(results);
    m_run = formButton(results, "Button8", QStringLiteral("Run"));
    m_list = formButton(results, "Button9", QStringLiteral("List"));
    m_printList = formButton(results, "Button10", QStringLiteral("PrintList"));
    m_plotsResid = formButton(results, "Button11", QStringLiteral("Plots Resid"));
    m_plotNlm = formButton(results, "Button12", QStringLiteral("Plot NLM"));
    m_implCurve = formButton(results, "Button13", QStringLiteral("ImplCurve NLM"));
    for (QPushButton* b : {m_run, m_list, m_printList, m_plotsResid, m_plotNlm, m_implCurve})
        resultRow->addWidget(b);
    connect(m_run, &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_list, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_printList, &QPushButton::clicked, this, [this] { printListClicked(); });
    connect(m_plotsResid, &QPushButton::clicked, this, [this] { plotsResidClicked(); });
    connect(m_plotNlm, &QPushButton::clicked, this, [this] { plotNlmClicked(); });
    connect(m_implCurve, &QPushButton::clicked, this, [this] { implCurveClicked(); });
    layout->addWidget(results);
}

QString TNoLinMap::instruction() const {
    return m_instruction->text();
}

void TNoLinMap::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

QString TNoLinMap::classFolder() const {
    return asFolder(joinPath(m_args.progDir, QStringLiteral("Data"), kClassFolder));
}

QString TNoLinMap::compileFolder() const {
    return userfn::compileFolder(m_args.progDir);
}

// Copies the two facts that derive from other members before asking mapControls(), so m_sourceFile
// and m_state.modelReady must be assigned before the call. The remaining facts (printing, loaded
// from file, written results) are set by the constructor and the handlers. A changed fact does not
// show on the buttons until the next call.
void TNoLinMap::setStep(MapStep step) {
    m_step = step;
    m_facts.sourceLoaded = !m_sourceFile.isEmpty();
    m_facts.modelReady = m_state.modelReady;
    const MapControls c = mapControls(step, m_facts);
    m_driveVector->setEnabled(c.driveVector);
    m_drivePath->setEnabled(c.driveVector);
    m_transformation->setEnabled(c.transformList);
    m_measure->setEnabled(c.measureList);
    // The exponent field is hidden as well as disabled outside the steps that need it; its text is
    // kept, so calculateClicked() can still read it.
    m_exponent->setVisible(c.exponent);
    m_exponent->setEnabled(c.exponent);
    m_calculate->setEnabled(c.calculate);
    m_fromFile->setEnabled(c.fromFile);
    m_saveToFile->setEnabled(c.saveToFile);
    m_createFunction->setEnabled(c.createFunction);
    m_compileFunction->setEnabled(c.compileFunction);
    m_run->setEnabled(c.run);
    m_list->setEnabled(c.list);
    m_printList->setEnabled(c.printList);
    m_plotsResid->setEnabled(c.plotsResid);
    m_plotNlm->setEnabled(c.map);
    m_implCurve->setEnabled(c.map);
}

// Shows the error texts in order, then closes the window if the result asks for it. reject()
// returns to this method, so a handler that must not go on has to test the returned value.
bool TNoLinMap::report(const MapStepResult& r) {
    for (const QString& text : r.errors)
        showError(text);
    if (r.closeWindow) reject();
    return r.ok();
}

bool TNoLinMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_exponent) {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key) {
            // A disabled or hidden field gets no keys, so this path matters only while setStep()
            // offers the exponent. Esc is swallowed on press and on release; otherwise the dialog
            // would take it as a cancel.
            const int k = static_cast<QKeyEvent*>(event)->key();
            // The exponent field has no Esc.
            if (k == Qt::Key_Escape) return true;
            // The entry counts on release of the key, so it is taken once even if the held key
            // repeats its presses. Other keys go on to the base class and the field.
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && event->type() == QEvent::KeyRelease) {
                exponentEntered();
                return true;
            }
        }
    }
    return HandBackDialog::eventFilter(watched, event);
}

void TNoLinMap::sourceMatrixClicked() {
    FileDialogRequest request;
    request.title = QStringLiteral("Source Matrix");
    request.filters = {QStringLiteral("Vexa (*.dat)"), QStringLiteral("All (*)")};
    request.folder = classFolder();
    request.fileName = m_sourceFile;
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    TextTable grid, lines;
    // A file that fails to read leaves the loaded matrix and its name as they
    // were (the reader has said why).
    if (!ReadMatrixFile(path, grid, lines).ok) return;
    // A new matrix: what was made from the old one goes. (A cancelled dialog
    // or an unreadable file changes nothing.)
    m_transformation->clear();
    // An empty measure list also keeps a measure of the old matrix from being picked before a
    // transformation has been chosen for the new one.
    m_measure->clear();
    m_listing->clear();
    m_gauge->setValue(0);
    // While this flag is set, transformationChosen() and measureChosen() ignore the user, so it
    // has to be cleared before new choices can be made.
    m_facts.loadedFromFile = false;
    const MapStepResult r = acceptSourceMatrix(m_state, std::move(grid));
    // Assigned before setStep() below, which derives sourceLoaded from this name being non-empty.
    m_sourceFile = path;
    m_sourcePath->setText(path);
    if (!report(r)) return;
    setWindowTitle(QStringLiteral("Non Linear Mapping, File: ") + path);
    // The drive vector assigns roles for the previous matrix, so its name goes too and has to be
    // selected again.
    m_driveVectorFile.clear();
    m_drivePath->clear();
    setInstruction(QStringLiteral(" Select drive vector "));
    setStep(MapStep::SourceLoaded);
}

void TNoLinMap::driveVectorClicked() {
    // The search uses the column count of the loaded matrix. Finding nothing gives only a warning:
    // the file dialog still opens, and the user may pick a vector there.
    const DriveVectorCandidates candidates = collectDriveVectors(
        m_args.progDir, driveVectorLibrary(m_args.progDir, kClassFolder), m_state.data.colCount());
    if (!candidates.found) showWarning(QStringLiteral("Drive vector not found in connected RidVec library "));
    FileDialogRequest request;
    request.title = QStringLiteral("Drive vector");
    request.filters = {QStringLiteral("Drive vector (*.riv)")};
    request.folder = candidates.workFolder;
    request.defaultSuffix = QStringLiteral("riv");
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) return;
    // The chosen name is read from the window's own library folder.
    const QString path = resolveCaseInsensitive(
        joinPath(classFolder(), QStringLiteral("RidVec"), QFileInfo(chosen).fileName()));
    TextTable roles;
    if (!ReadDriveVectorFile(path, roles).ok) return;
    // A new drive vector: the distances and the model are made again. (A
    // cancelled dialog or an unreadable file changes nothing.)
    m_gauge->setValue(0);
    // Cleared before setStep(), which copies it into the facts; in the other order the buttons
    // would still be set for the old model.
    m_state.modelReady = false;
    m_facts.loadedFromFile = false;
    setStep(MapStep::SourceLoaded);
    m_driveVectorFile = path;
    m_drivePath->setText(path);
    // If the vector is refused, the window stays at SourceLoaded and no transformation is offered.
    // Its path has already been stored and shown by then.
    if (!report(acceptDriveVector(m_state, std::move(roles)))) return;
    offerTransformations();
}

// Starts the choices over, both after a new drive vector and after a calculation that stored
// nothing. The group is shown explicitly because fromFileClicked() may have hidden it.
void TNoLinMap::offerTransformations() {
    m_transformGroup->show();
    m_transformation->clear();
    m_transformation->addItems({QStringLiteral("None"), QStringLiteral("Standardiazation"),
                                QStringLiteral("Subtracting of Mean"), QStringLiteral("Dividing by StDev")});
    m_transformation->setCurrentIndex(0);
    m_measure->clear();
    m_gauge->setValue(0);
    setInstruction(QStringLiteral(" Select transformation of data "));
    setStep(MapStep::TransformChoice);
}

void TNoLinMap::transformationChosen(int index) {
    // After "From file" the list holds the stored setting, which stays.
    if (m_facts.loadedFromFile || m_step != MapStep::TransformChoice || index < 0 || index > 3) return;
    // Codes start at 1: "None" at index 0 becomes 1 and "Dividing by StDev" at index 3 becomes 4.
    // The value 0 stays free and means no transformation to list in fromFileClicked(). Entries
    // must not be reordered without changing the codes.
    m_chosenTransformation = index + 1;
    m_measure->clear();
    m_measure->addItems({QStringLiteral("Euclidean distance"), QStringLiteral("Hamminig distance"),
                         QStringLiteral("Minkowski distance")});
    m_measure->setCurrentIndex(0);
    setInstruction(QStringLiteral(" Select scale "));
    // Leaves TransformChoice, so a second pick in the transformation list is ignored until
    // offerTransformations() runs again.
    setStep(MapStep::MeasureChoice);
}

void TNoLinMap::measureChosen(int index) {
    if (m_facts.loadedFromFile || m_step != MapStep::MeasureChoice || index < 0 || index > 2) return;
    // The list position plus one is compared with MapMinkowski and handed to calculateDistances(),
    // so the order of the entries must agree with the measure constants.
    m_chosenMeasure = index + 1;
    if (m_chosenMeasure == MapMinkowski) {
        setInstruction(QStringLiteral(" Set exponent of Minkowski distance and enter "));
        setStep(MapStep::ExponentEntry);
        // Comes after setStep(), which shows and enables the field; a disabled widget does not
        // accept the focus.
        m_exponent->setFocus();
        return;
    }
    setInstruction(QStringLiteral(" Calculate matrix of similarity "));
    setStep(MapStep::CalculateReady);
}

// The text is not checked here. calculateDistances() receives it later, and a bad exponent brings
// the window back to ExponentEntry.
void TNoLinMap::exponentEntered() {
    if (m_step != MapStep::ExponentEntry) return;
    setInstruction(QStringLiteral(" Calculate matrix of similarity "));
    setStep(MapStep::CalculateReady);
}

void TNoLinMap::calculateClicked() {
    if (m_step != MapStep::CalculateReady) return;
    BusyGuard busy;
    m_exponent->hide();
    m_saveToFile->setEnabled(false);
    m_gauge->setValue(0);
    // The gauge follows the objects of the distance pass: red.
    setGaugeColour(m_gauge, "red");
    const QString exponent = m_exponent->text();
    const MapStepResult r = calculateDistances(m_state, m_chosenTransformation, m_chosenMeasure, exponent,
                                               [this](int position, int maximum) {
                                                   // A maximum of 0 would give the range 0 to 0, which
                                                   // QProgressBar shows as a busy indicator instead of
                                                   // a position.
                                                   m_gauge->setMaximum(std::max(maximum, 1));
                                                   m_gauge->setValue(position);
                                               });
    // Too few rows is reported as an error although the distances were stored, so it follows the
    // path of success below. A result that is not ok must carry at least one text, since front()
    // needs a non-empty list.
    const bool stored = r.ok() || r.errors.front() == kTooFewRowsText;
    report(r);
    if (!stored) {
        // Nothing was stored: the exponent, or the transformation, is chosen again.
        if (r.errors.front() == kBadExponentText) {
            setInstruction(QStringLiteral(" Set exponent of Minkowski distance and enter "));
            setStep(MapStep::ExponentEntry);
            m_exponent->setFocus();
        } else {
            // With any error other than the exponent, the cause may lie in the transformation, so
            // the choices start again from there; the measure has to be picked again as well.
            offerTransformations();
        }
        return;
    }
    m_facts.loadedFromFile = false;
    m_gauge->setValue(m_gauge->maximum());
    // After too few rows the distances exist, but a model need not. The instruction to go on is
    // therefore given only for a ready model, while the step advances in both cases.
    if (m_state.modelReady)
        setInstruction(QStringLiteral(" Click on Save to file or create regression function "));
    setStep(MapStep::DistancesReady);
}

FileDialogRequest TNoLinMap::similarityRequest(const QString& title) const {
    FileDialogRequest request;
    request.title = title;
    request.filters = {QStringLiteral("Matrix of similarity (*.sim)"), QStringLiteral("All (*)")};
    // Joined without a separator, so classFolder() must end with one. Saving and loading share
    // this request, and the last similarity file used by either is proposed again.
    request.folder = classFolder() + QStringLiteral("MatSim/");
    request.fileName = m_similarityFile;
    request.defaultSuffix = QStringLiteral("sim");
    return request;
}

void TNoLinMap::saveToFileClicked() {
    const FileDialogRequest request =
        similarityRequest(QStringLiteral("Saving of matrix of similarity or create regression function"));
    const QString path = ui().saveFileName(request);
    if (path.isEmpty()) return;
    m_similarityFile = path;
    BusyGuard busy;
    // An empty string means success. The step stays as it is, so the regression function can be
    // created with or without saving.
    const QString error = saveSimilarity(m_state, path, m_sourceFile, m_driveVectorFile);
    if (!error.isEmpty()) showError(error);
}

void TNoLinMap::fromFileClicked() {
    const FileDialogRequest request = similarityRequest(QStringLiteral("Matrix of Similarity"));
    const QString path = ui().openFileName(request);
    // A cancelled dialog changes nothing.
    if (path.isEmpty()) return;
    m_similarityFile = path;
    MapLoadResult load;
    {
        // The inner block ends the guard before messages are shown, so the busy state covers only
        // the load itself.
        BusyGuard busy;
        load = loadSimilarity(m_state, path, m_args.progDir);
    }
    // On failure the names, lists and step on display are left alone; only the proposed similarity
    // file name has changed.
    if (!load.loaded) {
        report(load.messages);
        return;
    }
    m_listing->clear();
    // The source and drive vector names come from the loaded result, not from the dialog, so
    // titles, later saves and the run refer to the data behind the stored distances.
    m_sourceFile = load.sourcePath;
    m_sourcePath->setText(m_sourceFile);
    setWindowTitle(QStringLiteral("Non Linear Mapping, File: ") + m_sourceFile);
    m_driveVectorFile = load.drivePath;
    m_drivePath->setText(m_driveVectorFile);
    m_exponent->setText(m_state.exponentText);

    // The lists show the stored settings only; each entry carries its code.
    m_transformation->clear();
    m_transformation->setPlaceholderText(QStringLiteral("Input value HERE"));
    if (m_state.transformation != 0)
        m_transformation->addItem(transformationListName(m_state.transformation), m_state.transformation);
    // Without a current entry the combo box shows its placeholder, although the stored setting is
    // in the list.
    m_transformation->setCurrentIndex(-1);
    m_transformGroup->setVisible(load.hasMetricOrOrdinal && m_state.transformation != 0);
    m_measure->clear();
    m_measure->setPlaceholderText(QStringLiteral("Input values HERE"));
    m_measure->addItems(measureListNames(m_state.measure, m_state.ordinalMeasure));
    m_measure->setCurrentIndex(-1);
    // Set before setStep() so that mapControls() sees it. It also makes the two list handlers
    // return at once, which keeps the stored settings from being replaced by list positions.
    m_facts.loadedFromFile = true;
    m_gauge->setValue(m_gauge->maximum());
    // A successful load can still carry messages. The returned value is not tested, and the step
    // moves on to DistancesReady.
    report(load.messages);
    if (m_state.modelReady) setInstruction(QStringLiteral(" Create regression function "));
    setStep(MapStep::DistancesReady);
}

// The generated source goes to the listing as one text joined by line feeds.
// compileFunctionClicked() splits it at the same character, so the lines come back as they were.
void TNoLinMap::createFunctionClicked() {
    QStringList source;
    if (!report(createMappingFunction(m_state, compileFolder(), &source))) return;
    m_listing->setPlainText(source.join(QLatin1Char('\n')));
    setInstruction(QStringLiteral(" Compile regression function "));
    setStep(MapStep::FunctionCreated);
}

void TNoLinMap::compileFunctionClicked() {
    BusyGuard busy;
    // Takes back an earlier Compiled step before the new attempt. If the build fails, the window
    // remains at FunctionCreated and does not offer the run on the strength of the previous build.
    setStep(MapStep::FunctionCreated);
    // The lines are read from the listing, not from the generator, so changes typed there are part
    // of what is compiled.
    const QStringList lines = m_listing->toPlainText().split(QLatin1Char('\n'));
    const userfn::CompileResult r = compileMappingFunction(m_state, compileFolder(), lines, m_settings);
    if (r.built()) {
        setInstruction(QStringLiteral(" Press button Run "));
        setStep(MapStep::Compiled);
        return;
    }
    for (const QString& message : compileModelMessages(r, lines, kMapCompileFailedText))
        showError(message);
}

void TNoLinMap::runClicked() {
    // The results folder may hold files of an earlier run or of another
    // module: only what this run writes is offered.
    WrittenResults written;
    // Noting an empty set clears the three result facts, and the following setStep() carries that
    // to the buttons.
    noteWrittenResults(written);
    setStep(MapStep::Optimising);
    {
        OptimiserInput in =
            mappingOptimiser(m_args.progDir, m_args.resultsDir, m_sourceFile, m_state.modelData,
                             m_state.modelRoles, m_state.explanatoryColumns);
        // Has to be built before the input is moved into the dialog below, because it asks the
        // input for the path of the model text. The last field, the time, is filled in later.
        MappingResultPaths paths{m_args.resultsPath(), in.modelTextPath(), m_sourceFile, {}};
        // The callback owns a copy of the paths and is mutable because it stamps the time when
        // results are written, not when the dialog opens. It also uses this window's m_state,
        // which outlives the dialog, a local of this block.
        in.writeResults = [this, paths](const FitOutcome& fit) mutable {
            paths.now = ui().now();
            return writeMappingResults(m_state, fit, paths);
        };
        OptimiserDialog dialog(std::move(in), m_services.modelBackend(m_args.progDir, m_settings), this);
        m_services.runOptimiser(dialog);
        // Copied out here because the session is reached through the dialog, which is destroyed at
        // the end of the block.
        written = dialog.session().writtenResults();
    }
    noteWrittenResults(written);
    setInstruction(written.files.isEmpty() ? QStringLiteral(" Press button Run ")
                                           : QStringLiteral(" Analyse results or repeat process or close "));
    // Reached even if no results were written; the facts noted just before tell mapControls()
    // which of the results exist.
    setStep(MapStep::Analysed);
}

// Records what the last run wrote, file by file, so one missing plot does not affect the others.
// Only facts change here; setStep() must follow to update the buttons.
void TNoLinMap::noteWrittenResults(const WrittenResults& written) {
    m_facts.reportWritten = written.wrote(kMappingReportFile);
    m_facts.fitPlotWritten = written.wrote(kMappingFitPlotFile);
    m_facts.mapWritten = written.wrote(kMappingMapFile);
}

void TNoLinMap::listClicked() {
    m_services.showResults(m_args);
}

void TNoLinMap::printListClicked() {
    m_services.printResults(m_args);
}

void TNoLinMap::plotsResidClicked() {
    m_services.plotResults(m_args, kMappingFitPlotFile);
}

void TNoLinMap::plotNlmClicked() {
    m_services.plotResults(m_args, kMappingMapFile);
}

void TNoLinMap::implCurveClicked() {
    int col = 1;
    // Takes the full path of the map file, whereas plotNlmClicked() passes only its name along
    // with the module arguments.
    m_services.implicitCurve(m_args, m_args.resultsPath() + kMappingMapFile, m_args.pointRow, col);
}

// Hands on the matrix held in m_state.data under the name of its source file. The distances and
// the fitted map are not part of it.
void TNoLinMap::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_state.data);
}

} // namespace tabulo::nonlinear
