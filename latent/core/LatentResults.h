#pragma once
// What a latent-variable run found, one struct per table of its report. The
// numbers are those the report prints from: where the report reads a value
// back from its stored text (coefficients in the E-form, leverages with three
// decimals), the struct holds the value read back.

#include <Eigen/Dense>

#include <QString>

#include <array>
#include <cmath>
#include <vector>

namespace tabulo::latent {

// The block columns of a pass: data columns whose role is one of the two
// letters ("@" matches no role).
struct BlockLetters {
    QString first = QStringLiteral("@");
    QString second = QStringLiteral("@");
    bool contains(const QString& role) const { return !role.isEmpty() && (role == first || role == second); }
};

// The scores of a pass as the run reads them: one row per object.
struct LatentScores {
    Eigen::MatrixXd values;  // objects x latent variables; NaN rows for objects that took no part
    Eigen::VectorXi counts;  // values each object contributed
    std::vector<int> usable; // objects (1-based) that took part, ascending

    bool isUsable(int i) const {
        return i >= 1 && i <= values.rows() && values.cols() > 0 && std::isfinite(values(i - 1, 0));
    }
    double score(int i, int j) const { return values(i - 1, j - 1); }
    // The usable objects' first k scores.
    Eigen::MatrixXd usableScores(int k) const;
};

// One row of the loadings and regression table (one block column, k latent
// variables).
struct ColumnResult {
    int count = 0;      // N: the column's non-empty cells
    bool valid = false; // a regression with coefficients
    // Intercept (index 0) and coefficients (1..k) in the printed E-form; NaN
    // for a latent variable that the t test eliminated.
    std::vector<double> coefficients;
    double residualSd = 0, r = 0, r2 = 0, ms = 0;
};

// The regressions of a block's columns on its first k latent variables.
struct LatentFit {
    int k = 0;
    std::vector<ColumnResult> columns; // by data column (index 0 unused); block columns filled
    Eigen::VectorXd leverage;          // by object (index i - 1), three decimals; NaN for unusable objects
    double tss = 0, rss = 0;           // sums over the fitted columns
    int totalDf = 0;
    int sourcePoints = 0;
    bool mepValid = true;
    double mep = 0;
    double biplotScale = 1;
    bool tssOk() const { return !(tss < 1e-35); }
};

// The test of validity: per number of latent variables P = 1..5 (index P).
struct ValidityTable {
    std::array<double, 7> rsc{};
    std::array<int, 7> ni{};
    std::array<double, 7> mep{};
    std::array<bool, 7> mepInvalid{};
};

// The worst-fitted cell of the last number of latent variables.
struct ResidualPoint {
    bool set = false;
    int row = 0;
    int col = 0;
};

} // namespace tabulo::latent
