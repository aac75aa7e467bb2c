/*
 * Turns a raw block into principal components, plain or with object weights that depend on the
 * distance from a centre. Both entry points prepare the block, pass its active rows and used
 * columns to the component engine and spread what comes back over all objects and columns. The
 * weighted one first lets omegaWeights iterate weights and centre, then shifts the block to that
 * centre. A result starts as BadInput and keeps this when nothing is left to decompose.
 */
#include "outside/latcore/core/Pca.h"

#include "outside/latcore/core/Block.h"

#include <cmath>
#include <limits>

namespace tabulo::latcore {

namespace {

// Spreads the components of the compact block back to all objects and columns.
void expand(const PreparedBlock& block, const Components& c, int a, PcaResult& out) {
    // Sizes come from cells and used because the chunked route in computePca gets here before
    // fillBlockData has run.
    const Eigen::Index n = block.cells.size();
    const Eigen::Index m = static_cast<Eigen::Index>(block.used.size());
    out.scores = Eigen::MatrixXd::Constant(n, a, kNaN);
    out.loadings = Eigen::MatrixXd::Zero(m, a);
    for (size_t r = 0; r < block.activeRows.size(); ++r)
        out.scores.row(block.activeRows[r]) = c.scores.row(r);
    for (size_t j = 0; j < block.usedColumns.size(); ++j)
        out.loadings.row(block.usedColumns[j]) = c.loadings.row(j);
    out.explained = c.explained;
}

// Called before the first check of the block, so these facts are reported even when the
// decomposition fails.
void copyBlockFacts(const PreparedBlock& block, PcaResult& out) {
    out.mean = block.mean;
    out.scale = block.scale;
    out.used = block.used;
    out.cells = block.cells;
}

} // namespace

PcaResult computePca(const Eigen::MatrixXd& x, const PcaOptions& options) {
    PcaResult out;
    PreparedBlock block = prepareBlock(x, options.standardize, false);
    copyBlockFacts(block, out);
    if (block.activeRows.empty() || block.usedColumns.empty()) return out;
    ComponentOptions engine = options.engine;
    engine.components = options.components;
    // A large complete block is decomposed without a prepared copy of it.
    const bool everyObject = block.activeRows.size() == static_cast<size_t>(x.rows());
    // This route reads x directly, so row r of x must be row r of the block: hence every object
    // has to be active. An explicit request for NIPALS rules it out.
    if (everyObject && block.completeOnActive && engine.route != Route::Nipals &&
        takesCrossProduct(x.rows(), static_cast<Eigen::Index>(block.usedColumns.size()))) {
        const Components c = extractComponentsOfCompleteBlock(x, block, engine);
        out.failure = c.failure;
        if (c.ok()) expand(block, c, options.components, out);
        return out;
    }
    fillBlockData(x, block);
    // The whole block when every object and column takes part, else a compact copy.
    const bool whole = block.activeRows.size() == static_cast<size_t>(block.data.rows()) &&
                       block.usedColumns.size() == static_cast<size_t>(block.data.cols());
    Eigen::MatrixXd compact;
    if (!whole) compact = compactBlock(block);
    // Both branches are lvalues of one type, so z refers to one of them without a copy, and
    // compact has to live as long as z.
    const Eigen::MatrixXd& z = whole ? block.data : compact;
    const Components c = extractComponents(z, Eigen::VectorXd::Ones(z.rows()), engine);
    out.failure = c.failure;
    if (c.ok()) expand(block, c, options.components, out);
    return out;
}

// Alternates between weights from the distances to the centre and a centre from the weighted
// means. The block needs a row and a column; both callers return earlier otherwise.
OmegaWeights omegaWeights(const Eigen::MatrixXd& z, double width, double exponent, int maxIterations) {
    const Eigen::Index n = z.rows();
    const Eigen::Index m = z.cols();
    // The zeros keep missing cells from spreading NaN through the products below; the mask tells
    // them from real zeros.
    Eigen::MatrixXd mask(n, m), z0(n, m);
    for (Eigen::Index j = 0; j < m; ++j)
        for (Eigen::Index i = 0; i < n; ++i) {
            const bool present = !isMissing(z(i, j));
            mask(i, j) = present ? 1.0 : 0.0;
            z0(i, j) = present ? z(i, j) : 0.0;
        }
    const Eigen::VectorXd present = mask.rowwise().sum();

    OmegaWeights out;
    out.centre = Eigen::VectorXd::Zero(m);
    out.weights.resize(n);
    Eigen::VectorXd& centre = out.centre;
    Eigen::VectorXd& w = out.weights;
    Eigen::VectorXd d2(n);
    // The added 1 keeps the bound on the centre's movement above 0 for a block of zeros. Four rows
    // with a squared norm of 36 give 3 + 1 = 4, thus a bound of 4e-12.
    const double spread = std::sqrt(z0.squaredNorm() / static_cast<double>(n)) + 1.0;
    while (out.iterations < maxIterations && !out.settled) {
        ++out.iterations;
        // Distance over the present cells, scaled up to all columns; summed
        // column by column, as the block is stored.
        d2.setZero();
        for (Eigen::Index j = 0; j < m; ++j)
            for (Eigen::Index i = 0; i < n; ++i)
                if (mask(i, j) > 0) d2[i] += (z0(i, j) - centre[j]) * (z0(i, j) - centre[j]);
        for (Eigen::Index i = 0; i < n; ++i) {
            // A row with 2 of 4 columns present and a sum of 8 gets d = sqrt(8 * 4 / 2) = 4; at
            // width 4 its weight is 1/2 whatever the exponent.
            const double d = std::sqrt(d2[i] * static_cast<double>(m) / present[i]);
            w[i] = 1.0 / (1.0 + std::pow(d / width, exponent));
        }
        const Eigen::VectorXd num = z0.transpose() * w;
        const Eigen::VectorXd den = mask.transpose() * w;
        Eigen::VectorXd next(m);
        for (Eigen::Index j = 0; j < m; ++j)
            next[j] = den[j] > 0 ? num[j] / den[j] : 0.0;
        // The weights belong to the centre before this step; once settled, the two centres differ
        // by no more than the bound.
        out.settled = (next - centre).cwiseAbs().maxCoeff() <= 1e-12 * spread;
        centre = next;
    }
    return out;
}

WeightedPcaResult computeWeightedPca(const Eigen::MatrixXd& x, const WeightedPcaOptions& options) {
    WeightedPcaResult out;
    // The negated comparisons also refuse NaN.
    if (!(options.width > 0) || !(options.exponent >= 0) || !std::isfinite(options.width) ||
        !std::isfinite(options.exponent) || options.maxCentreIterations < 1)
        return out;
    const PreparedBlock block = prepareBlock(x, options.standardize);
    copyBlockFacts(block, out);
    if (block.activeRows.empty() || block.usedColumns.empty()) return out;
    const Eigen::MatrixXd z = compactBlock(block);
    const Eigen::Index m = z.cols();

    const OmegaWeights omega = omegaWeights(z, options.width, options.exponent, options.maxCentreIterations);
    out.centreIterations = omega.iterations;
    if (!omega.settled) {
        out.failure = Failure::NoConvergence;
        return out;
    }
    const Eigen::VectorXd& centre = omega.centre;
    const Eigen::VectorXd& w = omega.weights;

    Eigen::MatrixXd centred = z;
    for (Eigen::Index j = 0; j < m; ++j)
        centred.col(j).array() -= centre[j]; // NaN stays NaN
    ComponentOptions engine = options.engine;
    engine.components = options.components;
    const Components c = extractComponents(centred, w, engine);
    out.failure = c.failure;
    // Weights and centre are stored even if the engine failed; scores and loadings follow only on
    // success.
    out.weights = Eigen::VectorXd::Zero(block.data.rows());
    for (size_t r = 0; r < block.activeRows.size(); ++r)
        out.weights[block.activeRows[r]] = w[r];
    out.centre = Eigen::VectorXd::Zero(block.data.cols());
    for (size_t j = 0; j < block.usedColumns.size(); ++j)
        out.centre[block.usedColumns[j]] = centre[j];
    if (c.ok()) expand(block, c, options.components, out);
    return out;
}

} // namespace tabulo::latcore
