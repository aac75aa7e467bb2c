// The factor-modelling window driven through the scripted UiServices: the
// step states from the source matrix to the compiled model, the ready
// correlation matrix, the incomplete matrix, the data manager and the entry
// point. The compiler is the stand-in of the compile-service tests.

#include "nonlinear/quillon/ui/TNModFac.h"
#include "nonlinear/optimiser/tests/EditedModelChecks.h"
#include "nonlinear/quillon/Quillon.h"
#include "nonlinear/quillon/tests/FactorModelReference.h"
#include "nonlinear/quillon/ui/TNFacDial.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// The file gives a title, the numbers of columns and rows, then each column as its name and its
// values, and last the row names; "#" closes a cell. Ones on the diagonal and equal halves
// elsewhere make it a correlation matrix already.
const QByteArray kCorrelation3 =
    "Correlations\r\n         3\r\n         3\r\n"
    "A                   \r\n         1#\r\n       0.5#\r\n       0.5#\r\n"
    "B                   \r\n       0.5#\r\n         1#\r\n       0.5#\r\n"
    "C                   \r\n       0.5#\r\n       0.5#\r\n         1#\r\n"
    "a                   #\r\nb                   #\r\nc                   #\r\n";
// A title, the number of columns, and a role with a name for each. Other tests reuse it for their
// own matrices, which works as long as their columns are called A, B and C.
const QByteArray kDrive3 = "x\r\n3\r\nx A\r\nx B\r\nx C\r\n";

// Each test gets a program folder of its own and drives the window by calling its click handlers.
// File dialogs and messages go through ui, where answers are queued beforehand and messages read
// afterwards, and controls() shows which steps the window allows at that moment.
class TNModFacTest : public ::testing::Test {
protected:
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        for (const char* folder : {"Data/ModFac/ridvec", "Data/Compile", "Data/PracRidVec", "Data/Results"})
            root.mkdir(QString::fromLatin1(folder));
        const QString pca = TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/");
        // The tests work on copies in the temporary folder, so the files of the package stay as
        // they are.
        QFile::copy(pca + QStringLiteral("Iris.dat"), root.path(QStringLiteral("Data/ModFac/Iris.dat")));
        QFile::copy(pca + QStringLiteral("ridvec/Iris.riv"),
                    root.path(QStringLiteral("Data/ModFac/ridvec/Iris.riv")));
        root.writeBytes(QStringLiteral("Data/ModFac/Corr3.dat"), kCorrelation3);
        root.writeBytes(QStringLiteral("Data/ModFac/ridvec/Corr3.riv"), kDrive3);
        args = ModuleArgs{QString(),
                          progDir,
                          QStringLiteral("Results"),
                          QStringLiteral("ModFac"),
                          QStringLiteral("Presentation"),
                          1,
                          1,
                          false};
        // The matrix hand-off is cleared, so that a window starts without a matrix left there by
        // something else.
        ClearHandoff(progDir);
        settings = userfn::UserFunctionSettings::load();
        settings.compilerPath =
            TempRoot::sourceDir() + QStringLiteral("/shared/userfn/tests/fixtures/fake-compiler.sh");
        // An ordinary data file serves as the library. That is enough for checks that Funkce.so
        // exists; the tests below that run the optimiser put a C++ backend in place of the
        // compiled model.
        qputenv("FAKE_LIBRARY", QFile::encodeName(root.path(QStringLiteral("Data/ModFac/Iris.dat"))));
    }
    // The variable belongs to the whole process and would otherwise be seen by later tests.
    void TearDown() override { qunsetenv("FAKE_LIBRARY"); }

    std::unique_ptr<TNModFac> window() {
        auto w = std::make_unique<TNModFac>(args);
        // Set before any step is taken, so that no compile in these tests reaches the installed
        // compiler.
        w->setUserFunctionSettings(settings);
        return w;
    }
    void loadSource(TNModFac& w, const QString& name) {
        // The click opens the file dialog and takes its answer at once, so the answer has to be
        // queued first.
        ui.openAnswers.push_back(progDir + QStringLiteral("Data/ModFac/") + name);
        w.sourceMatrixClicked();
    }
    void loadDriveVector(TNModFac& w, const QString& name) {
        // The vector is chosen from PracRidVec although SetUp writes it to ModFac/ridvec alone. It
        // is the window that puts it there, so the source matrix must be loaded before this is
        // called.
        ui.openAnswers.push_back(progDir + QStringLiteral("Data/PracRidVec/") + name);
        w.driveVectorClicked();
    }
    // Iris, its covariance matrix, one factor: the model created and compiled.
    void compiledModel(TNModFac& w) {
        // The order is that of the window's steps, each of which opens the way to the next; a step
        // left out would leave the later ones without their data.
        loadSource(w, QStringLiteral("Iris.dat"));
        loadDriveVector(w, QStringLiteral("Iris.riv"));
        w.matrixTypeChosen(2);
        w.calculationClicked();
        w.findChild<QRadioButton*>("RadioButton1")->click();
        w.createFunctionClicked();
        w.compileFunctionClicked();
    }
    // Enabled: type list, Calculation, factor group, Ledgerly, Create, Compile, Run.
    static std::string controls(TNModFac& w) {
        // One digit for each control, in the order above. "1011100" means that the type list, the
        // factor group, Ledgerly and Create can be used, while Calculation, Compile and Run
        // cannot.
        std::string s;
        for (const char* name :
             {"ComboBox1", "Button3", "GroupBox4", "Button4", "Button6", "Button7", "Button8"})
            s += w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled() ? '1' : '0';
        return s;
    }

    // It is not passed to the windows, yet receives what they ask and say. Its messages pile up
    // over a test, so a check of the whole list covers everything since the start or the last
    // clear.
    ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
    ModuleArgs args;
    userfn::UserFunctionSettings settings;
};

