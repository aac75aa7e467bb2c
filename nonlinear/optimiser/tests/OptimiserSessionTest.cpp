// The optimiser's run layer on a C++ line model: opening, entering and loading
// start values, the lists and StDev fields after a method, closing, and the
// differences of the non-linear-mapping dialog.

#include "nonlinear/optimiser/core/OptimiserSession.h"
#include "nonlinear/optimiser/core/StoredParameters.h"
#include "nonlinear/optimiser/tests/LineModel.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::nonlinear::fixtures::LineModel;

namespace {

// Takes OptimiserSession through the work of a dialog without a window or a second thread, reading
// its lists, fields, messages and close flag after each step. The order is open(), a complete
// vector, storeBestParameters(), runMethod(), finishMethod(), and at closing evaluateResult()
// followed by writeResults(). Three things carry state between these calls: the `model` switches
// shared by the backends, the file ZalPar.par in the temporary root, and the `written` vectors.
// Tests change the switches or rewrite the file between steps to bring about a failure.
QStringList texts(const SessionOutcome& o) {
    QStringList t;
    for (const SessionMessage& m : o.messages)
        t << m.text;
    return t;
}

class OptimiserSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data/Compile"));
        root.mkdir(QStringLiteral("Data/Results"));
        writeSource("    f[k]:=p[1]+p[2]*x[1,k];");
    }
    // `body` goes on the third line, because the first line of a source is skipped when parameters
    // are counted. Calling this before open() changes the parameter count, not the values the line
    // model returns.
    void writeSource(const char* body) {
        root.writeBytes(QStringLiteral("Data/Compile/RegFce.txt"),
                        QByteArray("library Funkce;\r\n  begin\r\n") + body + "\r\n  end;\r\n");
    }
    // Three loadings columns mean two factors. The start values are 1-based, so 0.5 and 1.5 belong
    // to p[1] and p[2] and the leading 0.0 is not used.
    OptimiserInput factorInput() {
        OptimiserInput in = factorModelOptimiser(progDir, QStringLiteral("Results"),
                                                 QStringLiteral("data.dat"), fixtures::lineModelData(),
                                                 fixtures::lineModelRoles(), {2}, 3, 3, {0.0, 0.5, 1.5});
        // Keeps the parameters and the model values handed over, so a test can check both against
        // the shown result.
        in.writeResults = [this](const FitOutcome& fit) {
            written.push_back(fit.p);
            writtenF = fit.f;
            return WrittenResults{};
        };
        return in;
    }
    OptimiserInput mappingInput() {
        OptimiserInput in = mappingOptimiser(progDir, QStringLiteral("Results"), QStringLiteral("src.dat"),
                                             fixtures::lineModelData(), fixtures::lineModelRoles(), {2});
        // The callback captures the fixture, not the temporary input it is taken from, so it stays
        // valid after this line.
        in.writeResults = factorInput().writeResults;
        return in;
    }
    // Each session gets its own LineModel, but they share `model`: a switch left on, or the call
    // count, carries over to the next session of the same test.
    std::unique_ptr<OptimiserSession> session(OptimiserInput in) {
        return std::make_unique<OptimiserSession>(std::move(in), std::make_unique<LineModel>(model));
    }
    // Opens and enters the parameters 1 and 2.
    std::unique_ptr<OptimiserSession> entered(OptimiserInput in) {
        auto s = session(std::move(in));
        // EXPECT_ and not ASSERT_, since this function returns the session.
        EXPECT_TRUE(s->open().messages.empty());
        s->enterValue(QStringLiteral("1"));
        EXPECT_TRUE(s->enterValue(QStringLiteral("2")).messages.empty());
        return s;
    }
    // The settings go in as texts, through the same parsing as the dialog's fields.
    MethodResult run(OptimiserSession& s, OptimiserMethod method, const char* scale, const char* iterations) {
        const auto settings =
            OptimiserSession::methodSettings(QString::fromLatin1(scale), QString::fromLatin1(iterations));
        MethodControl control;
        // A constant in place of random numbers makes the Monte Carlo runs repeatable.
        control.random = [] { return 0.25; };
        return s.runMethod(method, settings, control);
    }
    QByteArray stored() const { return root.readBytes(QStringLiteral("Data/Results/ZalPar.par")); }

    tabulo::testing::TempRoot root;
    QString progDir;
    LineModel::Switches model;
    std::vector<Eigen::VectorXd> written;
    Eigen::VectorXd writtenF;
};

