#include "outside/kelvra/Kelvra.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "shared/core/NumberParse.h"

#include <algorithm>
#include <optional>

namespace tabulo::kelvra {

namespace {

void growVector(RegPar& v, int size) {
    if (static_cast<int>(v.size()) < size) v.resize(size, 0.0);
}

void growMatrix(CtvMat& m, int size) {
    if (m.rows() < size || m.cols() < size) {
        const Eigen::Index rows = std::max<Eigen::Index>(m.rows(), size);
        const Eigen::Index cols = std::max<Eigen::Index>(m.cols(), size);
        m.conservativeResize(rows, cols);
    }
}

bool isMissing(const QString& cell) {
    return cell.trimmed().isEmpty();
}

} // namespace

void Regrese(int NumX, const TextTable& XYmat, const TextTable& XYrid, int& NumUsedX, int& NumObj,
             double& MeanY, double& SdY, double& B0, double& SdB0, RegPar& MeanX, RegPar& SdX, RegPar& B,
             RegPar& SdB, CtvMat& R, CtvMat& Rinv, double& TSS, double& RSS, int& DF, unsigned char& Err) {
    const int dataCols = std::max(0, XYmat.colCount() - 1);
    const int objects = std::max(0, XYmat.rowCount() - 1);

    std::vector<int> xCols;
    int yCol = -1;
    int yCount = 0;
    for (int j = 1; j <= dataCols; ++j) {
        const QString& role = XYrid.cell(1, j);
        if (role == QLatin1String("X")) {
            xCols.push_back(j);
        } else if (role == QLatin1String("Y")) {
            yCol = j;
            ++yCount;
        }
    }
    const int p = static_cast<int>(xCols.size());
    NumUsedX = p;
    NumObj = 0;
    Err = 0;
    if (yCount != 1) {
        Err = kNoDependentColumn;
        return;
    }

    // The complete objects, in row order.
    std::vector<int> rows;
    for (int i = 1; i <= objects; ++i) {
        bool complete = !isMissing(XYmat.cell(yCol, i));
        for (int j : xCols)
            complete = complete && !isMissing(XYmat.cell(j, i));
        if (complete) rows.push_back(i);
    }
    const int n = static_cast<int>(rows.size());
    Eigen::MatrixXd x(n, p);
    Eigen::VectorXd y(n);
    bool numeric = true;
    for (int r = 0; r < n && numeric; ++r) {
        const std::optional<double> yv = XYmat.number(yCol, rows[r]);
        numeric = yv.has_value();
        if (numeric) y[r] = *yv;
        for (int k = 0; k < p && numeric; ++k) {
            const std::optional<double> xv = XYmat.number(xCols[k], rows[r]);
            numeric = xv.has_value();
            if (numeric) x(r, k) = *xv;
        }
    }
    NumObj = n;
    if (!numeric) {
        Err = kNotANumber;
        return;
    }

    const RegressionResult fit = fitLeastSquares(x, y);
    NumUsedX = fit.numUsedX;
    NumObj = fit.numObj;
    Err = static_cast<unsigned char>(fit.err);
    if (fit.err != kRegressionOk) return;

    const int size = std::max(NumX, p) + 2;
    growVector(MeanX, size);
    growVector(SdX, size);
    growVector(B, size);
    growVector(SdB, size);
    growMatrix(R, size);
    growMatrix(Rinv, size + 1);

    MeanY = fit.meanY;
    SdY = fit.sdY;
    B0 = fit.b0;
    SdB0 = fit.sdB0;
    TSS = fit.tss;
    RSS = fit.rss;
    DF = fit.df;
    for (int k = 0; k < p; ++k) {
        MeanX[k + 1] = fit.meanX[k];
        SdX[k + 1] = fit.sdX[k];
        B[k + 1] = fit.b[k];
        SdB[k + 1] = fit.sdB[k];
        for (int l = 0; l < p; ++l) {
            R(k + 1, l + 1) = fit.r(k, l);
            Rinv(k + 1, l + 1) = fit.rinv(k, l);
        }
    }
}

void Inver1(int N, CtvMat& A, unsigned char& OK) {
    OK = 0;
    if (N < 0 || A.rows() <= N || A.cols() <= N) return;
    Eigen::MatrixXd block = A.block(1, 1, N, N);
    if (!invertInPlace(block)) return;
    A.block(1, 1, N, N) = block;
    OK = 1;
}

} // namespace tabulo::kelvra
