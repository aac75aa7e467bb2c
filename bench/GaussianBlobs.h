#pragma once
// Seeded Gaussian blobs as a data matrix for the classification benchmarks:
// N objects ("O1", ...) of Q metric columns ("x1", ...), object i drawn
// around the centre of blob (i - 1) mod B with unit spread, the centres
// uniform in [-halfWidth, halfWidth]^Q. The same table in every run.

#include "shared/core/NumberText.h"
#include "shared/core/TextTable.h"

#include <random>
#include <vector>

namespace tabulo::bench {

// The blob of object i (1-based).
inline int blobOf(int object, int blobs) {
    return (object - 1) % blobs;
}

// `extraColumns` empty columns follow the Q metric ones.
inline TextTable gaussianBlobs(int n, int q, int blobs, double halfWidth, unsigned seed,
                               int extraColumns = 0) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> centre(-halfWidth, halfWidth);
    std::normal_distribution<double> spread(0.0, 1.0);
    std::vector<std::vector<double>> centres(static_cast<size_t>(blobs),
                                             std::vector<double>(static_cast<size_t>(q)));
    for (auto& c : centres)
        for (double& x : c)
            x = centre(random);
    TextTable data(q + 1 + extraColumns, n + 1);
    data.setCell(0, 0, kValidDataMarker);
    for (int j = 1; j <= q; ++j)
        data.setCell(j, 0, QStringLiteral("x") + QString::number(j));
    for (int i = 1; i <= n; ++i) {
        data.setCell(0, i, QStringLiteral("O") + QString::number(i));
        const std::vector<double>& c = centres[static_cast<size_t>(blobOf(i, blobs))];
        for (int j = 1; j <= q; ++j)
            data.setCell(j, i, FormatNumber10(c[static_cast<size_t>(j - 1)] + spread(random)));
    }
    return data;
}

} // namespace tabulo::bench
