#include "nonlinear/dunmere/core/MappingGenerator.h"

#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/optimiser/core/ModelSourceText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextHelpers.h"

#include <QFile>

namespace tabulo::nonlinear {

namespace {

QString field3(int v) {
    return padLeftTo(QString::number(v), 3);
}

QString parameter(int index) {
    return QStringLiteral("p[") + field3(index) + QLatin1Char(']');
}

} // namespace

QString mappingCaseLine(int caseNumber, int objects, int first, int second) {
    const auto point = [objects](int object, const char* x, const char* y) {
        if (object == 1)
            return QString::fromLatin1(x) + QStringLiteral(":=0; ") + QString::fromLatin1(y) +
                   QStringLiteral(":=0; ");
        return QString::fromLatin1(x) + QStringLiteral(":=") + parameter(object - 1) + QStringLiteral("; ") +
               QString::fromLatin1(y) + QStringLiteral(":=") + parameter(objects + object - 2) +
               QStringLiteral("; ");
    };
    return QStringLiteral("        ") + field3(caseNumber) + QStringLiteral(": begin ") +
           point(first, "x11", "x12") + point(second, "x21", "x22") + QStringLiteral("end;");
}

MappingSource generateMappingModel(int objects, int measure, const QString& exponentText) {
    MappingSource out;
    int exponent = 0;
    if (measure == MapMinkowski) {
        exponent = minkowskiExponent(exponentText);
        if (exponent == 0) {
            out.error = kBadExponentText;
            return out;
        }
    }
    QStringList cases;
    cases.reserve(static_cast<qsizetype>(pairCount(objects)));
    int k = 0;
    for (int i = 1; i < objects; ++i)
        for (int j = i + 1; j <= objects; ++j)
            cases << mappingCaseLine(++k, objects, i, j);

    QStringList& s = out.lines;
    s << modelSourceHead() << QStringLiteral("    x11,x12,x21,x22:Double;");
    if (measure == MapMinkowski) s << QStringLiteral("    Pom1,Pom2:Double;");
    appendCaseProcedures(s, cases);
    s << QStringLiteral("  begin") << QStringLiteral("    S:=0;") << QStringLiteral("    for k:=1 to Rad do")
      << QStringLiteral("      begin");
    appendCaseStatement(s, cases);
    if (measure == MapHamming) {
        s << QStringLiteral("        f[k]:=abs(x11-x21)+abs(x12-x22);");
    } else if (measure == MapMinkowski) {
        const QString m = QString::number(exponent);
        const QString orElse = QString(42, QLatin1Char(' ')) + QStringLiteral("else");
        s << QStringLiteral("        if abs(x11-x21)>1e-20 then")
          << QStringLiteral("          Pom1:=exp(") + m + QStringLiteral("*ln(abs(x11-x21)))") << orElse
          << QStringLiteral("          NK:=False;") << QStringLiteral("        if abs(x12-x22)>1e-20 then")
          << QStringLiteral("          Pom2:=exp(") + m + QStringLiteral("*ln(abs(x12-x22)))") << orElse
          << QStringLiteral("          NK:=False;") << QStringLiteral("        if NK then")
          << QStringLiteral("          f[k]:=exp(ln(Pom1+Pom2)/") + m + QLatin1Char(')')
          << QStringLiteral("              else") << QStringLiteral("          f[k]:=0;");
    } else {
        // Euclidean, and the measures of a classification file mapped as such.
        s << QStringLiteral("        f[k]:=sqrt(sqr(x11-x21)+sqr(x12-x22));");
    }
    s << modelSourceTail();
    return out;
}

MapStepResult createMappingFunction(MapState& state, const QString& compileDir, QStringList* source) {
    MapStepResult r;
    MappingSource model = generateMappingModel(state.objects(), state.measure, state.exponentText);
    if (!model.ok()) {
        r.errors << model.error;
        return r;
    }
    for (int i = 1; i < state.objects() && i < state.modelData.rowCount(); ++i)
        state.modelData.setCell(0, i, state.data.cell(0, i));
    const QString folder = asFolder(compileDir);
    QString error;
    if (!userfn::writeGeneratedSource(folder + QStringLiteral("Funkce.dpr"), model.lines, &error)) {
        r.errors << error;
        return r;
    }
    // The old library no longer matches the source.
    userfn::removeBuildFile(folder + userfn::libraryFileName(QStringLiteral("Funkce")));
    if (source) *source = std::move(model.lines);
    return r;
}

userfn::CompileResult compileMappingFunction(MapState& state, const QString& compileDir,
                                             const QStringList& memoLines,
                                             const userfn::UserFunctionSettings& settings) {
    state.explanatoryColumns.clear();
    userfn::CompileResult r = compileModelSource(compileDir, memoLines, settings);
    if (r.built()) state.explanatoryColumns.assign(static_cast<std::size_t>(state.modelData.rowCount()), 0);
    return r;
}

} // namespace tabulo::nonlinear