TEST_F(TNModFacTest, StepsFromSourceMatrixToCompiledModel) {
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NModFac"));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select source matrix "));
    EXPECT_EQ(controls(*w), "0000000");

    loadSource(*w, QStringLiteral("Iris.dat"));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Source Matrix"));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Modelling of Factors, File: ") + progDir + "Data/ModFac/Iris.dat");
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select drive vector "));
    EXPECT_EQ(controls(*w), "0000000");

    loadDriveVector(*w, QStringLiteral("Iris.riv"));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Drive vector"));
    EXPECT_EQ(ui.openRequests.back().filters, QStringList{QStringLiteral("Drive vector (*.riv)")});
    EXPECT_TRUE(QFile::exists(progDir + "Data/PracRidVec/Iris.riv"));
    EXPECT_EQ(w->driveVectorFile(), progDir + "Data/ModFac/ridvec/Iris.riv");
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select type of matrix "));
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentText(), QStringLiteral("Xtrans*X"));
    EXPECT_EQ(controls(*w), "1000000");

    w->matrixTypeChosen(2);
    EXPECT_EQ(w->instruction(), QStringLiteral(" Click on Calculate "));
    // Once a type is chosen the list itself is off, and Calculation is the one step left. The list
    // comes back after the calculation.
    EXPECT_EQ(controls(*w), "0100000");

    w->calculationClicked();
    // Four variables and the column of names.
    EXPECT_EQ(w->state().basic.colCount(), 5);
    EXPECT_EQ(
        w->instruction(),
        QStringLiteral(" Modify by Ledgerly or select number of factors and create regression function "));
    EXPECT_EQ(controls(*w), "1010000");

    w->findChild<QRadioButton*>("RadioButton1")->click();
    // One factor and the column of names.
    EXPECT_EQ(w->state().loadings.colCount(), 2);
    EXPECT_EQ(controls(*w), "1011100");

    w->createFunctionClicked();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Compile regression function "));
    EXPECT_EQ(controls(*w), "1011110");
    const QString listing = w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(listing.startsWith(QStringLiteral("library Funkce;\n")));
    EXPECT_TRUE(listing.contains(QStringLiteral("    if abs(p[4])>1 then NK:=False;")));

    w->compileFunctionClicked();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Press button Run "));
    EXPECT_EQ(controls(*w), "1011111");
    // One more than the 4 * 4 = 16 elements of the basic matrix.
    EXPECT_EQ(w->state().explanatoryColumns.size(), 17u);
    EXPECT_TRUE(QFile::exists(progDir + "Data/Compile/Funkce.so"));
    // The source is kept under two names, and both must hold the same bytes.
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/RegFce.txt")),
              root.readBytes(QStringLiteral("Data/Compile/Funkce.dpr")));
    EXPECT_TRUE(ui.messages.empty());

    // A missing compiler: its message, then the window's.
    settings.compilerPath = root.path(QStringLiteral("no-compiler"));
    w->setUserFunctionSettings(settings);
    w->compileFunctionClicked();
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("Missing DCC32.Exe"),
                           QStringLiteral("Error in source code of the optimized function")}));
    // The failed compile takes the window back one step and removes the library of the good
    // compile before it, so Run cannot start a model that no longer matches the source.
    EXPECT_EQ(w->step(), ModFacStep::FunctionCreated);
    EXPECT_FALSE(QFile::exists(progDir + "Data/Compile/Funkce.so"));

    // A new type of matrix: the later steps wait for its calculation.
    w->matrixTypeChosen(3);
    // Even Create and Compile, which were open a moment ago, are off: the function on hand was
    // made for the former type of matrix.
    EXPECT_EQ(controls(*w), "0100000");
    EXPECT_FALSE(w->findChild<QRadioButton*>("RadioButton1")->isChecked());
}

