// The non-linear-mapping window driven through the scripted UiServices: the
// step states from the source matrix to the compiled model, the limits that
// close the window or keep "Create function" off, "From file" and a
// cancelled "From file", and the entry point. The compiler is the stand-in
// of the compile-service tests.

#include "nonlinear/dunmere/ui/TNoLinMap.h"
#include "nonlinear/dunmere/Dunmere.h"
#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/dunmere/tests/MapFixtures.h"
#include "nonlinear/optimiser/tests/EditedModelChecks.h"
#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// A matrix of `n` objects with one column, its values 1, 2, 4, ...
QByteArray column(int n) {
    // The counts of columns and objects stand in fields of 10 characters. The values are squares,
    // so with one column objects 1 and 3 lie 9 - 1 = 8 apart.
    QByteArray bytes = "Column\r\n         1\r\n" + QByteArray::number(n).rightJustified(10) + "\r\nA\r\n";
    for (int i = 1; i <= n; ++i)
        bytes += QByteArray::number(i * i).rightJustified(10) + "#\r\n";
    // The object names follow after all the values, in fields of 20 characters.
    for (int i = 1; i <= n; ++i)
        bytes += ("o" + QByteArray::number(i)).leftJustified(20) + "#\r\n";
    return bytes;
}

// D as read back from a similarity file: 10 characters per value.
void expectSameDistances(const TextTable& read, const TextTable& calculated) {
    // A failed ASSERT leaves just this helper and not the calling test, but it keeps the loops
    // from reading tables of different size.
    ASSERT_EQ(read.rowCount(), calculated.rowCount());
    // Row and column 0 hold names, so the numbers start at 1. The two fallbacks, -1 and -2, differ
    // on purpose: a cell unreadable in both tables still fails.
    for (int i = 1; i < read.rowCount(); ++i)
        for (int j = 1; j < read.rowCount(); ++j)
            EXPECT_NEAR(read.number(i, j).value_or(-1), calculated.number(i, j).value_or(-2), 1e-7)
                << i << "," << j;
}

// The compiled model stands in as C++: the mapping of `objects` objects.
class MapModelBackend : public ModelBackend {
public:
    MapModelBackend(int objects, int measure) : m_objects(objects), m_measure(measure) {}
    // There is no library to open, so loading succeeds whatever the compile step left behind.
    bool load(QString*) override { return true; }
    bool setData(const userfn::ModelData& data, QString*) override {
        // The data is kept because evaluate() needs the observed distances to form the sum of
        // squares.
        m_data = data;
        return true;
    }
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& v, bool wantF, QString*) override {
        // The parameters count from 1, so the map skips slot 0 and takes the 2n - 2 coordinates,
        // 10 for six objects. The exponent 2 below has no effect on the Euclidean measure used by
        // these tests.
        const Eigen::VectorXd params = Eigen::Map<const Eigen::VectorXd>(p.data() + 1, 2 * m_objects - 2);
        const MappedDistances d = mappedDistances(params, m_objects, m_measure, 2);
        v.nk = d.admissible;
        v.s = 0;
        // The length comes from the model data and has to leave room for index rad, because f is
        // filled from 1 to rad and slot 0 stays 0.
        v.f.assign(static_cast<std::size_t>(m_data.fLength), 0.0);
        for (int k = 1; k <= m_data.rad; ++k) {
            v.f[static_cast<std::size_t>(k)] = d.f(k - 1);
            v.s += (d.f(k - 1) - m_data.y[static_cast<std::size_t>(k)]) *
                   (d.f(k - 1) - m_data.y[static_cast<std::size_t>(k)]);
        }
        // The NaN values replace finished results, while nk and the return value stay as they
        // were. The optimiser therefore sees an evaluation that worked but gave nothing finite,
        // not an error.
        if (noFiniteValue) {
            v.s = NAN;
            std::fill(v.f.begin(), v.f.end(), NAN);
        }
        // The sum of squares is needed in either case; the single values are dropped when the
        // caller did not ask for them.
        if (!wantF) v.f.clear();
        return true;
    }

    bool noFiniteValue = false; // every value NaN, as a model outside its domain gives it

private:
    int m_objects, m_measure;
    userfn::ModelData m_data;
};

class TNoLinMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash is part of progDir, since the tests append relative paths to it
        // directly.
        progDir = root.path() + QLatin1Char('/');
        for (const char* folder :
             {"Data/Class/ridvec", "Data/Class/MatSim", "Data/Compile", "Data/PracRidVec", "Data/Results"})
            root.mkdir(QString::fromLatin1(folder));
        QFile::copy(fixtures::packageClassFolder() + QStringLiteral("Iris.dat"),
                    root.path(QStringLiteral("Data/Class/Iris.dat")));
        QFile::copy(fixtures::packageClassFolder() + QStringLiteral("ridvec/Iris.riv"),
                    root.path(QStringLiteral("Data/Class/ridvec/Iris.riv")));
        // The sizes lie around the limits: 5 objects give 10 pairs for 8 coordinates, 6 give 15
        // for 10, and 201 give 20100 pairs, more than the 20000 allowed.
        for (const int n : {5, 6, 201})
            root.writeBytes(QStringLiteral("Data/Class/N%1.dat").arg(n), column(n));
        root.writeBytes(QStringLiteral("Data/Class/ridvec/One.riv"), "One.riv\r\n1\r\nx A\r\n");
        args = ModuleArgs{QString(),
                          progDir,
                          QStringLiteral("Results"),
                          QStringLiteral("NLM"),
                          QStringLiteral("Presentation"),
                          1,
                          1,
                          false};
        ClearHandoff(progDir);
        settings = userfn::UserFunctionSettings::load();
        settings.compilerPath =
            TempRoot::sourceDir() + QStringLiteral("/shared/userfn/tests/fixtures/fake-compiler.sh");
        // The fake compiler gets its library file through the environment, here a data file. A
        // test that presses Run therefore has to replace modelBackend.
        qputenv("FAKE_LIBRARY", QFile::encodeName(root.path(QStringLiteral("Data/Class/Iris.dat"))));
    }
    // The variable belongs to the whole process and would otherwise stay set for the tests that
    // follow.
    void TearDown() override { qunsetenv("FAKE_LIBRARY"); }

    std::unique_ptr<TNoLinMap> window() {
        auto w = std::make_unique<TNoLinMap>(args);
        // The settings have to be in place before a model is compiled, or the window would not use
        // the fake compiler.
        w->setUserFunctionSettings(settings);
        return w;
    }
    void loadSource(TNoLinMap& w, const QString& name) {
        // The answer is queued before the click, because the file dialog is asked for during the
        // click.
        ui.openAnswers.push_back(progDir + QStringLiteral("Data/Class/") + name);
        w.sourceMatrixClicked();
    }
    void loadDriveVector(TNoLinMap& w, const QString& name) {
        // SetUp stores the vectors in Data/Class/ridvec and leaves Data/PracRidVec empty, yet the
        // answer names the latter. The tests expect driveVectorFile() to give the path in
        // Data/Class/ridvec.
        ui.openAnswers.push_back(progDir + QStringLiteral("Data/PracRidVec/") + name);
        w.driveVectorClicked();
    }
    // Six objects, one column, Euclidean distances: the model created and compiled.
    void compiledModel(TNoLinMap& w) {
        // The steps build on each other and must keep this order. None of them is checked here, so
        // a test that relies on the result asserts MapStep::Compiled itself.
        loadSource(w, QStringLiteral("N6.dat"));
        loadDriveVector(w, QStringLiteral("One.riv"));
        w.transformationChosen(0);
        w.measureChosen(0);
        w.calculateClicked();
        w.createFunctionClicked();
        w.compileFunctionClicked();
    }
    // Enabled: drive vector, transformation list, scale list, Edit3, Calculate,
    // From file, Save to file, Create function, Compile function, Run, List.
    static std::string controls(TNoLinMap& w) {
        // Each control gives one character in the order above, so "00000100000" means that just
        // "From file" is on. isEnabled() is also false while a parent widget is disabled.
        std::string s;
        for (const char* name : {"Button2", "ComboBox1", "ComboBox2", "Edit3", "Button3", "Button4",
                                 "Button5", "Button6", "Button7", "Button8", "Button9"})
            s += w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled() ? '1' : '0';
        return s;
    }

    ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
    ModuleArgs args;
    userfn::UserFunctionSettings settings;
};

