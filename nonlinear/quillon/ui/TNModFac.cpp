/*
 * Drives factor modelling as a chain of steps: load a matrix, choose a drive vector, form the
 * basic matrix and its loadings, choose the number of factors, create and compile the model
 * function, then fit it. The click handlers share m_state, which holds the data and whatever each
 * step derives from it, and finish a step by calling setStep, which decides the enabled controls.
 * Going back to an earlier step moves the window back as well. Result buttons depend instead on
 * m_written, the record of the files the last run wrote.
 */
#include "nonlinear/quillon/ui/TNModFac.h"

#include "latent/core/DriveVectorLookup.h"
#include "nonlinear/optimiser/core/ModelSourceText.h"
#include "nonlinear/quillon/core/FactorResults.h"
#include "nonlinear/quillon/ui/TNFacDial.h"
#include "outside/ledgerly/Ledgerly.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tabulo::nonlinear {

// Takes over the services common to model windows by assigning the base part, then adds the data
// editor that only this window needs.
ModFacWindowServices defaultModFacWindowServices() {
    ModFacWindowServices s;
    static_cast<ModelWindowServices&>(s) = defaultModelWindowServices();
    s.editData = [](const ModuleArgs& a, int& pointRow, int& pointCol) {
        unsigned char modified = 0;
        // The UTF-8 buffers are temporaries that live until the call returns, so their pointers
        // are valid only during it. The point and the modified flag come back through the
        // pointers.
        EditaceDat(a.helpFile.toUtf8().constData(), a.progDir.toUtf8().constData(),
                   a.resultsDir.toUtf8().constData(), a.presentDir.toUtf8().constData(), &pointRow, &pointCol,
                   a.canPrint ? 1 : 0, &modified);
        return modified != 0;
    };
    return s;
}

