// The regression run on numbers against independent references: NIST StRD
// Longley, R 4.2.2 (lm, hatvalues, rstudent, dffits, extractAIC, qf, qnorm)
// on R's data sets "stackloss" and "cars", and an independent NumPy
// iteration for the self-consistent mode.
#include "regression/core/numerics/MulregAnalysis.h"
#include "regression/core/numerics/BackwardElimination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tabulo::regression;

namespace {

// Runs whole regressions through analyseMulreg and compares each stage with stored reference
// numbers: the elimination passes, the final fit, the diagnostics of single objects and the error
// codes. makeInput turns rows of plain numbers into the input, and expectRelative judges results
// on a relative scale. Candidate indices in the results count from 0, so x1 in a comment is
// candidate 0. Default settings eliminate weak regressors by the t test; tests that need the full
// model kept switch tTest off. The last test calls weakestRegressor directly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows of {y, x1, x2, ...} (and w last when `withWeight`).
MulregInput makeInput(const std::vector<std::vector<double>>& rows, bool withWeight = false) {
    MulregInput in;
    const int n = static_cast<int>(rows.size());
    // The first row sets the width for the whole input, so there must be at least one row and the
    // others must be as long as it.
    const int cols = static_cast<int>(rows[0].size());
    // What is left after y and, if present, the weight: seven columns without a weight give p = 6,
    // three columns with one give p = 1.
    const int p = cols - 1 - (withWeight ? 1 : 0);
    in.y.resize(n);
    in.x.resize(n, p);
    if (withWeight) in.w.resize(n);
    for (int r = 0; r < n; ++r) {
        in.y[r] = rows[r][0];
        for (int k = 0; k < p; ++k) {
            const double v = rows[r][k + 1];
            in.x(r, k) = v;
        }
        // The weight is read from the last column, behind the regressors: {1, 2, 5} with a weight
        // gives y = 1, x = 2, w = 5, while without one the 5 would be a second regressor.
        if (withWeight) in.w[r] = rows[r][cols - 1];
    }
    return in;
}

// The allowed error scales with the expected value: at 1e-9 a residual sum of 858680 may be off by
// about 0.00086. An expected 0 would therefore demand an exact match, which is why values such as
// the normal scores go through EXPECT_NEAR instead. A NaN result fails, since a comparison with
// NaN is false.
void expectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " vs " << expected;
}

