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

enum class OptimiserMethodKind { MonteCarlo, Simplex, Lm };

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

// A model made NaN or infinite where `poisoned` says, in S and in every model
// value, as a user's model is outside its domain (the square root or the
// power of a negative number, an overflow).
class PoisonedModel : public OptimisationModel {
public:
    PoisonedModel(OptimisationModel& inner, double bad, std::function<bool(const Eigen::VectorXd&)> poisoned)
        : m_inner(inner), m_bad(bad), m_poisoned(std::move(poisoned)) {}
    const Eigen::VectorXd& observed() const override { return m_inner.observed(); }
    bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) override {
        if (!m_inner.evaluate(p, out, wantF)) return false;
        if (m_poisoned(p)) {
            out.s = m_bad;
            out.f.setConstant(m_bad);
        }
        return true;
    }

private:
    OptimisationModel& m_inner;
    double m_bad;
    std::function<bool(const Eigen::VectorXd&)> m_poisoned;
};

bool allFinite(const Eigen::VectorXd& v) {
    return v.allFinite();
}

double misra1aS(const Eigen::VectorXd& p) {
    CurveModel m = misra1a();
    Evaluation e;
    m.evaluate(p, e, false);
    return e.s;
}

TEST(NonFiniteSumOfSquaresTest, NoMethodKeepsOrComparesWithIt) {
    // Where the model has no finite value: the start alone; beyond b2 =
    // 0.000545 (short of the certified 0.00055016, so every method runs into
    // it); every vector but the start; below b2 = 0.0004, where Misra1a
    // written with "+0*sqrt(b2-0.0004)" has none, from a start inside that
    // region and from one next to its edge.
    enum class Where { Start, MidRun, EveryTrial, Inside, NextToEdge };
    const double kWall = 0.000545, kEdge = 0.0004;
    // NIST StRD Misra1a, certified residual sum of squares.
    const double certifiedRss = 1.2455138894E-01;
    const double mcScale = 0.1;
    const int mcIterations = 40;
    for (const double bad : {double(NAN), double(INFINITY)}) {
        for (const Where where :
             {Where::Start, Where::MidRun, Where::EveryTrial, Where::Inside, Where::NextToEdge}) {
            const Eigen::VectorXd start = where == Where::Inside       ? vec({250, 0.0003})
                                          : where == Where::NextToEdge ? vec({250, 0.000401})
                                                                       : vec({250, 0.0005});
            const double startS = misra1aS(start);
            for (const OptimiserMethodKind method :
                 {OptimiserMethodKind::MonteCarlo, OptimiserMethodKind::Simplex, OptimiserMethodKind::Lm}) {
                SCOPED_TRACE(::testing::Message()
                             << "S " << bad << ", where " << int(where) << ", method " << int(method));
                CurveModel misra = misra1a();
                PoisonedModel model(misra, bad, [&](const Eigen::VectorXd& p) {
                    switch (where) {
                    case Where::Start:
                        return p == start;
                    case Where::MidRun:
                        return p(1) > kWall;
                    case Where::EveryTrial:
                        return p != start;
                    case Where::Inside:
                    case Where::NextToEdge:
                        return p(1) < kEdge;
                    }
                    return false;
                });
                MethodControl control = cyclingRandom();
                MethodResult r;
                switch (method) {
                case OptimiserMethodKind::MonteCarlo:
                    r = MonteCarloSearch(model, start, mcScale, mcIterations, 0.9, control);
                    break;
                case OptimiserMethodKind::Simplex:
                    r = SimplexSearch(model, start, 0.01, 200, {});
                    break;
                case OptimiserMethodKind::Lm:
                    r = LevenbergMarquardt(model, start, 0.01, 20, {});
                    break;
                }
                // Whatever happens, an admissible result has a finite S and parameters.
                if (r.end == MethodEnd::Result && r.nk) {
                    EXPECT_TRUE(std::isfinite(r.s)) << r.s;
                    EXPECT_TRUE(allFinite(r.p));
                }
                if ((where == Where::Start || where == Where::Inside) && method == OptimiserMethodKind::Lm) {
                    // Not admissible at the start: no normal matrix.
                    EXPECT_EQ(r.end, MethodEnd::HessNotAdmissible);
                    continue;
                }
                if (where == Where::EveryTrial && method == OptimiserMethodKind::Lm) {
                    // No finite value beside the start, at any step: no normal
                    // matrix, and the first parameter is named.
                    EXPECT_EQ(r.end, MethodEnd::NoFiniteDifference);
                    EXPECT_EQ(r.parameter, 1);
                    continue;
                }
                if (where == Where::Inside) {
                    // Every point tried lies in the region: no result, which
                    // would show S as INF or NAN.
                    EXPECT_EQ(r.end, MethodEnd::NothingAdmissible);
                    continue;
                }
                EXPECT_EQ(r.end, MethodEnd::Result);
                if (r.end != MethodEnd::Result) continue;
                if (where == Where::EveryTrial) {
                    // Nothing better was found: the start stands (the simplex
                    // reaches it when its scale has shrunk below the precision
                    // of the numbers), and every Monte Carlo trial shrank c as
                    // one not admissible.
                    EXPECT_TRUE(r.nk);
                    EXPECT_EQ(r.p, start);
                    EXPECT_EQ(r.s, startS);
                    if (method == OptimiserMethodKind::MonteCarlo) {
                        EXPECT_DOUBLE_EQ(r.finalScale, mcScale * std::pow(0.9, mcIterations));
                    }
                    continue;
                }
                // Never a value that is not finite, and no admissible point in
                // the poisoned region. (The simplex may end on a vertex that was
                // not admissible when it was rebuilt: it keeps its former value
                // and counts as not admissible.)
                EXPECT_TRUE(std::isfinite(r.s)) << r.s;
                if (method != OptimiserMethodKind::Simplex) {
                    EXPECT_TRUE(r.nk);
                }
                if (r.nk && where == Where::MidRun) {
                    EXPECT_LE(r.p(1), kWall);
                }
                if (r.nk && where == Where::NextToEdge) {
                    EXPECT_GE(r.p(1), kEdge);
                }
                // The methods that keep the start as their best point never end worse.
                if (method != OptimiserMethodKind::Simplex && where != Where::Start) {
                    EXPECT_LE(r.s, startS);
                }
                // Next to the edge, Levenberg-Marquardt forms its normal matrix
                // from the finite side and reaches the certified fit.
                if (where == Where::NextToEdge && method == OptimiserMethodKind::Lm) {
                    EXPECT_GE(lre(r.s, certifiedRss), 6.0) << r.s;
                }
            }
        }
    }
}