TNModFac::TNModFac(const ModuleArgs& args, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_services(defaultModFacWindowServices()),
      m_settings(userfn::UserFunctionSettings::load()) {
    // The controls must exist first: setInstruction, setStep and the focus call all dereference
    // widgets created here.
    buildControls();
    setInstruction(QStringLiteral(" Select source matrix "));
    setStep(ModFacStep::Start);
    m_sourceMatrix->setFocus();
}

// Creates the widgets once and connects them; later code only fills, shows, hides and enables
// them. The enabled state at opening comes from the constructor's setStep call, not from here.
void TNModFac::buildControls() {
    setWindowTitle(QStringLiteral("NModFac"));
    setHelpContext(this, kHelpContext);
    maximizeWindow(*this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFF, 0xAA)); // 11206587 as a Delphi colour
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    setFont(f);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default otherwise, and Enter in one of the path
        // fields would then press a button.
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

    auto* layout = new QVBoxLayout(this);

    auto* instructions = group("GroupBox1", " Inctructions ");
    auto* instructionRow = new QHBoxLayout(instructions);
    m_instruction = new QLabel(instructions);
    m_instruction->setObjectName(QStringLiteral("Label1"));
    m_close = button("BitBtn1", "Close");
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    instructionRow->addWidget(m_instruction, 1);
    instructionRow->addWidget(m_close);
    layout->addWidget(instructions);

    auto* input = group("GroupBox2", " Data Input ");
    auto* inputGrid = new QGridLayout(input);
    m_sourceMatrix = button("Button1", "Source matrix X, XY");
    m_sourcePath = edit("Edit1");
    m_driveVector = button("Button2", "Drive vector");
    m_drivePath = edit("Edit2");
    inputGrid->addWidget(m_sourceMatrix, 0, 0);
    inputGrid->addWidget(m_sourcePath, 0, 1);
    inputGrid->addWidget(m_driveVector, 1, 0);
    inputGrid->addWidget(m_drivePath, 1, 1);
    connect(m_sourceMatrix, &QPushButton::clicked, this, [this] { sourceMatrixClicked(); });
    connect(m_driveVector, &QPushButton::clicked, this, [this] { driveVectorClicked(); });
    layout->addWidget(input);

    m_basicGroup = group("GroupBox3", " Basic and Factor Matrixs ");
    auto* basicRow = new QHBoxLayout(m_basicGroup);
    m_matrixType = new QComboBox(m_basicGroup);
    m_matrixType->setObjectName(QStringLiteral("ComboBox1"));
    m_calculation = button("Button3", "Calculation");
    m_gauge = new QProgressBar(m_basicGroup);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    basicRow->addWidget(m_matrixType, 1);
    basicRow->addWidget(m_calculation);
    basicRow->addWidget(m_gauge, 1);
    // activated is sent only when the user picks an entry, even the one already shown. Filling the
    // list or setting its index in code therefore does not choose a type.
    connect(m_matrixType, &QComboBox::activated, this, [this](int index) { matrixTypeChosen(index); });
    connect(m_calculation, &QPushButton::clicked, this, [this] { calculationClicked(); });
    layout->addWidget(m_basicGroup);

    m_factorGroup = group("GroupBox4", " Regression Function ");
    auto* factorRow = new QHBoxLayout(m_factorGroup);
    m_factorButtons = new QButtonGroup(this);
    // The button's id is the number of factors, so idClicked passes that number straight to
    // factorsChosen. Index 0 of m_factors is not filled.
    for (int k = 1; k <= 5; ++k) {
        m_factors[k] = new QRadioButton(QString::number(k), m_factorGroup);
        m_factors[k]->setObjectName(QStringLiteral("RadioButton%1").arg(k));
        m_factorButtons->addButton(m_factors[k], k);
        factorRow->addWidget(m_factors[k]);
    }
    // idClicked answers to clicks, not to setChecked, so clearing or setting the buttons in code
    // does not start factorsChosen.
    connect(m_factorButtons, &QButtonGroup::idClicked, this, [this](int k) { factorsChosen(k); });
    m_ledgerly = button("Button4", "Ledgerly");
    m_createFunction = button("Button6", "Create  function");
    m_compileFunction = button("Button7", "Compile function");
    factorRow->addWidget(m_ledgerly);
    factorRow->addWidget(m_createFunction);
    factorRow->addWidget(m_compileFunction);
    connect(m_ledgerly, &QPushButton::clicked, this, [this] { ledgerlyClicked(); });
    connect(m_createFunction, &QPushButton::clicked, this, [this] { createFunctionClicked(); });
    connect(m_compileFunction, &QPushButton::clicked, this, [this] { compileFunctionClicked(); });
    layout->addWidget(m_factorGroup);

    auto* listing = group("GroupBox5", " Listing of Created Regression Function  ");
    auto* listingBox = new QVBoxLayout(listing);
    m_listing = new QPlainTextEdit(listing);
    m_listing->setObjectName(QStringLiteral("Memo1"));
    m_listing->setLineWrapMode(QPlainTextEdit::NoWrap);
    listingBox->addWidget(m_listing);
    layout->addWidget(listing, 1);

    // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    auto* results = group("GroupBox6", " Calcul && Results ");
    auto* resultRow = new QHBoxLayout(results);
    m_run = button("Button8", "Run");
    m_list = button("Button9", "List");
    m_printList = button("Button10", "PrintList");
    m_plotsResid = button("Button11", "Plots Resid");
    m_plotsModFac = button("Button12", "Plots ModFac");
    m_implCurve = button("Button5", "ImplCurve ModFac");
    for (QPushButton* b : {m_run, m_list, m_printList, m_plotsResid, m_plotsModFac, m_implCurve}) {
        b->setEnabled(false);
        resultRow->addWidget(b);
    }
    connect(m_run, &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_list, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_printList, &QPushButton::clicked, this, [this] { printListClicked(); });
    connect(m_plotsResid, &QPushButton::clicked, this, [this] { plotsResidClicked(); });
    connect(m_plotsModFac, &QPushButton::clicked, this, [this] { plotsModFacClicked(); });
    connect(m_implCurve, &QPushButton::clicked, this, [this] { implCurveClicked(); });
    layout->addWidget(results);
}

QString TNModFac::instruction() const {
    return m_instruction->text();
}

void TNModFac::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

QString TNModFac::compileFolder() const {
    return userfn::compileFolder(m_args.progDir);
}

