// The pattern model (Modla) against R 4.2.2 on Fisher's iris data with two
// indicator patterns (setosa, versicolor): the residual sums of squares are
// deviance(lm(z ~ p1)) and deviance(lm(z ~ p1 + p2)) of the working values z,
// the residuals those of lm(y ~ p1 + p2) on the raw values; the coefficients
// coef(lm(z ~ t1 + t2)) with t1, t2 the centred, Gram-Schmidt orthogonalised
// and scaled patterns.
#include "outside/latcore/Latcore.h"
#include "outside/latcore/core/PatternModel.h"
#include "outside/latcore/tests/IrisData.h"
#include "shared/core/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace tabulo;
using namespace tabulo::latcore;
using tabulo::testdata::kIris;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Per iris column: RSS_1, RSS_2, TSS, b_1, b_2 of the standardised values;
// RSS_1, RSS_2 of the raw values; the raw residuals of objects 1, 51, 101, 150.
constexpr double kIrisReference[4][11] = {
    {72.3118989902286, 56.8128461199654, 149, -0.717415668686098, -0.322522075309844, 49.5838, 38.9562,
     0.0940000000000296, 1.064, -0.288, -0.688},
    {94.759738485742, 89.2833557856261, 149, 0.603347827349062, -0.19171397004262, 18.0024, 16.962,
     0.072000000000017, 0.43, 0.326, 0.0260000000000001},
    {22.127102674116, 8.73561386045217, 149, -0.922765384703652, -0.299792868244215, 68.9542, 27.2226,
     -0.0619999999999577, 0.44, 0.448, -0.452},
    {31.6805534485029, 10.5964434149193, 149, -0.88734369661146, -0.376170299445777, 18.4066, 6.1566,
     -0.0459999999999826, 0.0739999999999999, 0.474, -0.226},
};
// t1 and t2 of objects 1, 51 and 101 (R, as above).
constexpr double kIrisScores[3][2] = {
    {1.4094916341244, 0}, {-0.704745817062199, 1.22065556157337}, {-0.704745817062199, -1.22065556157337}};

double num(const TextTable& t, int c, int r) {
    return parseNumber(t.cell(c, r)).value_or(kNaN);
}

// A data grid in the shared matrix form and its role grid.
struct Grids {
    TextTable data, roles;
};

Grids makeGrids(const std::vector<std::vector<QString>>& rows, const QString& roles) {
    Grids g;
    const int m = static_cast<int>(roles.size());
    g.data.resize(m + 1, static_cast<int>(rows.size()) + 1);
    g.data.setCell(0, 0, QStringLiteral("Vexa"));
    g.roles.resize(2, m + 1);
    for (int j = 1; j <= m; ++j) {
        g.data.setCell(j, 0, QStringLiteral("c%1").arg(j));
        g.roles.setCell(1, j, QString(roles[j - 1]));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        g.data.setCell(0, static_cast<int>(i) + 1, QStringLiteral("o%1").arg(i + 1));
        for (int j = 1; j <= m; ++j)
            g.data.setCell(j, static_cast<int>(i) + 1, rows[i][static_cast<size_t>(j - 1)]);
    }
    return g;
}

// Iris with the two indicator patterns, roles "xxxx" + the pattern letters.
Grids irisGrids(const QString& patternRoles) {
    std::vector<std::vector<QString>> rows;
    for (int i = 0; i < tabulo::testdata::kIrisRows; ++i) {
        std::vector<QString> row;
        for (int q = 0; q < 4; ++q)
            row.push_back(QString::number(kIris[i][q]));
        row.push_back(i < 50 ? QStringLiteral("1") : QStringLiteral("0"));
        row.push_back(i >= 50 && i < 100 ? QStringLiteral("1") : QStringLiteral("0"));
        rows.push_back(row);
    }
    return makeGrids(rows, QStringLiteral("xxxx") + patternRoles);
}

struct ModlaCall {
    TextTable g, m;
    unsigned char ok = 9;
};

