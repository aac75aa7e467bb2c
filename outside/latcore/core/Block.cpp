#include "outside/latcore/core/Block.h"

#include <algorithm>

namespace tabulo::latcore {

namespace {
constexpr double kZeroSd = 1e-35;
}

PreparedBlock prepareBlock(const Eigen::MatrixXd& raw, bool standardize, bool withData) {
    const Eigen::Index n = raw.rows();
    const Eigen::Index m = raw.cols();
    PreparedBlock b;
    b.mean = Eigen::VectorXd::Zero(m);
    b.scale = Eigen::VectorXd::Ones(m);
    b.used.assign(m, false);
    b.cells = Eigen::VectorXi::Zero(n);
    for (Eigen::Index j = 0; j < m; ++j) {
        int count = 0;
        double sum = 0;
        for (Eigen::Index i = 0; i < n; ++i)
            if (!isMissing(raw(i, j))) {
                ++count;
                sum += raw(i, j);
            }
        if (count == 0) continue;
        double mean = sum / count;
        double corr = 0;
        for (Eigen::Index i = 0; i < n; ++i)
            if (!isMissing(raw(i, j))) corr += raw(i, j) - mean;
        mean += corr / count;
        double ss = 0;
        for (Eigen::Index i = 0; i < n; ++i)
            if (!isMissing(raw(i, j))) ss += (raw(i, j) - mean) * (raw(i, j) - mean);
        double scale = 1.0;
        if (standardize) {
            if (count < 2) continue;
            scale = std::sqrt(ss / (count - 1));
            if (!(scale >= kZeroSd)) continue;
        }
        b.used[j] = true;
        b.mean[j] = mean;
        b.scale[j] = scale;
        b.usedColumns.push_back(static_cast<int>(j));
    }
    // Cells per object, counted column by column (the data are stored by columns).
    for (int j : b.usedColumns)
        for (Eigen::Index i = 0; i < n; ++i)
            b.cells[i] += isMissing(raw(i, j)) ? 0 : 1;
    const int usedCount = static_cast<int>(b.usedColumns.size());
    for (Eigen::Index i = 0; i < n; ++i)
        if (b.cells[i] > 0) {
            b.activeRows.push_back(static_cast<int>(i));
            if (b.cells[i] < usedCount) b.completeOnActive = false;
        }
    if (withData) fillBlockData(raw, b);
    return b;
}

void fillBlockData(const Eigen::MatrixXd& raw, PreparedBlock& b) {
    const Eigen::Index n = raw.rows();
    b.data.resize(n, raw.cols());
    for (Eigen::Index j = 0; j < raw.cols(); ++j) {
        if (!b.used[j]) {
            b.data.col(j).setConstant(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        for (Eigen::Index i = 0; i < n; ++i)
            b.data(i, j) = isMissing(raw(i, j)) ? raw(i, j) : (raw(i, j) - b.mean[j]) / b.scale[j];
    }
}

Eigen::Index chunkLength(Eigen::Index across) {
    // About a megabyte: the chunk stays in the processor's cache while it is used.
    constexpr Eigen::Index kChunkCells = 131072;
    return std::max<Eigen::Index>(1, kChunkCells / std::max<Eigen::Index>(1, across));
}

void preparedRows(const Eigen::MatrixXd& raw, const PreparedBlock& b, Eigen::Index first,
                  Eigen::Ref<Eigen::MatrixXd> out) {
    for (Eigen::Index c = 0; c < out.cols(); ++c) {
        const int j = b.usedColumns[c];
        const double mean = b.mean[j], scale = b.scale[j];
        for (Eigen::Index i = 0; i < out.rows(); ++i)
            out(i, c) = (raw(first + i, j) - mean) / scale;
    }
}

void preparedColumns(const Eigen::MatrixXd& raw, const PreparedBlock& b, Eigen::Index first,
                     Eigen::Ref<Eigen::MatrixXd> out) {
    for (Eigen::Index c = 0; c < out.cols(); ++c) {
        const int j = b.usedColumns[first + c];
        const double mean = b.mean[j], scale = b.scale[j];
        for (Eigen::Index i = 0; i < out.rows(); ++i)
            out(i, c) = (raw(i, j) - mean) / scale;
    }
}

Eigen::MatrixXd compactBlock(const PreparedBlock& block) {
    Eigen::MatrixXd out(block.activeRows.size(), block.usedColumns.size());
    for (size_t r = 0; r < block.activeRows.size(); ++r)
        for (size_t c = 0; c < block.usedColumns.size(); ++c)
            out(r, c) = block.data(block.activeRows[r], block.usedColumns[c]);
    return out;
}

void normaliseSign(Eigen::Ref<Eigen::VectorXd> loading, Eigen::Ref<Eigen::VectorXd> scores) {
    Eigen::Index at = 0;
    double largest = -1;
    for (Eigen::Index j = 0; j < loading.size(); ++j)
        if (std::abs(loading[j]) > largest) {
            largest = std::abs(loading[j]);
            at = j;
        }
    if (loading.size() > 0 && loading[at] < 0) {
        loading = -loading;
        scores = -scores;
    }
}

} // namespace tabulo::latcore
