#include "nonlinear/optimiser/core/numerics/OptimisationMethods.h"

#include "nonlinear/optimiser/core/numerics/MatrixInversion.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tabulo::nonlinear {

namespace {

// Below this scale the simplex is not rebuilt any smaller.
constexpr double kSmallestSimplexScale = 1e-20;
constexpr int kDampingTries = 10;
constexpr int kMaxLineSearchPoints = 1001;
constexpr double kSmallestStep = 1e-8;
constexpr double kLargestLambda = 1e6;
constexpr double kSmallestLambda = 1e-6;
// A difference step with no finite side is halved at most this often.
constexpr int kStepHalvings = 20;
// The first walk of a line search that goes on taking points: it doubles while
// the points are taken.
constexpr int kFirstWalk = 4;
// The model values one batch of the normal matrix may hold.
constexpr Eigen::Index kNormalBatchValues = Eigen::Index(1) << 20;

// A sum of squares that is not a number (or infinite) is no fit: the vector
// counts as not admissible, so no method ever keeps it or compares with it.
void refuseNonFinite(Evaluation& e) {
    if (!std::isfinite(e.s)) e.nk = false;
}

// Evaluations of one method run, counted; a failed one ends the run.
class Evaluator {
public:
    Evaluator(OptimisationModel& model, MethodResult& result) : m_model(model), m_result(result) {}
    bool operator()(const Eigen::VectorXd& p, Evaluation& e, bool wantF = false) {
        ++m_result.evaluations;
        if (!m_model.evaluate(p, e, wantF)) return false;
        refuseNonFinite(e);
        return true;
    }
    // A batch (see OptimisationModel::evaluateBatch), counted as one
    // evaluation at a time counts: each one taken, and one that failed.
    bool batch(const Eigen::Ref<const Eigen::MatrixXd>& points, const BatchRule& rule,
               std::vector<Evaluation>& out) {
        const bool ok = m_model.evaluateBatch(points, false, rule, out);
        m_result.evaluations += static_cast<long long>(out.size()) + (ok ? 0 : 1);
        for (Evaluation& e : out)
            refuseNonFinite(e);
        return ok;
    }
    // The start is the best point so far: the result's p, S and NK.
    bool start(const Eigen::VectorXd& p) {
        Evaluation e;
        if (!(*this)(p, e)) return false;
        m_result.p = p;
        m_result.s = e.s;
        m_result.nk = e.nk;
        return true;
    }

private:
    OptimisationModel& m_model;
    MethodResult& m_result;
};

MethodResult& ended(MethodResult& r, MethodEnd end) {
    r.end = end;
    return r;
}

void showProgress(const MethodControl& control, int iteration) {
    if (control.progress) control.progress(iteration);
}

class Simplex {
public:
    Simplex(OptimisationModel& model, MethodResult& result, double c)
        : m_evaluate(model, result), m_result(result), m_c(c) {}

    // Builds and evaluates the first simplex around `start`; smaller and
    // smaller while a vertex is not admissible.
    bool start(const Eigen::VectorXd& start) {
        const Eigen::Index n = start.size();
        m_values.assign(static_cast<std::size_t>(n + 1), std::numeric_limits<double>::infinity());
        m_own.assign(static_cast<std::size_t>(n + 1), false);
        m_vertices = BuildRegularSimplex(start, m_c);
        bool allAdmissible = false;
        if (!evaluateVertices(allAdmissible)) return false;
        while (!allAdmissible) {
            m_c *= 0.1;
            m_vertices = BuildRegularSimplex(start, m_c);
            if (!evaluateVertices(allAdmissible)) return false;
            if (m_c < kSmallestSimplexScale) break;
        }
        return true;
    }

    bool run(int iterations, const MethodControl& control) {
        // The worst values of the last two iterations; the starting values make
        // the first two iterations restart.
        double last = -1.0, beforeLast = -2.0;
        for (int t = 1; t <= iterations; ++t) {
            showProgress(control, t);
            if (!step(t)) return false;
            const double worst = m_values[static_cast<std::size_t>(worstVertex())];
            const double old = beforeLast;
            beforeLast = last;
            last = worst;
            if (worst >= old && !restart(t, SimplexRestart::Stalled)) return false;
        }
        return true;
    }