TEST_F(TNoLinMapTest, StepsFromSourceMatrixToCompiledModel) {
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Non Linear Mapping"));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select source matrix "));
    EXPECT_EQ(controls(*w), "00000100000");

    loadSource(*w, QStringLiteral("Iris.dat"));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Source Matrix"));
    EXPECT_EQ(ui.openRequests.back().folder, progDir + QStringLiteral("Data/Class/"));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Non Linear Mapping, File: ") + progDir + "Data/Class/Iris.dat");
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select drive vector "));
    EXPECT_EQ(controls(*w), "10000100000");

    loadDriveVector(*w, QStringLiteral("Iris.riv"));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Drive vector"));
    EXPECT_EQ(w->driveVectorFile(), progDir + "Data/Class/ridvec/Iris.riv");
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select transformation of data "));
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(controls(*w), "11000100000");

    // The list index is one below the stored code: entry 1 here becomes transformation 2, and
    // entry 2 of the scale list becomes measure 3.
    w->transformationChosen(1);
    EXPECT_EQ(w->instruction(), QStringLiteral(" Select scale "));
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox2")->currentText(), QStringLiteral("Euclidean distance"));
    EXPECT_EQ(controls(*w), "10100100000");

    // Minkowski needs an exponent, so the exponent field opens and Calculate stays off until it is
    // entered. The Euclidean and Hamming choices in the other tests go straight on to Calculate.
    w->measureChosen(2);
    EXPECT_EQ(w->instruction(), QStringLiteral(" Set exponent of Minkowski distance and enter "));
    EXPECT_EQ(controls(*w), "10010100000");
    w->findChild<QLineEdit*>("Edit3")->setText(QStringLiteral("3"));
    w->exponentEntered();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Calculate matrix of similarity "));
    EXPECT_EQ(controls(*w), "10001100000");

    w->calculateClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList());
    EXPECT_EQ(w->instruction(), QStringLiteral(" Click on Save to file or create regression function "));
    EXPECT_EQ(w->state().transformation, 2);
    EXPECT_EQ(w->state().measure, 3);
    EXPECT_EQ(w->state().exponentText, QStringLiteral("3"));
    // Calculate is off again once the distances exist; saving and creating the function take its
    // place.
    EXPECT_EQ(controls(*w), "10000111000");

    w->createFunctionClicked();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Compile regression function "));
    // The exponent typed into Edit3 has to arrive in the generated source, here as the factor 3.
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
        QStringLiteral("Pom1:=exp(3*ln(abs(x11-x21)))")));
    EXPECT_TRUE(QFile::exists(progDir + "Data/Compile/Funkce.dpr"));
    EXPECT_EQ(controls(*w), "10000111100");

    w->compileFunctionClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList());
    EXPECT_EQ(w->instruction(), QStringLiteral(" Press button Run "));
    // Iris has 150 objects and so 150*149/2 = 11175 pairs; the list has one entry more than that.
    EXPECT_EQ(w->state().explanatoryColumns.size(), std::size_t(11175 + 1));
    EXPECT_EQ(controls(*w), "10000111110");

    // A new source matrix disables everything after the drive vector.
    loadSource(*w, QStringLiteral("N6.dat"));
    EXPECT_EQ(controls(*w), "10000100000");
}

TEST_F(TNoLinMapTest, TheEditedModelIsCheckedAndItsCompileErrorsArePlaced) {
    auto w = window();
    // The shared check starts from a model that is already compiled.
    compiledModel(*w);
    fixtures::expectEditedModelCheckedAndErrorsPlaced(*w, settings, progDir, kMapCompileFailedText, ui);
}

TEST_F(TNoLinMapTest, CancelledOrUnreadableSourceAndDriveVectorKeepTheProgress) {
    auto w = window();
    compiledModel(*w);
    ASSERT_EQ(w->step(), MapStep::Compiled);
    const QString listing = w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    // Both files have text where a count is expected, so reading them fails after the dialog was
    // answered, a different path from a cancel.
    root.writeBytes(QStringLiteral("Data/Class/Bad.dat"), "title\r\nnot a count\r\n");
    root.writeBytes(QStringLiteral("Data/Class/ridvec/Bad.riv"), "x\r\nnot a count\r\n");
    // An empty answer is a cancelled dialog. Neither that nor the unreadable file may touch the
    // controls or the listing, which is why both were recorded beforehand.
    for (const QString& answer : {QString(), progDir + QStringLiteral("Data/Class/Bad.dat")}) {
        ui.openAnswers.push_back(answer);
        w->sourceMatrixClicked();
        EXPECT_EQ(controls(*w), "10000111110");
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), listing);
    }
    for (const QString& answer : {QString(), progDir + QStringLiteral("Data/PracRidVec/Bad.riv")}) {
        ui.openAnswers.push_back(answer);
        w->driveVectorClicked();
        EXPECT_EQ(controls(*w), "10000111110");
        // The path of the last good vector has to survive as well, not just the button states.
        EXPECT_EQ(w->driveVectorFile(), progDir + "Data/Class/ridvec/One.riv");
    }
    EXPECT_EQ(w->step(), MapStep::Compiled);
}