TEST_F(OptimiserSessionTest, OpeningEmptiesTheListsAndStoresTheStartValues) {
    auto s = session(factorInput());
    const SessionOutcome o = s->open();
    EXPECT_TRUE(o.messages.empty());
    EXPECT_FALSE(o.close);
    EXPECT_EQ(s->parameterCount(), 2);
    EXPECT_EQ(s->cases().rad, 6);
    EXPECT_EQ(s->newItems(), QStringList({"", ""}));
    // The selection counts from 0 and the number text from 1, so both mean the first parameter.
    EXPECT_EQ(s->selected(), 0);
    EXPECT_EQ(s->numberText(), QStringLiteral("1"));
    EXPECT_FALSE(s->methodsEnabled());
    EXPECT_EQ(s->instruction(), QStringLiteral(" Set estimation of parameters "));
    // Opening writes the file before anything is entered, and initialParameters() can load these
    // values later.
    EXPECT_EQ(stored(), QByteArray("2\r\n 5.00000000000000E-0001\r\n 1.50000000000000E+0000\r\n"));
}

TEST_F(OptimiserSessionTest, DefaultsOfBothDialogs) {
    // In the factor rows the column count is one above the number of factors. The first scale
    // falls from 1 over 0.01 to 0.0001 for 1, 3 and 5 factors; the other defaults stay the same.
    const struct {
        const char* name;
        OptimiserInput in;
        MethodFields fields;
    } cases[] = {
        {"1 factor",
         factorModelOptimiser(progDir, "R", "d", {}, {}, {}, 2, 3, {}),
         {{"1", "0.001", "0.01"}, {"1000", "1000", "10"}}},
        {"3 factors",
         factorModelOptimiser(progDir, "R", "d", {}, {}, {}, 4, 3, {}),
         {{"0.01", "0.001", "0.01"}, {"1000", "1000", "10"}}},
        {"5 factors",
         factorModelOptimiser(progDir, "R", "d", {}, {}, {}, 6, 3, {}),
         {{"0.0001", "0.001", "0.01"}, {"1000", "1000", "10"}}},
        {"mapping",
         mappingOptimiser(progDir, "R", "s", {}, {}, {}),
         {{"2.00", "0.10", "0.01"}, {"1000", "1000", "10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No backend is needed because the session is never opened: the defaults follow from the
        // input alone.
        const MethodFields f = OptimiserSession(c.in, nullptr).defaultFields();
        // The indexes run in the order Monte Carlo, Simplex, Levenberg-Marquardt.
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(f.scale[m], c.fields.scale[m]);
            EXPECT_EQ(f.iterations[m], c.fields.iterations[m]);
        }
    }
    const OptimiserInput factor = factorModelOptimiser(progDir, "R", "data.dat", {}, {}, {}, 3, 142, {});
    EXPECT_EQ(factor.caption, QStringLiteral("NonLinear Regression - Optimization, File: data.dat"));
    EXPECT_EQ(factor.caseArrayLength, 142 * 142 + 1); // (M+1)^2 + 1
    const OptimiserInput map = mappingOptimiser(progDir, "R", "src.dat", fixtures::lineModelData(), {}, {});
    EXPECT_EQ(map.caption, QStringLiteral("Non Linear Mapping - Optimization, File: src.dat"));
    // The line model's grid has 8 rows with its heading row, which gives a length of 10.
    EXPECT_EQ(map.caseArrayLength, 8 + 2);
}

TEST_F(OptimiserSessionTest, EnteringValuesItemByItem) {
    auto s = session(factorInput());
    s->open();
    EXPECT_TRUE(s->enterValue(QStringLiteral("1")).messages.empty());
    EXPECT_EQ(s->newItems(), QStringList({"1", ""}));
    EXPECT_EQ(s->selected(), 1);
    EXPECT_EQ(s->numberText(), QStringLiteral("2"));
    // An incomplete vector is not evaluated, so the methods stay locked.
    EXPECT_FALSE(s->methodsEnabled());
    // The second completes the list: evaluated, StDev = sqrt(S / (6 - 2)) (0.165831239517770, numpy).
    EXPECT_TRUE(s->enterValue(QStringLiteral("2")).messages.empty());
    // The first complete vector also becomes the best one, as there is nothing yet to compare it
    // with.
    EXPECT_EQ(s->bestItems(), QStringList({"1", "2"}));
    EXPECT_EQ(s->selected(), 1); // stays on the last item
    EXPECT_EQ(s->numberText(), QString());
    EXPECT_EQ(s->newStDev(), QStringLiteral("1.658312E-01"));
    EXPECT_EQ(s->bestStDev(), QStringLiteral("1.658312E-01"));
    EXPECT_TRUE(s->methodsEnabled());
    EXPECT_EQ(s->instruction(), QStringLiteral(" Select method and set its parameters "));
    // A value that is no number stops at the complete list.
    s->select(0);
    EXPECT_EQ(texts(s->enterValue(QStringLiteral("abc"))),
              QStringList({"'abc' is not a valid floating point value"}));
    // The refused text has not reached P, which still holds the 1 entered before.
    EXPECT_EQ(s->parameters()(0), 1.0);
}

TEST_F(OptimiserSessionTest, AMethodShowsItsResultBesideTheBest) {
    auto s = entered(factorInput());
    // Comes before the run because the method starts from the P it sets; it also writes the stored
    // parameter file.
    EXPECT_TRUE(s->storeBestParameters().messages.empty());
    const MethodResult r = run(*s, OptimiserMethod::LevenbergMarquardt, "0.01", "10");
    EXPECT_TRUE(s->finishMethod(r).messages.empty());
    // numpy.linalg.lstsq: p = (1.04666667, 1.99142857), RSS 0.107047619, StDev 0.163590662.
    EXPECT_EQ(s->newItems(), QStringList({"1.046667E+00", "1.991429E+00"}));
    // finishMethod() leaves the best list alone, so both vectors can be compared until the next
    // storeBestParameters().
    EXPECT_EQ(s->bestItems(), QStringList({"1", "2"}));
    // The changes (best - new) * 100 / best, to the precision a fit by
    // comparing sums of squares reaches (about 1e-8 of each parameter).
    ASSERT_EQ(s->percentItems().size(), 2);
    // The first parameter rose from 1 to 1.046667, hence (1 - 1.046667) * 100 = -4.6667; the
    // second fell from 2, hence a positive change.
    EXPECT_NEAR(s->percentItems()[0].toDouble(), -4.66666667, 1e-5);
    EXPECT_NEAR(s->percentItems()[1].toDouble(), 0.42857143, 1e-5);
    // The last digits may vary with the fit, so the text is checked for its length, which fixes
    // the eight decimals.
    EXPECT_EQ(s->percentItems()[0].size(), QStringLiteral("-4.66666667").size());
    EXPECT_EQ(s->newStDev(), QStringLiteral("1.635907E-01"));
    EXPECT_EQ(s->bestStDev(), QStringLiteral("1.658312E-01"));
    // Here the sign runs the other way from the parameters: new minus best, so a better fit is
    // negative.
    EXPECT_EQ(s->percentStDev(), QStringLiteral("-1.35107266"));
    EXPECT_TRUE(s->fitShown());

    // The next method starts from the better result, rounded as its list shows it.
    EXPECT_TRUE(s->storeBestParameters().messages.empty());
    // The new StDev 0.1635907 is below the best 0.1658312, so the new list is taken over.
    EXPECT_EQ(s->bestItems(), s->newItems());
    EXPECT_EQ(s->bestStDev(), QStringLiteral("1.635907E-01"));
    EXPECT_EQ(s->parameters()(0), 1.046667);
    // The file gets the rounded values too, filled up with zeros to its fixed width.
    EXPECT_EQ(stored(), QByteArray("2\r\n 1.04666700000000E+0000\r\n 1.99142900000000E+0000\r\n"));

    // Monte Carlo with N = 0 shows P unchanged: no change against the best.
    EXPECT_TRUE(s->finishMethod(run(*s, OptimiserMethod::MonteCarlo, "1", "0")).messages.empty());
    EXPECT_EQ(s->newItems(), s->bestItems());
    EXPECT_EQ(s->percentItems(), QStringList({"0.00000000", "0.00000000"}));
}

TEST_F(OptimiserSessionTest, ClosingWritesTheShownResult) {
    auto s = entered(factorInput());
    std::optional<FitOutcome> fit;
    // Nothing shown yet: nothing written.
    EXPECT_TRUE(s->evaluateResult(fit).messages.empty());
    EXPECT_FALSE(fit);

    s->storeBestParameters();
    ASSERT_TRUE(s->finishMethod(run(*s, OptimiserMethod::LevenbergMarquardt, "0.01", "10")).messages.empty());
    // Copied before P is changed below, so the later checks compare with the result as it was.
    const Eigen::VectorXd shown = s->resultParameters();
    // Values entered after the result change P, not the result.
    s->select(0);
    s->enterValue(QStringLiteral("5"));
    EXPECT_TRUE(s->evaluateResult(fit).messages.empty());
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->p, shown);
    // The sum of squares is evaluated anew at the result; it is not the value for the 5 just
    // entered.
    EXPECT_NEAR(fit->s, 0.107047619047619, 1e-12);
    EXPECT_TRUE(s->writeResults(*fit).messages.empty());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], shown);
    ASSERT_EQ(writtenF.size(), 6);
    // Item 5 is the sixth case, where x = 6, so the model value is p[1] + 6 p[2].
    EXPECT_NEAR(writtenF(5), shown(0) + 6 * shown(1), 1e-12);
    // Closing stores the result at the file's precision, not rounded to the seven digits of the
    // list.
    EXPECT_EQ(stored(), QByteArray("2\r\n") + storedParameterText(shown(0)).toLatin1() + "\r\n" +
                            storedParameterText(shown(1)).toLatin1() + "\r\n");
}

