// bench_nist_nls NISTDIR METHODS OUT.csv: the NIST StRD nonlinear regression
// problems of NISTDIR (its "*.dat" files), each from both of its starts,
// fitted as the optimiser dialog fits a regression function: the model is a
// user function in the editor's form (x[1,k], y[k]) built by the compile
// service and run through the helper program; the start values go through
// "ZalPar.par" and "InitialParam"; METHODS is a chain of methods run one after
// the other, each as "lm:LAMBDA:N", "simplex:C:N" or "mc:C:N"
// (lm:0.01:50,simplex:0.001:2000). OUT.csv gets a ";" line per run: problem,
// start, the parameters reached, their RSS and how the run ended: "result",
// or for a method that showed no result "hess_singular",
// "hess_not_admissible", "no_finite_difference", "nothing_admissible",
// "evaluation_failed" (the parameters and RSS are then the best the method
// had reached), "not_opened" (no parameters, RSS nan).
// Prints per run problem=, start=, lre_rss= (digits of the certified residual
// sum of squares reached), evals=, seconds=, end=, and last lower_solved=
// (problems of lower difficulty whose fit from start 2 reaches lre_rss >= 6).
#include "OptimiserBench.h"
#include "nonlinear/optimiser/core/OptimiserSession.h"
#include "nonlinear/optimiser/core/StoredParameters.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// The models as Pascal expressions of p[i], X1 and X2 (x[1,k], x[2,k]).
const std::map<QString, const char*> kModels = {
    {"Bennett5", "p[1]*power(p[2]+X1,-1/p[3])"},
    {"BoxBOD", "p[1]*(1-exp(-p[2]*X1))"},
    {"Chwirut1", "exp(-p[1]*X1)/(p[2]+p[3]*X1)"},
    {"Chwirut2", "exp(-p[1]*X1)/(p[2]+p[3]*X1)"},
    {"DanWood", "p[1]*power(X1,p[2])"},
    {"ENSO", "p[1]+p[2]*cos(2*pi*X1/12)+p[3]*sin(2*pi*X1/12)+p[5]*cos(2*pi*X1/p[4])+p[6]*sin(2*pi*X1/p[4])"
             "+p[8]*cos(2*pi*X1/p[7])+p[9]*sin(2*pi*X1/p[7])"},
    {"Eckerle4", "(p[1]/p[2])*exp(-0.5*sqr((X1-p[3])/p[2]))"},
    {"Gauss1", "p[1]*exp(-p[2]*X1)+p[3]*exp(-sqr(X1-p[4])/sqr(p[5]))+p[6]*exp(-sqr(X1-p[7])/sqr(p[8]))"},
    {"Gauss2", "p[1]*exp(-p[2]*X1)+p[3]*exp(-sqr(X1-p[4])/sqr(p[5]))+p[6]*exp(-sqr(X1-p[7])/sqr(p[8]))"},
    {"Gauss3", "p[1]*exp(-p[2]*X1)+p[3]*exp(-sqr(X1-p[4])/sqr(p[5]))+p[6]*exp(-sqr(X1-p[7])/sqr(p[8]))"},
    {"Hahn1", "(p[1]+p[2]*X1+p[3]*sqr(X1)+p[4]*X1*X1*X1)/(1+p[5]*X1+p[6]*sqr(X1)+p[7]*X1*X1*X1)"},
    {"Kirby2", "(p[1]+p[2]*X1+p[3]*sqr(X1))/(1+p[4]*X1+p[5]*sqr(X1))"},
    {"Lanczos1", "p[1]*exp(-p[2]*X1)+p[3]*exp(-p[4]*X1)+p[5]*exp(-p[6]*X1)"},
    {"Lanczos2", "p[1]*exp(-p[2]*X1)+p[3]*exp(-p[4]*X1)+p[5]*exp(-p[6]*X1)"},
    {"Lanczos3", "p[1]*exp(-p[2]*X1)+p[3]*exp(-p[4]*X1)+p[5]*exp(-p[6]*X1)"},
    {"MGH09", "p[1]*(sqr(X1)+X1*p[2])/(sqr(X1)+X1*p[3]+p[4])"},
    {"MGH10", "p[1]*exp(p[2]/(X1+p[3]))"},
    {"MGH17", "p[1]+p[2]*exp(-X1*p[4])+p[3]*exp(-X1*p[5])"},
    {"Misra1a", "p[1]*(1-exp(-p[2]*X1))"},
    {"Misra1b", "p[1]*(1-power(1+p[2]*X1/2,-2))"},
    {"Misra1c", "p[1]*(1-power(1+2*p[2]*X1,-0.5))"},
    {"Misra1d", "p[1]*p[2]*X1*power(1+p[2]*X1,-1)"},
    {"Nelson", "p[1]-p[2]*X1*exp(-p[3]*X2)"}, // fitted to log(y)
    {"Rat42", "p[1]/(1+exp(p[2]-p[3]*X1))"},
    {"Rat43", "p[1]/power(1+exp(p[2]-p[3]*X1),1/p[4])"},
    {"Roszman1", "p[1]-p[2]*X1-arctan(p[3]/(X1-p[4]))/pi"},
    {"Thurber", "(p[1]+p[2]*X1+p[3]*sqr(X1)+p[4]*X1*X1*X1)/(1+p[5]*X1+p[6]*sqr(X1)+p[7]*X1*X1*X1)"},
};

