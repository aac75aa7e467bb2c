#include "outside/latcore/core/Block.h"

namespace tabulo::latcore {

namespace {
constexpr double kZeroSd = 1e-35;
}

PreparedBlock prepareBlock(const Eigen::MatrixXd& raw, bool standardize) {
    const Eigen::Index n = raw.rows();
    const Eigen::Index m = raw.cols();
    PreparedBlock b;
    b.data = raw;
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
        for (Eigen::Index i = 0; i < n; ++i)
            if (!isMissing(raw(i, j))) b.data(i, j) = (raw(i, j) - mean) / scale;
        b.usedColumns.push_back(static_cast<int>(j));
    }
    for (Eigen::Index j = 0; j < m; ++j)
        if (!b.used[j]) b.data.col(j).setConstant(std::numeric_limits<double>::quiet_NaN());
    const int usedCount = static_cast<int>(b.usedColumns.size());
    for (Eigen::Index i = 0; i < n; ++i) {
        int cells = 0;
        for (int j : b.usedColumns)
            if (!isMissing(b.data(i, j))) ++cells;
        b.cells[i] = cells;
        if (cells > 0) {
            b.activeRows.push_back(static_cast<int>(i));
            if (cells < usedCount) b.completeOnActive = false;
        }
    }
    return b;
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