    void finish() {
        const Eigen::Index b = bestVertex();
        m_result.p = m_vertices.row(b).transpose();
        m_result.s = m_values[static_cast<std::size_t>(b)];
        m_result.nk = m_own[static_cast<std::size_t>(b)];
        m_result.finalScale = m_c;
    }

private:
    // The first of the smallest (largest) values, searched from 1e35 (-1e35).
    Eigen::Index bestVertex(double* value = nullptr) const {
        Eigen::Index index = 0;
        double smallest = 1e35;
        for (std::size_t v = 0; v < m_values.size(); ++v)
            if (m_values[v] < smallest) {
                smallest = m_values[v];
                index = static_cast<Eigen::Index>(v);
            }
        if (value) *value = smallest;
        return index;
    }
    Eigen::Index worstVertex(double* value = nullptr) const {
        Eigen::Index index = 0;
        double largest = -1e35;
        for (std::size_t v = 0; v < m_values.size(); ++v)
            if (m_values[v] > largest) {
                largest = m_values[v];
                index = static_cast<Eigen::Index>(v);
            }
        if (value) *value = largest;
        return index;
    }

    // A vertex that is not admissible keeps the value it had.
    bool evaluateVertices(bool& allAdmissible) {
        allAdmissible = true;
        Evaluation e;
        for (Eigen::Index v = 0; v < m_vertices.rows(); ++v) {
            if (!m_evaluate(m_vertices.row(v).transpose(), e)) return false;
            const auto i = static_cast<std::size_t>(v);
            m_own[i] = e.nk;
            if (e.nk)
                m_values[i] = e.s;
            else
                allAdmissible = false;
        }
        return true;
    }

    // Rebuilds the simplex, halving c, until every vertex is admissible.
    bool restart(int iteration, SimplexRestart why) {
        m_result.restarts.emplace_back(iteration, why);
        const Eigen::Index bestAtStart = bestVertex();
        bool allAdmissible = false;
        do {
            const Eigen::Index centre = why == SimplexRestart::FailedContraction ? bestAtStart : bestVertex();
            const Eigen::VectorXd around = m_vertices.row(centre).transpose();
            m_c *= 0.5;
            m_vertices = BuildRegularSimplex(around, m_c);
            if (!evaluateVertices(allAdmissible)) return false;
        } while (!allAdmissible && m_c >= kSmallestSimplexScale);
        return true;
    }

    bool step(int iteration) {
        double fb = 0.0, fw = 0.0;
        bestVertex(&fb);
        const Eigen::Index w = worstVertex(&fw);
        const auto n = static_cast<double>(m_vertices.cols());
        const Eigen::VectorXd centroid = (m_vertices.colwise().sum() - m_vertices.row(w)).transpose() / n;
        const Eigen::VectorXd away = centroid - m_vertices.row(w).transpose();

        bool allAdmissible = true;
        Evaluation e;
        Eigen::VectorXd r = centroid + away;
        if (!m_evaluate(r, e)) return false;
        const bool reflectedAdmissible = e.nk;
        double sr = e.s;
        if (!e.nk) allAdmissible = false;
        if (reflectedAdmissible && sr < fb) {
            const Eigen::VectorXd expanded = centroid + 2.0 * away;
            if (!m_evaluate(expanded, e)) return false;
            if (!e.nk) allAdmissible = false;
            if (e.nk && e.s < sr) {
                r = expanded;
                sr = e.s;
            }
        }
        if (reflectedAdmissible && sr > fw) {
            const Eigen::VectorXd contracted = centroid + 0.5 * away;
            if (!m_evaluate(contracted, e)) return false;
            if (!e.nk) allAdmissible = false;
            if (e.nk && e.s > fw) return restart(iteration, SimplexRestart::FailedContraction);
            if (e.nk && e.s < sr) {
                r = contracted;
                sr = e.s;
            }
        }
        // After a restart the rebuilt simplex stands.
        if (!allAdmissible) return restart(iteration, SimplexRestart::NotAdmissible);
        m_vertices.row(w) = r.transpose();
        m_values[static_cast<std::size_t>(w)] = sr;
        m_own[static_cast<std::size_t>(w)] = true;
        return true;
    }

