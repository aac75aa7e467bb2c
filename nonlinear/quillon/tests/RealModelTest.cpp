// Generated factor models built by the real Free Pascal compiler and called
// through the helper program: their S, NK and f against a C++ evaluation of
// the same model, faults in a model, repeated builds, and the largest model.

#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/optimiser/core/StoredParameters.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "nonlinear/quillon/tests/FactorModelReference.h"
#include "nonlinear/quillon/ui/TNFacDial.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// Both sides of a comparison come down to these three values: evaluateReference fills them from
// the C++ model, the helper returns the same three in a ModelValue, and expectSame sets them side
// by side.
struct ModelReference {
    double s = 0;
    bool nk = true;
    std::vector<double> f; // 1-based
};

// The C++ model (FactorModelReference.h) against the basic matrix.
ModelReference evaluateReference(const FactorModelState& st, const std::vector<double>& p) {
    // The sum of squares runs over the whole m by m matrix, so an off-diagonal pair counts twice,
    // once from each triangle. The compiled model has to count the same way for its S to agree.
    const fixtures::FactorModelStructure model(st);
    ModelReference r;
    r.nk = model.values(p, r.f);
    const int m = model.variables();
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            // A cell that is not a number counts as an observed 0 instead of stopping the
            // comparison.
            const double y = parseNumber(st.basic.cell(i, j)).value_or(0);
            // f holds the matrix row by row from index 1. With m = 4, element (2, 3) is f[(2 - 1)
            // * 4 + 3] = f[7], and the last one, (4, 4), is f[16].
            const double v = r.f[static_cast<std::size_t>((i - 1) * m + j)];
            r.s += (v - y) * (v - y);
        }
    return r;
}

// The optimiser's data for the model: the observed elements in case order.
userfn::ModelData modelData(const FactorModelState& st) {
    // Row 0 and column 0 of the basic matrix hold the names, so the number of variables is one
    // less than the column count. For the four Iris variables m is 4 and the last argument below
    // is 26.
    const int m = st.basic.colCount() - 1;
    return toModelData(
        readCaseData(st.modelData, st.modelRoles, st.explanatoryColumns, (m + 1) * (m + 1) + 1));
}

// The tests share one route: irisModel fills state, build turns it into a loaded library,
// startParameters reads the start values back out of state, and expectSame evaluates both models
// at one point. The state must therefore be changed before build, and startParameters called after
// it.
class RealModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral("/usr/bin/fpc");
        // A model that hangs is given up after this time. The value also appears in the expected
        // texts "no result within 1 s", so the two have to change together.
        settings.evaluationSeconds = 1;
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // compiler reports this one cause and not a string of later ones.
        ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
            << "Free Pascal (package fp-compiler) is missing";
        // File names such as "Funkce.so" are appended to this string directly, hence the slash at
        // its end.
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
    }
    // The assertions leave just this helper when they fail; the calling test goes on with a
    // half-filled state. The matrix is calculated before the factors are chosen, in the order the
    // window follows too.
    void irisModel(BasicMatrixType type, int factors) {
        const QString pca = tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/");
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(pca + QStringLiteral("Iris.dat"), state.data, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(pca + QStringLiteral("ridvec/Iris.riv"), state.roles).ok);
        ASSERT_TRUE(calculateBasicMatrix(state, type).ok());
        chooseFactors(state, factors);
    }
    // Generates, builds and loads the model; the source lines are returned.
    QStringList build(userfn::ModelFunction& model) {
        // Since the method returns a value it cannot use the ASSERT macros, so a failed step is
        // recorded and the next one still runs. The first failure in the log is the one to look
        // at.
        QStringList source;
        EXPECT_TRUE(createModelFunction(state, compileDir, &source).ok());
        const userfn::CompileResult r = compileModelFunction(state, compileDir, source, settings);
        EXPECT_TRUE(r.built()) << r.output.toStdString();
        EXPECT_TRUE(model.load(r.libraryPath).loaded());
        // modelData reads state.explanatoryColumns, which a failed compilation leaves empty, so
        // the data is gathered after compileModelFunction and not before.
        EXPECT_TRUE(model.setData(modelData(state)).ok);
        return source;
    }
    // The tolerance is relative for large values and absolute for those below 1: with 1e-14, a
    // reference of 500 may differ by 5e-12, and one of 0.002 by 1e-14. NK has to match exactly.
    void expectSame(userfn::ModelFunction& model, const std::vector<double>& p, double relative) {
        userfn::ModelValue v;
        ASSERT_TRUE(model.evaluate(p.data(), p.size(), v, true).ok);
        const ModelReference r = evaluateReference(state, p);
        EXPECT_NEAR(v.s, r.s, relative * std::max(1.0, std::abs(r.s)));
        EXPECT_EQ(v.nk, r.nk);
        // The compiled model's f may be longer than the reference, but not shorter, or the loop
        // below would read past its end. Element 0 is not compared.
        ASSERT_GE(v.f.size(), r.f.size());
        for (std::size_t q = 1; q < r.f.size(); ++q)
            ASSERT_NEAR(v.f[q], r.f[q], relative * std::max(1.0, std::abs(r.f[q]))) << q;
    }
    // The optimiser dialog's arguments, its results folder made.
    ModuleArgs dialogArgs() {
        root.mkdir(QStringLiteral("Data/Results"));
        return {QString(),
                root.path() + QLatin1Char('/'),
                QStringLiteral("Results"),
                QStringLiteral("ModFac"),
                QString(),
                1,
                1,
                false};
    }
    // Parameters count from 1 and the rest after the start values is filled with zeros. With 4
    // loading parameters and 4 variables the size is 4 + 5 - 1 + 2 = 10: index 0, p[1] to p[8],
    // and one element more.
    std::vector<double> startParameters() const {
        std::vector<double> p(state.startValues.begin(), state.startValues.end());
        p.resize(static_cast<std::size_t>(state.loadingParameters + state.basic.colCount() - 1 + 2), 0.0);
        return p;
    }

    tabulo::testing::TempRoot root;
    QString compileDir;
    userfn::UserFunctionSettings settings;
    FactorModelState state;
};

