// The three fitting methods and their parts on C++ models: NIST StRD Misra1a
// (certified values), Rosenbrock's function, and small models that show the
// rules of each method (restarts, scale changes, the line-search limit, the
// damping caps, failures).

#include "nonlinear/optimiser/core/numerics/OptimisationMethods.h"
#include "nonlinear/optimiser/core/numerics/MatrixInversion.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tabulo::nonlinear;

namespace {

// A least-squares model f(p, x) on data (x, y), with an optional rule that
// marks vectors as not admissible and a count after which evaluations fail.
class CurveModel : public OptimisationModel {
public:
    using Curve = std::function<double(const Eigen::VectorXd& p, double x)>;
    CurveModel(std::vector<double> x, std::vector<double> y, Curve curve)
        : m_x(std::move(x)), m_y(Eigen::Map<const Eigen::VectorXd>(y.data(), Eigen::Index(y.size()))),
          m_curve(std::move(curve)) {}

    const Eigen::VectorXd& observed() const override { return m_y; }
    bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) override {
        if (failAfter >= 0 && calls >= failAfter) return false;
        ++calls;
        out.nk = admissible ? admissible(p) : true;
        Eigen::VectorXd f(m_y.size());
        for (Eigen::Index k = 0; k < f.size(); ++k)
            f(k) = m_curve(p, m_x[static_cast<std::size_t>(k)]);
        out.s = (f - m_y).squaredNorm();
        if (wantF) out.f = f;
        return true;
    }

    std::function<bool(const Eigen::VectorXd&)> admissible;
    int failAfter = -1;
    int calls = 0;

private:
    std::vector<double> m_x;
    Eigen::VectorXd m_y;
    Curve m_curve;
};

// A model given by S alone (no cases).
class FunctionModel : public OptimisationModel {
public:
    explicit FunctionModel(std::function<double(const Eigen::VectorXd&)> s) : m_s(std::move(s)) {}
    const Eigen::VectorXd& observed() const override { return m_y; }
    bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) override {
        ++calls;
        out.s = m_s(p);
        out.nk = admissible ? admissible(p) : true;
        if (wantF) out.f.resize(0);
        return true;
    }
    std::function<bool(const Eigen::VectorXd&)> admissible;
    int calls = 0;

private:
    std::function<double(const Eigen::VectorXd&)> m_s;
    Eigen::VectorXd m_y;
};

Eigen::VectorXd vec(std::initializer_list<double> v) {
    Eigen::VectorXd r(Eigen::Index(v.size()));
    Eigen::Index i = 0;
    for (double x : v)
        r(i++) = x;
    return r;
}

// Log relative error, the NIST measure of agreement in digits.
double lre(double value, double certified) {
    if (value == certified) return 16;
    return -std::log10(std::abs(value - certified) / std::abs(certified));
}

// NIST StRD Misra1a: y = b1 (1 - exp(-b2 x)), 14 observations.
CurveModel misra1a() {
    return CurveModel(
        {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0},
        {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78},
        [](const Eigen::VectorXd& b, double x) { return b(0) * (1 - std::exp(-b(1) * x)); });
}

// A deterministic "random" source: 0.1, 0.3, ..., 0.9, 0.1, ...
MethodControl cyclingRandom() {
    MethodControl c;
    auto i = std::make_shared<int>(0);
    c.random = [i] { return 0.1 + 0.2 * ((*i)++ % 5); };
    return c;
}

TEST(LevenbergMarquardtTest, NistMisra1aFromBothStartsReachesTheCertifiedValues) {
    // NIST StRD Misra1a, certified values.
    const double b1 = 2.3894212918E+02, b2 = 5.5015643181E-04, rss = 1.2455138894E-01;
    for (const Eigen::VectorXd& start : {vec({500, 0.0001}), vec({250, 0.0005})}) {
        SCOPED_TRACE(start(0));
        CurveModel model = misra1a();
        const MethodResult r = LevenbergMarquardt(model, start, 0.01, 50, {});
        ASSERT_EQ(r.end, MethodEnd::Result);
        EXPECT_GE(lre(r.s, rss), 6.0) << r.s;
        EXPECT_GE(lre(r.p(0), b1), 5.0) << r.p(0);
        EXPECT_GE(lre(r.p(1), b2), 5.0) << r.p(1);
        EXPECT_TRUE(r.nk);
    }
}

