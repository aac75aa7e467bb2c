// "Create function" of the mapping window: the generated source for four
// objects (golden), the Minkowski lines, the parameters and case lines of six
// objects, and 200 objects built by the real Free Pascal compiler and run
// through the helper program against the C++ form of the model.

#include "nonlinear/dunmere/core/MappingGenerator.h"
#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/dunmere/tests/MapFixtures.h"
#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/optimiser/core/ParameterCount.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

// The window's state after Calculate on `n` objects of one column.
MapState calculated(int n, int measure, const QString& exponent = QStringLiteral("2")) {
    // The sine of whole radians gives the same column in every run and a different value for each
    // object, so the distances are reproducible and no two objects coincide.
    std::vector<double> column(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        column[static_cast<std::size_t>(i)] = std::sin(i + 1.0) * 10.0;
    MapState s;
    // These are EXPECT macros because googletest's ASSERT macros return without a value and cannot
    // stand in a function that returns a MapState. A test that depends on the model being ready
    // has to assert that itself.
    EXPECT_TRUE(acceptSourceMatrix(s, fixtures::dataGrid({column}, n)).ok());
    EXPECT_TRUE(acceptDriveVector(s, fixtures::roleGrid("x")).ok());
    calculateDistances(s, 1, measure, exponent);
    return s;
}

QStringList caseLines(const QStringList& source) {
    // The order of the source is kept, so entry k - 1 belongs to pair k.
    QStringList cases;
    for (const QString& line : source)
        if (line.contains(QStringLiteral(": begin x11"))) cases << line;
    return cases;
}

TEST(MappingGeneratorTest, GoldenSourceForFourObjects) {
    TempRoot root;
    // Four objects give 4*3/2 = 6 pairs and 2*4-2 = 6 coordinates, because object 1 stays at (0,
    // 0) and takes no parameters.
    MapState s = calculated(4, MapEuclidean);
    // The library is put there first so that the check for its absence below means something:
    // creating a new source has to remove what was built from an earlier one.
    root.writeBytes(QStringLiteral("Funkce.so"), "an older library");
    QStringList lines;
    ASSERT_TRUE(createMappingFunction(s, root.path(), &lines).ok());
    tabulo::testing::expectMatchesGolden(root.path(QStringLiteral("Funkce.dpr")),
                                         TempRoot::sourceDir() +
                                             QStringLiteral("/nonlinear/dunmere/tests/golden/Funkce-4.dpr"));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Funkce.so"))));
    // The case lines as the model places the pairs (1,2), (1,3), (1,4), (2,3), (2,4), (3,4).
    EXPECT_EQ(caseLines(lines),
              QStringList({"          1: begin x11:=0; x12:=0; x21:=p[  1]; x22:=p[  4]; end;",
                           "          2: begin x11:=0; x12:=0; x21:=p[  2]; x22:=p[  5]; end;",
                           "          3: begin x11:=0; x12:=0; x21:=p[  3]; x22:=p[  6]; end;",
                           "          4: begin x11:=p[  1]; x12:=p[  4]; x21:=p[  2]; x22:=p[  5]; end;",
                           "          5: begin x11:=p[  1]; x12:=p[  4]; x21:=p[  3]; x22:=p[  6]; end;",
                           "          6: begin x11:=p[  2]; x12:=p[  5]; x21:=p[  3]; x22:=p[  6]; end;"}));
    // The model rows carry the names of objects 1..N-1 as labels.
    EXPECT_EQ(s.modelData.cell(0, 1), QStringLiteral("O1"));
    EXPECT_EQ(s.modelData.cell(0, 3), QStringLiteral("O3"));
    // Row 4 is a pair row as well, since there are six pairs, but the labels end at N-1 = 3 and
    // its name cell stays empty.
    EXPECT_EQ(s.modelData.cell(0, 4), QString());
}

TEST(MappingGeneratorTest, DistanceLinesOfEachMeasure) {
    // The generated "else" lines of the Minkowski form are indented by 42 blanks, and whole lines
    // are compared, so the layout counts too.
    const QString blanks42(42, QLatin1Char(' '));
    const struct {
        int measure;
        QStringList lines;
    } cases[] = {
        {MapEuclidean, {"        f[k]:=sqrt(sqr(x11-x21)+sqr(x12-x22));"}},
        {MapHamming, {"        f[k]:=abs(x11-x21)+abs(x12-x22);"}},
        {MapMinkowski,
         {"        if abs(x11-x21)>1e-20 then", "          Pom1:=exp(3*ln(abs(x11-x21)))", blanks42 + "else",
          "          NK:=False;", "        if abs(x12-x22)>1e-20 then",
          "          Pom2:=exp(3*ln(abs(x12-x22)))", blanks42 + "else", "          NK:=False;",
          "        if NK then", "          f[k]:=exp(ln(Pom1+Pom2)/3)", "              else",
          "          f[k]:=0;"}},
        // A Mahalanobis matrix of the classification window is mapped with Euclidean distances.
        {4, {"        f[k]:=sqrt(sqr(x11-x21)+sqr(x12-x22));"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measure);
        // The exponent 3 is passed for each measure, but it shows up just in the Minkowski lines,
        // as the factor of ln and as the divisor of the root.
        const MappingSource source = generateMappingModel(6, c.measure, QStringLiteral("3"));
        ASSERT_TRUE(source.ok());
        // indexOf matches a whole line, so the "end;" that finishes a case line is not found. The
        // distance lines start directly after this one.
        const qsizetype end = source.lines.indexOf(QStringLiteral("        end;"));
        ASSERT_GT(end, 0);
        EXPECT_EQ(source.lines.mid(end + 1, c.lines.size()), c.lines);
        // Finding the sum line directly after the expected lines shows that the generator wrote
        // nothing more between them.
        EXPECT_EQ(source.lines.at(end + 1 + c.lines.size()), QStringLiteral("        S:=S+sqr(f[k]-y[k]);"));
        EXPECT_EQ(source.lines.contains(QStringLiteral("    Pom1,Pom2:Double;")), c.measure == MapMinkowski);
    }
}

TEST(MappingGeneratorTest, SixObjectsGiveTenParametersAndFifteenCases) {
    const MappingSource source = generateMappingModel(6, MapEuclidean, QStringLiteral("2"));
    // The count is taken from the generated text, so it tests the p[...] references themselves:
    // 2*6-2 = 10 for six objects.
    const ParameterCount count = CountFunctionParameters(source.lines, ParameterScan::EveryReference);
    EXPECT_EQ(count.count, 10);
    const QStringList cases = caseLines(source.lines);
    ASSERT_EQ(cases.size(), 15);
    for (int k = 1; k <= 15; ++k)
        EXPECT_TRUE(cases[k - 1].startsWith(QStringLiteral("        %1: begin").arg(k, 3))) << k;
    // Object i > 1 takes x from p[i-1] and y from p[N-1+i-1]. For N = 6 the last pair (5,6)
    // therefore reads p[4], p[9] and p[5], p[10].
    EXPECT_EQ(cases.back(),
              QStringLiteral("         15: begin x11:=p[  4]; x12:=p[  9]; x21:=p[  5]; x22:=p[ 10]; end;"));
}

TEST(MappingGeneratorTest, BadExponentStopsBeforeTheSourceIsWritten) {
    TempRoot root;
    MapState s = calculated(6, MapEuclidean);
    // The measure and exponent are changed after the distances were calculated, so the bad
    // exponent first meets a check in createMappingFunction. The unchanged file below proves that
    // this check comes before the write.
    s.measure = MapMinkowski;
    s.exponentText = QStringLiteral("1.5");
    root.writeBytes(QStringLiteral("Funkce.dpr"), "the earlier source");
    const MapStepResult r = createMappingFunction(s, root.path(), nullptr);
    EXPECT_EQ(r.errors, QStringList{kBadExponentText});
    EXPECT_EQ(root.readBytes(QStringLiteral("Funkce.dpr")), QByteArray("the earlier source"));
}

// 200 objects: 19900 case lines in nested procedures, built by Free Pascal;
// S and f at random parameters against mappedDistances (C++), 1e-12 relative.
TEST(MappingGeneratorTest, TwoHundredObjectsBuildAndAgreeWithTheCppModel) {
    userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    settings.evaluationSeconds = 5;
    // A missing compiler fails the test here instead of skipping it, so the comparison cannot drop
    // out unnoticed.
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";
    TempRoot root;
    const QString compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
    const int n = 200;
    for (const int measure : {MapEuclidean, MapMinkowski}) {
        SCOPED_TRACE(measure);
        MapState s = calculated(n, measure, QStringLiteral("3"));
        ASSERT_TRUE(s.modelReady);
        QStringList source;
        ASSERT_TRUE(createMappingFunction(s, compileDir, &source).ok());
        // The presence of a procedure numbered 40 shows that the 19900 case lines were split up
        // and not written as one block.
        EXPECT_TRUE(source.contains(QStringLiteral("  procedure Cases40;")));
        const userfn::CompileResult built = compileMappingFunction(s, compileDir, source, settings);
        ASSERT_TRUE(built.built()) << built.output.toStdString();
        userfn::ModelFunction model(settings);
        ASSERT_TRUE(model.load(built.libraryPath).loaded());
        const CaseData cases =
            readCaseData(s.modelData, s.modelRoles, s.explanatoryColumns, s.modelData.rowCount() + 2);
        ASSERT_EQ(cases.rad, 19900);
        ASSERT_TRUE(model.setData(toModelData(cases)).ok);

        // The generator is seeded afresh for each measure, so both are compared at the same 398
        // coordinates, drawn from -10 up to 10.
        QRandomGenerator random(5);
        Eigen::VectorXd p(2 * n - 2);
        for (Eigen::Index i = 0; i < p.size(); ++i)
            p(i) = random.generateDouble() * 20 - 10;
        // The model counts parameters from 1: slot 0 stays unused, p(0) goes to slot 1, and one
        // zero slot is left after the last parameter.
        std::vector<double> array(static_cast<std::size_t>(p.size() + 2), 0.0);
        for (Eigen::Index i = 0; i < p.size(); ++i)
            array[static_cast<std::size_t>(i + 1)] = p(i);
        userfn::ModelValue v;
        ASSERT_TRUE(model.evaluate(array.data(), array.size(), v, true).ok);
        const MappedDistances reference = mappedDistances(p, n, measure, 3);
        const double s2 = (reference.f - cases.y).squaredNorm();
        // The generated Minkowski code clears NK when a coordinate difference is not above 1e-20,
        // so this also confirms that the random points stay clear of that branch.
        EXPECT_TRUE(v.nk);
        EXPECT_NEAR(v.s, s2, 1e-12 * s2);
        // v.f counts from 1 and the reference from 0. The tolerance is relative but does not fall
        // below 1e-12 for short distances, and ASSERT stops at the first mismatch instead of
        // reporting thousands.
        for (Eigen::Index k = 0; k < reference.f.size(); ++k)
            ASSERT_NEAR(v.f[static_cast<std::size_t>(k + 1)], reference.f(k),
                        1e-12 * std::max(1.0, reference.f(k)))
                << k;
    }
}

} // namespace