TEST_F(RealModelTest, CompiledModelAgreesWithTheCppModel) {
    irisModel(BasicMatrixType::Correlation, 1);
    // Columns come first in these tables, so this is factor 1 of the third variable. The source is
    // generated from this table, which is why the dash goes in before build.
    state.loadings.setCell(1, 3, QStringLiteral("-"));
    userfn::ModelFunction model(settings);
    build(model);
    std::vector<double> p = startParameters();
    expectSame(model, p, 1e-14);
    p[2] = 1.5; // a loading of a correlation model beyond 1: not admissible
    // S and f are compared here as well, so both models must still calculate their values at a
    // point they reject through NK.
    expectSame(model, p, 1e-14);
}

TEST_F(RealModelTest, FaultsInAModelEndOnlyTheHelper) {
    irisModel(BasicMatrixType::Covariance, 1);
    QStringList source;
    ASSERT_TRUE(createModelFunction(state, compileDir, &source).ok());
    // A model edited by hand: p[1] picks a fault.
    const qsizetype begin = source.indexOf(QStringLiteral("  begin"));
    // The search matches a whole line, and the four faults go in right behind it in consecutive
    // places, ahead of the generated statements. They compare p[1] with exactly 1, 2, 3 and 4,
    // values the ordinary start must not have there.
    source.insert(begin + 1, QStringLiteral("    if p[1]=1 then PDouble(nil)^:=1;"));
    // For p[1] = 2 the divisor is Trunc(2 - 2) = 0. It is known at run time alone, so the source
    // still compiles.
    source.insert(begin + 2, QStringLiteral("    if p[1]=2 then k:=1 div Trunc(p[1]-2);"));
    // Nothing in the loop changes p[1], so it ends only through the time limit set in SetUp.
    source.insert(begin + 3, QStringLiteral("    if p[1]=3 then while p[1]>0 do S:=0;"));
    source.insert(begin + 4, QStringLiteral("    if p[1]=4 then Halt(5);"));
    // build() would generate the source anew and lose the inserted lines, so its steps are done
    // one by one here.
    const userfn::CompileResult built = compileModelFunction(state, compileDir, source, settings);
    ASSERT_TRUE(built.built()) << built.output.toStdString();
    userfn::ModelFunction model(settings);
    ASSERT_TRUE(model.load(built.libraryPath).loaded());
    ASSERT_TRUE(model.setData(modelData(state)).ok);
    const struct {
        double p1;
        const char* reason;
    } faults[] = {{1, "invalid memory access"},
                  {2, "arithmetic fault (such as an integer division by zero)"},
                  {3, "no result within 1 s"},
                  {4, "the function ended the program (exit code 5)"}};
    const std::vector<double> good = startParameters();
    for (const auto& c : faults) {
        std::vector<double> p = good;
        p[1] = c.p1;
        userfn::ModelValue v;
        const userfn::CallResult r = model.evaluate(p.data(), p.size(), v);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, QString::fromLatin1(c.reason));
        // No load or setData comes between the fault and this call: the same ModelFunction has to
        // answer correctly again, with its library and data, after its helper was brought down.
        expectSame(model, good, 1e-14);
    }
}

