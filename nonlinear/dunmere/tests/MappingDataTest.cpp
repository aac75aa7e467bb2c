// The distances of the mapping window and the steps around them: the iris
// distances against R, the identities between the measures, the role
// conversion, the pair limits, the errors that store nothing, and the
// similarity file written and read back.

#include "nonlinear/dunmere/core/MappingData.h"
#include "nonlinear/dunmere/tests/MapFixtures.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

MapState irisState() {
    MapState s;
    TextTable data, lines, roles;
    EXPECT_TRUE(ReadMatrixFile(fixtures::packageClassFolder() + QStringLiteral("Iris.dat"), data, lines).ok);
    EXPECT_TRUE(
        ReadDriveVectorFile(fixtures::packageClassFolder() + QStringLiteral("ridvec/Iris.riv"), roles).ok);
    EXPECT_TRUE(acceptSourceMatrix(s, std::move(data)).ok());
    EXPECT_TRUE(acceptDriveVector(s, std::move(roles)).ok());
    return s;
}

double distance(const MapState& s, int i, int j) {
    return s.distances.number(i, j).value_or(NAN);
}

// Reference: R 4.2.2, dist(z, method, p = 3) on iris[, 1:4] (the package's
// Iris.dat holds the same values), z the columns as they are, scale(x),
// scale(x, scale = FALSE), and sweep(x, 2, apply(x, 2, sd), "/"); the pairs
// (1,2), (1,150), (51,100), (17,123) and (102,143), the last two equal objects.
TEST(MappingDataTest, IrisDistancesAgreeWithR) {
    const struct {
        int transformation, measure;
        double d[5];
    } cases[] = {
        {1, 1, {0.53851648071345, 4.14004830889689, 1.48996644257513, 6.18223260642949, 0}},
        {1, 2, {0.699999999999999, 6.6, 2.4, 10.4, 0}},
        {1, 3, {0.510446872200146, 3.81182833280919, 1.35321592700229, 5.59406258461487, 0}},
        {2, 1, {1.17229139804705, 3.32392896392779, 1.85461274780286, 5.27706299291247, 0}},
        {2, 2, {1.38866740703208, 6.30829316964322, 2.95871415858, 10.4593217490301, 0}},
        {2, 3, {1.15069870435627, 2.7531249004827, 1.67313477009705, 4.2241760832278, 0}},
        {3, 1, {0.53851648071345, 4.14004830889689, 1.48996644257513, 6.18223260642949, 0}},
        {3, 2, {0.699999999999999, 6.6, 2.4, 10.4, 0}},
        {3, 3, {0.510446872200146, 3.81182833280919, 1.35321592700229, 5.59406258461487, 0}},
        {4, 1, {1.17229139804705, 3.32392896392779, 1.85461274780286, 5.27706299291247, 0}},
        {4, 2, {1.38866740703208, 6.30829316964322, 2.95871415858, 10.4593217490301, 0}},
        {4, 3, {1.15069870435627, 2.7531249004827, 1.67313477009705, 4.2241760832278, 0}},
    };
    const int pairs[5][2] = {{1, 2}, {1, 150}, {51, 100}, {17, 123}, {102, 143}};
    MapState s = irisState();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "transformation " << c.transformation << ", measure " << c.measure);
        ASSERT_TRUE(calculateDistances(s, c.transformation, c.measure, QStringLiteral("3")).ok());
        EXPECT_TRUE(s.modelReady);
        ASSERT_EQ(s.modelData.rowCount(), 150 * 149 / 2 + 1);
        for (int k = 0; k < 5; ++k) {
            const int i = pairs[k][0], j = pairs[k][1];
            EXPECT_NEAR(distance(s, i, j), c.d[k], 1e-12 * std::max(1.0, c.d[k])) << i << "," << j;
            EXPECT_EQ(distance(s, j, i), distance(s, i, j));
        }
        EXPECT_EQ(distance(s, 7, 7), 0.0);
        // Pair order of the model rows: (1,2), ..., (1,150), (2,3), ...
        EXPECT_EQ(s.modelData.cell(1, 1), s.distances.cell(1, 2));
        EXPECT_EQ(s.modelData.cell(1, 149), s.distances.cell(1, 150));
        EXPECT_EQ(s.modelData.cell(1, 150), s.distances.cell(2, 3));
        EXPECT_EQ(s.modelData.cell(1, 11175), s.distances.cell(149, 150));
        EXPECT_EQ(s.modelRoles.cell(1, 1), QStringLiteral("Y"));
    }
}