// Puts the window into a step. The input controls follow modFacControls for that step, while the
// result buttons follow m_written, so m_written must be up to date before the call and stepping
// back does not by itself turn those buttons off.
void TNModFac::setStep(ModFacStep step) {
    m_step = step;
    const ModFacControls c = modFacControls(step);
    m_matrixType->setEnabled(c.typeList);
    m_calculation->setEnabled(c.calculation);
    // Disabling the group disables what is in it as well, whatever the Ledgerly, create and
    // compile buttons are set to below.
    m_factorGroup->setEnabled(c.factorGroup);
    m_ledgerly->setEnabled(c.ledgerly);
    m_ledgerly->setVisible(!m_ledgerlyHidden);
    m_createFunction->setEnabled(c.createFunction);
    m_compileFunction->setEnabled(c.compileFunction);
    m_run->setEnabled(c.run);
    const bool report = m_written.wrote(kFactorReportFile);
    m_list->setEnabled(report);
    // Printing needs both the report file and permission to print; listing needs the file alone.
    m_printList->setEnabled(report && m_args.canPrint);
    m_plotsResid->setEnabled(m_written.wrote(kFactorFitPlotFile));
    m_plotsModFac->setEnabled(m_written.wrote(kFactorLoadingsPlotFile));
    // The implicit curve reads the same loadings plot file as the loadings plot, so both buttons
    // depend on it.
    m_implCurve->setEnabled(m_written.wrote(kFactorLoadingsPlotFile));
}

void TNModFac::clearFactorButtons() {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and restored after it.
    m_factorButtons->setExclusive(false);
    for (int k = 1; k <= 5; ++k)
        m_factors[k]->setChecked(false);
    m_factorButtons->setExclusive(true);
}

// Turns a step's result into a yes or no for the caller, after showing its message as a warning or
// an error. reject() closes the window but does not end the calling method, so callers must return
// at once on false.
bool TNModFac::report(const StepResult& r) {
    if (r.ok()) return true;
    if (r.warning)
        showWarning(r.message);
    else
        showError(r.message);
    if (r.closeWindow) reject();
    return false;
}

void TNModFac::sourceMatrixClicked() {
    // Nothing is changed until a file has been chosen and read.
    FileDialogRequest request;
    request.title = QStringLiteral("Source Matrix");
    request.filters = {QStringLiteral("Vexa (*.dat)"), QStringLiteral("All (*)")};
    request.folder = m_args.modulePath();
    request.fileName = m_sourceFile;
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    TextTable grid, lines;
    // A file that fails to read leaves the loaded matrix and its name as they
    // were (the reader has said why), so the hand-back never puts the old
    // matrix under the new name.
    if (!ReadMatrixFile(path, grid, lines).ok) return;
    // A new matrix: what was made from the old one goes. (A cancelled dialog
    // or an unreadable file changes nothing.)
    m_matrixType->clear();
    m_listing->clear();
    // A ready correlation matrix hides this group; a new source may need it again.
    m_basicGroup->show();
    m_gauge->setValue(0);
    // Replacing the whole state drops the roles, loadings and model of the old matrix together, so
    // none of them can be combined with the new data.
    m_state = FactorModelState();
    m_state.data = std::move(grid);
    m_sourceFile = path;
    // Both names start equal. An edit in Ledgerly can change m_dataName, which goes to the
    // optimiser, while m_sourceFile stays the name used for the hand-back.
    m_dataName = path;
    m_sourcePath->setText(path);
    setWindowTitle(QStringLiteral("Modelling of Factors, File: ") + path);
    m_driveVectorFile.clear();
    m_drivePath->clear();
    clearFactorButtons();
    setInstruction(QStringLiteral(" Select drive vector "));
    setStep(ModFacStep::SourceLoaded);
}