ModlaCall modla(const Grids& grids, int numLv, bool standardize, double width = 0.5, double exponent = 0.5,
                bool useX = true, bool useY = false) {
    ModlaCall c;
    Modla(grids.data, grids.roles, c.g, c.m, numLv, 1, width, exponent, useX, useY, standardize, false, c.ok);
    return c;
}

TEST(Modla, IrisWithTwoIndicatorPatternsMatchesR) {
    const Grids grids = irisGrids(QStringLiteral("pp"));
    const int n = 150, m = 6, k = 2;
    for (bool standardize : {true, false}) {
        SCOPED_TRACE(standardize ? "standardised" : "centred");
        const ModlaCall c = modla(grids, k, standardize);
        ASSERT_EQ(c.ok, 1);
        EXPECT_EQ(c.g.colCount(), k + 3);
        EXPECT_EQ(c.g.rowCount(), n + 2 * m + 3);
        for (int q = 1; q <= 4; ++q) {
            SCOPED_TRACE(q);
            const double* ref = kIrisReference[q - 1];
            const double rss1 = standardize ? ref[0] : ref[5], rss2 = standardize ? ref[1] : ref[6];
            EXPECT_NEAR(num(c.g, 1, n + q), rss1, 1e-10 * rss1);
            EXPECT_NEAR(num(c.g, 2, n + q), rss2, 1e-10 * rss2);
            EXPECT_EQ(c.g.cell(k + 1, n + q), QStringLiteral("147"));
            if (standardize) {
                EXPECT_NEAR(num(c.g, k + 2, n + q), ref[2], 1e-10);
                EXPECT_NEAR(num(c.g, 1, n + m + q), ref[3], 1e-12);
                EXPECT_NEAR(num(c.g, 2, n + m + q), ref[4], 1e-12);
            }
            // Residuals in data units, whatever the working values.
            const int objects[4] = {1, 51, 101, 150};
            for (int o = 0; o < 4; ++o)
                EXPECT_NEAR(num(c.m, q, objects[o]), ref[7 + o], 1e-12);
            double ss = 0;
            for (int i = 1; i <= n; ++i)
                ss += num(c.m, q, i) * num(c.m, q, i);
            EXPECT_NEAR(ss, ref[6], 1e-10 * ref[6]);
        }
        // Pattern columns are not analysed.
        for (int q = 5; q <= 6; ++q) {
            EXPECT_TRUE(c.g.cell(1, n + q).isEmpty());
            EXPECT_TRUE(c.m.cell(q, 1).isEmpty());
        }
        const int objects[3] = {1, 51, 101};
        for (int o = 0; o < 3; ++o) {
            EXPECT_EQ(c.g.cell(0, objects[o]), QStringLiteral("4"));
            EXPECT_NEAR(num(c.g, 1, objects[o]), kIrisScores[o][0], 1e-12);
            EXPECT_NEAR(num(c.g, 2, objects[o]), kIrisScores[o][1], 1e-12);
        }
    }
}

TEST(Modla, WeightedPatternWithExponentZeroGivesThePlainOne) {
    // Every weight is 1/2: the weighted scores are the plain ones halved,
    // and scaling takes the half away again.
    const ModlaCall plain = modla(irisGrids(QStringLiteral("pp")), 2, true, 0.5, 0.5);
    const ModlaCall weighted = modla(irisGrids(QStringLiteral("pw")), 2, true, 3.0, 0.0);
    ASSERT_EQ(plain.ok, 1);
    ASSERT_EQ(weighted.ok, 1);
    for (int r = 1; r < plain.g.rowCount(); ++r)
        for (int c = 0; c < plain.g.colCount(); ++c) {
            EXPECT_EQ(weighted.g.cell(c, r).isEmpty(), plain.g.cell(c, r).isEmpty()) << c << " " << r;
            if (!plain.g.cell(c, r).isEmpty()) {
                EXPECT_NEAR(num(weighted.g, c, r), num(plain.g, c, r), 1e-12) << c << " " << r;
            }
        }
    for (int r = 1; r <= 150; ++r)
        for (int q = 1; q <= 4; ++q)
            EXPECT_NEAR(num(weighted.m, q, r), num(plain.m, q, r), 1e-12);
}