    Evaluator m_evaluate;
    MethodResult& m_result;
    double m_c;
    Eigen::MatrixXd m_vertices;   // vertex v in row v
    std::vector<double> m_values; // F: the value of each vertex
    std::vector<bool> m_own;      // the value is the vertex's own and it is admissible
};

} // namespace

Eigen::MatrixXd BuildRegularSimplex(const Eigen::VectorXd& centre, double c) {
    const Eigen::Index n = centre.size();
    Eigen::VectorXd s(n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const double j1 = static_cast<double>(j + 1);
        s(j) = std::sqrt(1.0 / (2.0 * j1 * (j1 + 1.0)));
    }
    Eigen::MatrixXd v(n + 1, n);
    v.row(0) = s.transpose();
    for (Eigen::Index i = 1; i <= n; ++i)
        for (Eigen::Index j = 0; j < n; ++j)
            v(i, j) = j < i - 1 ? 0.0 : j == i - 1 ? -static_cast<double>(i) * s(j) : s(j);
    for (Eigen::Index i = 0; i <= n; ++i)
        for (Eigen::Index j = 0; j < n; ++j)
            v(i, j) = centre(j) * (c * v(i, j) + 1.0);
    return v;
}

MethodResult MonteCarloSearch(OptimisationModel& model, const Eigen::VectorXd& start, double c,
                              int iterations, double inadmissibleFactor, const MethodControl& control) {
    MethodResult r;
    Evaluator evaluate(model, r);
    if (!evaluate.start(start)) return ended(r, MethodEnd::EvaluationFailed);
    Evaluation e;
    Eigen::VectorXd p(start.size());
    for (int t = 1; t <= iterations; ++t) {
        showProgress(control, t);
        for (Eigen::Index i = 0; i < p.size(); ++i)
            p(i) = r.p(i) * ((control.random() - 0.5) * c + 1.0);
        if (!evaluate(p, e)) return ended(r, MethodEnd::EvaluationFailed);
        // A start that is not admissible (or has no finite S) is bettered by
        // any admissible point.
        if (e.nk && (e.s < r.s || !r.nk)) {
            r.p = p;
            r.s = e.s;
            r.nk = true;
            c *= 0.98;
        } else if (!e.nk) {
            c *= inadmissibleFactor;
        }
    }
    r.finalScale = c;
    if (!r.nk) return ended(r, MethodEnd::NothingAdmissible);
    return r;
}

MethodResult SimplexSearch(OptimisationModel& model, const Eigen::VectorXd& start, double c, int iterations,
                           const MethodControl& control) {
    MethodResult r;
    Simplex simplex(model, r, c);
    if (!simplex.start(start) || !simplex.run(iterations, control))
        return ended(r, MethodEnd::EvaluationFailed);
    simplex.finish();
    // No vertex ever had a value of its own: every point tried was refused.
    if (!std::isfinite(r.s)) return ended(r, MethodEnd::NothingAdmissible);
    return r;
}

NormalMatrix ComputeNormalMatrix(OptimisationModel& model, const Eigen::VectorXd& p) {
    NormalMatrixWork work;
    return ComputeNormalMatrix(model, p, work);
}