TEST(SimplexSearchTest, RosenbrockFromTheClassicStartReachesTheMinimum) {
    FunctionModel rosenbrock([](const Eigen::VectorXd& p) {
        return 100 * std::pow(p(1) - p(0) * p(0), 2) + std::pow(1 - p(0), 2);
    });
    const MethodResult r = SimplexSearch(rosenbrock, vec({-1.2, 1}), 0.5, 1000, {});
    ASSERT_EQ(r.end, MethodEnd::Result);
    EXPECT_NEAR(r.p(0), 1.0, 1e-4);
    EXPECT_NEAR(r.p(1), 1.0, 1e-4);
    EXPECT_LT(r.s, 1e-8);
}

TEST(SimplexSearchTest, TheFirstTwoIterationsRestartAndHalveTheScale) {
    FunctionModel bowl([](const Eigen::VectorXd& p) { return (p.array() - 3).square().sum(); });
    MethodControl control;
    std::vector<int> shown;
    control.progress = [&shown](int t) { shown.push_back(t); };
    const MethodResult r = SimplexSearch(bowl, vec({1, 2, 0}), 0.4, 2, control);
    ASSERT_EQ(r.restarts.size(), 2u);
    EXPECT_EQ(r.restarts[0], std::make_pair(1, SimplexRestart::Stalled));
    EXPECT_EQ(r.restarts[1], std::make_pair(2, SimplexRestart::Stalled));
    EXPECT_DOUBLE_EQ(r.finalScale, 0.1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    // A parameter that starts at 0 stays 0 (the simplex is relative to each parameter).
    EXPECT_EQ(r.p(2), 0.0);
    // Evaluations: 4 vertices, two steps of 1 or 2 points, two restarts of 4.
    EXPECT_GE(r.evaluations, 4 + 2 * 1 + 2 * 4);
    EXPECT_LE(r.evaluations, 4 + 2 * 2 + 2 * 4);
}

TEST(SimplexSearchTest, AVertexThatIsNotAdmissibleShrinksTheFirstSimplex) {
    // Admissible only within 1e-3 of the start's first parameter: the first
    // simplex (c = 0.5) is built again with c = 0.05, 0.005 and 0.0005.
    FunctionModel bowl([](const Eigen::VectorXd& p) { return p.squaredNorm(); });
    bowl.admissible = [](const Eigen::VectorXd& p) { return std::abs(p(0) - 1) < 1e-3; };
    const MethodResult r = SimplexSearch(bowl, vec({1, 1}), 0.5, 0, {});
    EXPECT_EQ(r.evaluations, 4 * 3);
    EXPECT_NEAR(r.finalScale, 0.0005, 1e-18);
    EXPECT_TRUE(r.nk);
}

TEST(SimplexSearchTest, RegularSimplexHasUnitEdgesAroundTheCentre) {
    // The equilateral triangle of edge 1 about the origin, shifted to (1, 1):
    // circumradius 1/sqrt(3).
    const Eigen::MatrixXd v = BuildRegularSimplex(vec({1, 1}), 1.0);
    Eigen::MatrixXd expected(3, 2);
    expected << 1.5, 1 + 0.5 / std::sqrt(3.0), 0.5, 1 + 0.5 / std::sqrt(3.0), 1, 1 - 1 / std::sqrt(3.0);
    EXPECT_LT((v - expected).cwiseAbs().maxCoeff(), 1e-15);
    // In 5 dimensions: every edge c times the (equal) centre, centroid the centre.
    const Eigen::MatrixXd w = BuildRegularSimplex(Eigen::VectorXd::Constant(5, 2.0), 0.1);
    for (Eigen::Index a = 0; a < 6; ++a)
        for (Eigen::Index b = a + 1; b < 6; ++b)
            EXPECT_NEAR((w.row(a) - w.row(b)).norm(), 0.2, 1e-15);
    EXPECT_LT((w.colwise().mean().array() - 2.0).abs().maxCoeff(), 1e-15);
}

TEST(MonteCarloSearchTest, ScaleRulesAndFixedPoints) {
    const struct {
        const char* name;
        Eigen::VectorXd start;
        int iterations;
        double inadmissibleFactor;
        bool everAdmissible;
        double scale; // c at the end
    } cases[] = {
        // N = 0: the start is the result.
        {"no iterations", vec({2, 3}), 0, 0.9, true, 1.0},
        // Every trial inadmissible: c shrinks by the variant's factor.
        {"factor 0.9", vec({2, 3}), 3, 0.9, false, 0.9 * 0.9 * 0.9},
        {"factor 0.1", vec({2, 3}), 3, 0.1, false, 0.1 * 0.1 * 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionModel bowl([](const Eigen::VectorXd& p) { return (p.array() - 1).square().sum(); });
        const Eigen::VectorXd start = c.start;
        bowl.admissible = [&](const Eigen::VectorXd& p) { return c.everAdmissible || p == start; };
        MethodControl control = cyclingRandom();
        const MethodResult r =
            MonteCarloSearch(bowl, c.start, 1.0, c.iterations, c.inadmissibleFactor, control);
        ASSERT_EQ(r.end, MethodEnd::Result);
        EXPECT_EQ(r.p, c.start);
        EXPECT_DOUBLE_EQ(r.s, 1 + 4);
        EXPECT_DOUBLE_EQ(r.finalScale, c.scale);
        EXPECT_EQ(r.evaluations, c.iterations + 1);
    }
}

TEST(MonteCarloSearchTest, ImprovementsShrinkTheScaleAndAZeroParameterNeverMoves) {
    // Minimum at (0.5, anything): every improvement keeps the point and c *= 0.98.
    FunctionModel model([](const Eigen::VectorXd& p) { return (p(0) - 0.5) * (p(0) - 0.5) + p(1) * p(1); });
    MethodControl control = cyclingRandom();
    const MethodResult r = MonteCarloSearch(model, vec({2, 0}), 1.0, 200, 0.9, control);
    EXPECT_EQ(r.p(1), 0.0);
    EXPECT_LT(r.s, (2 - 0.5) * (2 - 0.5));
    const double improvements = std::log(r.finalScale) / std::log(0.98);
    EXPECT_NEAR(improvements, std::round(improvements), 1e-9);
    EXPECT_GT(std::round(improvements), 0);
}

TEST(LevenbergMarquardtTest, AnExactFitEndsItsLineSearchAfter1001Points) {
    // y = p1 + p2 x, exact at the start: g = 0, every trial ties and is taken.
    CurveModel line({1, 2, 3, 4}, {3, 5, 7, 9},
                    [](const Eigen::VectorXd& p, double x) { return p(0) + p(1) * x; });
    const MethodResult r = LevenbergMarquardt(line, vec({1, 2}), 0.01, 2, {});
    ASSERT_EQ(r.end, MethodEnd::Result);
    EXPECT_EQ(r.lineSearchPoints, (std::vector<int>{1001, 1001}));
    EXPECT_EQ(r.s, 0.0);
    EXPECT_EQ(r.normalMatrixEvaluations, (std::vector<long long>{5, 5}));
}

TEST(LevenbergMarquardtTest, LambdaCaps) {
    // No improvement (an exact fit): lambda * 10 up to 1e6, not beyond.
    // Improvement (Misra1a from start 2): lambda * 0.1 down to 1e-6, not below.
    const struct {
        bool improves;
        double lambda;
        int iterations;
        double expected;
    } cases[] = {
        {false, 1e4, 1, 1e5},  {false, 1e5, 3, 1e6},  {false, 1e6, 2, 1e6},  {false, 2e6, 1, 2e6},
        {true, 1e-5, 1, 1e-6}, {true, 1e-6, 1, 1e-6}, {true, 5e-7, 1, 5e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lambda);
        CurveModel exact({1, 2, 3}, {3, 5, 7},
                         [](const Eigen::VectorXd& p, double x) { return p(0) + p(1) * x; });
        CurveModel misra = misra1a();
        OptimisationModel& model = c.improves ? static_cast<OptimisationModel&>(misra) : exact;
        const Eigen::VectorXd start = c.improves ? vec({250, 0.0005}) : vec({1, 2});
        const MethodResult r = LevenbergMarquardt(model, start, c.lambda, c.iterations, {});
        ASSERT_EQ(r.end, MethodEnd::Result);
        EXPECT_DOUBLE_EQ(r.finalScale, c.expected);
    }
}

TEST(LevenbergMarquardtTest, EndsWithoutResult) {
    // A model whose values do not depend on its parameters: J = 0, so every
    // damped matrix is 0; ten tries multiply lambda by 10 without a cap.
    CurveModel flat({1, 2, 3}, {1, 2, 4}, [](const Eigen::VectorXd&, double x) { return x; });
    MethodResult r = LevenbergMarquardt(flat, vec({1, 2}), 0.01, 5, {});
    EXPECT_EQ(r.end, MethodEnd::HessSingular);
    EXPECT_DOUBLE_EQ(r.finalScale, 0.01 * 1e10);

    CurveModel closed = misra1a();
    closed.admissible = [](const Eigen::VectorXd& p) { return p(0) < 300; };
    r = LevenbergMarquardt(closed, vec({500, 0.0001}), 0.01, 5, {});
    EXPECT_EQ(r.end, MethodEnd::HessNotAdmissible);

    for (int failAfter : {0, 1, 4}) {
        CurveModel failing = misra1a();
        failing.failAfter = failAfter;
        EXPECT_EQ(LevenbergMarquardt(failing, vec({250, 0.0005}), 0.01, 5, {}).end,
                  MethodEnd::EvaluationFailed);
        failing.calls = 0;
        EXPECT_EQ(SimplexSearch(failing, vec({250, 0.0005}), 0.1, 5, {}).end, MethodEnd::EvaluationFailed);
        failing.calls = 0;
        MethodControl control = cyclingRandom();
        EXPECT_EQ(MonteCarloSearch(failing, vec({250, 0.0005}), 0.1, 5, 0.9, control).end,
                  MethodEnd::EvaluationFailed);
    }
}

TEST(NormalMatrixTest, CentralDifferencesTakeEachColumnOnce) {
    // Misra1a at the certified values against the analytic derivatives
    // df/db1 = 1 - exp(-b2 x), df/db2 = b1 x exp(-b2 x); a zero parameter
    // takes the step 0.01.
    CurveModel model = misra1a();
    for (const Eigen::VectorXd& p : {vec({2.3894212918E+02, 5.5015643181E-04}), vec({0, 5.5015643181E-04})}) {
        const NormalMatrix m = ComputeNormalMatrix(model, p);
        ASSERT_TRUE(m.evaluated && m.admissible);
        EXPECT_EQ(m.evaluations, 5);
        const double xs[] = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                             378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
        Eigen::MatrixXd j(14, 2);
        Eigen::VectorXd residual(14);
        Evaluation at;
        model.evaluate(p, at, true);
        for (int k = 0; k < 14; ++k) {
            j(k, 0) = 1 - std::exp(-p(1) * xs[k]);
            j(k, 1) = p(0) * xs[k] * std::exp(-p(1) * xs[k]);
            residual(k) = at.f(k) - model.observed()(k);
        }
        const Eigen::MatrixXd h = j.transpose() * j;
        const Eigen::VectorXd g = 2 * j.transpose() * residual;
        // The gradient sums terms that cancel: its error scales with their magnitude.
        const Eigen::VectorXd magnitude = 2 * j.cwiseAbs().transpose() * residual.cwiseAbs();
        for (int a = 0; a < 2; ++a) {
            EXPECT_NEAR(m.g(a), g(a), 1e-4 * magnitude(a));
            for (int b = 0; b < 2; ++b)
                EXPECT_NEAR(m.h(a, b), h(a, b), 1e-4 * std::abs(h(a, b)) + 1e-12);
        }
    }
}

TEST(MatrixInversionTest, CholeskyAndGaussJordan) {
    // numpy.linalg.inv of the symmetric matrix below.
    Eigen::MatrixXd a(3, 3);
    a << 4, 2, 0.6, 2, 5, 1, 0.6, 1, 3;
    Eigen::MatrixXd expected(3, 3);
    expected << 0.31390134529147984, -0.1210762331838565, -0.022421524663677132, -0.1210762331838565,
        0.2609865470852018, -0.06278026905829595, -0.02242152466367713, -0.06278026905829596,
        0.35874439461883406;
    for (bool cholesky : {true, false}) {
        Eigen::MatrixXd inverse = a;
        ASSERT_TRUE(cholesky ? InvertCholesky(inverse) : InvertGaussJordan(inverse));
        EXPECT_LT((inverse - expected).cwiseAbs().maxCoeff(), 1e-15);
    }

    const struct {
        const char* name;
        Eigen::MatrixXd m;
        bool cholesky;
        bool gaussJordan;
    } cases[] = {
        {"singular", (Eigen::MatrixXd(2, 2) << 1, 2, 2, 4).finished(), false, false},
        {"largest pivot at the threshold", (Eigen::MatrixXd(2, 2) << 1, 0, 0, 1e-8).finished(), true, false},
        {"indefinite", (Eigen::MatrixXd(2, 2) << 1, 2, 2, 1).finished(), false, true},
        {"not finite", (Eigen::MatrixXd(2, 2) << 1, NAN, NAN, 1).finished(), false, false},
        {"one element, zero", (Eigen::MatrixXd(1, 1) << 0).finished(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Eigen::MatrixXd m = c.m;
        EXPECT_EQ(InvertCholesky(m), c.cholesky);
        m = c.m;
        EXPECT_EQ(InvertGaussJordan(m), c.gaussJordan);
    }
    Eigen::MatrixXd one = (Eigen::MatrixXd(1, 1) << 4).finished();
    ASSERT_TRUE(InvertGaussJordan(one));
    EXPECT_EQ(one(0, 0), 0.25);
}

} // namespace