// 30 objects on a line through the pattern, and one far out on the same line:
// a leverage point.
Grids leverageGrids(const QString& patternRole) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::vector<std::vector<QString>> rows;
    for (int i = 0; i < 31; ++i) {
        const double p = i < 30 ? (i % 10) / 10.0 : 8.0;
        const double e1 = noise(gen), e2 = noise(gen);
        const double x1 = 2 * p + (i < 30 ? e1 : 3.0), x2 = -p + (i < 30 ? e2 : 2.0);
        rows.push_back({QString::number(x1), QString::number(x2), QString::number(p)});
    }
    return makeGrids(rows, QStringLiteral("xx") + patternRole);
}

TEST(Modla, WeightedPatternLeavesALeveragePointUnexplained) {
    auto largestResidualRow = [](const ModlaCall& c) {
        int at = 0;
        double largest = -1;
        for (int i = 1; i <= 31; ++i)
            for (int q = 1; q <= 2; ++q)
                if (std::abs(num(c.m, q, i)) > largest) {
                    largest = std::abs(num(c.m, q, i));
                    at = i;
                }
        return at;
    };
    const ModlaCall plain = modla(leverageGrids(QStringLiteral("p")), 1, true, 1.0, 2.0);
    ASSERT_EQ(plain.ok, 1);
    EXPECT_NE(largestResidualRow(plain), 31);

    const Grids grids = leverageGrids(QStringLiteral("w"));
    const ModlaCall weighted = modla(grids, 1, true, 1.0, 2.0);
    ASSERT_EQ(weighted.ok, 1);
    EXPECT_EQ(largestResidualRow(weighted), 31);
    // The weight itself, from the numerics.
    Eigen::MatrixXd x(31, 2), p(31, 1);
    for (int i = 0; i < 31; ++i) {
        x(i, 0) = num(grids.data, 1, i + 1);
        x(i, 1) = num(grids.data, 2, i + 1);
        p(i, 0) = num(grids.data, 3, i + 1);
    }
    PatternModelOptions options;
    options.standardize = true;
    options.width = 1;
    options.exponent = 2;
    const PatternModelResult r = computePatternModel(x, p, {true}, options);
    ASSERT_TRUE(r.ok());
    EXPECT_LT(r.weights[30], 0.05);
    EXPECT_GT(r.weights.head(30).minCoeff(), 0.05);
}

TEST(Modla, RefusesWhatItCannotModel) {
    const std::vector<std::vector<QString>> base = {
        {"1", "2", "1", "5"}, {"2", "1", "0", "3"}, {"4", "3", "1", "1"}, {"3", "5", "0", "2"},
        {"6", "4", "1", "7"}, {"5", "7", "0", "4"}, {"8", "6", "1", "6"},
    };
    struct Case {
        const char* name;
        QString roles;
        int numLv;
        double width, exponent;
        std::vector<std::vector<QString>> rows;
        bool ok;
    };
    auto withColumn = [&](int col, const std::vector<QString>& values) {
        auto rows = base;
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i][static_cast<size_t>(col)] = values[i];
        return rows;
    };
    const Case cases[] = {
        {"two patterns", "xxpp", 2, 0.5, 0.5, base, true},
        {"width ignored without a weighted pattern", "xxpp", 2, 0, -1, base, true},
        {"no analysed column", "yypp", 2, 0.5, 0.5, base, false},
        {"no pattern column", "xxxx", 0, 0.5, 0.5, base, false},
        {"NumLV differs from the pattern count", "xxpp", 1, 0.5, 0.5, base, false},
        {"fewer than K + 2 objects", "xxpp", 2, 0.5, 0.5, {base[0], base[1], base[2]}, false},
        {"K + 2 objects", "xxpp", 2, 0.5, 0.5, {base[0], base[1], base[2], base[3]}, true},
        {"constant pattern", "xxpp", 2, 0.5, 0.5, withColumn(3, {"2", "2", "2", "2", "2", "2", "2"}), false},
        {"pattern a multiple of an earlier one", "xxpp", 2, 0.5, 0.5,
         withColumn(3, {"3", "1", "3", "1", "3", "1", "3"}), false},
        {"weighted with width 0", "xxpw", 2, 0, 2, base, false},
        {"weighted with exponent below 0", "xxpw", 2, 1, -0.5, base, false},
        {"weighted with exponent 0", "xxpw", 2, 1, 0, base, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModlaCall r = modla(makeGrids(c.rows, c.roles), c.numLv, true, c.width, c.exponent);
        EXPECT_EQ(r.ok, c.ok ? 1 : 0);
        if (!c.ok) {
            // Nothing of a model that was not computed.
            for (int row = 0; row < r.g.rowCount(); ++row)
                for (int col = 0; col < r.g.colCount(); ++col)
                    EXPECT_TRUE(r.g.cell(col, row).isEmpty());
        }
    }
}