// Each row is y followed by x1 to x6. The 16 objects less six slopes and a constant leave the 9
// degrees of freedom checked for the first pass.
const std::vector<std::vector<double>> kLongley = {
    {60323, 83, 234289, 2356, 1590, 107608, 1947},    {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
    {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
    {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
    {64989, 99, 365385, 1870, 3547, 115094, 1953},    {63761, 100, 363112, 3578, 3350, 116219, 1954},
    {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
    {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
    {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
    {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962},
};

// stack.loss, Air.Flow, Water.Temp, Acid.Conc. (R data set "stackloss").
const std::vector<std::vector<double>> kStackloss = {
    {42, 80, 27, 89}, {37, 80, 27, 88}, {37, 75, 25, 90}, {28, 62, 24, 87}, {18, 62, 22, 87},
    {18, 62, 23, 87}, {19, 62, 24, 93}, {20, 62, 24, 93}, {15, 58, 23, 87}, {14, 58, 18, 80},
    {14, 58, 18, 89}, {13, 58, 17, 88}, {11, 58, 18, 82}, {12, 58, 19, 93}, {8, 50, 18, 89},
    {7, 50, 18, 86},  {8, 50, 19, 72},  {8, 50, 19, 79},  {9, 50, 20, 80},  {15, 56, 20, 82},
    {15, 70, 20, 91},
};

// Returns rows of {dist, speed}, since makeInput expects y first; the loop bound 50 has to match
// the length of both arrays.
std::vector<std::vector<double>> cars() {
    const double speed[] = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12, 12, 12, 13, 13,
                            13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16, 17, 17, 17, 18, 18, 18,
                            18, 19, 19, 19, 20, 20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
    const double dist[] = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17, 28, 14, 20, 24, 28,  26, 34,
                           34, 46, 26, 36, 60, 80, 20, 26, 54, 32, 40, 32, 40, 50, 42,  56, 76,
                           84, 36, 46, 68, 32, 48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({dist[i], speed[i]});
    return rows;
}

// NIST StRD "Longley": the first pass gives the certified values; with the t
// test x1 and then x5 are eliminated, and the final model is R's
// lm(y ~ x2 + x3 + x4 + x6).
TEST(MulregAnalysis, LonglyEliminatesX1ThenX5) {
    const MulregResult r = analyseMulreg(makeInput(kLongley), {});
    ASSERT_EQ(r.err, 0);
    // Two passes that each drop one regressor, and a third that finds nothing more to drop.
    ASSERT_EQ(r.passes.size(), 3u);
    const CoefficientTable& first = r.passes[0].table;
    const double certified[] = {15.0618722713733,  -0.358191792925910E-01, -2.02022980381683,
                                -1.03322686717359, -0.511041056535807E-01, 1829.15146461355};
    const double certifiedSd[] = {84.9149257747669,  0.334910077722432E-01, 0.488399681651699,
                                  0.214274163161675, 0.226073200069370,     455.478499142212};
    expectRelative(first.b0, -3482258.63459582, 1e-9, "B0");
    expectRelative(first.sdB0, 890420.383607373, 1e-9, "SdB0");
    for (int k = 0; k < 6; ++k) {
        expectRelative(first.b[k], certified[k], 1e-8, "B");
        expectRelative(first.sdB[k], certifiedSd[k], 1e-8, "SdB");
    }
    EXPECT_EQ(first.df, 9);
    EXPECT_EQ(r.passes[0].dropped, 0);
    EXPECT_TRUE(r.passes[0].collinearityWritten);
    // R 4.2.2: sqrt(summary(lm(x_j ~ other x))$r.squared).
    const double collinearity[] = {0.99630401612318986, 0.99972039913882627, 0.9850151362174997,
                                   0.84933234714688544, 0.9987465557405325,  0.99934100449354335};
    // The size is asserted before the loop, because reading past the end of a shorter vector would
    // be undefined.
    ASSERT_EQ(r.passes[0].collinearity.size(), 6u);
    for (int k = 0; k < 6; ++k)
        expectRelative(r.passes[0].collinearity[size_t(k)], collinearity[k], 1e-10, "R of x_j on the others");
    // The correlations of the regressors among each other belong to the first pass, where the full
    // set is still present; later passes do not repeat them.
    EXPECT_FALSE(r.passes[1].collinearityWritten);
    // The index refers to the original candidates, not to the position in the reduced model: with
    // x1 gone, x5 stands at position 3 but is still reported as 4.
    EXPECT_EQ(r.passes[1].dropped, 4);
    // -1 marks a pass that dropped nothing, which ends the elimination.
    EXPECT_EQ(r.passes[2].dropped, -1);
    EXPECT_EQ(r.finalCandidates, (std::vector<int>{1, 2, 3, 5}));

    const double b[] = {-4.0190469668258781e-02, -2.0883907317916917, -1.0146388960167190,
                        1.8874095100365305e+03};
    const double sd[] = {1.6472721936383355e-02, 2.8997043255659938e-01, 1.8373373048169647e-01,
                         3.8276647248145446e+02};
    expectRelative(r.fit.b0, -3.5987293743176484e+06, 1e-9, "final B0");
    expectRelative(r.fit.sdB0, 7.4063264430848334e+05, 1e-9, "final SdB0");
    // The final coefficients follow the order of finalCandidates, so b[0] belongs to x2 and b[3]
    // to x6.
    for (int k = 0; k < 4; ++k) {
        expectRelative(r.fit.b[k], b[k], 1e-8, "final B");
        expectRelative(r.fit.sdB[k], sd[k], 1e-8, "final SdB");
    }
    expectRelative(r.stats.rss, 858680.40582989354, 1e-9, "RSS");
    // Now 16 objects less four slopes and a constant: 11 degrees of freedom, against 9 in the
    // first pass.
    expectRelative(r.stats.q, 2.2009851600916388, 1e-12, "t(0.975, 11)");
    // One fit for each of the three passes, and a single one more for the correlations of all six
    // regressors.
    EXPECT_EQ(r.fits, 3 + 1); // the collinearity in one factorisation
}

// R 4.2.2: lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc., stackloss)
// drops Acid.Conc. (t = -0.973); the final model's diagnostics.
TEST(MulregAnalysis, StacklossDiagnosticsMatchR) {
    const MulregResult r = analyseMulreg(makeInput(kStackloss), {});
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.passes.size(), 2u);
    EXPECT_EQ(r.passes[0].dropped, 2);
    const double t3[] = {5.3066130068372139, 3.5195671769870183, -0.9733097691168372};
    for (int k = 0; k < 3; ++k)
        expectRelative(r.passes[0].table.b[k] / r.passes[0].table.sdB[k], t3[k], 1e-12, "t");
    // 21 objects less three slopes and a constant leave 17. Only the third |t|, 0.973, lies below
    // 2.110, so only Acid.Conc. is dropped.
    expectRelative(r.passes[0].table.q, 2.1098155778333165, 1e-12, "t(0.975, 17)");

    expectRelative(r.fit.b0, -50.35884007399063478, 1e-12, "B0");
    expectRelative(r.fit.b[0], 0.67115444089792387, 1e-12, "B1");
    expectRelative(r.fit.b[1], 1.29535136806848472, 1e-12, "B2");
    const double hat[] = {0.280564908124382062, 0.280564908124384282, 0.173924713928098829,
                          0.128353066118933323, 0.052069170756186778, 0.077335694654350334,
                          0.128353066118933323, 0.128353066118933323, 0.135466205294882930,
                          0.127822060651327812, 0.127822060651327812, 0.203545774421875075,
                          0.127822060651327812, 0.077849194447199968, 0.113350702852841531,
                          0.113350702852841531, 0.118905836975486359, 0.118905836975486359,
                          0.150211818664550606, 0.059409883703967374, 0.276019267912682387};
    const double rstudent[] = {1.377079251899093970,  -0.465686925007049224, 1.649412189424086295,
                               2.026641629984344828,  -0.544181894677594813, -0.977900284191774882,
                               -1.112271622900152801, -0.765326588529035901, -1.124366598475517565,
                               0.689183713204617798,  0.689183713204617798,  0.826779554338553213,
                               -0.284858855977162706, -0.370149292986886203, 0.476318855913869466,
                               0.154601850814275049,  0.060567671238894262,  0.060567671238894262,
                               -0.034476478633340933, 0.583467434485121061,  -3.470731997461158791};
    const double dffits[] = {0.859963069803747593,  -0.290813732792974011, 0.756832954051442353,
                             0.777695847078707647,  -0.127539906731585440, -0.283114888005274845,
                             -0.426818934909387659, -0.293683550536038174, -0.445074211381614626,
                             0.263836795926715550,  0.263836795926715550,  0.417965430677102734,
                             -0.109051108452486778, -0.107548166462515873, 0.170307567429029527,
                             0.055277814021635174,  0.022250065861971695,  0.022250065861971695,
                             -0.014495046407428755, 0.146637742878674232,  -2.143025187534904674};
    // Scores depend on rank alone, and tied residuals share the lowest rank of their group.
    // Objects 16 and 17 have equal rows once Acid.Conc. is out; both get rank 11, and (3 * 11 - 1)
    // / (3 * 21 + 1) = 32/64 = 0.5 gives a score of 0.
    const double u[] = {1.15034938037600787,
                        -0.48877641111466941,
                        1.41779713799626728,
                        1.86273186742165109,
                        -0.62609901234642129,
                        -0.94678175630104555,
                        -1.15034938037600787,
                        -0.77642176114792760,
                        -1.41779713799626728,
                        0.62609901234642129,
                        0.62609901234642129,
                        0.94678175630104555,
                        -0.23720210932878771,
                        -0.36012989178956939,
                        0.36012989178956939,
                        0.23720210932878771,
                        0.0,
                        0.0,
                        -0.11776987457909530,
                        0.48877641111466941,
                        -1.86273186742165109};
    for (int i = 0; i < 21; ++i) {
        EXPECT_NEAR(r.objects.h[i], hat[i], 1e-12) << i;
        EXPECT_NEAR(r.objects.eJK[i], rstudent[i], 1e-11) << i;
        // The reference values carry R's sign, but the result holds magnitudes, hence the abs on
        // the expected side.
        EXPECT_NEAR(r.objects.dffits[i], std::abs(dffits[i]), 1e-11) << i;
        EXPECT_NEAR(r.objects.u[i], u[i], 1e-14) << i;
    }
    const MulregStatistics& s = r.stats;
    expectRelative(s.mep, 13.978253396011734, 1e-11, "MEP = PRESS/n");
    expectRelative(s.aic, 52.11896312038408, 1e-12, "AIC");
    expectRelative(s.pureError.ssPe, 67.666666666666544, 1e-12, "SSpe");
    // Replicates are counted on the regressors of the final model. Without Acid.Conc. the 21
    // objects fall into 14 distinct pairs of Air.Flow and Water.Temp, so 21 - 14 = 7 degrees
    // remain for pure error.
    EXPECT_EQ(s.pureError.dfPe, 7);
    ASSERT_TRUE(s.lackOfFitTested);
    // The residual degrees of freedom are 21 - 3 = 18; taking away the 7 of pure error leaves 11.
    EXPECT_EQ(s.dfLof, 11);
    expectRelative(s.fLof, 1.1391410708062215, 1e-11, "F lack of fit");
    expectRelative(s.fLofCritical, 3.6030372692005375, 1e-12, "F(0.95; 11, 7)");
    expectRelative(s.wald, 0.64717133009571304, 1e-11, "Wald");
    expectRelative(s.fCritical, 3.5545571456617875, 1e-12, "F(0.95; 2, 18)");
    // The final model has two regressors, and the band is drawn over a single x, as in the cars
    // test.
    EXPECT_FALSE(r.objects.hasBand);
}

// R 4.2.2 on "cars" (speed with replicates): one regressor, so the
// Working-Hotelling band (2 F(0.95; 2, 48), Sxx over the fitted objects).
TEST(MulregAnalysis, CarsBandAndLackOfFitMatchR) {
    const MulregResult r = analyseMulreg(makeInput(cars()), {});
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.passes.size(), 1u);
    // With one regressor there are no others to correlate it with, so even the first pass writes
    // no collinearity.
    EXPECT_FALSE(r.passes[0].collinearityWritten);
    expectRelative(r.fit.b0, -17.5790948905108948, 1e-12, "B0");
    expectRelative(r.fit.b[0], 3.9324087591240855, 1e-12, "B1");
    const MulregStatistics& s = r.stats;
    expectRelative(s.mep, 246.40541595271716, 1e-11, "MEP");
    expectRelative(s.aic, 275.26300970688595, 1e-12, "AIC");
    expectRelative(s.pureError.ssPe, 6764.7833333333356, 1e-12, "SSpe");
    // The 50 objects have 19 distinct speeds: 50 - 19 = 31. Of the 48 residual degrees, 17 are
    // then left for the lack of fit.
    EXPECT_EQ(s.pureError.dfPe, 31);
    expectRelative(s.fLof, 1.2369499182598473, 1e-11, "F lack of fit");
    expectRelative(s.wald, 1.3252865580528677, 1e-11, "Wald");
    EXPECT_NEAR(r.objects.h[0], 0.114861313868613563, 1e-13);
    EXPECT_NEAR(r.objects.eJK[22], 3.022828764120862655, 1e-11);
    EXPECT_NEAR(r.objects.u[38], -2.218950883529574369, 1e-13);

    ASSERT_TRUE(r.objects.hasBand);
    const ConfidenceBand& b = r.objects.band;
    ASSERT_EQ(b.x.size(), 501);
    // First, middle and last of the 501 points. They split the speeds 4 to 25 into 500 steps of
    // 0.042, so point 250 lies at 4 + 250 * 0.042 = 14.5.
    const int at[] = {0, 250, 500};
    const double x[] = {4.0, 14.5, 25.0};
    const double upper[] = {11.317678541948702, 45.015843647344511, 92.208356603724724};
    const double lower[] = {-15.016598249977807, 33.865820586232175, 69.253891571457757};
    // The two bounds lie symmetrically about the fitted line: at 14.5 their mean is (45.016 +
    // 33.866) / 2 = 39.441, which equals -17.579 + 3.9324 * 14.5.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.x[at[k]], x[k], 1e-13);
        EXPECT_NEAR(b.upper[at[k]], upper[k], 1e-11);
        EXPECT_NEAR(b.lower[at[k]], lower[k], 1e-11);
    }
}

// R 4.2.2, lm(..., weights = w): coefficients, hatvalues and rstudent of the
// weighted fit (t test off, so nothing is eliminated).
TEST(MulregAnalysis, WeightedFitMatchesRWeightedLm) {
    std::vector<std::vector<double>> carsWeighted = cars();
    // The sign is turned on purpose: speed 4 is stored as -4 and has to act as weight 4, or the R
    // values for weights equal to speed would not be met.
    for (auto& row : carsWeighted)
        row.push_back(-row[1]); // the weight is |w|: speed
    MulregSettings settings;
    settings.mode = RegressionMode::Weighted;
    settings.tTest = false;
    MulregResult r = analyseMulreg(makeInput(carsWeighted, true), settings);
    ASSERT_EQ(r.err, 0);
    expectRelative(r.fit.b0, -22.6724215383064980, 1e-12, "B0");
    expectRelative(r.fit.b[0], 4.2288905794145766, 1e-12, "B1");
    EXPECT_NEAR(r.objects.h[0], 0.044132036849578747, 1e-13);
    EXPECT_NEAR(r.objects.h[49], 0.118164543271295275, 1e-13);
    EXPECT_NEAR(r.objects.eJK[48], 3.702070499128993664, 1e-11);
    EXPECT_NEAR(r.objects.eJK[38], -2.197549741117019728, 1e-11);
    // Leverages sum to the number of fitted coefficients, here the constant and one slope; weights
    // shift them between objects but keep the total.
    EXPECT_NEAR(r.objects.h.sum(), 2.0, 1e-12);

    std::vector<std::vector<double>> stack = kStackloss;
    // Copies column 2 to the end of the same row, so Water.Temp serves as regressor and as weight.
    // push_back accepts an element of its own vector even when it has to reallocate.
    for (auto& row : stack)
        row.push_back(row[2]); // weighted by Water.Temp
    r = analyseMulreg(makeInput(stack, true), settings);
    ASSERT_EQ(r.err, 0);
    // Three slopes, Acid.Conc. included: with tTest still off from the first half, the weak
    // regressor stays in the model.
    const double b[] = {0.73222923926472216, 1.31517414684133560, -0.17583588517997656};
    expectRelative(r.fit.b0, -39.31439450170591954, 1e-11, "B0");
    for (int k = 0; k < 3; ++k)
        expectRelative(r.fit.b[k], b[k], 1e-11, "B");
    const double hat[] = {0.323861523052510258, 0.343247084886542764, 0.175218187617233317,
                          0.135534731684941984, 0.051282097807740970, 0.077091520461598298,
                          0.237644567686575270};
    const double rstudent[] = {1.21189879677475187, -0.96844835187496514, 1.65096662320317344,
                               2.15904101283488270, -0.53328585318804134, -0.99659028939210215,
                               -0.83986255183133229};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(r.objects.h[i], hat[i], 1e-12) << i;
        EXPECT_NEAR(r.objects.eJK[i], rstudent[i], 1e-11) << i;
    }
    EXPECT_NEAR(r.objects.eJK[20], -3.09548644542143325, 1e-11);
}

// Weights 1 + (i mod 3) on stackloss: Acid.Conc. is eliminated, and the
// normality test of the final residuals has its smallest value exactly on the
// first class bound. Reference: the weighted fit and the test recomputed with
// mpmath 1.3 at 60 digits (counts 0 1 0 2 3 6 5 1 2 1, chi2 4.70891149581864645).
TEST(MulregAnalysis, WeightedStacklossNormalityCountsTheSmallestResidualInTheSecondClass) {
    std::vector<std::vector<double>> stack = kStackloss;
    // The + 1 turns the index from 0 into an object number from 1, so the weights run 2, 3, 1, 2,
    // 3, 1 and so on.
    for (size_t i = 0; i < stack.size(); ++i)
        stack[i].push_back(1.0 + double((i + 1) % 3));
    MulregSettings settings;
    settings.mode = RegressionMode::Weighted;
    const MulregResult r = analyseMulreg(makeInput(stack, true), settings);
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.finalCandidates, (std::vector<int>{0, 1}));
    const NormalityTest& t = r.stats.normality;
    ASSERT_EQ(t.outcome, NormalityTest::Done);
    // Ten classes less three give 7.
    EXPECT_EQ(t.degreesOfFreedom, 7);
    // The counts add up to 21, so no object is lost. The smallest residual sits on the upper bound
    // of the first class and belongs to the class above, which leaves the first class empty.
    EXPECT_EQ(t.classCounts, (std::vector<int>{0, 1, 0, 2, 3, 6, 5, 1, 2, 1}));
    EXPECT_NEAR(t.chi2, 4.70891149581864645, 1e-9);
}

// A straight line with one outlier: the self-consistent weights shrink its
// influence. Reference: an independent NumPy iteration (weighted lstsq with
// weights 1/|e| from the previous pass, stopping at 1 % change of the
// residual sum of squares) gave b0 = 2.1006455845688179, b1 =
// 0.49858887894627074 after 6 passes; ordinary least squares 0.646.
TEST(MulregAnalysis, SelfConsistentWeightsShrinkAnOutlier) {
    std::vector<std::vector<double>> rows;
    // The values follow roughly 2.1 + 0.5 x, except the eighth: 11.0 where the line gives about
    // 6.1.
    const double y[] = {2.6, 2.8, 3.65, 4.05, 4.4, 5.2, 5.45, 11.0, 6.6, 6.85};
    for (int i = 0; i < 10; ++i)
        rows.push_back({y[i], static_cast<double>(i + 1)});
    MulregSettings settings;
    settings.mode = RegressionMode::SelfConsistent;
    settings.tTest = false;
    const MulregResult r = analyseMulreg(makeInput(rows), settings);
    ASSERT_EQ(r.err, 0);
    expectRelative(r.fit.b0, 2.1006455845688179, 1e-10, "B0");
    expectRelative(r.fit.b[0], 0.49858887894627074, 1e-10, "B1");
    // One ordinary fit supplies the residuals for the first weights; six weighted passes follow.
    EXPECT_EQ(r.fits, 1 + 6);
    // The outlier got the smallest weight of the final fit.
    Eigen::Index smallest;
    // minCoeff returns the smallest value and writes its position through the pointer. Only the
    // position is needed here: index 7 is the outlier at x = 8, whose large residual makes 1/|e|
    // small.
    r.weights.minCoeff(&smallest);
    EXPECT_EQ(smallest, 7);
    // The weights are scaled so that their mean square over the ten objects is 1.
    EXPECT_NEAR(r.weights.squaredNorm() / 10, 1.0, 1e-12);

    // The same rows without weights, for contrast: the outlier pulls the slope up from 0.499 to
    // 0.646.
    settings.mode = RegressionMode::Ordinary;
    const MulregResult ordinary = analyseMulreg(makeInput(rows), settings);
    expectRelative(ordinary.fit.b[0], 0.64606060606060678, 1e-12, "OLS B1");
}

// Self-consistent stackloss: the weights 1/|e| grow to 1e10 as residuals
// vanish, and the normal matrix of the last passes reaches a condition number
// of 1e10; Acid.Conc., then Water.Temp. are eliminated. Reference: the
// iteration recomputed with mpmath 1.3 at 60 digits (13, 10 and 2 weighted
// passes). The coefficients, deviations and t hold to 1e-7.
TEST(MulregAnalysis, SelfConsistentStacklossHoldsItsDeviationsThroughExtremeWeights) {
    MulregSettings settings;
    settings.mode = RegressionMode::SelfConsistent;
    const MulregResult r = analyseMulreg(makeInput(kStackloss), settings);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.passes.size(), 3u);
    EXPECT_EQ(r.fits, 1 + 3 + 13 + 10 + 2); // the collinearity, an ordinary fit per pass
    // One entry for each pass, with vectors that shrink as regressors leave. The smallest |t|
    // decides: 0.0005 removes Acid.Conc. in the first pass, 0.00056 removes Water.Temp. in the
    // second, and Air.Flow stays with 4.78.
    const struct {
        double b0, sdB0;
        std::vector<double> b, sdB, t;
    } want[] = {
        {-39.1391480343,
         10045.2370491,
         {0.825401682818, 0.599245629158, -0.0690070041898},
         {97.4894801949, 358.917565554, 135.61661715},
         {0.0084665718, 0.0016695913, -0.00050883886}},
        {-44.076830074,
         6648.61111361,
         {0.790508641185, 0.660597732553},
         {312.916319302, 1171.65224026},
         {0.0025262621, 0.00056381724}},
        {-43.0153730156, 12.225530965, {1.00073412333}, {0.209294772525}, {4.7814578}},
    };
    for (size_t k = 0; k < 3; ++k) {
        // Adds the pass number to failure messages, which otherwise would not tell the three
        // passes apart.
        SCOPED_TRACE(k);
        const CoefficientTable& t = r.passes[k].table;
        expectRelative(t.b0, want[k].b0, 1e-7, "B0");
        expectRelative(t.sdB0, want[k].sdB0, 1e-7, "SdB0");
        // A wrong number of regressors has to stop the test here, since the loop below indexes
        // both vectors by the expected length.
        ASSERT_EQ(size_t(t.b.size()), want[k].b.size());
        for (size_t j = 0; j < want[k].b.size(); ++j) {
            const Eigen::Index i = Eigen::Index(j);
            expectRelative(t.b[i], want[k].b[j], 1e-7, "B");
            expectRelative(t.sdB[i], want[k].sdB[j], 1e-7, "SdB");
            expectRelative(t.b[i] / t.sdB[i], want[k].t[j], 1e-7, "t");
        }
    }
    EXPECT_EQ(r.finalCandidates, (std::vector<int>{0}));
}

