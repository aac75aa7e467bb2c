#pragma once
// The model an optimisation method fits: at a parameter vector it gives the
// sum of squares S, the admissibility NK and, when asked, the model values f
// of the cases. The model procedure's rule: NK is true on entry and only the
// model sets it false (the vector is then not admissible). Plain C++ and Eigen.

#include <Eigen/Core>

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
};

} // namespace tabulo::nonlinear
