// Quantiles and the normal distribution function against published tables.
#include "outside/quantix/Quantix.h"
#include "outside/quantix/core/Distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tabulo::quantix;

namespace {

struct TableValue {
    const char* what;
    double computed;
    double table;
};

// NIST/SEMATECH e-Handbook of Statistical Methods, section 1.3.6.7 (critical
// values of the t, F and chi-square distributions), printed to 3 decimals:
// tolerance half a unit of the last printed digit.
TEST(Quantix, MatchesNistHandbookCriticalValues) {
    const TableValue cases[] = {
        {"t(0.975, 1)", QzStudentCDFInv(0.975, 1), 12.706},
        {"t(0.975, 2)", QzStudentCDFInv(0.975, 2), 4.303},
        {"t(0.975, 5)", QzStudentCDFInv(0.975, 5), 2.571},
        {"t(0.975, 10)", QzStudentCDFInv(0.975, 10), 2.228},
        {"t(0.975, 30)", QzStudentCDFInv(0.975, 30), 2.042},
        {"t(0.975, 100)", QzStudentCDFInv(0.975, 100), 1.984},
        {"chi2(0.95, 1)", QzChiSquareCDFInv(0.95, 1), 3.841},
        {"chi2(0.95, 3)", QzChiSquareCDFInv(0.95, 3), 7.815},
        {"chi2(0.95, 4)", QzChiSquareCDFInv(0.95, 4), 9.488},
        {"chi2(0.95, 5)", QzChiSquareCDFInv(0.95, 5), 11.070},
        {"chi2(0.95, 10)", QzChiSquareCDFInv(0.95, 10), 18.307},
        {"F(0.95, 1, 1)", QzFCDFInv(0.95, 1, 1), 161.448},
        {"F(0.95, 5, 10)", QzFCDFInv(0.95, 5, 10), 3.326},
        {"F(0.95, 3, 20)", QzFCDFInv(0.95, 3, 20), 3.098},
        {"F(0.95, 10, 10)", QzFCDFInv(0.95, 10, 10), 2.978},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.computed, c.table, 5e-4) << c.what;
}

// Student t, 0.975, 10 degrees of freedom to ten significant digits
// (Abramowitz and Stegun, Table 26.10: 2.228138852).
TEST(Quantix, StudentTenDegreesToTenDigits) {
    EXPECT_NEAR(QzStudentCDFInv(0.975, 10), 2.228138852, 5e-10);
}

// Cases with closed forms, exact to rounding: t with 1 df is tan(pi(P - 1/2)),
// t with 2 df is (2P - 1) / sqrt(2P(1 - P)), chi-square with 2 df is
// -2 ln(1 - P), F with (2, n) df is n/2 ((1 - P)^(-2/n) - 1).
TEST(Quantix, ClosedFormsToRounding) {
    const double p = 0.975;
    EXPECT_NEAR(QzStudentCDFInv(p, 1), std::tan(std::numbers::pi * (p - 0.5)), 1e-11);
    EXPECT_NEAR(QzStudentCDFInv(p, 2), (2 * p - 1) / std::sqrt(2 * p * (1 - p)), 1e-12);
    EXPECT_NEAR(QzChiSquareCDFInv(0.95, 2), -2 * std::log(0.05), 1e-12);
    EXPECT_NEAR(QzFCDFInv(0.95, 2, 10), 5 * (std::pow(0.05, -0.2) - 1), 1e-12);
}

// Abramowitz and Stegun, Table 26.1: P(1.96) = 0.9750021048517795, P(1) = 0.8413447460685429.
TEST(Quantix, NormalDistributionFunction) {
    EXPECT_NEAR(QzNormalCDF(1.96, 0, 1), 0.9750021048517795, 1e-15);
    EXPECT_NEAR(QzNormalCDF(-1, 0, 1), 1 - 0.8413447460685429, 1e-15);
    // Mean and deviation shift and scale the argument: (2.5 - 1)/3 = 0.5, P(0.5) = 0.6914624612740131.
    EXPECT_NEAR(QzNormalCDF(2.5, 1, 3), 0.6914624612740131, 1e-15);
    EXPECT_EQ(QzNormalCDF(INFINITY, 0, 1), 1.0);
    EXPECT_EQ(QzNormalCDF(-INFINITY, 0, 1), 0.0);
}

// Normal quantiles computed once with R 4.2.2 (qnorm), printed to 17 digits.
TEST(Quantix, NormalQuantilesMatchR) {
    EXPECT_NEAR(QzNormalCDFInv(0.975, 0, 1), 1.95996398454005361, 1e-15);
    EXPECT_NEAR(QzNormalCDFInv(0.3, 0, 1), -0.52440051270804067, 1e-15);
    EXPECT_NEAR(QzNormalCDFInv(1e-10, 0, 1), -6.36134090240405570, 1e-13);
    EXPECT_NEAR(QzNormalCDFInv(0.4, 2, 3), 1.2399586905926006, 1e-15);
    // Inverse of the distribution function.
    for (double p : {0.001, 0.2, 0.5, 0.77, 0.999})
        EXPECT_NEAR(QzNormalCDF(QzNormalCDFInv(p, 0, 1), 0, 1), p, 1e-15) << p;
    EXPECT_TRUE(std::isnan(QzNormalCDFInv(0.0, 0, 1)));
    EXPECT_TRUE(std::isnan(QzNormalCDFInv(1.0, 0, 1)));
    EXPECT_TRUE(std::isnan(QzNormalCDFInv(0.5, 0, 0)));
}

// Callers pass degrees of freedom as computed, possibly 0 or less: NaN, never an exception.
TEST(Quantix, ImpossibleArgumentsGiveNaN) {
    const double values[] = {
        QzStudentCDFInv(0.975, 0), QzStudentCDFInv(0.975, -3), QzFCDFInv(0.95, 0, 5),
        QzFCDFInv(0.95, 3, -1),    QzChiSquareCDFInv(0.95, 0), QzChiSquareCDFInv(0.95, -2),
        QzStudentCDFInv(0.0, 5),   QzStudentCDFInv(1.0, 5),    QzStudentCDFInv(1.5, 5),
        QzFCDFInv(-0.1, 2, 3),     QzChiSquareCDFInv(NAN, 3),  QzNormalCDF(0, 0, 0),
        QzNormalCDF(0, 0, -1),     QzNormalCDF(NAN, 0, 1),
    };
    for (double v : values)
        EXPECT_TRUE(std::isnan(v));
}

} // namespace