TEST(MappingDataTest, MinkowskiOfTwoIsEuclideanAndOfOneIsHamming) {
    MapState s = irisState();
    const auto matrix = [&s](int measure, const char* exponent) {
        EXPECT_TRUE(calculateDistances(s, 2, measure, QString::fromLatin1(exponent)).ok());
        std::vector<double> d;
        for (int j = 1; j <= 150; ++j)
            for (int i = 1; i <= 150; ++i)
                d.push_back(distance(s, i, j));
        return d;
    };
    const std::vector<double> euclidean = matrix(1, "2"), minkowski2 = matrix(3, "2");
    const std::vector<double> hamming = matrix(2, "2"), minkowski1 = matrix(3, "1");
    for (std::size_t k = 0; k < euclidean.size(); ++k) {
        ASSERT_NEAR(minkowski2[k], euclidean[k], 1e-13 * std::max(1.0, euclidean[k])) << k;
        ASSERT_NEAR(minkowski1[k], hamming[k], 1e-13 * std::max(1.0, hamming[k])) << k;
    }
}

TEST(MappingDataTest, RolesAndTheUsedColumns) {
    const struct {
        const char* roles;
        std::vector<int> used;
        const char* error;
    } cases[] = {
        {"ooo", {1, 2, 3}, nullptr}, // ordinal data measured as metric data
        {"xoo", {1}, nullptr},       // metric columns exist: the ordinal ones take no part
        {"-yo", {2}, nullptr},
        {"c-b", {}, "No metric or ordinal type data"},
        {"xo", {}, "Number of columns in Source matrix and Drive vector are not agreeing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roles);
        MapState s;
        ASSERT_TRUE(acceptSourceMatrix(s, fixtures::dataGrid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 3)).ok());
        const MapStepResult r = acceptDriveVector(s, fixtures::roleGrid(c.roles));
        if (c.error) {
            EXPECT_EQ(r.errors, QStringList{QString::fromLatin1(c.error)});
            EXPECT_EQ(s.roles.rowCount(), 0); // nothing taken
        } else {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(usedColumns(s), c.used);
        }
    }
    // An empty cell in a used column.
    MapState s;
    TextTable data = fixtures::dataGrid({{1, 2, 3}, {4, 5, 6}}, 3);
    data.setCell(2, 3, QStringLiteral("  "));
    ASSERT_TRUE(acceptSourceMatrix(s, data).ok());
    EXPECT_EQ(acceptDriveVector(s, fixtures::roleGrid("x-")).errors, QStringList{});
    EXPECT_EQ(acceptDriveVector(s, fixtures::roleGrid("xx")).errors,
              QStringList{QStringLiteral("Source matrix is not complete")});
}

TEST(MappingDataTest, ObjectCountLimits) {
    const auto objects = [](int n) {
        std::vector<double> column(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            column[static_cast<std::size_t>(i)] = i * i % 17 + 0.5 * i;
        return fixtures::dataGrid({column}, n);
    };
    for (const int n : {5, 6, 200}) {
        SCOPED_TRACE(n);
        MapState s;
        ASSERT_TRUE(acceptSourceMatrix(s, objects(n)).ok());
        ASSERT_TRUE(acceptDriveVector(s, fixtures::roleGrid("x")).ok());
        const MapStepResult r = calculateDistances(s, 1, 1, QStringLiteral("2"));
        // 5 objects: 10 pairs for 8 parameters are too few; D is kept all the same.
        EXPECT_EQ(r.errors, n == 5 ? QStringList{QStringLiteral("NoRow<NoParam+2")} : QStringList{});
        EXPECT_EQ(s.modelReady, n > 5);
        EXPECT_EQ(s.modelData.rowCount(), n * (n - 1) / 2 + 1);
        EXPECT_EQ(s.distances.cell(1, 2), QStringLiteral("1.5"));
    }
    MapState s;
    const MapStepResult r = acceptSourceMatrix(s, objects(201));
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("Error: M*(M-1)/2>20000")});
    EXPECT_TRUE(r.closeWindow);
}