// One problem file as read. starts[0] and starts[1] run in parallel, entry i - 1 being the start
// value of p[i] in the model.
struct Problem {
    QString name;
    bool lower = false;
    std::vector<double> starts[2];
    double certifiedRss = 0;
    std::vector<std::vector<double>> rows; // y, x1, x2 ...
};

// Reads the file in one pass: start values count until the data header is met, and from there on
// each non-blank line is an observation. Gives false when the file can't be read or has no
// observations or no start values, and the caller then skips the problem.
bool readProblem(const QString& path, Problem& p) {
    const TextReadResult file = readTextLines(path);
    if (!file.ok) return false;
    // Matches a parameter line with four values after the equals sign and captures the first two
    // as the starts: "b1 = 500 250 238.9 2.7" gives 500 and 250. The index after b is not used, so
    // the order of the lines sets the order of the parameters.
    static const QRegularExpression start(
        QStringLiteral(R"(^\s*b(\d+)\s*=\s*(\S+)\s+(\S+)\s+\S+\s+\S+\s*$)"));
    static const QRegularExpression rss(QStringLiteral(R"(Residual Sum of Squares:\s+(\S+))"));
    bool data = false;
    for (const QString& line : file.lines) {
        if (line.contains(QLatin1String("Lower Level of Difficulty"))) p.lower = true;
        if (const auto m = start.match(line); m.hasMatch() && !data) {
            // A number that can't be parsed becomes NaN instead of being dropped, which keeps the
            // later parameters at their own index.
            p.starts[0].push_back(parseNumber(m.captured(2)).value_or(NAN));
            p.starts[1].push_back(parseNumber(m.captured(3)).value_or(NAN));
        }
        if (const auto m = rss.match(line); m.hasMatch())
            p.certifiedRss = parseNumber(m.captured(1)).value_or(NAN);
        // The observations follow the "Data:" line that names the columns. A "Data:" line that
        // describes the response variable also contains a y, so lines with "Response" are passed
        // over.
        if (line.startsWith(QLatin1String("Data:")) && line.contains(QLatin1Char('y'), Qt::CaseInsensitive) &&
            !line.contains(QLatin1String("Response"))) {
            data = true;
            // Without this the column names would be parsed as a first observation of NaNs.
            continue;
        }
        if (!data) continue;
        // simplified() turns runs of blanks and tabs into single spaces, so the aligned columns
        // split into one cell per number.
        const QStringList cells = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.isEmpty()) continue;
        std::vector<double> row;
        for (const QString& c : cells)
            row.push_back(parseNumber(c).value_or(NAN));
        p.rows.push_back(row);
    }
    return !p.rows.empty() && !p.starts[0].empty();
}

// The regression function in the editor's form: its 12 header lines, the
// body, the exports.
QStringList regressionFunction(const QString& expression) {
    // The replacement is case sensitive, so the x of "exp" is untouched and the x[1,k] put in
    // first is not changed by the second pass. "p[1]*power(X1,p[2])" becomes
    // "p[1]*power(x[1,k],p[2])".
    QString f = expression;
    f.replace(QLatin1String("X1"), QLatin1String("x[1,k]"))
        .replace(QLatin1String("X2"), QLatin1String("x[2,k]"));
    // The generated procedure counts observations from 1 to Rad, stores each fitted value in f[k]
    // and sums the squared residuals in S, the quantity compared with the certified one.
    return {QStringLiteral("library Funkce;"),
            QStringLiteral("  uses SysUtils, Dialogs, Controls, Math;"),
            QStringLiteral("  type"),
            QStringLiteral("    TFce=array of Double;"),
            QStringLiteral("    TYmat=array of Double;"),
            QStringLiteral("    TXmat=array of array of Double;"),
            QStringLiteral("    TXindex=array of Integer;"),
            QStringLiteral("    TParamsFunction = array of Double;"),
            QString(),
            QStringLiteral("procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;"),
            QStringLiteral("P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;"),
            QString(),
            QStringLiteral("  var"),
            QStringLiteral("    k:Integer;"),
            QStringLiteral("  begin"),
            QStringLiteral("    S:=0;"),
            QStringLiteral("    for k:=1 to Rad do"),
            QStringLiteral("      begin"),
            QStringLiteral("        f[k]:=") + f + QLatin1Char(';'),
            QStringLiteral("        S:=S+sqr(f[k]-y[k]);"),
            QStringLiteral("      end;"),
            QStringLiteral("  end;"),
            QStringLiteral("exports "),
            QStringLiteral("SFunkce;"),
            QStringLiteral("begin"),
            QStringLiteral("end.")};
}

