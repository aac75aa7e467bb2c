#include "outside/latcore/GridBlock.h"

#include "shared/core/NumberText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tabulo::latcore {

GridBlock readBlock(const TextTable& XYmat, const TextTable& XYrid, const QStringList& roles) {
    GridBlock b;
    const int dataCols = XYmat.colCount() - 1;
    const int objects = std::max(0, XYmat.rowCount() - 1);
    for (int j = 1; j <= dataCols; ++j)
        if (roles.contains(XYrid.cell(1, j))) b.columns.push_back(j);
    b.values.resize(objects, static_cast<Eigen::Index>(b.columns.size()));
    // Row by row, as the table stores its cells.
    for (int i = 1; i <= objects; ++i)
        for (size_t c = 0; c < b.columns.size(); ++c) {
            // A cell that is not a number counts as missing, like an empty one.
            const std::optional<double> v = XYmat.number(b.columns[c], i);
            b.values(i - 1, static_cast<Eigen::Index>(c)) = v ? *v : std::numeric_limits<double>::quiet_NaN();
        }
    return b;
}

void clearScoreGrid(TextTable& grid, int objects, int components) {
    grid.clear();
    grid.resize(std::max(components, 0) + 1, std::max(objects, 0) + 1);
}

void writeScoreGrid(TextTable& grid, const Eigen::MatrixXd& scores, const Eigen::VectorXi& cells,
                    const QString& prefix) {
    const int n = static_cast<int>(scores.rows());
    const int a = static_cast<int>(scores.cols());
    clearScoreGrid(grid, n, a);
    for (int k = 1; k <= a; ++k)
        grid.setCell(k, 0, prefix + QString::number(k));
    for (int i = 1; i <= n; ++i) {
        if (!scores.row(i - 1).allFinite()) continue;
        grid.setCell(0, i, QString::number(cells[i - 1]));
        for (int k = 1; k <= a; ++k)
            grid.setCell(k, i, FloatToStr(scores(i - 1, k - 1)));
    }
}

} // namespace tabulo::latcore
