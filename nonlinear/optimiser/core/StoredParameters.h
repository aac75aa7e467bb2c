#pragma once
// The parameter file "ZalPar.par" of the optimiser (results folder): line 1
// the parameter count n, then one line per parameter in the fixed form of
// width 23 (a blank or "-", one digit, ".", 14 digits, "E", the exponent's
// sign and 4 digits), CR LF line ends. And the number texts of the dialog.

#include <Eigen/Core>
#include <QString>
#include <optional>

namespace tabulo::nonlinear {

inline const QString kStoredParametersFile = QStringLiteral("ZalPar.par");

// " 2.38942129180000E+0002".
QString storedParameterText(double value);

// Writes n and the parameters; false with the reason when the file cannot be written.
bool writeStoredParameters(const QString& path, const Eigen::VectorXd& p, QString* error = nullptr);

// The parameters when the file holds exactly `n` of them (its first line n,
// then n numbers); nothing when it is missing, written for another count or
// damaged.
std::optional<Eigen::VectorXd> readStoredParameters(const QString& path, int n);

// The dialog's lists and StDev fields: exponent form with 7 significant
// digits, "1.234568E+00".
QString optimiserValueText(double value);
// Its % fields: fixed form with 8 decimals.
QString optimiserPercentText(double value);

} // namespace tabulo::nonlinear