TEST_F(TNoLinMapTest, RunOpensTheOptimiserAndOffersItsResults) {
    auto w = window();
    compiledModel(*w);
    ASSERT_EQ(w->step(), MapStep::Compiled);

    QStringList calls;
    // This is a reference to the window's own services, so the replacements below take effect when
    // Run is pressed.
    MapWindowServices& s = w->services();
    // The backend has to match the compiled model, six objects with Euclidean distances. Another
    // size would read a different number of coordinates from the parameter array.
    s.modelBackend = [](const QString&, const userfn::UserFunctionSettings&) {
        return std::make_unique<MapModelBackend>(6, MapEuclidean);
    };
    std::string whileOpen;
    // This function drives the dialog in place of the user. It runs inside runClicked(), so the
    // local variables it captures by reference are still alive.
    s.runOptimiser = [&](OptimiserDialog& d) {
        ASSERT_TRUE(d.openDialog());
        calls << d.windowTitle();
        // The mapping window's "From file", "Save to file" and "Create function" wait.
        whileOpen = controls(*w);
        d.initialParamClicked();
        d.runMethod(OptimiserMethod::LevenbergMarquardt);
        // Waiting before reject() makes sure the method has ended and its fit is there when the
        // dialog closes.
        d.waitForMethod();
        d.reject();
    };
    s.showReport = [&calls](const QString&, const QString&, const QString& file) { calls << "show " + file; };
    s.ploty = [&calls](const ModuleArgs&, const QString& file, int& row, int&) {
        calls << "plot " + file;
        // The two plot replacements return different rows, 4 and 5, so the point stored at the end
        // shows which of them ran last.
        row = 4;
    };
    s.implicitCurve = [&calls](const ModuleArgs&, const QString& file, int& row, int&) {
        calls << "curve " + file;
        row = 5;
    };
    w->runClicked();
    // The whole row is off while the optimiser is open, so the model cannot be changed under a
    // running fit.
    EXPECT_EQ(whileOpen, "00000000000");
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(w->instruction(), QStringLiteral(" Analyse results or repeat process or close "));
    // "From file", "Save to file", Run and the results; the model stands until D is made again.
    EXPECT_EQ(controls(*w), "10000110011");
    EXPECT_FALSE(w->findChild<QPushButton*>("Button10")->isEnabled()); // PrintList: printing is off
    const QString results = progDir + "Data/Results/";
    for (const char* file : {"TempResult.txt", "NoLinMap.plt", "NoLinMapOpt.plt", "ZalPar.par"})
        EXPECT_TRUE(QFile::exists(results + file)) << file;
    // The map replaced the transformed grid.
    EXPECT_EQ(w->state().transformed.cell(0, 6), w->state().data.cell(0, 6));
    // The data has a single column, so a second column in row 6 can only come from the map's y
    // coordinate.
    EXPECT_FALSE(w->state().transformed.cell(2, 6).isEmpty());

    // The earlier entries, such as the dialog title, are dropped so that the list holds just what
    // the four buttons open.
    calls.clear();
    for (const char* name : {"Button9", "Button11", "Button12", "Button13"})
        w->findChild<QPushButton*>(name)->click();
    EXPECT_EQ(calls, QStringList({"show " + results + "TempResult.txt", "plot " + results + "NoLinMapOpt.plt",
                                  "plot " + results + "NoLinMap.plt", "curve " + results + "NoLinMap.plt"}));
    // The curve window was opened last and set row 5. Neither replacement touches the column,
    // which keeps the 1 given in args.
    EXPECT_EQ(w->pointRow(), 5);
    EXPECT_EQ(w->pointCol(), 1);
}