// Six points lie exactly on y = 1 + 2x; the seventh, at x = 7, has 20 where the line gives 15. As
// the weights favour the six, their residuals shrink towards 0, where a plain 1/|e| has no finite
// value. The fit must still end without error and with finite weights.
TEST(MulregAnalysis, SelfConsistentFitOfAnExactLineStopsWithZeroResiduals) {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({1 + 2.0 * i, static_cast<double>(i)});
    // One residual of exactly 0 among others: it gets the largest weight.
    rows.push_back({20, 7});
    MulregSettings settings;
    settings.mode = RegressionMode::SelfConsistent;
    settings.tTest = false;
    const MulregResult r = analyseMulreg(makeInput(rows), settings);
    ASSERT_EQ(r.err, 0);
    EXPECT_TRUE(r.weights.allFinite());
    // At least one ordinary and two weighted fits, since the stopping rule compares the residual
    // sums of successive passes.
    EXPECT_GE(r.fits, 3);
}

TEST(MulregAnalysis, EliminationOfTheLastRegressorEndsWithCode10) {
    // y unrelated to x: x is eliminated; no pass is made without a regressor.
    const std::vector<std::vector<double>> rows = {{1, 1}, {3, 2}, {2, 3}, {1, 4}, {3, 5}, {2, 6}};
    // The slope is 2 / 17.5 = 0.114 with a deviation of about 0.232, so |t| is 0.49, far below the
    // critical 2.78 for 6 - 2 = 4 degrees of freedom.
    const MulregResult r = analyseMulreg(makeInput(rows), {});
    EXPECT_EQ(r.err, kNoRegressorLeft);
    // Running out of regressors sets err but is no error to show, unlike the failures in the next
    // test.
    EXPECT_TRUE(r.errorsShown.empty());
    EXPECT_FALSE(r.stoppedAtFirstRegression);
    EXPECT_EQ(r.passes.size(), 1u);
    EXPECT_TRUE(r.finalCandidates.empty());
    // A single regressor needs no collinearity fit, so the one pass is the only fit.
    EXPECT_EQ(r.fits, 1);
}