// Reads the roles of the data columns and decides the route: a ready correlation matrix goes
// straight to the loadings, other data to the choice of matrix type. Finding no candidates gives
// only a warning, and the file dialog still opens.
void TNModFac::driveVectorClicked() {
    const latent::DriveVectorCandidates candidates = latent::collectDriveVectors(
        m_args.progDir, latent::driveVectorLibrary(m_args.progDir, m_args.moduleFolder),
        m_state.data.colCount());
    if (!candidates.found) showWarning(QStringLiteral("Drive vector not found in connected RidVec library "));
    FileDialogRequest request;
    request.title = QStringLiteral("Drive vector");
    request.filters = {QStringLiteral("Drive vector (*.riv)")};
    request.folder = candidates.workFolder;
    request.fileName = m_driveVectorFile;
    request.defaultSuffix = QStringLiteral("riv");
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) return;
    // The chosen name is read from the module's own library folder.
    const QString path =
        resolveCaseInsensitive(joinPath(m_args.progDir, QStringLiteral("Data"), m_args.moduleFolder,
                                        QStringLiteral("RidVec"), QFileInfo(chosen).fileName()));
    TextTable roles;
    if (!ReadDriveVectorFile(path, roles).ok) return;
    // A new drive vector: the basic matrix and the model are made again.
    // (A cancelled dialog or an unreadable file changes nothing.)
    m_listing->clear();
    m_gauge->setValue(0);
    // The step goes back before the new vector is checked, so one that is refused leaves the
    // window at SourceLoaded and not at a later step.
    setStep(ModFacStep::SourceLoaded);
    m_driveVectorFile = path;
    m_drivePath->setText(path);
    // The drive vector has one row for each data column: a matrix of 8 columns needs exactly 8
    // rows. On a mismatch m_state keeps the roles it had.
    if (roles.rowCount() != m_state.data.colCount()) {
        showError(kColumnsDisagreeText);
        return;
    }
    m_state.roles = std::move(roles);
    // Missing cells in the model's data cannot be mended in this window, so it closes after the
    // warning.
    if (!modelCellsComplete(m_state.data, m_state.roles)) {
        showWarning(kNotCompleteText);
        reject();
        return;
    }
    // Data that already are a correlation matrix need neither a type nor a calculation, so the
    // group for both is hidden and the loadings are taken directly.
    if (isReadyCorrelationMatrix(m_state.data, m_state.roles)) {
        BusyGuard busy;
        m_basicGroup->hide();
        clearFactorButtons();
        // Has no effect by itself; setStep applies it to the button.
        m_ledgerlyHidden = true;
        if (!report(takeReadyCorrelation(m_state))) return;
        loadingsShown();
        setStep(ModFacStep::LoadingsReady);
        return;
    }
    m_matrixType->clear();
    // The order is fixed, because matrixTypeChosen casts the index plus one to BasicMatrixType:
    // "Correlation matrix" at index 2 becomes the value 3. A reordered list would compute another
    // matrix than the one named.
    m_matrixType->addItems({QStringLiteral("Xtrans*X"), QStringLiteral("Covariance matrix"),
                            QStringLiteral("Correlation matrix"),
                            QStringLiteral("Partial correlation matrix")});
    m_matrixType->setCurrentIndex(0);
    setInstruction(QStringLiteral(" Select type of matrix "));
    setStep(ModFacStep::TypeChoice);
}

void TNModFac::matrixTypeChosen(int index) {
    // An index of -1 means no entry, and anything above 3 has no matching type; both are ignored
    // before the cast.
    if (index < 0 || index > 3) return;
    m_state.type = static_cast<BasicMatrixType>(index + 1);
    clearFactorButtons();
    m_listing->clear();
    setInstruction(QStringLiteral(" Click on Calculate "));
    setStep(ModFacStep::TypeChosen);
}

// Forms the basic matrix of the chosen type from m_state. The factor choice and the listing are
// cleared first because they belong to the previous loadings.
void TNModFac::calculationClicked() {
    BusyGuard busy;
    clearFactorButtons();
    m_listing->clear();
    m_gauge->setValue(0);
    const StepResult r = calculateBasicMatrix(m_state, m_state.type);
    // On failure the window returns to the choice of type, unless report() has already closed it.
    if (!report(r)) {
        // Nothing later runs on a basic matrix that could not be formed.
        if (!r.closeWindow) setStep(ModFacStep::TypeChoice);
        return;
    }
    loadingsShown();
    setInstruction(
        QStringLiteral(" Modify by Ledgerly or select number of factors and create regression function "));
    setStep(ModFacStep::LoadingsReady);
}

// Only moves the gauge to its end. Both routes to the loadings, the calculation and the ready
// correlation matrix, come through here.
void TNModFac::loadingsShown() {
    m_gauge->setValue(100);
}

void TNModFac::factorsChosen(int factors) {
    // Compares steps by their numeric values, so the declared order of ModFacStep matters: a step
    // placed after LoadingsReady counts as having loadings.
    if (static_cast<int>(m_step) < static_cast<int>(ModFacStep::LoadingsReady)) return;
    m_listing->clear();
    chooseFactors(m_state, factors);
    // A click has already checked the button; this keeps it in step when the method is called
    // directly, and it does not raise idClicked again.
    m_factors[factors]->setChecked(true);
    setStep(ModFacStep::FactorsChosen);
}

