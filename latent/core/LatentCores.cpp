#include "latent/core/LatentCores.h"

#include "latent/core/StoredNumbers.h"
#include "outside/latcore/core/Pca.h"
#include "outside/latcore/core/Pls.h"
#include "outside/twinaxis/core/CanonicalCorrelation.h"
#include "shared/numerics/Round15.h"

#include <limits>

namespace tabulo::latent {

namespace {

// The scores as the cores' grids carry them: 15 significant digits for the
// objects with finite scores, nothing for the others.
CoreScores handedBack(const Eigen::MatrixXd& scores, const Eigen::VectorXi& cells) {
    CoreScores out;
    out.values = Eigen::MatrixXd::Constant(scores.rows(), scores.cols(), kNaN);
    out.cells = Eigen::VectorXi::Zero(scores.rows());
    for (Eigen::Index i = 0; i < scores.rows(); ++i) {
        if (!scores.row(i).allFinite()) continue;
        out.cells[i] = cells[i];
        for (Eigen::Index k = 0; k < scores.cols(); ++k)
            out.values(i, k) = round15(scores(i, k));
    }
    return out;
}

class OutsideCores final : public LatentCores {
public:
    CoreResult compute(const CoreRequest& r) override {
        switch (r.method) {
        case LatentMethod::Pca:
        case LatentMethod::Tp:
            return pca(r);
        case LatentMethod::WeightedPca:
            return weightedPca(r);
        case LatentMethod::Pls:
            return pls(r);
        case LatentMethod::Cca:
            return cca(r);
        }
        return {};
    }

private:
    static CoreResult pca(const CoreRequest& r) {
        CoreResult out;
        latcore::PcaOptions o;
        o.components = r.nlv;
        o.standardize = r.standardize;
        const latcore::PcaResult pca = latcore::computePca(*r.x, o);
        if (!pca.ok()) return out;
        out.ok = true;
        out.x = handedBack(pca.scores, pca.cells);
        if (r.method == LatentMethod::Tp) {
            out.loadings = Eigen::MatrixXd::Constant(pca.loadings.rows(), r.nlv, kNaN);
            for (Eigen::Index c = 0; c < pca.loadings.rows(); ++c)
                if (pca.used[static_cast<size_t>(c)])
                    for (int k = 0; k < r.nlv; ++k)
                        out.loadings(c, k) = round15(pca.loadings(c, k));
            for (int k = 1; k <= r.nlv && k < static_cast<int>(out.variability.size()); ++k)
                out.variability[static_cast<size_t>(k)] = pca.explained[k - 1];
        }
        return out;
    }

    static CoreResult weightedPca(const CoreRequest& r) {
        CoreResult out;
        latcore::WeightedPcaOptions o;
        o.components = r.nlv;
        o.standardize = r.standardize;
        o.width = r.width;
        o.exponent = r.exponent;
        const latcore::WeightedPcaResult pca = latcore::computeWeightedPca(*r.x, o);
        if (!pca.ok()) return out;
        out.ok = true;
        out.x = handedBack(pca.scores, pca.cells);
        return out;
    }

    static CoreResult pls(const CoreRequest& r) {
        CoreResult out;
        latcore::PlsOptions o;
        o.components = r.nlv;
        o.standardize = r.standardize;
        const latcore::PlsResult pls = latcore::computePls2(*r.x, *r.y, o);
        if (!pls.ok()) return out;
        out.ok = true;
        out.x = handedBack(pls.xScores, pls.xCells);
        out.y = handedBack(pls.yScores, pls.yCells);
        return out;
    }

    static CoreResult cca(const CoreRequest& r) {
        CoreResult out;
        const twinaxis::CcaResult cca = twinaxis::computeCca(*r.x, *r.y, r.nlv);
        if (!cca.ok()) return out;
        out.ok = true;
        // Every object of a canonical correlation has all cells of its block.
        const Eigen::Index n = r.x->rows();
        out.x = handedBack(cca.xScores, Eigen::VectorXi::Constant(n, static_cast<int>(r.x->cols())));
        out.y = handedBack(cca.yScores, Eigen::VectorXi::Constant(n, static_cast<int>(r.y->cols())));
        out.squaredCorrelations.resize(r.nlv);
        for (int k = 0; k < r.nlv; ++k)
            out.squaredCorrelations[k] = round15(cca.correlations[k] * cca.correlations[k]);
        return out;
    }
};

} // namespace

std::unique_ptr<LatentCores> makeOutsideCores() {
    return std::make_unique<OutsideCores>();
}

} // namespace tabulo::latent