TEST(MappingDataTest, BadExponentOrZeroDeviationStoresNothing) {
    MapState s;
    ASSERT_TRUE(acceptSourceMatrix(s, fixtures::dataGrid({{1, 2, 3, 4, 5, 7}, {2, 2, 2, 2, 2, 2}}, 6)).ok());
    ASSERT_TRUE(acceptDriveVector(s, fixtures::roleGrid("xx")).ok());
    ASSERT_TRUE(calculateDistances(s, 1, 1, QStringLiteral("2")).ok());
    const MapState before = s;
    const struct {
        int transformation, measure;
        const char* exponent;
        const char* error;
    } cases[] = {
        {1, 3, "2.5", "Exponent of Minkowski distance must be a whole number of at least 1"},
        {1, 3, "0", "Exponent of Minkowski distance must be a whole number of at least 1"},
        {1, 3, "x", "Exponent of Minkowski distance must be a whole number of at least 1"},
        {2, 1, "2", "Any standard deviation is zero"},
        {4, 2, "2", "Any standard deviation is zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(calculateDistances(s, c.transformation, c.measure, QString::fromLatin1(c.exponent)).errors,
                  QStringList{QString::fromLatin1(c.error)});
        EXPECT_EQ(s.distances, before.distances);
        EXPECT_EQ(s.modelData, before.modelData);
        EXPECT_EQ(s.measure, before.measure);
    }
    // Subtracting the mean of a constant column is fine.
    EXPECT_TRUE(calculateDistances(s, 3, 3, QStringLiteral(" 3 ")).ok());
}

// A similarity file of the classification window may carry any of its
// measures: the lists and the report name them.
TEST(MappingDataTest, StoredMeasuresAreNamed) {
    const struct {
        int code;
        const char* report;
    } cases[] = {{0, ""},
                 {1, "Euclidean distance"},
                 {2, "Hamminig distance"},
                 {3, "Minkowski distance, n = 3"},
                 {4, "Mahalanobis distance"},
                 {5, "Correlation coefficient"}};
    for (const auto& c : cases)
        EXPECT_EQ(measureReportName(c.code, QStringLiteral("3")), QString::fromLatin1(c.report)) << c.code;
    EXPECT_EQ(measureListNames(4, 2), QStringList({QStringLiteral("m: Mahalanobis distance"),
                                                   QStringLiteral("o: Hamminig distance")}));
    EXPECT_EQ(measureListNames(0, 3), QStringList{QStringLiteral("o: Minkowski distance")});
    EXPECT_EQ(transformationListName(0), QString());
}

class SimilarityRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data/Class/ridvec"));
        root.mkdir(QStringLiteral("Data/Class/MatSim"));
        // Objects 1 and 2 lie 3e-5 apart: their distance needs an exponent in 10 characters.
        root.writeBytes(QStringLiteral("Data/Class/Six.dat"),
                        "Six objects\r\n         2\r\n         6\r\nA                   \r\n"
                        "         1#\r\n   1.00003#\r\n       2.5#\r\n        -4#\r\n       7.3#\r\n"
                        "  0.333333#\r\nB                   \r\n         0#\r\n         0#\r\n"
                        "        10#\r\n         2#\r\n      -1.5#\r\n       123#\r\n"
                        "a                   #\r\nb                   #\r\nc                   #\r\n"
                        "d                   #\r\ne                   #\r\nf                   #\r\n");
        root.writeBytes(QStringLiteral("Data/Class/ridvec/Six.riv"), "Six.riv\r\n2\r\nx A\r\nx B\r\n");
        TextTable data, lines, roles;
        ASSERT_TRUE(ReadMatrixFile(progDir + QStringLiteral("Data/Class/Six.dat"), data, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(progDir + QStringLiteral("Data/Class/ridvec/Six.riv"), roles).ok);
        ASSERT_TRUE(acceptSourceMatrix(state, std::move(data)).ok());
        ASSERT_TRUE(acceptDriveVector(state, std::move(roles)).ok());
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
    MapState state;
};