TEST_F(OptimiserSessionTest, AMethodThatFindsNoAdmissiblePointKeepsTheStartAndSaysSo) {
    auto s = entered(factorInput());
    // Taken while the start is still admissible; the later checks expect the failed methods to
    // leave it in place.
    const QString stDev = s->newStDev();
    // Switched on after entered(), as the start vector needs a finite StDev to fall back on.
    model.closed = true; // from here on no vector is admissible
    // The second method starts from what the first one left, so this also shows that a failed run
    // does not disturb the next.
    for (const OptimiserMethod method : {OptimiserMethod::MonteCarlo, OptimiserMethod::Simplex}) {
        SCOPED_TRACE(int(method));
        s->storeBestParameters();
        EXPECT_EQ(texts(s->finishMethod(run(*s, method, "0.1", "20"))),
                  QStringList({"No parameters with a finite sum of squares were found from this start"}));
        // Both P and the New list fall back to the start, while fitShown() stays false so that the
        // start is not taken for a result.
        EXPECT_EQ(s->parameters(), (Eigen::VectorXd(2) << 1, 2).finished());
        EXPECT_EQ(s->newItems(), QStringList({"1", "2"}));
        EXPECT_EQ(s->newStDev(), stDev);
        EXPECT_FALSE(s->fitShown());
    }
    // Closing writes nothing.
    std::optional<FitOutcome> fit;
    EXPECT_TRUE(s->evaluateResult(fit).messages.empty());
    EXPECT_FALSE(fit);
    // Levenberg-Marquardt names the parameter it could not differentiate.
    MethodResult r;
    // Filled in by hand to check the text alone. `parameter` counts from 1 and appears unchanged
    // as P[2].
    r.end = MethodEnd::NoFiniteDifference;
    r.parameter = 2;
    EXPECT_EQ(texts(s->finishMethod(r)),
              QStringList({"Error in calculation of Hess matrix: the function has no finite value on either "
                           "side of P[2]"}));
}