TEST_F(TNModFacTest, TheEditedModelIsCheckedAndItsCompileErrorsArePlaced) {
    auto w = window();
    compiledModel(*w);
    // The checks are common to the windows that let a model be edited; what is this window's own,
    // such as its error message, is passed in. They expect a model that has compiled already.
    fixtures::expectEditedModelCheckedAndErrorsPlaced(
        *w, settings, progDir, QStringLiteral("Error in source code of the optimized function"), ui);
}

TEST_F(TNModFacTest, RunOpensTheOptimiserAndOffersItsResults) {
    auto w = window();
    compiledModel(*w);
    ASSERT_EQ(w->step(), ModFacStep::Compiled);

    // The compiled model is the C++ one; the dialog is driven as a user would:
    // the stored start values, Levenberg-Marquardt, Close.
    QStringList calls;
    // The services are replaced before Run is clicked, since the window calls them during the run
    // and, for the plots and reports, from its buttons afterwards.
    ModFacWindowServices& s = w->services();
    // The backend is made when the run asks for it, so it sees the window's state at that moment
    // and not a copy from the time of this assignment.
    s.modelBackend = [&w](const QString&, const userfn::UserFunctionSettings&) {
        return std::make_unique<fixtures::FactorModelBackend>(w->state());
    };
    // This stands in for showing the dialog to a user, and goes through the whole session before
    // it returns. The title is recorded twice because opening the dialog changes it.
    s.runOptimiser = [&calls](OptimiserDialog& d) {
        calls << d.windowTitle();
        ASSERT_TRUE(d.openDialog());
        calls << d.windowTitle();
        d.initialParamClicked();
        d.runMethod(OptimiserMethod::LevenbergMarquardt);
        d.waitForMethod();
        d.reject();
    };
    s.showReport = [&calls](const QString&, const QString&, const QString& file) { calls << "show " + file; };
    s.printReport = [&calls](const QString&, const QString&, const QString& file) {
        calls << "print " + file;
    };
    // The point handed back differs in both row and column from the (1, 1) the window starts with,
    // so the checks below can tell which of the two it takes over.
    s.ploty = [&calls](const ModuleArgs&, const QString& file, int& row, int& col) {
        calls << "plot " + file;
        row = 4;
        col = 3;
    };
    s.implicitCurve = [&calls](const ModuleArgs&, const QString& file, int& row, int& col) {
        // The point is recorded as it comes in, before it is overwritten, to show where the window
        // lets the curve start.
        calls << "curve " + file + QStringLiteral(" %1 %2").arg(row).arg(col);
        row = 5;
        col = 2;
    };
    w->runClicked();
    EXPECT_EQ(calls, QStringList(
                         {"Modelling of Factors - Optimization",
                          "NonLinear Regression - Optimization, File: " + progDir + "Data/ModFac/Iris.dat"}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Analyse results or repeat process or close "));
    // Run again, or the results; a new model needs the factors chosen again.
    EXPECT_EQ(controls(*w), "1011001");
    for (const char* name : {"Button9", "Button11", "Button12"})
        EXPECT_TRUE(w->findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_FALSE(w->findChild<QPushButton*>("Button10")->isEnabled()); // PrintList: printing is off
    EXPECT_TRUE(w->findChild<QPushButton*>("Button5")->isEnabled());   // ImplCurve ModFac
    for (const char* file : {"TempResult.txt", "ModFac.plt", "ModFacOpt.plt", "ZalPar.par"})
        EXPECT_TRUE(QFile::exists(progDir + "Data/Results/" + file)) << file;

    // From here on the list holds just what the result buttons call.
    calls.clear();
    w->findChild<QPushButton*>("Button9")->click();
    w->findChild<QPushButton*>("Button11")->click();
    w->findChild<QPushButton*>("Button12")->click();
    const QString results = progDir + "Data/Results/";
    EXPECT_EQ(calls, QStringList({"show " + results + "TempResult.txt", "plot " + results + "ModFacOpt.plt",
                                  "plot " + results + "ModFac.plt"}));
    EXPECT_EQ(w->pointRow(), 4); // the plot window's row comes back, its column does not
    EXPECT_EQ(w->pointCol(), 1);
    // The implicit curve starts at (1, 1); the row it leaves (a data column of
    // "ModFac.plt") becomes the window's column, and its row 1.
    calls.clear();
    // The plot before left the window's row at 4, yet the curve must be given 1 1. It returns row
    // 5 and column 2; the 5 ends up as the window's column and the 2 is dropped.
    w->findChild<QPushButton*>("Button5")->click();
    EXPECT_EQ(calls, QStringList({"curve " + results + "ModFac.plt 1 1"}));
    EXPECT_EQ(w->pointRow(), 1);
    EXPECT_EQ(w->pointCol(), 5);

    w->findChild<QRadioButton*>("RadioButton1")->click();
    // Choosing the factors again opens Create and shuts Run until a new function has been created
    // and compiled.
    EXPECT_EQ(controls(*w), "1011100");
}

// The factor model with no finite value anywhere: every start lies inside
// the region where a user's model is NaN (a square root of a negative number).
class NoFiniteValueBackend : public fixtures::FactorModelBackend {
public:
    using FactorModelBackend::FactorModelBackend;
    // The base class runs first so that f gets its proper length; then the numbers are replaced by
    // NaN. Returning true matters: the evaluation counts as done, and the optimiser has to deal
    // with the values themselves and not with a reported failure.
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& v, bool wantF, QString* reason) override {
        FactorModelBackend::evaluate(p, v, wantF, reason);
        v.s = NAN;
        std::fill(v.f.begin(), v.f.end(), NAN);
        return true;
    }
};

TEST_F(TNModFacTest, ResultsAreOfferedOnlyWhenThisRunWroteThem) {
    auto w = window();
    compiledModel(*w);
    // An earlier non-linear mapping left its files in the results folder.
    const QString results = progDir + QStringLiteral("Data/Results/");
    // The text is one that no run here would write, so a file that still has it was not touched.
    const QByteArray stale = "PROGRAM NON LINEAR MAPPING\r\n";
    for (const char* file : {"TempResult.txt", "ModFac.plt", "ModFacOpt.plt"})
        root.writeBytes(QStringLiteral("Data/Results/") + QLatin1String(file), stale);

    // The backend below reads this flag at the start of each run, so the loop can switch between
    // the two models without setting the services again.
    bool finite = true;
    ModFacWindowServices& s = w->services();
    // The return type is spelled out because the two branches make pointers to different classes.
    s.modelBackend = [&](const QString&,
                         const userfn::UserFunctionSettings&) -> std::unique_ptr<ModelBackend> {
        if (finite) return std::make_unique<fixtures::FactorModelBackend>(w->state());
        return std::make_unique<NoFiniteValueBackend>(w->state());
    };
    // The stored start values, every method, Close.
    s.runOptimiser = [](OptimiserDialog& d) {
        ASSERT_TRUE(d.openDialog());
        d.initialParamClicked();
        // All three methods run in one session. Without a finite value each of them has its own
        // message, which gives the three texts, in this order, in the table below.
        for (const OptimiserMethod m :
             {OptimiserMethod::MonteCarlo, OptimiserMethod::Simplex, OptimiserMethod::LevenbergMarquardt}) {
            d.runMethod(m);
            d.waitForMethod();
        }
        d.reject();
    };
    const QString nothing =
        QStringLiteral("No parameters with a finite sum of squares were found from this start");
    // The order of the rows matters. The first must find the files of the earlier mapping, the
    // third needs those of a fit before it, and the last leaves a folder where ModFac.plt should
    // be, which would spoil any run after it.
    const struct {
        const char* name;
        bool finite;
        const char* folderInsteadOf; // a file that cannot be written
        QStringList messages;
        const char* offered; // List, Plots Resid, Plots ModFac, ImplCurve ModFac
        const char* instruction;
    } runs[] = {
        {"no finite value",
         false,
         nullptr,
         {nothing, nothing, QStringLiteral("Error in calculation of Hess matrix")},
         "0000",
         " Press button Run "},
        {"a fit", true, nullptr, {}, "1111", " Analyse results or repeat process or close "},
        // The files of the fit before are not this run's.
        {"no finite value after a fit",
         false,
         nullptr,
         {nothing, nothing, QStringLiteral("Error in calculation of Hess matrix")},
         "0000",
         " Press button Run "},
        // The report is written; the files after the one that failed are not.
        {"a fit whose loadings plot cannot be written",
         true,
         "ModFac.plt",
         {},
         "1000",
         " Analyse results or repeat process or close "},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        finite = run.finite;
        if (run.folderInsteadOf) {
            // A folder of the same name makes the file impossible to open for writing, whatever
            // rights the user has. The file of the earlier fit has to go first to make room for
            // it.
            QFile::remove(results + QLatin1String(run.folderInsteadOf));
            root.mkdir(QStringLiteral("Data/Results/") + QLatin1String(run.folderInsteadOf));
        }
        // Messages add up over the runs, and each row of the table lists just its own.
        ui.messages.clear();
        w->runClicked();
        if (run.folderInsteadOf)
            EXPECT_EQ(ui.messages.size(), 1u) << ui.messageTexts().join(" | ").toStdString();
        else
            EXPECT_EQ(ui.messageTexts(), run.messages);
        std::string offered;
        // The buttons are taken in the order of the "offered" digits: "1000" is the report alone,
        // with both plots and the curve off.
        for (const char* name : {"Button9", "Button11", "Button12", "Button5"})
            offered += w->findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
        EXPECT_EQ(offered, run.offered);
        EXPECT_EQ(w->instruction(), QString::fromLatin1(run.instruction));
        // Run again; a new model needs the factors chosen again.
        EXPECT_EQ(controls(*w), "1011001");
        // The row is recognised by its address, which works because the loop takes it by
        // reference. Later rows cannot be checked like this, as the second one writes the files
        // anew.
        if (&run == &runs[0]) {
            // Nothing was written over the files of the earlier mapping.
            for (const char* file : {"TempResult.txt", "ModFac.plt", "ModFacOpt.plt"})
                EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/") + QLatin1String(file)), stale)
                    << file;
        }
    }
}

TEST_F(TNModFacTest, CancelledFileDialogsKeepTheProgress) {
    auto w = window();
    compiledModel(*w);
    ASSERT_EQ(w->step(), ModFacStep::Compiled);
    const QString listing = w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    const QString instruction = w->instruction();
    // Both files have text where the number of columns should stand, so they exist and open but
    // cannot be read as a matrix or a drive vector.
    root.writeBytes(QStringLiteral("Data/ModFac/Bad.dat"), "title\r\nnot a count\r\n");
    root.writeBytes(QStringLiteral("Data/ModFac/ridvec/Bad.riv"), "x\r\nnot a count\r\n");

    // Cancelled, or a file that cannot be read: Run, the function and its listing stay.
    for (const QString& answer : {QString(), progDir + QStringLiteral("Data/ModFac/Bad.dat")}) {
        // An empty answer stands for a cancelled dialog; the second pass chooses the unreadable
        // file. The window must come out of both exactly as it went in.
        ui.openAnswers.push_back(answer);
        w->sourceMatrixClicked();
        EXPECT_EQ(controls(*w), "1011111");
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), listing);
        EXPECT_EQ(w->instruction(), instruction);
        // The list of types keeps its four entries, neither emptied nor filled twice.
        EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->count(), 4);
    }
    for (const QString& answer : {QString(), progDir + QStringLiteral("Data/PracRidVec/Bad.riv")}) {
        ui.openAnswers.push_back(answer);
        w->driveVectorClicked();
        EXPECT_EQ(controls(*w), "1011111");
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), listing);
        // The name must stay with the vector still in use and not move on to the one that was
        // refused.
        EXPECT_EQ(w->driveVectorFile(), progDir + "Data/ModFac/ridvec/Iris.riv");
    }
    EXPECT_TRUE(w->findChild<QRadioButton*>("RadioButton1")->isChecked());

    // A drive vector taken anew starts the basic matrix again.
    loadDriveVector(*w, QStringLiteral("Iris.riv"));
    // The same file is chosen again, yet the window goes back to the choice of type: a vector that
    // was read successfully counts as new whatever its name.
    EXPECT_EQ(controls(*w), "1000000");
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
}