// The number of correct digits, as the negative log10 of the relative error, held within 0 to 15:
// 1.001 against a certified 1 gives 3. A result that is NaN or infinite scores 0.
double lre(double value, double certified) {
    if (!std::isfinite(value)) return 0;
    // An exact match would take the logarithm of zero, so it gets the upper limit directly.
    if (value == certified) return 15;
    return std::clamp(-std::log10(std::abs(value - certified) / std::abs(certified)), 0.0, 15.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<bench::MethodStep> steps;
    // argc is tested first, so argv[2] is read only when it exists.
    if (argc != 4 || !bench::parseMethodChain(QString::fromLocal8Bit(argv[2]), steps)) {
        std::fprintf(stderr, "usage: bench_nist_nls NISTDIR METHODS OUT.csv\n"
                             "  METHODS: lm:LAMBDA:N, simplex:C:N or mc:C:N, joined by commas\n");
        return 2;
    }
    const QDir nist(QString::fromLocal8Bit(argv[1]));
    // Sorted by name, which fixes the order of the printed runs and of the CSV lines.
    const QStringList files = nist.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no NIST problems (*.dat) in %s\n", argv[1]);
        return 1;
    }
    const userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    QStringList csv;
    int lowerSolved = 0;
    for (const QString& file : files) {
        Problem problem;
        problem.name = QFileInfo(file).completeBaseName();
        // The base name of the file is the key into kModels. A file without a model, or one that
        // can't be read, is reported and skipped, and the other problems still run.
        const auto model = kModels.find(problem.name);
        if (model == kModels.end() || !readProblem(nist.filePath(file), problem)) {
            std::fprintf(stderr, "skipped %s\n", qPrintable(file));
            continue;
        }
        // A package root of its own: the compile folder and the results folder.
        QTemporaryDir root;
        // The paths below are made by plain concatenation, so the trailing slash is needed.
        const QString progDir = root.path() + QLatin1Char('/');
        QDir().mkpath(progDir + QStringLiteral("Data/Compile"));
        QDir().mkpath(progDir + QStringLiteral("Data/Results"));
        userfn::CompileRequest request;
        request.compileDir = userfn::compileFolder(progDir);
        request.sourceName = QStringLiteral("Funkce.dpr");
        request.libraryName = userfn::libraryFileName(QStringLiteral("Funkce"));
        request.sourceLines = regressionFunction(QString::fromLatin1(model->second));
        request.outputFileName = QStringLiteral("Error.txt");
        // Built once per problem and used for both starts, since only the start values differ.
        const userfn::CompileResult built = userfn::compileUserLibrary(request, settings);
        // Unlike an unreadable problem file, a failed build ends the whole run, and the CSV,
        // written only at the end, is not produced.
        if (!built.built()) {
            std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(problem.name), qPrintable(built.message),
                         qPrintable(built.output));
            return 1;
        }
        // Reached only after a successful build, so the stored text is the source of the library
        // in the same folder.
        writeTextLines(request.compileDir + QStringLiteral("RegFce.txt"), request.sourceLines);

        // The model data grid: Y in column 1, the predictors in the columns after it.
        const int predictors = static_cast<int>(problem.rows.front().size()) - 1;
        // Two columns more than there are predictors: column 0 and row 0 are left for names and
        // column 1 is Y. Rows of y, x1 and x2 give 4 columns with the predictors in 2 and 3. In
        // roles, row c describes data column c. The first observation sets the number of
        // predictors.
        TextTable data(predictors + 2, static_cast<int>(problem.rows.size()) + 1), roles(2, predictors + 2);
        std::vector<int> explanatory;
        roles.setCell(1, 1, QStringLiteral("Y"));
        for (int c = 0; c < predictors; ++c) {
            roles.setCell(1, c + 2, QStringLiteral("X"));
            explanatory.push_back(c + 2);
        }
        for (std::size_t r = 0; r < problem.rows.size(); ++r) {
            const auto& row = problem.rows[r];
            // The Nelson model describes log(y), and its certified residual sum of squares is on
            // that scale, so y has to be transformed before the fit for the two to be comparable.
            const double y = problem.name == QLatin1String("Nelson") ? std::log(row[0]) : row[0];
            // 17 significant digits carry a double through text and back unchanged; fewer could
            // limit the digits of agreement that lre can find.
            data.setCell(1, int(r) + 1, QString::number(y, 'g', 17));
            for (int c = 0; c < predictors; ++c)
                data.setCell(c + 2, int(r) + 1, QString::number(row[std::size_t(c) + 1], 'g', 17));
        }

        // Each start gets a new session, so nothing the first fit holds in its session reaches the
        // second. The folder and the compiled library are shared.
        for (int s = 0; s < 2; ++s) {
            OptimiserInput in;
            in.progDir = progDir;
            in.resultsDir = QStringLiteral("Results");
            in.modelData = data;
            in.modelRoles = roles;
            in.explanatoryColumns = explanatory;
            in.variant.singularClosesDialog = false; // a regression, not a factor model
            OptimiserSession session(in, hostedModelBackend(progDir, settings));
            QElapsedTimer timer;
            // Opening the session, storing the start values and setting them count in seconds=,
            // along with the methods. The build and the creation of the session do not.
            timer.start();
            SessionOutcome o = session.open();
            const std::vector<double>& start = problem.starts[s];
            Eigen::Map<const Eigen::VectorXd> startVector(start.data(), Eigen::Index(start.size()));
            // The start values must be in the file before initialParameters is called. The second
            // start writes to the path again, so the order inside the loop matters. The Map only
            // views the vector in problem, which outlives it.
            writeStoredParameters(in.storedParametersPath(), startVector);
            // An empty message list stands for success. If open gave messages they are kept and
            // this step is left out, as is the method chain after it.
            if (o.messages.empty()) o = session.initialParameters();
            const bench::ChainOutcome chain =
                o.messages.empty() ? bench::runMethodChain(session, steps) : bench::ChainOutcome{};
            const double seconds = timer.nsecsElapsed() / 1e9;
            for (const SessionMessage& m : o.messages)
                std::fprintf(stderr, "%s start %d: %s\n", qPrintable(problem.name), s + 1,
                             qPrintable(m.text));
            for (const QString& m : chain.messages)
                std::fprintf(stderr, "%s start %d: %s\n", qPrintable(problem.name), s + 1, qPrintable(m));
            // Stays NaN unless a fit or the method's best value replaces it; lre then scores the
            // run 0.
            double rss = NAN;
            // The number of parameters differs between problems, so a reader of the CSV should
            // take the RSS and the ending from the end of the line, as its last two fields.
            QStringList line{problem.name, QString::number(s + 1)};
            const bool opened = o.messages.empty();
            // The sum of squares comes from a fresh evaluation of the parameters shown, not from
            // the chain. If that evaluation yields no fit, the parameters are still written, with
            // an RSS of NaN.
            if (opened && chain.end == MethodEnd::Result && session.fitShown()) {
                std::optional<FitOutcome> fit;
                session.evaluateResult(fit);
                if (fit) rss = fit->s;
                for (Eigen::Index i = 0; i < session.resultParameters().size(); ++i)
                    line << QString::number(session.resultParameters()(i), 'g', 17);
            } else if (opened) {
                // No result shown: where the method stopped.
                for (Eigen::Index i = 0; i < chain.p.size(); ++i)
                    line << QString::number(chain.p(i), 'g', 17);
                // chain.s is used only when the chain holds parameters; otherwise the RSS stays
                // NaN.
                if (chain.p.size() > 0) rss = chain.s;
            }
            const char* end = opened ? bench::endName(chain.end) : "not_opened";
            line << QString::number(rss, 'g', 17) << QString::fromLatin1(end);
            csv << line.join(QLatin1Char(';'));
            const double digits = lre(rss, problem.certifiedRss);
            // Index 1 is start 2, so a problem counts at most once. Six digits mean a relative
            // error of the residual sum of squares of at most 1e-6.
            if (problem.lower && s == 1 && digits >= 6) ++lowerSolved;
            std::printf("problem=%s start=%d lre_rss=%.1f evals=%lld seconds=%.3f end=%s\n",
                        qPrintable(problem.name), s + 1, digits, chain.evaluations, seconds, end);
        }
    }
    QString error;
    // One write after all the runs; if it fails the status is 1 and lower_solved= is not printed,
    // though the line of each run already is.
    if (!writeTextLines(QString::fromLocal8Bit(argv[3]), csv, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("lower_solved=%d\n", lowerSolved);
    return 0;
}