TEST_F(SimilarityRoundTrip, DistancesExponentAndTheNamedFilesComeBack) {
    ASSERT_TRUE(calculateDistances(state, 2, 3, QStringLiteral("3")).ok());
    const QString sim = progDir + QStringLiteral("Data/Class/MatSim/Six.sim");
    // Written as on Windows: the reader finds them from their "Data\" part.
    ASSERT_EQ(saveSimilarity(state, sim, QStringLiteral("C:\\Vexa\\Data\\Class\\Six.dat"),
                             QStringLiteral("C:\\Vexa\\Data\\Class\\RidVec\\Six.riv")),
              QString());
    const QByteArray bytes = root.readBytes(QStringLiteral("Data/Class/MatSim/Six.sim"));
    EXPECT_TRUE(bytes.startsWith("C:\\Vexa\\Data\\Class\\Six.dat\r\n6\r\n6\r\na                   \r\n"));
    EXPECT_TRUE(bytes.endsWith("C:\\Vexa\\Data\\Class\\RidVec\\Six.riv\r\n2\r\n3\r\n0\r\n0\r\n"
                               "   1.00000\r\n   0.00000\r\n   0.00000\r\n         3\r\n"));

    MapState loaded;
    const MapLoadResult r = loadSimilarity(loaded, sim, progDir);
    ASSERT_TRUE(r.loaded);
    EXPECT_TRUE(r.messages.ok());
    EXPECT_EQ(r.sourcePath, progDir + QStringLiteral("Data/Class/Six.dat"));
    EXPECT_EQ(r.drivePath, progDir + QStringLiteral("Data/Class/ridvec/Six.riv"));
    EXPECT_EQ(loaded.data, state.data);
    EXPECT_EQ(loaded.roles, state.roles);
    EXPECT_EQ(loaded.exponentText, QStringLiteral("3"));
    EXPECT_EQ(loaded.transformation, 2);
    EXPECT_EQ(loaded.measure, 3);
    EXPECT_TRUE(loaded.modelReady);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            const double a = distance(state, i, j), b = distance(loaded, i, j);
            // 10 characters keep at least 5 significant digits.
            EXPECT_NEAR(b, a, 1e-5 * std::abs(a)) << i << "," << j;
        }
    EXPECT_LT(distance(loaded, 1, 2), 1e-4);
    EXPECT_GT(distance(loaded, 1, 2), 0);
    EXPECT_EQ(loaded.modelData.cell(0, 1), loaded.data.cell(0, 1));
}

TEST_F(SimilarityRoundTrip, AMissingNamedFileIsNamedAndChangesNothing) {
    ASSERT_TRUE(calculateDistances(state, 1, 1, QStringLiteral("2")).ok());
    const QString sim = progDir + QStringLiteral("Data/Class/MatSim/Lost.sim");
    ASSERT_EQ(saveSimilarity(state, sim, progDir + QStringLiteral("Data/Class/Gone.dat"),
                             progDir + QStringLiteral("Data/Class/ridvec/Six.riv")),
              QString());
    MapState other = state;
    const MapLoadResult r = loadSimilarity(other, sim, progDir);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(other.distances, state.distances);
    EXPECT_EQ(other.data, state.data);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages.back().text.contains(QStringLiteral("Gone.dat")));
}

} // namespace
