#pragma once
// The outside cores that a latent-variable run calls (Latcore's NIPALS family
// and TP decomposition, Twinaxis' canonical correlation), behind one
// interface, so that a run can be driven with a core that fails on purpose.
// Results come back as the cores hand them to the run: the numbers with the
// 15 significant digits of the cores' text grids.

#include <Eigen/Dense>

#include <array>
#include <memory>

namespace tabulo::latent {

enum class LatentMethod { Pca, WeightedPca, Pls, Cca, Tp };

struct CoreRequest {
    LatentMethod method = LatentMethod::Pca;
    int nlv = 1;
    // Objects x block columns, NaN for a missing cell: the block of the
    // one-block methods, the X block of PLS and CCA.
    const Eigen::MatrixXd* x = nullptr;
    const Eigen::MatrixXd* y = nullptr; // the Y block of PLS and CCA
    bool standardize = true;
    double width = 10, exponent = 2; // omegaPCA
};

// Scores of every object; an object that took no part has a NaN row.
struct CoreScores {
    Eigen::MatrixXd values; // objects x nlv
    Eigen::VectorXi cells;  // the values each object contributed
};

struct CoreResult {
    bool ok = false;
    CoreScores x;                        // t (CCA: the X variates)
    CoreScores y;                        // PLS: u; CCA: the Y variates
    Eigen::VectorXd squaredCorrelations; // CCA, per latent variable
    Eigen::MatrixXd loadings;            // TP: block columns x nlv, NaN for a column left out
    std::array<double, 6> variability{}; // TP: [k] the fraction (0..1) that k components reproduce
};

class LatentCores {
public:
    virtual ~LatentCores() = default;
    virtual CoreResult compute(const CoreRequest& request) = 0;
};

// The cores of the outside libraries.
std::unique_ptr<LatentCores> makeOutsideCores();

} // namespace tabulo::latent
