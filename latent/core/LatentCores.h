#pragma once
// The outside cores that a latent-variable run calls (Latcore's NIPALS family
// and TP decomposition, Twinaxis' canonical correlation), behind one
// interface so that a run can be driven with a core that fails on purpose.
// Grids come back in the read-back form of the run: score grids rows 0..n,
// columns 0..nlv, column 0 of an object row the count of values the core used
// (empty when the object took no part).

#include "shared/core/TextTable.h"

#include <QString>

#include <array>
#include <memory>

namespace tabulo::latent {

class LatentCores {
public:
    virtual ~LatentCores() = default;

    // Modes 1 and 3: principal components of the block.
    virtual bool nipalsX(const QString& workDir, const TextTable& xymat, const TextTable& xyrid,
                         TextTable& scoreGrid, int nlv, bool useX, bool useY, bool standardize,
                         bool tTest) = 0;
    // Mode 6: principal components with object weights.
    virtual bool nipalsXWeighted(const TextTable& xymat, const TextTable& xyrid, TextTable& scoreGrid,
                                 int nlv, double width, double exponent, bool useX, bool useY,
                                 bool standardize, bool tTest) = 0;
    // Mode 5: PLS between the "x" and the "y" block.
    virtual bool nipalsXY(const QString& workDir, const TextTable& xymat, const TextTable& xyrid,
                          TextTable& scoreX, TextTable& scoreY, int nlv, bool standardize) = 0;
    // Mode 4: canonical correlation; row 0 of scoreX, columns 1..nlv, holds
    // the squared canonical correlations.
    virtual bool kanKor(const TextTable& xymat, const TextTable& xyrid, TextTable& scoreX, TextTable& scoreY,
                        int nlv) = 0;
    // Mode 7: X = T P'. pGrid columns 1..(data columns), rows 0..nlv;
    // variability[k] the interpreted fraction (0..1) with k components.
    virtual bool pcaTp(const QString& workDir, const TextTable& xymat, const TextTable& xyrid,
                       TextTable& tGrid, TextTable& pGrid, std::array<double, 6>& variability, int nlv,
                       bool standardize, bool tTest, bool useX, bool useY) = 0;
};

// The cores of the outside libraries.
std::unique_ptr<LatentCores> makeOutsideCores();

} // namespace tabulo::latent