TEST(MulregAnalysis, ErrorsOfTheFirstAndOfTheWeightedRegression) {
    // A constant regressor: the first regression fails with code 3.
    std::vector<std::vector<double>> rows = {{1, 2, 5}, {2, 3, 5}, {4, 5, 5}, {3, 7, 5}, {5, 8, 5}};
    // Without the weight flag the third column is x2. Being 5 throughout, it is a multiple of the
    // constant term, so the two cannot be told apart.
    MulregResult r = analyseMulreg(makeInput(rows), {});
    EXPECT_TRUE(r.stoppedAtFirstRegression);
    EXPECT_EQ(r.errorsShown, std::vector<int>{3});

    // Every weight 0: the weighted fit fails with code 6 after the first
    // regression passed; the passes end, the run goes on to its plot file.
    rows = {{1, 2, 0}, {2, 3, 0}, {4, 5, 0}, {3, 7, 0}, {5, 8, 0}};
    MulregSettings settings;
    settings.mode = RegressionMode::Weighted;
    // The same layout, but the flag now makes the third column the weight, leaving one regressor.
    r = analyseMulreg(makeInput(rows, true), settings);
    EXPECT_FALSE(r.stoppedAtFirstRegression);
    EXPECT_EQ(r.errorsShown, std::vector<int>{6});
    EXPECT_EQ(r.err, 6);

    // A missing weight leaves its object out of every fit of the run.
    settings.tTest = false;
    // The mode is still Weighted from above. Six objects, of which the second has no weight, so
    // five enter the fit.
    rows = {{1, 2, 1}, {2, 3, kNaN}, {4, 5, 1}, {3, 7, 1}, {5, 8, 1}, {4, 6, 2}};
    r = analyseMulreg(makeInput(rows, true), settings);
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.fit.numObj, 5);
    // The object results keep a slot for each input row: the object left out is marked incomplete
    // and its residual is NaN, so the indices of the others do not shift.
    EXPECT_FALSE(r.objects.complete[1]);
    EXPECT_TRUE(std::isnan(r.objects.e[1]));
}

