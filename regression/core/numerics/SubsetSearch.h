#pragma once
// The search for the best subsets of regressors: every subset of 1 to kmax
// candidates, each fitted by least squares with backward elimination, ranked
// by the residual variance RSS/DF of the model it ends in.

#include <Eigen/Core>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tabulo::regression {

// A subset of at most 32 candidates: candidate k (from 0, in column order) is bit k.
using SubsetMask = std::uint32_t;

// The subsets of 1 to kmax of `candidates` candidates in ascending value of
// their masks: the order in which a bit vector counting up from 1 (the first
// candidate its lowest bit) meets them. {1}, {2}, {1,2}, {3}, {1,3}, {2,3}, ...
// Never visits the 2^candidates patterns one by one.
std::vector<SubsetMask> EnumerateSubsets(int candidates, int kmax);

// One least-squares fit of y on the candidates of a subset (intercept
// included), reduced to what the search needs. Err as the ordinary fit.
struct SubsetFit {
    int err = 0;
    int df = 0;
    double rss = 0;
    Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 32, 1> absT; // |b/sd(b)| of the fitted candidates, in order
};

// Fits of y on subsets of the columns of x (objects by candidates, NaN for
// an empty cell), each over the objects whose y and subset cells are all
// present. When every object is complete, one factorisation of the whole
// design serves every subset (the fit of a subset is then one of its
// triangular factor, a few dozen rows); otherwise each subset is fitted on
// its own complete objects. Both agree with the ordinary fit to rounding.
class SubsetFitter {
public:
    SubsetFitter(const Eigen::MatrixXd& x, const Eigen::VectorXd& y);
    ~SubsetFitter();
    SubsetFit fit(SubsetMask subset) const;
    bool everyObjectComplete() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// What the elimination from one subset ends in.
struct SubsetOutcome {
    bool valid = false;   // the fits succeeded and a regressor is left
    SubsetMask final = 0; // the candidates left
    double criterion = 0; // RSS/DF of the final model
};

struct SubsetEvaluation {
    std::vector<SubsetOutcome> outcomes; // one per subset, in the order given
    int fits = 0;                        // least-squares fits made
};

// EvaluateSubset for every subset (in ascending mask order, as
// EnumerateSubsets gives them): fit, drop the candidate with the smallest
// |t| while it is not above t(0.975, DF), until all are significant. A subset
// that the elimination reaches from another is fitted once; its outcome is
// reused. `progress` (when given) is called now and then with the number of
// subsets done.
SubsetEvaluation EvaluateSubsets(const std::vector<SubsetMask>& subsets, const SubsetFitter& fitter,
                                 const std::function<void(int done)>& progress = {});

// Sorts key[lo..hi] ascending, index alongside: Hoare's partition about the
// middle key, recursion on both sides; equal keys keep the order the
// partitioning leaves them in. Indices are 0-based.
void QuickSortCriterion(std::vector<double>& key, std::vector<int>& index, int lo, int hi);

} // namespace tabulo::regression