TEST_F(TNModFacTest, FailedCalculationEnablesNoLaterStep) {
    auto w = window();
    // The third column is the sum of the first two: no partial correlations.
    const QByteArray collinear =
        "c\r\n         3\r\n         4\r\n"
        "A                   \r\n         1#\r\n         2#\r\n         4#\r\n         5#\r\n"
        "B                   \r\n         2#\r\n         1#\r\n         3#\r\n         7#\r\n"
        "C                   \r\n         3#\r\n         3#\r\n         7#\r\n        12#\r\n"
        "1                   #\r\n2                   #\r\n3                   #\r\n4                   "
        "#\r\n";
    // Row by row the columns give 1 + 2 = 3, 2 + 1 = 3, 4 + 3 = 7 and 5 + 7 = 12. The correlation
    // matrix of such data is singular, so it has no inverse.
    root.writeBytes(QStringLiteral("Data/ModFac/Sum.dat"), collinear);
    root.writeBytes(QStringLiteral("Data/ModFac/ridvec/Sum.riv"), kDrive3);
    loadSource(*w, QStringLiteral("Sum.dat"));
    loadDriveVector(*w, QStringLiteral("Sum.riv"));
    w->matrixTypeChosen(3);
    w->calculationClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Correlation matrix is not positive definite")});
    // The type list is open again, so another type can be tried without loading the files anew.
    EXPECT_EQ(controls(*w), "1000000");
    // No partly calculated matrix may stay behind for a later step to use.
    EXPECT_TRUE(w->state().basic.isEmpty());
}

