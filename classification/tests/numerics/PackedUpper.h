#pragma once
// A square matrix's upper triangle in the packed form the fast clustering
// takes, for tests on small matrices.

#include "classification/core/numerics/PackedSymmetric.h"

#include <Eigen/Core>

#include <vector>

namespace tabulo::classification::testing {

inline std::vector<double> packedUpper(const Eigen::Ref<const Eigen::MatrixXd>& d) {
    const int n = static_cast<int>(d.rows());
    std::vector<double> out(packedCells(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i)
            out[packedIndex(i, j)] = d(i, j);
    return out;
}

} // namespace tabulo::classification::testing