TEST_F(OptimiserSessionTest, InitialParameters) {
    auto s = session(factorInput());
    s->open(); // stores the start values 0.5 and 1.5
    EXPECT_TRUE(s->initialParameters().messages.empty());
    // Loaded values are shown in the list's number form, unlike typed ones, which keep the user's
    // text.
    EXPECT_EQ(s->newItems(), QStringList({"5.000000E-01", "1.500000E+00"}));
    EXPECT_EQ(s->bestItems(), s->newItems());
    EXPECT_EQ(s->selected(), 1);
    EXPECT_TRUE(s->methodsEnabled());
    EXPECT_EQ(s->instruction(), QStringLiteral(" Select method and set parameters "));
    EXPECT_FALSE(s->newStDev().isEmpty());

    // The file holds three values and the model has two parameters, so it is refused and the lists
    // keep what they had.
    root.writeBytes(QStringLiteral("Data/Results/ZalPar.par"), "3\r\n1\r\n2\r\n3\r\n");
    EXPECT_EQ(texts(s->initialParameters()), QStringList({"Missing data of storaged parameters"}));
    EXPECT_EQ(s->newItems(), QStringList({"5.000000E-01", "1.500000E+00"}));

    // Not admissible (p[1] < 0): the factor dialog empties its lists and says so.
    root.writeBytes(QStringLiteral("Data/Results/ZalPar.par"), "2\r\n-1\r\n2\r\n");
    EXPECT_EQ(texts(s->initialParameters()),
              QStringList({"Error indicated by return code (NK in created Delphi code)"}));
    // The New and Best lists are both emptied, unlike after the refused file above.
    EXPECT_EQ(s->newItems(), QStringList({"", ""}));
    EXPECT_EQ(s->bestItems(), QStringList({"", ""}));
}