TEST_F(TNModFacTest, ReadyCorrelationMatrixSkipsTheTypeAndHidesLedgerly) {
    auto w = window();
    loadSource(*w, QStringLiteral("Corr3.dat"));
    loadDriveVector(*w, QStringLiteral("Corr3.riv"));
    EXPECT_TRUE(ui.messages.empty());
    // Two clicks lead straight to the loadings: a matrix that is already one of correlations needs
    // neither a type nor a calculation.
    EXPECT_EQ(w->step(), ModFacStep::LoadingsReady);
    EXPECT_TRUE(w->findChild<QGroupBox*>("GroupBox3")->isHidden());
    EXPECT_TRUE(w->findChild<QPushButton*>("Button4")->isHidden());
    EXPECT_EQ(w->state().type, BasicMatrixType::None);
    EXPECT_EQ(w->state().loadings.cell(1, 0), QStringLiteral("2"));
    // The drive vector file has a small x for this column, while the state holds a capital one.
    EXPECT_EQ(w->state().roles.cell(1, 3), QStringLiteral("X"));
    // A new source shows the group again; Ledgerly stays hidden.
    loadSource(*w, QStringLiteral("Iris.dat"));
    EXPECT_FALSE(w->findChild<QGroupBox*>("GroupBox3")->isHidden());
    EXPECT_TRUE(w->findChild<QPushButton*>("Button4")->isHidden());
}

