#include "latent/core/LatentCores.h"

#include "outside/latcore/Latcore.h"
#include "outside/twinaxis/Twinaxis.h"

namespace tabulo::latent {

namespace {

class OutsideCores final : public LatentCores {
public:
    bool nipalsX(const QString& workDir, const TextTable& xymat, const TextTable& xyrid, TextTable& scoreGrid,
                 int nlv, bool useX, bool useY, bool standardize, bool tTest) override {
        unsigned char ok = 0;
        latcore::NipalsX_CDA(workDir, QString(), xymat, xyrid, scoreGrid, nlv, 1, useX, useY, standardize,
                             tTest, ok);
        return ok != 0;
    }
    bool nipalsXWeighted(const TextTable& xymat, const TextTable& xyrid, TextTable& scoreGrid, int nlv,
                         double width, double exponent, bool useX, bool useY, bool standardize,
                         bool tTest) override {
        unsigned char ok = 0;
        latcore::NipalsX_WeCDA(xymat, xyrid, scoreGrid, nlv, 1, width, exponent, useX, useY, standardize,
                               tTest, ok);
        return ok != 0;
    }
    bool nipalsXY(const QString& workDir, const TextTable& xymat, const TextTable& xyrid, TextTable& scoreX,
                  TextTable& scoreY, int nlv, bool standardize) override {
        unsigned char ok = 0;
        latcore::NipalsXY(workDir, QString(), xymat, xyrid, scoreX, scoreY, nlv, 1, standardize, ok);
        return ok != 0;
    }
    bool kanKor(const TextTable& xymat, const TextTable& xyrid, TextTable& scoreX, TextTable& scoreY,
                int nlv) override {
        unsigned char ok = 0;
        twinaxis::KanKor(xymat, xyrid, scoreX, scoreY, nlv, 1, ok);
        return ok != 0;
    }
    bool pcaTp(const QString& workDir, const TextTable& xymat, const TextTable& xyrid, TextTable& tGrid,
               TextTable& pGrid, std::array<double, 6>& variability, int nlv, bool standardize, bool tTest,
               bool useX, bool useY) override {
        unsigned char ok = 0;
        latcore::PCA_TP(workDir, QString(), xymat, xyrid, tGrid, pGrid, variability, nlv, 1, standardize,
                        tTest, ok, useX, useY);
        return ok != 0;
    }
};

} // namespace

std::unique_ptr<LatentCores> makeOutsideCores() {
    return std::make_unique<OutsideCores>();
}

} // namespace tabulo::latent