TEST_F(TNoLinMapTest, ResultsAreOfferedOnlyWhenThisRunWroteThem) {
    auto w = window();
    compiledModel(*w);
    bool finite = true;
    MapWindowServices& s = w->services();
    // The flag is captured by reference and read when a backend is made, so changing it between
    // two runs changes what the second one finds.
    s.modelBackend = [&finite](const QString&, const userfn::UserFunctionSettings&) {
        auto backend = std::make_unique<MapModelBackend>(6, MapEuclidean);
        backend->noFiniteValue = !finite;
        return backend;
    };
    s.runOptimiser = [](OptimiserDialog& d) {
        ASSERT_TRUE(d.openDialog());
        d.initialParamClicked();
        d.runMethod(OptimiserMethod::MonteCarlo);
        d.waitForMethod();
        d.reject();
    };
    w->runClicked();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
    // The first run has to succeed, because only then do result files exist that the second run
    // could wrongly offer.
    EXPECT_EQ(controls(*w), "10000110011");

    // The next run finds nothing: the files of the run before are not offered as its results.
    finite = false;
    w->runClicked();
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{QStringLiteral("No parameters with a finite sum of squares were found from this start")});
    // The model itself is still valid, so the window goes back to the state in which Run can be
    // pressed again.
    EXPECT_EQ(w->instruction(), QStringLiteral(" Press button Run "));
    // "From file" and Run; no "Save to file", no results.
    EXPECT_EQ(controls(*w), "10000100010");
    for (const char* name : {"Button10", "Button11", "Button12", "Button13"})
        EXPECT_FALSE(w->findChild<QPushButton*>(name)->isEnabled()) << name;
}