TEST_F(OptimiserSessionTest, MissingValuesAndFailures) {
    auto s = session(factorInput());
    s->open();
    s->enterValue(QStringLiteral("-1"));
    s->enterValue(QStringLiteral("2")); // complete, but not admissible: no StDev
    // A complete vector is enough to unlock the methods, even where the model does not admit it.
    EXPECT_TRUE(s->methodsEnabled());
    EXPECT_EQ(s->newStDev(), QString());
    // Without an admissible vector there is no best to store, which gives a message but does not
    // stop the caller from running a method.
    EXPECT_EQ(texts(s->storeBestParameters()), QStringList({"Missing value for optimized parameters"}));
    EXPECT_EQ(s->parameters()(0), -1.0); // the method still runs from P

    // The model fails in a method: no result.
    model.failAtCall = model.calls + 3;
    EXPECT_EQ(texts(s->finishMethod(run(*s, OptimiserMethod::Simplex, "0.1", "10"))),
              QStringList({"Error in evaluation of the optimized function: invalid memory access"}));
    EXPECT_FALSE(s->fitShown());
    // Levenberg-Marquardt at a point that is not admissible.
    EXPECT_EQ(texts(s->finishMethod(run(*s, OptimiserMethod::LevenbergMarquardt, "0.01", "10"))),
              QStringList({"Error in calculation of Hess matrix"}));
    // Iterations must be written as a whole number; the exponent form is refused even though its
    // value is whole.
    EXPECT_EQ(OptimiserSession::methodSettings(QStringLiteral("0.1"), QStringLiteral("1e3")).error,
              QStringLiteral("'1e3' is not a valid integer value"));
}