// Calls the selection on its own, with coefficients and deviations chosen to give simple ratios.
// The first case also fixes the boundary: a |t| of exactly 2 against a critical value of 2 counts
// as dropped. In the last case no |t| is below 1e30, so the index stays at 0 and nothing is
// dropped.
TEST(MulregAnalysis, WeakestRegressorIsTheFirstOfEqualSmallestT) {
    const struct {
        std::vector<double> b, sdB;
        int index;
        bool droppedAtQ2;
    } cases[] = {
        {{2, -3, 1}, {1, 1.5, 0.5}, 0, true},  // |t| 2, 2, 2: the first
        {{5, -3, 1}, {1, 1.5, 0.25}, 1, true}, // |t| 5, 2, 4
        {{5, 9, 8}, {1, 3, 2}, 1, false},      // |t| 5, 3, 4: 3 > 2 keeps it
        {{0, 1}, {0, 1}, 1, true},             // 0/0 is no t: the next value replaces it
        {{1e40, 1}, {1, 1e-40}, 0, false},     // every |t| at least 1e30
    };
    for (const auto& c : cases) {
        // Eigen::Map views the memory of the std::vector without copying it, so the vectors of the
        // case have to outlive the call.
        const WeakestRegressor w =
            weakestRegressor(Eigen::Map<const Eigen::VectorXd>(c.b.data(), c.b.size()),
                             Eigen::Map<const Eigen::VectorXd>(c.sdB.data(), c.sdB.size()));
        EXPECT_EQ(w.index, c.index);
        EXPECT_EQ(w.dropped(2.0), c.droppedAtQ2);
    }
}

} // namespace