// NIST StRD Bennett5: y = b1 (b2 + x)^(-1/b3), 154 observations (y, x).
const double kBennett5[][2] = {
    {-34.834702E0, 7.447168E0},  {-34.393200E0, 8.102586E0},  {-34.152901E0, 8.452547E0},
    {-33.979099E0, 8.711278E0},  {-33.845901E0, 8.916774E0},  {-33.732899E0, 9.087155E0},
    {-33.640301E0, 9.232590E0},  {-33.559200E0, 9.359535E0},  {-33.486801E0, 9.472166E0},
    {-33.423100E0, 9.573384E0},  {-33.365101E0, 9.665293E0},  {-33.313000E0, 9.749461E0},
    {-33.260899E0, 9.827092E0},  {-33.217400E0, 9.899128E0},  {-33.176899E0, 9.966321E0},
    {-33.139198E0, 10.029280E0}, {-33.101601E0, 10.088510E0}, {-33.066799E0, 10.144430E0},
    {-33.035000E0, 10.197380E0}, {-33.003101E0, 10.247670E0}, {-32.971298E0, 10.295560E0},
    {-32.942299E0, 10.341250E0}, {-32.916302E0, 10.384950E0}, {-32.890202E0, 10.426820E0},
    {-32.864101E0, 10.467000E0}, {-32.841000E0, 10.505640E0}, {-32.817799E0, 10.542830E0},
    {-32.797501E0, 10.578690E0}, {-32.774300E0, 10.613310E0}, {-32.757000E0, 10.646780E0},
    {-32.733799E0, 10.679150E0}, {-32.716400E0, 10.710520E0}, {-32.699100E0, 10.740920E0},
    {-32.678799E0, 10.770440E0}, {-32.661400E0, 10.799100E0}, {-32.644001E0, 10.826970E0},
    {-32.626701E0, 10.854080E0}, {-32.612202E0, 10.880470E0}, {-32.597698E0, 10.906190E0},
    {-32.583199E0, 10.931260E0}, {-32.568699E0, 10.955720E0}, {-32.554298E0, 10.979590E0},
    {-32.539799E0, 11.002910E0}, {-32.525299E0, 11.025700E0}, {-32.510799E0, 11.047980E0},
    {-32.499199E0, 11.069770E0}, {-32.487598E0, 11.091100E0}, {-32.473202E0, 11.111980E0},
    {-32.461601E0, 11.132440E0}, {-32.435501E0, 11.152480E0}, {-32.435501E0, 11.172130E0},
    {-32.426800E0, 11.191410E0}, {-32.412300E0, 11.210310E0}, {-32.400799E0, 11.228870E0},
    {-32.392101E0, 11.247090E0}, {-32.380501E0, 11.264980E0}, {-32.366001E0, 11.282560E0},
    {-32.357300E0, 11.299840E0}, {-32.348598E0, 11.316820E0}, {-32.339901E0, 11.333520E0},
    {-32.328400E0, 11.349940E0}, {-32.319698E0, 11.366100E0}, {-32.311001E0, 11.382000E0},
    {-32.299400E0, 11.397660E0}, {-32.290699E0, 11.413070E0}, {-32.282001E0, 11.428240E0},
    {-32.273300E0, 11.443200E0}, {-32.264599E0, 11.457930E0}, {-32.256001E0, 11.472440E0},
    {-32.247299E0, 11.486750E0}, {-32.238602E0, 11.500860E0}, {-32.229900E0, 11.514770E0},
    {-32.224098E0, 11.528490E0}, {-32.215401E0, 11.542020E0}, {-32.203800E0, 11.555380E0},
    {-32.198002E0, 11.568550E0}, {-32.189400E0, 11.581560E0}, {-32.183601E0, 11.594420E0},
    {-32.174900E0, 11.607121E0}, {-32.169102E0, 11.619640E0}, {-32.163300E0, 11.632000E0},
    {-32.154598E0, 11.644210E0}, {-32.145901E0, 11.656280E0}, {-32.140099E0, 11.668200E0},
    {-32.131401E0, 11.679980E0}, {-32.125599E0, 11.691620E0}, {-32.119801E0, 11.703130E0},
    {-32.111198E0, 11.714510E0}, {-32.105400E0, 11.725760E0}, {-32.096699E0, 11.736880E0},
    {-32.090900E0, 11.747890E0}, {-32.088001E0, 11.758780E0}, {-32.079300E0, 11.769550E0},
    {-32.073502E0, 11.780200E0}, {-32.067699E0, 11.790730E0}, {-32.061901E0, 11.801160E0},
    {-32.056099E0, 11.811480E0}, {-32.050301E0, 11.821700E0}, {-32.044498E0, 11.831810E0},
    {-32.038799E0, 11.841820E0}, {-32.033001E0, 11.851730E0}, {-32.027199E0, 11.861550E0},
    {-32.024300E0, 11.871270E0}, {-32.018501E0, 11.880890E0}, {-32.012699E0, 11.890420E0},
    {-32.004002E0, 11.899870E0}, {-32.001099E0, 11.909220E0}, {-31.995300E0, 11.918490E0},
    {-31.989500E0, 11.927680E0}, {-31.983700E0, 11.936780E0}, {-31.977900E0, 11.945790E0},
    {-31.972099E0, 11.954730E0}, {-31.969299E0, 11.963590E0}, {-31.963501E0, 11.972370E0},
    {-31.957701E0, 11.981070E0}, {-31.951900E0, 11.989700E0}, {-31.946100E0, 11.998260E0},
    {-31.940300E0, 12.006740E0}, {-31.937401E0, 12.015150E0}, {-31.931601E0, 12.023490E0},
    {-31.925800E0, 12.031760E0}, {-31.922899E0, 12.039970E0}, {-31.917101E0, 12.048100E0},
    {-31.911301E0, 12.056170E0}, {-31.908400E0, 12.064180E0}, {-31.902599E0, 12.072120E0},
    {-31.896900E0, 12.080010E0}, {-31.893999E0, 12.087820E0}, {-31.888201E0, 12.095580E0},
    {-31.885300E0, 12.103280E0}, {-31.882401E0, 12.110920E0}, {-31.876600E0, 12.118500E0},
    {-31.873699E0, 12.126030E0}, {-31.867901E0, 12.133500E0}, {-31.862101E0, 12.140910E0},
    {-31.859200E0, 12.148270E0}, {-31.856300E0, 12.155570E0}, {-31.850500E0, 12.162830E0},
    {-31.844700E0, 12.170030E0}, {-31.841801E0, 12.177170E0}, {-31.838900E0, 12.184270E0},
    {-31.833099E0, 12.191320E0}, {-31.830200E0, 12.198320E0}, {-31.827299E0, 12.205270E0},
    {-31.821600E0, 12.212170E0}, {-31.818701E0, 12.219030E0}, {-31.812901E0, 12.225840E0},
    {-31.809999E0, 12.232600E0}, {-31.807100E0, 12.239320E0}, {-31.801300E0, 12.245990E0},
    {-31.798401E0, 12.252620E0}, {-31.795500E0, 12.259200E0}, {-31.789700E0, 12.265750E0},
    {-31.786800E0, 12.272240E0},
};