TEST_F(OptimiserSessionTest, OpeningFailures) {
    // Each row writes its own source and opens a new session. The factor model closes without a
    // word when it has no parameters, while the mapping reports it; the check for enough cases
    // applies to the mapping.
    const struct {
        const char* name;
        bool mapping;
        bool loads;
        const char* body;
        QStringList messages;
    } cases[] = {
        {"library",
         false,
         false,
         "f:=p[1];",
         {"Library Funkce.so with function SFunkce was not loaded\n\nThe library is missing"}},
        {"bad index", false, true, "f:=p[k];", {"Error: Bad index of parameter in regression function"}},
        {"no parameters, factor model", false, true, "{f:=p[1];}", {}},
        {"no parameters, mapping", true, true, "f:=x;", {"No parameters in regression function"}},
        // Six cases: the mapping needs n + 2 of them.
        {"five parameters, mapping", true, true, "f:=p[5];", {"NoRow<NoParam+2"}},
        {"five parameters, factor model", false, true, "f:=p[5];", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the switch and the source are read by open(), so they are set before it.
        model.loads = c.loads;
        writeSource(c.body);
        auto s = session(c.mapping ? mappingInput() : factorInput());
        const SessionOutcome o = s->open();
        EXPECT_EQ(texts(o), c.messages);
        // A row closes if it has a message, or if its source is the commented-out one, the single
        // row that closes silently.
        EXPECT_EQ(o.close, !c.messages.isEmpty() || QByteArray(c.body).startsWith('{'));
    }
    // The largest count the mapping accepts with six cases; the table's five parameters would need
    // seven.
    writeSource("f:=p[4];"); // 4 + 2 = 6 cases: enough
    model.loads = true;
    EXPECT_FALSE(session(mappingInput())->open().close);
}

TEST_F(OptimiserSessionTest, MappingDifferences) {
    auto s = session(mappingInput());
    s->open();
    // Start values: half the first n observed values.
    EXPECT_EQ(stored(), QByteArray("2\r\n 1.55000000000000E+0000\r\n 2.45000000000000E+0000\r\n"));
    // The double click in the value field: every parameter 0.1.
    EXPECT_TRUE(s->setEveryParameter().messages.empty());
    EXPECT_EQ(s->newItems(), QStringList({"0.1", "0.1"}));
    EXPECT_EQ(s->bestItems(), s->newItems());
    // The number stays at the last parameter here, whereas typing the last value leaves it empty.
    EXPECT_EQ(s->numberText(), QStringLiteral("2"));
    EXPECT_TRUE(s->methodsEnabled());
    // Kept to show below that loading a vector that is not admissible leaves the old StDev
    // standing.
    const QString stDev = s->newStDev();
    EXPECT_FALSE(stDev.isEmpty());
    // Loaded values that are not admissible stay, with the StDev fields, and no message.
    root.writeBytes(QStringLiteral("Data/Results/ZalPar.par"), "2\r\n-1\r\n2\r\n");
    EXPECT_TRUE(s->initialParameters().messages.empty());
    // The same file makes the factor dialog empty its lists; here the values are taken over.
    EXPECT_EQ(s->newItems(), QStringList({"-1.000000E+00", "2.000000E+00"}));
    EXPECT_EQ(s->newStDev(), stDev);
    EXPECT_TRUE(s->methodsEnabled());
    // Monte Carlo: c * 0.1 after a trial that is not admissible.
    s->storeBestParameters();
    // The scale goes from 2 to 0.2 and then to 0.02, so both of the two trials were not
    // admissible.
    EXPECT_DOUBLE_EQ(run(*s, OptimiserMethod::MonteCarlo, "2", "2").finalScale, 2 * 0.1 * 0.1);
}

TEST_F(OptimiserSessionTest, SingularNormalMatrix) {
    // The factor rows differ in the number of factors, which changes "factor" to "factors" in the
    // text. They warn and close; the mapping reports an error and stays open.
    const struct {
        const char* name;
        OptimiserInput in;
        QStringList messages;
        MessageKind kind;
        bool close;
    } cases[] = {
        {"1 factor",
         factorModelOptimiser(progDir, "Results", "d", fixtures::lineModelData(), fixtures::lineModelRoles(),
                              {2}, 2, 3, {}),
         {"For 1 factor is Hess matrix singular"},
         MessageKind::Warning,
         true},
        {"2 factors",
         factorModelOptimiser(progDir, "Results", "d", fixtures::lineModelData(), fixtures::lineModelRoles(),
                              {2}, 3, 3, {}),
         {"For 2 factors is Hess matrix singular"},
         MessageKind::Warning,
         true},
        {"mapping", mappingInput(), {"Error in calculation of inversion matrix"}, MessageKind::Error, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched off again for each row, because the session shares `model` with the row before
        // and its start has to be entered on the ordinary line.
        model.constant = false;
        auto s = entered(c.in);
        // Now f no longer depends on p, which leaves Levenberg-Marquardt with a normal matrix of
        // zeros.
        model.constant = true;
        s->storeBestParameters();
        const SessionOutcome o = s->finishMethod(run(*s, OptimiserMethod::LevenbergMarquardt, "0.01", "10"));
        EXPECT_EQ(texts(o), c.messages);
        // Stops the test if there is no message, since the next line reads the first one.
        ASSERT_EQ(o.messages.size(), 1u);
        EXPECT_EQ(o.messages[0].kind, c.kind);
        EXPECT_EQ(o.close, c.close);
        EXPECT_FALSE(s->fitShown());
    }
}

TEST_F(OptimiserSessionTest, MappingClosesThroughTheNormalMatrixGate) {
    auto s = entered(mappingInput());
    s->storeBestParameters();
    // Without a shown result evaluateResult() would have nothing to evaluate and the call count
    // below would mean nothing.
    ASSERT_TRUE(s->finishMethod(run(*s, OptimiserMethod::LevenbergMarquardt, "0.01", "5")).messages.empty());
    std::optional<FitOutcome> fit;
    // Taken after the method has finished, so the difference counts the evaluations of the closing
    // alone.
    const int before = model.calls;
    EXPECT_TRUE(s->evaluateResult(fit).messages.empty());
    EXPECT_TRUE(fit);
    // With two parameters the normal matrix takes 2 * 2 + 1 = 5 evaluations and the result one
    // more, six in all.
    EXPECT_EQ(model.calls - before, 2 * 2 + 1 + 1); // the normal matrix, then the evaluation at the result
    // The gate runs again on each call, so a model that admits nothing now stops the closing
    // although the same result passed before.
    model.closed = true;
    EXPECT_EQ(texts(s->evaluateResult(fit)), QStringList({"Error in calculation of Hess matrix"}));
    // `fit` still held the earlier result when it was passed in; a failed call clears it, so an
    // old fit cannot be written by mistake.
    EXPECT_FALSE(fit);
}

} // namespace
