#include "outside/twinaxis/Twinaxis.h"

#include "outside/latcore/GridBlock.h"
#include "outside/twinaxis/core/CanonicalCorrelation.h"
#include "shared/core/NumberText.h"

namespace tabulo::twinaxis {

void KanKor(const TextTable& XYmat, const TextTable& XYrid, TextTable& ScoreX, TextTable& ScoreY, int NLV,
            int /*Reserved*/, unsigned char& OK) {
    OK = 0;
    const int objects = std::max(0, XYmat.rowCount() - 1);
    const latcore::GridBlock x = latcore::readBlock(XYmat, XYrid, {QStringLiteral("x"), QStringLiteral("X")});
    const latcore::GridBlock y = latcore::readBlock(XYmat, XYrid, {QStringLiteral("y"), QStringLiteral("Y")});
    const CcaResult cca = computeCca(x.values, y.values, NLV); // a missing cell (NaN) fails here
    if (!cca.ok()) {
        latcore::clearScoreGrid(ScoreX, objects, std::max(NLV, 0));
        latcore::clearScoreGrid(ScoreY, objects, std::max(NLV, 0));
        return;
    }
    latcore::writeScoreGrid(ScoreX, cca.xScores,
                            Eigen::VectorXi::Constant(objects, static_cast<int>(x.columns.size())), "cx");
    latcore::writeScoreGrid(ScoreY, cca.yScores,
                            Eigen::VectorXi::Constant(objects, static_cast<int>(y.columns.size())), "cy");
    for (int k = 1; k <= NLV; ++k) {
        const QString r2 = FloatToStr(cca.correlations[k - 1] * cca.correlations[k - 1]);
        ScoreX.setCell(k, 0, r2);
        ScoreY.setCell(k, 0, r2);
    }
    OK = 1;
}

} // namespace tabulo::twinaxis