TEST(LevenbergMarquardtTest, NistBennett5FromStart1EndsWithAFiniteFit) {
    // Trial points with b3 near or below 0 give a power of overflow or NaN;
    // such points are refused, and the line search goes on from the last good
    // one. Certified RSS (NIST): 5.2404744073E-04; 50 iterations from start 1
    // come within 2% of it.
    std::vector<double> x, y;
    for (const auto& row : kBennett5) {
        y.push_back(row[0]);
        x.push_back(row[1]);
    }
    CurveModel model(
        x, y, [](const Eigen::VectorXd& b, double xk) { return b(0) * std::pow(b(1) + xk, -1 / b(2)); });
    const MethodResult r = LevenbergMarquardt(model, vec({-2000, 50, 0.8}), 0.01, 50, {});
    ASSERT_EQ(r.end, MethodEnd::Result);
    EXPECT_TRUE(r.nk);
    EXPECT_TRUE(allFinite(r.p));
    EXPECT_GE(r.s, 5.2404744073E-04 * (1 - 1e-9));
    EXPECT_LE(r.s, 5.2404744073E-04 * 1.02);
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

TEST(NormalMatrixTest, NextToANonFiniteRegionTheFiniteSideIsTaken) {
    // Misra1a at b = (250, 0.0004): b2's step is 4e-6. The model is made NaN
    // below b2 = edge (one side), outside a band around b2 (both sides, so
    // the step is halved until it fits in the band), or everywhere but at b.
    // Reference: J'J of the analytic derivatives df/db1 = 1 - exp(-b2 x),
    // df/db2 = b1 x exp(-b2 x); a one-sided difference is good to about
    // h x / 2 relative, 2e-3 here.
    const Eigen::VectorXd b = vec({250, 0.0004});
    const double h2 = 0.01 * 0.0004;
    const struct {
        const char* name;
        std::function<bool(const Eigen::VectorXd&)> poisoned;
        int withoutDifference;
        long long evaluations;
    } cases[] = {
        {"below the point", [&](const Eigen::VectorXd& p) { return p(1) < b(1); }, 0, 5},
        {"above the point", [&](const Eigen::VectorXd& p) { return p(1) > b(1); }, 0, 5},
        // Finite within 0.3 h of b2: the steps h and h/2 fail, h/4 fits.
        {"outside a narrow band", [&](const Eigen::VectorXd& p) { return std::abs(p(1) - b(1)) > 0.3 * h2; },
         0, 5 + 2 * 2},
        // Nothing but b itself: b2 at the smallest step is reported.
        {"everywhere but the point", [&](const Eigen::VectorXd& p) { return p(1) != b(1); }, 2, 5 + 2 * 20},
    };
    const double xs[] = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                         378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
    Eigen::MatrixXd j(14, 2);
    for (int k = 0; k < 14; ++k) {
        j(k, 0) = 1 - std::exp(-b(1) * xs[k]);
        j(k, 1) = b(0) * xs[k] * std::exp(-b(1) * xs[k]);
    }
    const Eigen::MatrixXd expected = j.transpose() * j;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurveModel misra = misra1a();
        PoisonedModel model(misra, NAN, c.poisoned);
        const NormalMatrix m = ComputeNormalMatrix(model, b);
        ASSERT_TRUE(m.evaluated && m.admissible);
        EXPECT_EQ(m.withoutDifference, c.withoutDifference);
        EXPECT_EQ(m.evaluations, c.evaluations);
        if (c.withoutDifference) continue;
        ASSERT_TRUE(m.h.allFinite() && m.g.allFinite());
        for (int a = 0; a < 2; ++a)
            for (int e = 0; e < 2; ++e)
                EXPECT_NEAR(m.h(a, e), expected(a, e), 5e-3 * std::abs(expected(a, e)));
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