TEST_F(TNModFacTest, IncompleteMatrixWarnsOnceAndCloses) {
    QByteArray data = kCorrelation3;
    // The pattern fits the values of column B alone, 0.5, 1 and 0.5. The last two become blank
    // cells of the same width, so the file can still be read and just has gaps.
    data.replace("       0.5#\r\n         1#\r\n       0.5#", "       0.5#\r\n          #\r\n          #");
    root.writeBytes(QStringLiteral("Data/ModFac/Gap.dat"), data);
    root.writeBytes(QStringLiteral("Data/ModFac/ridvec/Gap.riv"), kDrive3);
    auto w = window();
    // The window is shown first because its closing is judged by isVisible below; one that was not
    // shown would pass that check anyway.
    w->show();
    loadSource(*w, QStringLiteral("Gap.dat"));
    loadDriveVector(*w, QStringLiteral("Gap.riv"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Source matrix is not complete")});
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(w->isVisible());
    QString name;
    TextTable handed;
    // Before closing, the window hands the matrix over under the name of its source file, so that
    // the gaps can be dealt with elsewhere. The four columns are the names and the three
    // variables.
    ASSERT_TRUE(GetMatrix(name, progDir, handed));
    EXPECT_EQ(name, progDir + "Data/ModFac/Gap.dat");
    EXPECT_EQ(handed.colCount(), 4);
}

TEST_F(TNModFacTest, UnreadableSourceKeepsTheLoadedMatrixAndItsName) {
    auto w = window();
    loadSource(*w, QStringLiteral("Iris.dat"));
    root.writeBytes(QStringLiteral("Data/ModFac/Bad.dat"), "title\r\nnot a count\r\n");
    loadSource(*w, QStringLiteral("Bad.dat"));
    EXPECT_EQ(w->sourceFile(), progDir + "Data/ModFac/Iris.dat");
    // The 150 cases of Iris and the heading row, so the earlier matrix is still complete after the
    // failed read.
    EXPECT_EQ(w->state().data.rowCount(), 151);
}

TEST_F(TNModFacTest, DataManagerChangesAreTakenOnlyWhenConfirmed) {
    auto w = window();
    loadSource(*w, QStringLiteral("Iris.dat"));
    loadDriveVector(*w, QStringLiteral("Iris.riv"));
    w->matrixTypeChosen(2);
    w->calculationClicked();
    w->findChild<QRadioButton*>("RadioButton2")->click();
    // A copy taken before the edit, for comparison after the answer No.
    const TextTable before = w->state().loadings;
    // This plays the data manager: it fetches the matrix the window handed over, changes one
    // loading, hands it back under another name and moves the point. Both clicks below go through
    // it.
    w->services().editData = [this](const ModuleArgs&, int& row, int& col) {
        QString name;
        TextTable t;
        GetMatrix(name, progDir, t);
        t.setCell(1, 1, QStringLiteral("-"));
        PutMatrix(progDir, QStringLiteral("edited"), t);
        row = 3;
        col = 2;
        return true;
    };
    // One answer for each click: the first edit is refused, the second accepted.
    ui.messageAnswers = {No, Yes};
    w->ledgerlyClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Replace data in matrix?")});
    EXPECT_EQ(w->state().loadings, before);
    // The point is taken over even though the data was refused; the question concerns the matrix
    // alone.
    EXPECT_EQ(w->pointRow(), 3);
    EXPECT_EQ(w->pointCol(), 2);
    w->ledgerlyClicked();
    EXPECT_EQ(w->state().loadings.cell(1, 1), QStringLiteral("-"));
    // The name comes over together with the accepted data.
    EXPECT_EQ(w->dataName(), QStringLiteral("edited"));
}

TEST_F(TNModFacTest, EntryPointShowsTheWindowAndWritesThePointBack) {
    // The point differs from (1, 1), so a window that fell back to its own start would be noticed.
    // The context begins at -1 to show whether the callback ran.
    int row = 6, col = 2, context = -1;
    // This has to be set up before the call below, which does not return until its modal window is
    // closed.
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
    PrgModFac("", progDir.toUtf8().constData(), "Results", "ModFac", "Presentation", &row, &col, 1);
    // If no window appeared, the title and context below would have nothing to say, so the test
    // stops here.
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("NModFac"));
    EXPECT_EQ(context, 9550);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 2);
    // The name starts as something else, so the empty one checked below must come from GetMatrix.
    // With no source loaded, the window still leaves a matrix that can be fetched, but without a
    // name.
    QString name = QStringLiteral("x");
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir, table));
    EXPECT_EQ(name, QString());
}

} // namespace