// Lends the loadings to the editor through the matrix hand-off: PutMatrix places them, GetMatrix
// fetches the edited ones. The point is taken back even when nothing was modified.
void TNModFac::ledgerlyClicked() {
    PutMatrix(m_args.progDir, m_dataName, m_state.loadings);
    int row = 1, col = 1;
    const bool modified = m_services.editData(m_args, row, col);
    m_args.pointRow = row;
    m_args.pointCol = col;
    // The state changes only if the editor reports a change, the user agrees and GetMatrix
    // succeeds; otherwise the loadings and their name stay as they were.
    if (modified && askYesNo(QStringLiteral("Replace data in matrix?"))) {
        QString name;
        TextTable edited;
        if (GetMatrix(name, m_args.progDir, edited)) {
            m_state.loadings = std::move(edited);
            m_dataName = name;
        }
    }
}

void TNModFac::createFunctionClicked() {
    QStringList source;
    // On failure the method leaves before the listing and the step are touched, so an earlier
    // listing remains.
    if (!report(createModelFunction(m_state, compileFolder(), &source))) return;
    m_listing->setPlainText(source.join(QLatin1Char('\n')));
    setInstruction(QStringLiteral(" Compile regression function "));
    setStep(ModFacStep::FunctionCreated);
}

void TNModFac::compileFunctionClicked() {
    BusyGuard busy;
    // Stepping back first means that a failed build leaves the window at FunctionCreated, even if
    // an earlier build had reached Compiled.
    setStep(ModFacStep::FunctionCreated);
    // The lines come from the listing as it stands, not from the text createFunctionClicked made,
    // so changes typed there are compiled. An empty listing gives one empty line.
    const QStringList lines = m_listing->toPlainText().split(QLatin1Char('\n'));
    const userfn::CompileResult r = compileModelFunction(m_state, compileFolder(), lines, m_settings);
    if (r.built()) {
        setInstruction(QStringLiteral(" Press button Run "));
        setStep(ModFacStep::Compiled);
        return;
    }
    for (const QString& message : compileModelMessages(r, lines, kCompileFailedText))
        showError(message);
}

void TNModFac::runClicked() {
    // The results folder may hold files of an earlier run or of another
    // module: only what this run writes is offered.
    m_written = WrittenResults();
    {
        // The dialog works on m_state by reference, so the results of the fit land in the window's
        // own state.
        TNFacDial dialog(m_args, m_state, m_dataName, m_services.modelBackend(m_args.progDir, m_settings),
                         this);
        m_services.runOptimiser(dialog);
        // The session belongs to the dialog, so its record is copied before the block ends and the
        // dialog is destroyed.
        m_written = dialog.session().writtenResults();
    }
    // An empty list means the run wrote nothing, for which the user is told to run again. The step
    // becomes Analysed in both cases, and setStep then enables only the buttons whose files were
    // written.
    setInstruction(m_written.files.isEmpty()
                       ? QStringLiteral(" Press button Run ")
                       : QStringLiteral(" Analyse results or repeat process or close "));
    setStep(ModFacStep::Analysed);
}

void TNModFac::listClicked() {
    m_services.showResults(m_args);
}

void TNModFac::printListClicked() {
    m_services.printResults(m_args);
}

void TNModFac::plotsResidClicked() {
    m_services.plotResults(m_args, kFactorFitPlotFile);
}

void TNModFac::plotsModFacClicked() {
    m_services.plotResults(m_args, kFactorLoadingsPlotFile);
}

void TNModFac::implCurveClicked() {
    // The rows of "ModFac.plt" are the data columns: the row inspected last
    // becomes the window's column.
    int row = 1, col = 1;
    m_services.implicitCurve(m_args, m_args.resultsPath() + kFactorLoadingsPlotFile, row, col);
    m_args.pointRow = 1;
    // If row 3 was inspected last, pointCol becomes 3; the column returned by the curve is not
    // used.
    m_args.pointCol = row;
}

// Returns the source data under the name they were loaded from, not under m_dataName, which may by
// then name a matrix edited in Ledgerly.
void TNModFac::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_state.data);
}

} // namespace tabulo::nonlinear
