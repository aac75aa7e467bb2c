#include "outside/latcore/Latcore.h"

#include "outside/latcore/GridBlock.h"
#include "outside/latcore/core/PatternModel.h"
#include "outside/latcore/core/Pca.h"
#include "outside/latcore/core/Pls.h"
#include "shared/core/NumberText.h"

namespace tabulo::latcore {

namespace {

QStringList blockRoles(bool useX, bool useY) {
    QStringList roles;
    if (useX) roles << QStringLiteral("x");
    if (useY) roles << QStringLiteral("y");
    return roles;
}

int objectCount(const TextTable& XYmat) {
    return std::max(0, XYmat.rowCount() - 1);
}

} // namespace

void NipalsX_CDA(const QString& /*WorkDir*/, const QString& /*Title*/, const TextTable& XYmat,
                 const TextTable& XYrid, TextTable& ScoreGrid, int NLV, int /*Reserved*/, bool UseX,
                 bool UseY, bool Standardize, bool /*TTest*/, unsigned char& OK) {
    OK = 0;
    const GridBlock block = readBlock(XYmat, XYrid, blockRoles(UseX, UseY));
    PcaOptions options;
    options.components = NLV;
    options.standardize = Standardize;
    const PcaResult pca = computePca(block.values, options);
    if (!pca.ok()) {
        clearScoreGrid(ScoreGrid, objectCount(XYmat), std::max(NLV, 0));
        return;
    }
    writeScoreGrid(ScoreGrid, pca.scores, pca.cells, QStringLiteral("t"));
    OK = 1;
}

void NipalsX_WeCDA(const TextTable& XYmat, const TextTable& XYrid, TextTable& ScoreGrid, int NLV,
                   int /*Reserved*/, double Width, double Exponent, bool UseX, bool UseY, bool Standardize,
                   bool /*TTest*/, unsigned char& OK) {
    OK = 0;
    const GridBlock block = readBlock(XYmat, XYrid, blockRoles(UseX, UseY));
    WeightedPcaOptions options;
    options.components = NLV;
    options.standardize = Standardize;
    options.width = Width;
    options.exponent = Exponent;
    const WeightedPcaResult pca = computeWeightedPca(block.values, options);
    if (!pca.ok()) {
        clearScoreGrid(ScoreGrid, objectCount(XYmat), std::max(NLV, 0));
        return;
    }
    writeScoreGrid(ScoreGrid, pca.scores, pca.cells, QStringLiteral("t"));
    OK = 1;
}

void NipalsXY(const QString& /*WorkDir*/, const QString& /*Title*/, const TextTable& XYmat,
              const TextTable& XYrid, TextTable& ScoreX, TextTable& ScoreY, int NLV, int /*Reserved*/,
              bool Standardize, unsigned char& OK) {
    OK = 0;
    const GridBlock x = readBlock(XYmat, XYrid, {QStringLiteral("x"), QStringLiteral("X")});
    const GridBlock y = readBlock(XYmat, XYrid, {QStringLiteral("y"), QStringLiteral("Y")});
    PlsOptions options;
    options.components = NLV;
    options.standardize = Standardize;
    const PlsResult pls = computePls2(x.values, y.values, options);
    if (!pls.ok()) {
        clearScoreGrid(ScoreX, objectCount(XYmat), std::max(NLV, 0));
        clearScoreGrid(ScoreY, objectCount(XYmat), std::max(NLV, 0));
        return;
    }
    writeScoreGrid(ScoreX, pls.xScores, pls.xCells, QStringLiteral("t"));
    writeScoreGrid(ScoreY, pls.yScores, pls.yCells, QStringLiteral("u"));
    OK = 1;
}

void PCA_TP(const QString& /*WorkDir*/, const QString& /*Title*/, const TextTable& XYmat,
            const TextTable& XYrid, TextTable& TGrid, TextTable& PGrid, std::array<double, 6>& Variability,
            int NLV, int /*Reserved*/, bool Standardize, bool /*TTest*/, unsigned char& OK, bool UseX,
            bool UseY) {
    OK = 0;
    Variability.fill(0.0);
    const int dataCols = std::max(0, XYmat.colCount() - 1);
    const int a = std::max(NLV, 0);
    PGrid.clear();
    PGrid.resize(dataCols + 1, a + 1);
    const GridBlock block = readBlock(XYmat, XYrid, blockRoles(UseX, UseY));
    PcaOptions options;
    options.components = NLV;
    options.standardize = Standardize;
    const PcaResult pca = computePca(block.values, options);
    if (!pca.ok()) {
        clearScoreGrid(TGrid, objectCount(XYmat), a);
        return;
    }
    writeScoreGrid(TGrid, pca.scores, pca.cells, QStringLiteral("t"));
    for (int k = 1; k <= a; ++k)
        PGrid.setCell(0, k, QStringLiteral("p") + QString::number(k));
    for (size_t c = 0; c < block.columns.size(); ++c) {
        if (!pca.used[c]) continue;
        const int j = block.columns[c];
        PGrid.setCell(j, 0, FloatToStr(pca.mean[static_cast<Eigen::Index>(c)]));
        for (int k = 1; k <= a; ++k)
            PGrid.setCell(j, k, FloatToStr(pca.loadings(static_cast<Eigen::Index>(c), k - 1)));
    }
    for (int k = 1; k <= a && k < static_cast<int>(Variability.size()); ++k)
        Variability[k] = pca.explained[k - 1];
    OK = 1;
}

void Modla(const TextTable& XYmat, const TextTable& XYrid, TextTable& G, TextTable& M, int NumLV,
           int /*Reserved*/, double Width, double Exponent, bool UseX, bool UseY, bool Standardize,
           bool /*TTest*/, unsigned char& OK) {
    OK = 0;
    const int n = objectCount(XYmat);
    const int m = std::max(0, XYmat.colCount() - 1);
    const int k = std::max(NumLV, 0);
    G.clear();
    G.resize(k + 3, n + 2 * m + 3);
    M.clear();
    M.resize(XYmat.colCount(), XYmat.rowCount());

    const GridBlock analysed = readBlock(XYmat, XYrid, blockRoles(UseX, UseY));
    const GridBlock patterns = readBlock(
        XYmat, XYrid, {QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("w"), QStringLiteral("W")});
    if (static_cast<int>(patterns.columns.size()) != NumLV) return;
    std::vector<bool> weighted;
    for (int j : patterns.columns) {
        const QString& role = XYrid.cell(1, j);
        weighted.push_back(role == QLatin1String("w") || role == QLatin1String("W"));
    }
    PatternModelOptions options;
    options.standardize = Standardize;
    options.width = Width;
    options.exponent = Exponent;
    const PatternModelResult model = computePatternModel(analysed.values, patterns.values, weighted, options);
    if (!model.ok()) return;

    for (int i = 1; i <= n; ++i) {
        if (model.counts[i - 1] == 0) continue;
        G.setCell(0, i, QString::number(model.counts[i - 1]));
        for (int j = 1; j <= k; ++j) {
            const double t = model.scores(i - 1, j - 1);
            if (!std::isnan(t)) G.setCell(j, i, FloatToStr(t));
        }
    }
    for (size_t c = 0; c < analysed.columns.size(); ++c) {
        if (!model.fitted[c]) continue;
        const int q = analysed.columns[c];
        const Eigen::Index col = static_cast<Eigen::Index>(c);
        for (int j = 1; j <= k; ++j) {
            G.setCell(j, n + q, FloatToStr(model.rss(col, j - 1)));
            G.setCell(j, n + m + q, FloatToStr(model.coefficients(col, j - 1)));
        }
        G.setCell(k + 1, n + q, QString::number(model.df[col]));
        G.setCell(k + 2, n + q, FloatToStr(model.tss[col]));
        for (int i = 1; i <= n; ++i) {
            const double e = model.residuals(i - 1, col);
            if (!std::isnan(e)) M.setCell(q, i, FloatToStr(e));
        }
    }
    OK = 1;
}

} // namespace tabulo::latcore
