#pragma once
// The model an optimisation method fits: at a parameter vector it gives the
// sum of squares S, the admissibility NK and, when asked, the model values f
// of the cases. The model procedure's rule: NK is true on entry and only the
// model sets it false (the vector is then not admissible). Plain C++ and Eigen.

#include "shared/numerics/ModelBatch.h"

#include <Eigen/Core>
#include <vector>

namespace tabulo::nonlinear {

struct Evaluation {
    double s = 0.0;
    bool nk = true;
    Eigen::VectorXd f; // one model value per case, when asked for
};

class OptimisationModel {
public:
    virtual ~OptimisationModel() = default;
    // The observed values Y, one per case.
    virtual const Eigen::VectorXd& observed() const = 0;
    // Evaluates the model at `p` (one entry per parameter). False when the
    // model could not be run at all (a crash, a time limit); the method then
    // stops without a result.
    virtual bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) = 0;
    // Evaluates the points (the columns of `points`) in order, as evaluate()
    // one after the other would, up to where `rule` ends the batch
    // (shared/numerics/ModelBatch.h); `out` gets one evaluation per point
    // evaluated. False when a point could not be run: `out` then holds the
    // evaluations before it. A model that runs in another process takes a
    // batch in one round trip; this one evaluates point by point.
    virtual bool evaluateBatch(const Eigen::Ref<const Eigen::MatrixXd>& points, bool wantF,
                               const BatchRule& rule, std::vector<Evaluation>& out) {
        BatchEnding ending(rule);
        out.resize(static_cast<std::size_t>(points.cols()));
        for (Eigen::Index i = 0; i < points.cols(); ++i) {
            Evaluation& e = out[static_cast<std::size_t>(i)];
            if (!evaluate(points.col(i), e, wantF)) {
                out.resize(static_cast<std::size_t>(i));
                return false;
            }
            if (ending.endsAfter(static_cast<std::size_t>(i), e.nk, e.s, wantF && e.f.allFinite())) {
                out.resize(static_cast<std::size_t>(i) + 1);
                break;
            }
        }
        return true;
    }
};

} // namespace tabulo::nonlinear