NormalMatrix ComputeNormalMatrix(OptimisationModel& model, const Eigen::VectorXd& p, NormalMatrixWork& work) {
    NormalMatrix m;
    const Eigen::Index n = p.size();
    const Eigen::VectorXd& y = model.observed();
    // The points go to the model in batches: the point itself, then from a
    // parameter on, its pair of steps (halved, after a pair with no finite
    // side) and the first pairs of the parameters after it; the model stops
    // after a pair with no finite side, where the step of that parameter is
    // halved next. Each batch holds at most kNormalBatchValues model values.
    const Eigen::Index pairsPerBatch =
        std::max<Eigen::Index>(1, kNormalBatchValues / std::max<Eigen::Index>(2 * y.size(), 1));
    Eigen::VectorXd h(n);
    for (Eigen::Index s = 0; s < n; ++s)
        h(s) = p(s) == 0.0 ? 0.01 : 0.01 * std::abs(p(s));
    Eigen::MatrixXd& points = work.points;
    std::vector<Evaluation>& batch = work.values;
    Evaluation& at = work.at;
    if (points.rows() != n || points.cols() < 1 + 2 * std::min(n, pairsPerBatch))
        points.resize(n, 1 + 2 * std::min(n, pairsPerBatch));
    // Each difference column once: J is rad x n.
    Eigen::MatrixXd j(y.size(), n);
    Eigen::Index s = 0;               // the parameter whose pair comes next
    double step = n > 0 ? h(0) : 0.0; // its step
    int halving = 0;                  // how often that step was halved
    bool first = true;
    while (first || s < n) {
        const Eigen::Index pairs = std::min(n - s, pairsPerBatch);
        const Eigen::Index base = first ? 1 : 0;
        if (first) points.col(0) = p;
        for (Eigen::Index k = 0; k < pairs; ++k) {
            const Eigen::Index t = s + k;
            const double ht = k == 0 ? step : h(t);
            points.col(base + 2 * k) = p;
            points(t, base + 2 * k) = p(t) + ht;
            points.col(base + 2 * k + 1) = p;
            points(t, base + 2 * k + 1) = p(t) - ht;
        }
        BatchRule rule;
        rule.end = BatchEnd::NoDifference;
        rule.firstPair = static_cast<std::uint32_t>(base);
        model.evaluateBatch(points.leftCols(base + 2 * pairs), true, rule, batch);
        const auto taken = static_cast<Eigen::Index>(batch.size());
        if (first) {
            ++m.evaluations;
            if (taken == 0) {
                m.evaluated = false;
                return m;
            }
            std::swap(at, batch[0]); // both keep their memory
            refuseNonFinite(at);
            m.admissible = at.nk;
            if (!at.nk) return m;
        }
        // The pairs taken, in order. A batch ends early only after a pair
        // with no finite side, or at an evaluation that failed: that pair
        // counts as tried.
        for (Eigen::Index k = 0; k < pairs; ++k) {
            const Eigen::Index plusAt = base + 2 * k;
            m.evaluations += 2;
            if (plusAt + 1 >= taken) {
                m.evaluated = false;
                return m;
            }
            const Evaluation& plus = batch[static_cast<std::size_t>(plusAt)];
            const Evaluation& minus = batch[static_cast<std::size_t>(plusAt + 1)];
            // One value that is not finite would spoil the whole matrix.
            const bool up = plus.f.allFinite(), down = minus.f.allFinite();
            if (up && down)
                j.col(s) = (plus.f - minus.f) / (2.0 * step);
            else if (up)
                j.col(s) = (plus.f - at.f) / step;
            else if (down)
                j.col(s) = (at.f - minus.f) / step;
            if (up || down) {
                ++s;
                halving = 0;
                if (s < n) step = h(s);
                continue;
            }
            // Neither side is finite: the step is halved (the batch ended here).
            if (++halving > kStepHalvings) {
                m.withoutDifference = static_cast<int>(s) + 1;
                return m;
            }
            step *= 0.5;
            break;
        }
        first = false;
    }
    m.g = 2.0 * (j.transpose() * (at.f - y));
    m.h = Eigen::MatrixXd::Zero(n, n);
    m.h.selfadjointView<Eigen::Lower>().rankUpdate(j.transpose());
    m.h.triangularView<Eigen::StrictlyUpper>() = m.h.transpose();
    return m;
}