TEST_F(RealModelTest, AFailedBuildLeavesNoLibraryBehind) {
    irisModel(BasicMatrixType::Covariance, 1);
    userfn::ModelFunction model(settings);
    QStringList source = build(model);
    // Without a library from a good build, its absence after the failed one would prove nothing.
    ASSERT_TRUE(QFile::exists(compileDir + "Funkce.so"));
    source.insert(source.indexOf(QStringLiteral("  begin")) + 1, QStringLiteral("    S:=undefined;"));
    const userfn::CompileResult r = compileModelFunction(state, compileDir, source, settings);
    EXPECT_EQ(r.status, userfn::CompileStatus::NoLibrary);
    EXPECT_FALSE(QFile::exists(compileDir + "Funkce.so"));
    EXPECT_TRUE(state.explanatoryColumns.empty());
    EXPECT_TRUE(root.readBytes(QStringLiteral("Data/Compile/Output.txt")).contains("Identifier not found"));
}

// The compiled model run by the helper program behind the optimiser dialog,
// whose model lives on a thread of its own: the same fit as the C++ model
// gives, and the files of its close.
TEST_F(RealModelTest, OptimiserDialogFitsTheCompiledModel) {
    irisModel(BasicMatrixType::Correlation, 1);
    QStringList source;
    ASSERT_TRUE(createModelFunction(state, compileDir, &source).ok());
    ASSERT_TRUE(compileModelFunction(state, compileDir, source, settings).built());
    const ModuleArgs args = dialogArgs();
    tabulo::testing::ScriptedUiServices ui;
    // The copy is taken after the model is built, so both fits begin with the same model and start
    // values, and what the first dialog does to its state does not reach the second.
    FactorModelState cppState = state;
    const auto fit = [&](FactorModelState& st, std::unique_ptr<ModelBackend> backend) {
        TNFacDial dialog(args, st, QStringLiteral("Iris"), std::move(backend));
        EXPECT_TRUE(dialog.openDialog());
        dialog.initialParamClicked();
        dialog.runMethod(OptimiserMethod::LevenbergMarquardt);
        dialog.waitForMethod();
        // The parameters are read once the method's thread has finished and before reject(), which
        // ends the session and leaves the result files.
        const Eigen::VectorXd p = dialog.session().resultParameters();
        dialog.reject();
        return p;
    };
    const Eigen::VectorXd cpp = fit(cppState, std::make_unique<fixtures::FactorModelBackend>(cppState));
    // Both fits write a report of this name, so the first is read before the second replaces it.
    const QByteArray cppReport = root.readBytes(QStringLiteral("Data/Results/ModFacOpt.plt"));
    const Eigen::VectorXd real = fit(state, hostedModelBackend(args.progDir, settings));
    EXPECT_EQ(ui.messageTexts(), QStringList());
    // The length is settled first because the subtraction below needs vectors of equal size.
    ASSERT_EQ(real.size(), 8);
    EXPECT_LT((real - cpp).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/ModFacOpt.plt")), cppReport);
    EXPECT_TRUE(root.readBytes(QStringLiteral("Data/Results/ZalPar.par")).startsWith("8\r\n"));
}

// What the optimiser dialog says of a compiled model that fails in the real
// helper: a model whose start-up code (a class constructor) tries to delete
// a file is not loaded, one that never returns stops the calculation, each
// with why below the dialog's own words.
TEST_F(RealModelTest, TheOptimiserDialogSaysWhyTheModelFailed) {
    irisModel(BasicMatrixType::Correlation, 1);
    const ModuleArgs args = dialogArgs();
    const QString victim = root.writeBytes(QStringLiteral("victim.txt"), "keep me");
    const QString refused = QStringLiteral(
        "a refused system call (a user function may not start programs, reach the network or change files).");
    const struct {
        const char* what;
        bool atLoad;
        QStringList messages;
    } cases[] = {
        {"start-up code that deletes a file",
         true,
         {QStringLiteral(
              "Library Funkce.so with function SFunkce was not loaded\n\nThe library was built, but "
              "its own code failed while it was loaded: ") +
          refused}},
        {"a model that never returns",
         false,
         {QStringLiteral("Error in evaluation of the optimized function: no result within 1 s")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList source;
        ASSERT_TRUE(createModelFunction(state, compileDir, &source).ok());
        if (c.atLoad) {
            // The declaration must stand among the types and the constructor's body before
            // SFunkce. Each place is searched for when it is needed, so the first insertion does
            // not upset the second.
            source.insert(source.indexOf(QStringLiteral("    TParamsFunction = array of Double;")) + 1,
                          QStringLiteral("    TStart = class class constructor Create; end;"));
            source.insert(source.indexOf(QStringLiteral("procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; "
                                                        "XIndex:TXIndex;")),
                          QStringLiteral("class constructor TStart.Create; begin DeleteFile('") + victim +
                              QStringLiteral("') end;"));
        } else {
            // The condition holds for any p[1] but NaN, and the loop does not change it, so the
            // call does not return.
            source.insert(source.indexOf(QStringLiteral("  begin")) + 1,
                          QStringLiteral("    while p[1]=p[1] do S:=0;"));
        }
        const userfn::CompileResult built = compileModelFunction(state, compileDir, source, settings);
        ASSERT_TRUE(built.built()) << built.output.toStdString();
        const std::vector<double> start = startParameters();
        // The file takes p[1] to p[8] and leaves out the unused element 0. initialParamClicked
        // then has start values to begin from.
        ASSERT_TRUE(writeStoredParameters(root.path(QStringLiteral("Data/Results/")) + kStoredParametersFile,
                                          Eigen::Map<const Eigen::VectorXd>(start.data() + 1, 8)));
        // A new one for each case, so that the messages of the case before are not counted again.
        tabulo::testing::ScriptedUiServices ui;
        TNFacDial dialog(args, state, QStringLiteral("Iris"), hostedModelBackend(args.progDir, settings));
        // A model that fails at loading must not be evaluated as well, or a second message could
        // follow the expected one.
        if (dialog.openDialog()) dialog.initialParamClicked();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(root.readBytes(QStringLiteral("victim.txt")), QByteArray("keep me"));
    }
}

// Build after build: each library is the new one, loaded afresh. (A build
// costs about a second, so ten cycles stand for the many of a session.)
TEST_F(RealModelTest, RepeatedBuildLoadAndEvaluateCycles) {
    irisModel(BasicMatrixType::Covariance, 1);
    userfn::ModelFunction model(settings);
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        // Steps of 1/64 are exact in binary and short in decimal, from 0.5 up to 0.640625 in the
        // last cycle, so the value survives the way through text and can be compared with
        // ASSERT_EQ below.
        state.loadings.setCell(1, 1, FloatToStr(0.5 + cycle / 64.0));
        build(model);
        const std::vector<double> p = startParameters();
        ASSERT_EQ(p[1], 0.5 + cycle / 64.0);
        expectSame(model, p, 1e-14);
    }
}

// 141 variables and 5 factors: 19881 case lines in nested procedures.
TEST_F(RealModelTest, LargestModelBuildsAndAgrees) {
    const int m = 141, k = 5;
    // The fixed seed gives the same matrix and loadings on every run.
    QRandomGenerator random(7);
    state.data.resize(m + 1, 2);
    state.roles.resize(2, m + 1);
    state.basic.resize(m + 1, m + 1);
    state.loadings.resize(k + 1, m + 1);
    for (int i = 1; i <= m; ++i) {
        state.roles.setCell(1, i, QStringLiteral("X"));
        state.basic.setCell(i, 0, QStringLiteral("V%1").arg(i));
        state.basic.setCell(0, i, QStringLiteral("V%1").arg(i));
        // One triangle is drawn and mirrored, which keeps the matrix symmetric, with 1 on the
        // diagonal and values from -0.5 up to 0.5 elsewhere. It need not be positive definite, as
        // the model is evaluated here and not fitted.
        for (int j = 1; j <= i; ++j) {
            const QString v = FloatToStr(i == j ? 1.0 : random.generateDouble() - 0.5);
            state.basic.setCell(i, j, v);
            state.basic.setCell(j, i, v);
        }
        for (int f = 1; f <= k; ++f)
            state.loadings.setCell(f, i, FloatToStr(random.generateDouble() - 0.5));
    }
    state.factors = k;
    state.type = BasicMatrixType::Correlation;
    // Two columns and 141 * 141 + 1 = 19882 rows: the heading row and one for each matrix element.
    state.modelData.resize(2, m * m + 1);
    userfn::ModelFunction model(settings);
    build(model);
    // S adds up 19881 squares here against 16 for Iris, so more rounding gathers and the tolerance
    // is wider than the 1e-14 used there.
    expectSame(model, startParameters(), 1e-12);
}

} // namespace