TEST(Modla, MissingCellsAndColumnsWithoutDegreesOfFreedom) {
    // Object 2 lacks pattern 2 ("-"), object 5 has no pattern value at all
    // and takes no part; column 3 ("y", analysed with UseY) has 3 values only.
    const std::vector<std::vector<QString>> rows = {
        {"1", "2", "", "1", "5"},  {"2", "", "1", "0", "-"}, {"4", "3", "", "1", "1"},
        {"3", "5", "2", "0", "2"}, {"6", "4", "", "-", ""},  {"5", "7", "", "0", "4"},
        {"8", "6", "4", "1", "6"}, {"7", "9", "", "0", "8"},
    };
    const Grids grids = makeGrids(rows, QStringLiteral("xxypp"));
    const ModlaCall c = modla(grids, 2, false, 0.5, 0.5, true, true);
    ASSERT_EQ(c.ok, 1);
    const int n = 8, m = 5;
    EXPECT_EQ(c.g.cell(0, 1), QStringLiteral("2"));
    EXPECT_EQ(c.g.cell(0, 2), QStringLiteral("2"));
    EXPECT_TRUE(c.g.cell(0, 5).isEmpty());
    EXPECT_TRUE(c.g.cell(1, 5).isEmpty());
    EXPECT_FALSE(c.g.cell(1, 2).isEmpty());
    EXPECT_TRUE(c.g.cell(2, 2).isEmpty());
    // Column 3: 3 values - 2 - 1 = 0 degrees of freedom: no rows, no residuals.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_TRUE(c.g.cell(j, n + 3).isEmpty());
        EXPECT_TRUE(c.g.cell(j, n + m + 3).isEmpty());
    }
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(c.m.cell(3, i).isEmpty());
    // Column 1: 7 objects take part. The residuals are what is left of the
    // centred values, so they add up to the last residual sum of squares, and
    // the sums of squares never grow.
    EXPECT_EQ(c.g.cell(3, n + 1), QStringLiteral("4"));
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        if (!c.m.cell(1, i).isEmpty()) ss += num(c.m, 1, i) * num(c.m, 1, i);
    EXPECT_TRUE(c.m.cell(1, 5).isEmpty());
    EXPECT_NEAR(ss, num(c.g, 2, n + 1), 1e-12 * ss);
    EXPECT_LE(num(c.g, 2, n + 1), num(c.g, 1, n + 1));
    EXPECT_LE(num(c.g, 1, n + 1), num(c.g, 4, n + 1));
    // The object without pattern 2 keeps the residual of pattern 1 alone in
    // the second step; the scores over the objects having them have unit
    // standard deviation.
    for (int j = 1; j <= 2; ++j) {
        double s = 0, s2 = 0;
        int cnt = 0;
        for (int i = 1; i <= n; ++i)
            if (!c.g.cell(j, i).isEmpty()) {
                s += num(c.g, j, i);
                s2 += num(c.g, j, i) * num(c.g, j, i);
                ++cnt;
            }
        EXPECT_NEAR((s2 - s * s / cnt) / (cnt - 1), 1.0, 1e-12);
    }
}

} // namespace