MethodResult LevenbergMarquardt(OptimisationModel& model, const Eigen::VectorXd& start, double lambda,
                                int iterations, const MethodControl& control) {
    MethodResult r;
    Evaluator evaluate(model, r);
    if (!evaluate.start(start)) return ended(r, MethodEnd::EvaluationFailed);
    double sRef = r.s;
    NormalMatrixWork work;
    Eigen::MatrixXd path; // the points of a line search's batch
    std::vector<Evaluation> trials;
    for (int t = 1; t <= iterations; ++t) {
        showProgress(control, t);
        const NormalMatrix normal = ComputeNormalMatrix(model, r.p, work);
        r.evaluations += normal.evaluations;
        r.normalMatrixEvaluations.push_back(normal.evaluations);
        if (!normal.evaluated) return ended(r, MethodEnd::EvaluationFailed);
        if (!normal.admissible) return ended(r, MethodEnd::HessNotAdmissible);
        if (normal.withoutDifference) {
            r.parameter = normal.withoutDifference;
            return ended(r, MethodEnd::NoFiniteDifference);
        }

        // Every try, and the fallback, starts from the undamped matrix.
        Eigen::MatrixXd inverse;
        bool inverted = false;
        for (int attempt = 0; attempt < kDampingTries && !inverted; ++attempt) {
            Eigen::MatrixXd damped = normal.h;
            damped.diagonal() *= 1.0 + lambda;
            inverse = damped;
            inverted = InvertCholesky(inverse);
            if (!inverted) {
                inverse = damped;
                inverted = InvertGaussJordan(inverse);
            }
            if (!inverted) lambda *= 10.0;
        }
        if (!inverted) {
            r.finalScale = lambda;
            return ended(r, MethodEnd::HessSingular);
        }

        // Ties are accepted, so an exact fit walks on until the point limit.
        // The points go to the model along a predicted path: each point is
        // assumed to have the outcome of the one before it (the first step is
        // more often too long than not), and the model stops at the first
        // point whose outcome differs, so it evaluates the points one at a
        // time would. A walk of points taken grows while it is taken whole.
        const Eigen::VectorXd d = inverse * normal.g;
        double step = 2.0;
        int points = 0;
        TrialOutcome expected = TrialOutcome::Worse;
        int walk = kFirstWalk;
        do {
            Eigen::Index count = 0;
            {
                const int most = std::min(expected == TrialOutcome::NotWorse ? walk : kMaxLineSearchPoints,
                                          kMaxLineSearchPoints - points);
                if (path.cols() < most) path.resize(start.size(), most);
                double pathStep = step;
                do {
                    // Taken points are walked on from, the others from r.p.
                    if (expected == TrialOutcome::NotWorse && count > 0)
                        path.col(count) = path.col(count - 1) - pathStep * d;
                    else
                        path.col(count) = r.p - pathStep * d;
                    ++count;
                    if (expected != TrialOutcome::NotWorse)
                        pathStep *= expected == TrialOutcome::Worse ? -0.1 : 0.1;
                } while (count < most && std::abs(pathStep) >= kSmallestStep);
            }
            BatchRule rule;
            rule.end = BatchEnd::OffPath;
            rule.expected = expected;
            rule.best = r.s;
            const bool evaluated = evaluate.batch(path.leftCols(count), rule, trials);
            for (std::size_t i = 0; i < trials.size(); ++i) {
                const Evaluation& trial = trials[i];
                ++points;
                expected = trialOutcome(trial.nk, trial.s, r.s);
                if (!trial.nk) {
                    step *= 0.1;
                } else if (trial.s > r.s) {
                    step *= -0.1;
                } else {
                    r.p = path.col(static_cast<Eigen::Index>(i));
                    r.s = trial.s;
                    r.nk = true;
                }
            }
            // A batch answers at least its first point unless that failed.
            if (!evaluated || trials.empty()) return ended(r, MethodEnd::EvaluationFailed);
            const bool takenWhole = static_cast<Eigen::Index>(trials.size()) == count;
            walk = expected == TrialOutcome::NotWorse && takenWhole ? std::min(2 * walk, kMaxLineSearchPoints)
                                                                    : kFirstWalk;
        } while (std::abs(step) >= kSmallestStep && points < kMaxLineSearchPoints);
        r.lineSearchPoints.push_back(points);

        if (r.s >= sRef) {
            if (lambda < kLargestLambda) lambda *= 10.0;
        } else {
            sRef = r.s;
            if (lambda > kSmallestLambda) lambda *= 0.1;
        }
    }
    r.finalScale = lambda;
    return r;
}

} // namespace tabulo::nonlinear