TEST_F(TNoLinMapTest, ExponentFieldTakesEnterOnReleaseAndHasNoEsc) {
    auto w = window();
    // The window has to be shown, since isVisible() is false for a field whose window is hidden,
    // and the checks below would then prove nothing.
    w->show();
    loadSource(*w, QStringLiteral("N6.dat"));
    loadDriveVector(*w, QStringLiteral("One.riv"));
    w->transformationChosen(0);
    // Entry 2 is the Minkowski distance, the choice that brings up the exponent field.
    w->measureChosen(2);
    auto* exponent = w->findChild<QLineEdit*>("Edit3");
    ASSERT_TRUE(exponent->isVisible());
    // sendEvent delivers the key at once, so the step can be checked directly after each call
    // without an event loop.
    const auto key = [exponent](QEvent::Type type, int code) {
        QKeyEvent event(type, code, Qt::NoModifier);
        QCoreApplication::sendEvent(exponent, &event);
    };
    // Both halves of the key are sent, so neither the press nor the release of Esc in this field
    // may close the window.
    key(QEvent::KeyPress, Qt::Key_Escape);
    key(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(w->step(), MapStep::ExponentEntry); // on the key's release only
    key(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(w->step(), MapStep::CalculateReady);
    EXPECT_FALSE(exponent->isVisible());
    // Esc anywhere else closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A push button does not use Esc, and Qt passes an ignored key on to the parent, so the key
    // reaches the window.
    QCoreApplication::sendEvent(w->findChild<QPushButton*>("Button3"), &esc);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TNoLinMapTest, TooFewPairsKeepCreateFunctionOffAndTooManyObjectsClose) {
    for (const int n : {5, 6}) {
        SCOPED_TRACE(n);
        // The message list belongs to the fixture and would carry the text of the first pass into
        // the second.
        ui.messages.clear();
        auto w = window();
        loadSource(*w, QStringLiteral("N%1.dat").arg(n));
        loadDriveVector(*w, QStringLiteral("One.riv"));
        w->transformationChosen(0);
        w->measureChosen(0);
        w->calculateClicked();
        // Five objects leave too few pairs over their coordinates and are refused; with six the
        // same steps pass without a message.
        EXPECT_EQ(ui.messageTexts(), n == 5 ? QStringList{QStringLiteral("NoRow<NoParam+2")} : QStringList{});
        EXPECT_EQ(w->findChild<QPushButton*>("Button6")->isEnabled(), n == 6);
        EXPECT_EQ(w->findChild<QPushButton*>("Button5")->isEnabled(), n == 6);
    }
    ui.messages.clear();
    auto w = window();
    // The window is shown first, so that being invisible after the load can only mean that it
    // closed itself.
    w->show();
    // The limit is met at loading, before a drive vector is chosen: 201*200/2 = 20100 is over
    // 20000, while 200 objects give 19900 and still fit.
    loadSource(*w, QStringLiteral("N201.dat"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error: M*(M-1)/2>20000")});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TNoLinMapTest, FromFileTakesTheStoredSettingsAndACancelChangesNothing) {
    auto w = window();
    // Cancelled before anything was calculated: "Create function" stays off.
    ui.openAnswers.push_back(QString());
    w->fromFileClicked();
    EXPECT_EQ(controls(*w), "00000100000");

    loadSource(*w, QStringLiteral("N6.dat"));
    loadDriveVector(*w, QStringLiteral("One.riv"));
    w->transformationChosen(2);
    w->measureChosen(1);
    // The Hamming distance does not use the exponent. It is set to 4 all the same so that the
    // reload below can show that the file stores it.
    w->findChild<QLineEdit*>("Edit3")->setText(QStringLiteral("4"));
    w->calculateClicked();
    const QString sim = progDir + QStringLiteral("Data/Class/MatSim/N6.sim");
    ui.saveAnswers.push_back(sim);
    w->saveToFileClicked();
    EXPECT_EQ(ui.saveRequests.back().title,
              QStringLiteral("Saving of matrix of similarity or create regression function"));
    ASSERT_TRUE(QFile::exists(sim));
    // The distances are kept apart from the window for comparison with what the second window
    // reads.
    const TextTable distances = w->state().distances;

    // A new window has no earlier state, so what it shows after the load must come from the file
    // or from what the file refers to.
    auto other = window();
    ui.openAnswers.push_back(sim);
    other->fromFileClicked();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Matrix of Similarity"));
    EXPECT_EQ(ui.messageTexts(), QStringList());
    EXPECT_EQ(other->sourceFile(), progDir + QStringLiteral("Data/Class/N6.dat"));
    expectSameDistances(other->state().distances, distances);
    EXPECT_EQ(other->instruction(), QStringLiteral(" Create regression function "));
    EXPECT_EQ(other->findChild<QLineEdit*>("Edit3")->text(), QStringLiteral("4"));
    auto* transformation = other->findChild<QComboBox*>("ComboBox1");
    auto* measure = other->findChild<QComboBox*>("ComboBox2");
    // After a load each list holds just the stored setting, so entry 0 no longer stands for code
    // 1.
    ASSERT_EQ(transformation->count(), 1);
    EXPECT_EQ(transformation->itemText(0), QStringLiteral("Subtracting of Mean"));
    ASSERT_EQ(measure->count(), 1);
    EXPECT_EQ(measure->itemText(0), QStringLiteral("m: Hamminig distance"));
    // Choosing the stored entry keeps the stored code.
    other->transformationChosen(0);
    other->measureChosen(0);
    // Counting from the index would give 1 here. The stored codes 3 and 2 have to win, or the
    // settings would no longer fit the loaded distances.
    EXPECT_EQ(other->state().transformation, 3);
    EXPECT_EQ(other->state().measure, 2);
    EXPECT_EQ(controls(*other), "11100111000");

    // A cancelled dialog after a load keeps what was loaded.
    ui.openAnswers.push_back(QString());
    // This cancel follows a successful load, where the earlier one met an empty window; both have
    // to leave the controls as they were.
    other->fromFileClicked();
    expectSameDistances(other->state().distances, distances);
    EXPECT_EQ(controls(*other), "11100111000");
}

TEST_F(TNoLinMapTest, ClosingWithoutALoadHandsBackAnEmptyGrid) {
    // NelinMap takes plain char pointers, so the bytes are held in a variable that outlives the
    // call.
    const QByteArray dir = progDir.toUtf8();
    const auto call = tabulo::testing::callEntryWindow(progDir, [&](int* row, int* col) {
        NelinMap("", dir.constData(), "Results", "NLM", "P", row, col, 1);
    });
    ASSERT_TRUE(call.seen);
    EXPECT_EQ(call.title, QStringLiteral("Non Linear Mapping"));
    EXPECT_EQ(call.helpContext, TNoLinMap::kHelpContext);
    EXPECT_FALSE(call.openAfterEsc);
    EXPECT_EQ(call.pointRow, 4);
    EXPECT_EQ(call.pointCol, 7);
    // Closing without a matrix still writes a handoff, an empty one, so the caller does not take
    // an older matrix for the result.
    EXPECT_TRUE(tabulo::testing::handedBackEmptyGrid(progDir));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TNoLinMapTest, TheLoadedMatrixGoesBackUntransformed) {
    {
        // The inner block destroys the window before the handoff is read, so the matrix has to
        // come from what was written on closing.
        auto w = window();
        loadSource(*w, QStringLiteral("N6.dat"));
        loadDriveVector(*w, QStringLiteral("One.riv"));
        // Entry 1 is a real transformation, code 2. With "None" the raw and the transformed grid
        // could not be told apart.
        w->transformationChosen(1);
        w->measureChosen(0);
        w->calculateClicked();
        w->reject();
    }
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, progDir + QStringLiteral("Data/Class/N6.dat"));
    // Object 3 has the value 3*3 = 9 in the file, and the same text must come back, not its
    // transformed number.
    EXPECT_EQ(back.cell(1, 3), QStringLiteral("9"));
}

} // namespace
