// The run driver: checks, files, bound, cores and the order of the sections.

#include "latent/core/LatentRun.h"

#include "latent/core/CdaRefinement.h"
#include "latent/core/PhaseTimer.h"
#include "latent/core/StoredNumbers.h"
#include "latent/core/numerics/LatentBounds.h"
#include "latent/core/numerics/LatentRegression.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/numerics/Round15.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QFile>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace tabulo::latent {

namespace {

// Used where both cases of the letter count: the entry check and twoBlockBranch(). Passes go
// through BlockLetters instead, which compares a role with its two letters exactly, so "X" and "x"
// differ there.
bool isXRole(const QString& r) {
    return r == QLatin1String("x") || r == QLatin1String("X");
}

bool isYRole(const QString& r) {
    return r == QLatin1String("y") || r == QLatin1String("Y");
}

// The scores of the objects as a pass reads them; objects without scores
// take no part.
LatentScores scoresOf(const CoreScores& core) {
    LatentScores s;
    s.values = core.values;
    s.counts = core.cells;
    // Going up the rows yields the ascending, 1-based list that `usable` holds: a finite row 0
    // adds object 1. One score that is not finite keeps the whole object out.
    for (Eigen::Index i = 0; i < s.values.rows(); ++i)
        if (s.values.row(i).allFinite()) s.usable.push_back(static_cast<int>(i) + 1);
    return s;
}

// Object i must be in `usable`: erasing the end iterator is undefined, so the caller tests
// isUsable(i) first. The NaN row makes isUsable(i) false afterwards, which keeps the matrix and
// the list in step; `counts` stays as it was.
void dropObject(LatentScores& s, int i) {
    s.values.row(i - 1).setConstant(kNaN);
    s.usable.erase(std::find(s.usable.begin(), s.usable.end(), i));
}

} // namespace

// Codes 8 and 10 share one text; latentError() tells them apart through its second field. An
// unknown code gives an empty string.
QString latentErrorText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("NoRow<NoParam+2");
    case 2:
        return QStringLiteral("NoRow<=0");
    case 3:
        return QStringLiteral("Standard Deviation of X is Zero");
    case 4:
        return QStringLiteral("Standard deviation of Y is Zero");
    case 5:
        return QStringLiteral("No X or Y in Drive Vector or Degrees of Freedom <=0");
    case 6:
        return QStringLiteral("Number of Columns in Source Matrix and Drive Vector are not agreeing");
    case 7:
        return QStringLiteral("Drive Vector not Found");
    case 8:
        return QStringLiteral("Source Matrix is not Complete");
    case 9:
        return QStringLiteral(
            "No X or of Y in Drive Vector or Degrees of Freedom <=0 or Source Matrix is not Complete");
    case 10:
        return QStringLiteral("Source Matrix is not Complete");
    default:
        return QString();
    }
}

// The second field is true for code 10 alone. Messages from message() carry false, the note on a
// lowered two-block bound carries true.
LatentMessage latentError(int code) {
    return LatentMessage{latentErrorText(code), code == 10};
}

// ReportSettings is filled by position, so this list has to follow the order of its fields;
// swapping the two paths or the two flags in the struct would still compile and mix up the report.
LatentRun::LatentRun(LatentCores& cores, const LatentRunOptions& options, const TextTable& xymat,
                     const TextTable& xyrid, int maxNlv, LatentRunFeedback* feedback)
    : m_cores(cores), m_o(options), m_xymat(xymat), m_xyrid(xyrid), m_feedback(feedback),
      m_report(ReportSettings{options.mode == ModeTp, options.standardize, options.sourcePath,
                              options.driveVectorPath, options.clock, options.mode == ModeCda,
                              options.dampingText}),
      m_maxNlv(maxNlv) {}

// Only queues the text for the outcome. It does not stop the run, so each caller returns by itself
// after it.
void LatentRun::error(int code) {
    m_out.messages.push_back(latentError(code));
}

void LatentRun::message(const QString& text) {
    m_out.messages.push_back(LatentMessage{text, false});
}

// The feedback object is optional; a run without a window passes null and the call does nothing.
void LatentRun::progress(int value) {
    if (m_feedback) m_feedback->setProgress(value);
}

// Kept in the outcome as well as shown, so a caller without feedback still gets the figure.
void LatentRun::variance(int value) {
    m_out.variance = value;
    if (m_feedback) m_feedback->setVariance(value);
}

void LatentRun::showBound(int maxNlv) {
    if (m_feedback) m_feedback->showBound(maxNlv);
}

// Needs m_source, and has to come before startFiles(), which takes two of the three encodings. It
// runs before standardisationCheck() blanks any role, so the roles counted here include those of
// columns dropped later.
void LatentRun::chooseEncodings() {
    // Every file names the objects and the columns; a result matrix names a
    // column by its role where it is not in the block.
    FileEncodingChoice names;
    names.addNames(m_xymat);
    for (int c = 1; c <= m_source.columns(); ++c)
        names.add(m_source.role(c));
    m_resultEncoding = names.encoding();
    // The score plot shows the cells of the block columns (the decomposition
    // shows every cell in its transposed pass).
    FileEncodingChoice plots = names;
    // The mode decides how many cells count: the decomposition adds all columns, the other modes
    // just those with role "x" or "y", whichever of the two blocks the run uses.
    for (int c = 1; c <= m_source.columns(); ++c)
        if (m_o.mode == ModeTp || m_source.role(c) == QLatin1String("x") ||
            m_source.role(c) == QLatin1String("y"))
            plots.addCells(m_xymat, c);
    m_plotEncoding = plots.encoding();
    // Starts again from the names and not from `plots`, so a character that occurs only in a cell
    // has no say in the report's encoding.
    FileEncodingChoice report = names;
    report.add({m_o.sourcePath, m_o.driveVectorPath, m_o.dampingText});
    m_reportEncoding = report.encoding();
}

// The pass keeps a pointer to `source`, not a copy, so the source must outlive it;
// tpTransposedPass() keeps its transposed source in a local variable for that reason.
ReportPass LatentRun::passOf(const LatentSource& source, BlockLetters block, bool transposed,
                             bool first) const {
    // The count starts at 0 and is filled afterwards because inBlock() needs the pass's own source
    // and block.
    ReportPass pass{SourceTexts(m_xymat, transposed), &source, block, 0, first};
    for (int c = 1; c <= source.columns(); ++c)
        if (pass.inBlock(c)) ++pass.blockColumns;
    return pass;
}

// Copies the block's columns side by side, in the order of the data. `columns`, if given, receives
// the 1-based data column of each matrix column: with the roles x, y, x and the letter "x" it
// becomes {1, 3}, and matrix column 1 holds data column 3. Empty cells arrive as NaN.
Eigen::MatrixXd LatentRun::block(const BlockLetters& letters, std::vector<int>* columns) {
    PhaseTimer timer(m_out.times.cores);
    std::vector<int> picked;
    for (int c = 1; c <= m_source.columns(); ++c)
        if (letters.contains(m_source.role(c))) picked.push_back(c);
    Eigen::MatrixXd out(m_source.objects(), static_cast<Eigen::Index>(picked.size()));
    for (size_t b = 0; b < picked.size(); ++b)
        for (int i = 1; i <= m_source.objects(); ++i)
            out(i - 1, static_cast<Eigen::Index>(b)) = m_source.value(picked[b], i);
    if (columns) *columns = std::move(picked);
    return out;
}

// Saves the copy when the whole source is the block. The result refers either to the source's own
// matrix or to `copy`, so the caller has to keep `copy` alive and leave the source unchanged while
// the reference is in use.
const Eigen::MatrixXd& LatentRun::blockValues(const BlockLetters& letters, Eigen::MatrixXd& copy) {
    bool everyColumn = true;
    for (int c = 1; c <= m_source.columns() && everyColumn; ++c)
        everyColumn = letters.contains(m_source.role(c));
    if (everyColumn) return m_source.values();
    copy = block(letters);
    return copy;
}

// Entries are checked before anything on the disk changes; then come the encodings, the empty
// report, the removal of old matrices, the branch of the mode, the end sections and the commit. A
// return before `started` is set leaves the files of an earlier run as they are.
LatentRunOutcome LatentRun::execute() {
    m_out = LatentRunOutcome{};
    m_out.maxNlv = m_maxNlv;
    if (m_o.mode < 1 || m_o.mode > 7) return m_out;
    const auto start = std::chrono::steady_clock::now();
    {
        PhaseTimer timer(m_out.times.checks);
        if (!checkEntries()) return m_out;
    }

    m_out.started = true;
    progress(10);
    variance(0);
    chooseEncodings();
    m_report.startFiles(m_o.resultsPath, m_reportEncoding, m_plotEncoding);
    // The result matrices and the validity table are laid out for 1 to 5 latent variables, so an
    // entry of 7 runs as 5 and 0 runs as 1. The branches may lower the number further.
    m_nlv = std::clamp(m_o.chosenNlv, 1, 5);
    // A letter that is not set stays "@", which matches no role, so a block that was not chosen
    // adds no columns.
    if (m_o.useX) m_letters.first = QStringLiteral("x");
    if (m_o.useY) m_letters.second = QStringLiteral("y");
    {
        PhaseTimer timer(m_out.times.checks);
        // Must come before the branches write their own matrices. A run with two latent variables
        // would otherwise leave the files numbered 3 to 5 of an earlier, longer run beside its
        // own.
        deleteOldResultMatrices();
        // Indexed by the 1-based data column, hence one entry more than there are columns. Cleared
        // before standardisationCheck(), which fills in the entries of the columns it keeps.
        m_statistics.assign(static_cast<size_t>(m_source.columns()) + 1, ColumnStatistics{});
        if (m_o.standardize) standardisationCheck();
    }

    // The one-block branches for PCA, CDA, omegaPCA and factor analysis leave this true even if
    // they return early, so their end sections are written either way.
    bool toEnd = true;
    switch (m_o.mode) {
    case ModePca:
    case ModeCda:
    case ModeOmegaPca:
        nipalsBranch();
        break;
    case ModeFa:
        factorBranch();
        break;
    case ModeCca:
    case ModePls:
        twoBlockBranch();
        toEnd = m_out.finished; // a branch that ends at once skips the end-of-run steps
        break;
    case ModeTp:
        tpBranch();
        toEnd = m_out.finished;
        break;
    default:
        break;
    }
    if (toEnd) endOfRun();
    // Reached by every run that was started, also one whose branch ended at once, because the
    // report and plot files have been open since startFiles().
    commitFiles();
    // What the other phases leave is the writing of the files.
    const LatentRunTimes& t = m_out.times;
    // The refinement time is not subtracted, since it is measured inside the regression time and
    // would count twice. With 10 s in all, 1 s of checks, 4 s of cores and 3 s of regressions, of
    // which 2 s are refinement, 2 s remain for the files.
    m_out.times.files = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
                        t.checks - t.cores - t.regressions;
    m_out.nlv = m_nlv;
    m_out.maxNlv = m_maxNlv;
    return m_out;
}

// Stops at the first problem with one message. The parsed numbers go to members the branches read
// later, and m_source is built only once the entries of the mode have passed.
bool LatentRun::checkEntries() {
    // The drive vector has one row for each column of the source matrix, so the two counts must
    // agree before roles can be assigned to columns.
    if (m_xyrid.rowCount() != m_xymat.colCount()) {
        error(6);
        return false;
    }
    // The same two entry fields serve two modes: omegaPCA reads them as width and exponent, CDA as
    // number of iterations and damping. The other modes ignore both.
    if (m_o.mode == ModeOmegaPca) {
        const std::optional<double> width = parseNumberCommaOrPoint(m_o.iterationsText);
        const std::optional<double> exponent = parseNumberCommaOrPoint(m_o.dampingText);
        // Written as !(value > 0) so that NaN is refused too; value <= 0 would let it through. The
        // exponent below is tested the same way, but may be 0.
        if (!width || !(*width > 0)) {
            message(QStringLiteral("Width must be a number greater than 0."));
            return false;
        }
        if (!exponent || !(*exponent >= 0)) {
            message(QStringLiteral("Exponent must be a number not below 0."));
            return false;
        }
        m_width = *width;
        m_exponent = *exponent;
    } else if (m_o.mode == ModeCda) {
        const std::optional<int> iterations = parseInteger(m_o.iterationsText);
        const std::optional<double> damping = parseNumberCommaOrPoint(m_o.dampingText);
        if (!iterations || *iterations < 1) {
            message(QStringLiteral("Number of Iterations must be a whole number of at least 1."));
            return false;
        }
        // Unlike width and exponent, the damping may be zero or negative; it only has to be
        // finite.
        if (!damping || !std::isfinite(*damping)) {
            message(QStringLiteral("Dumping Factor must be a number."));
            return false;
        }
        m_maxIterations = *iterations;
        m_damping = *damping;
    }
    m_source = LatentSource(m_xymat, m_xyrid);
    // Every used cell must be a number before any result file is touched.
    const bool twoBlock = m_o.mode == ModeCca || m_o.mode == ModePls;
    // The same letters as m_letters, which execute() sets only after these checks.
    BlockLetters used;
    if (m_o.useX) used.first = QStringLiteral("x");
    if (m_o.useY) used.second = QStringLiteral("y");
    for (int c = 1; c <= m_source.columns(); ++c) {
        const QString& r = m_source.role(c);
        // The two-block methods take the roles in either case, the others just the lower-case
        // letters that were chosen. Columns outside the block may hold text.
        if (!(twoBlock ? isXRole(r) || isYRole(r) : used.contains(r))) continue;
        for (int i = 1; i <= m_source.objects(); ++i) {
            // A filled cell whose value is NaN holds something that is not a number. An empty cell
            // passes here; the methods deal with missing values themselves, and CCA refuses them
            // in twoBlockBranch().
            if (!m_source.filled(c, i) || !std::isnan(m_source.value(c, i))) continue;
            // Row 0 of the table holds the column names. A cell "abc" in row 3 of column "K"
            // gives: the value "abc" in column K, row 3 is not a number.
            message(QStringLiteral("Source matrix: the value \"") + m_xymat.cell(c, i).trimmed() +
                    QStringLiteral("\" in column ") + m_xymat.cell(c, 0).trimmed() +
                    QStringLiteral(", row ") + QString::number(i) + QStringLiteral(" is not a number."));
            return false;
        }
    }
    return true;
}

// The names have to match those writeResultMatrices() puts together: stem, side, number, ".dat". A
// file that does not exist is no error, as the result of remove() is not looked at. The folder is
// joined without a separator, so resultsPath has to end with one.
void LatentRun::deleteOldResultMatrices() {
    static const char* const stems[] = {"RecoSourceX",  "RecoSourceY", "ResidSourceX",
                                        "ResidSourceY", "CovarResidX", "CovarResidY"};
    for (int k = 1; k <= 5; ++k)
        for (const char* stem : stems)
            QFile::remove(m_o.resultsPath + QLatin1String(stem) + QString::number(k) +
                          QStringLiteral(".dat"));
}

// Takes columns that cannot be standardised out of the run and stores mean and standard deviation
// of the others. It needs m_letters, and has to run before a branch counts or copies its block.
void LatentRun::standardisationCheck() {
    const int n = m_source.objects();
    for (int c = 1; c <= m_source.columns(); ++c) {
        if (!m_letters.contains(m_source.role(c))) continue;
        int count = 0;
        double sum = 0;
        for (int i = 1; i <= n; ++i)
            if (!std::isnan(m_source.value(c, i))) {
                ++count;
                sum += m_source.value(c, i);
            }
        double sd = 0, mean = 0;
        // With fewer than three values both figures stay 0 and the column is dropped below.
        // Otherwise the divisor is count - 1: the values 1, 2, 3 give mean 2, sum of squares 2 and
        // deviation 1.
        if (count >= 3) {
            mean = sum / count;
            double ss = 0;
            for (int i = 1; i <= n; ++i)
                if (!std::isnan(m_source.value(c, i)))
                    ss += (m_source.value(c, i) - mean) * (m_source.value(c, i) - mean);
            sd = std::sqrt(ss / (count - 1));
        }
        if (count < 3 || sd < 1e-35) {
            // An empty role matches no block, so every later pass leaves the column out without a
            // test of its own. The number goes into the outcome, so that the caller can tell which
            // columns were dropped.
            m_source.setRole(c, QString());
            m_out.droppedColumns.push_back(c);
            continue;
        }
        ColumnStatistics& s = m_statistics[static_cast<size_t>(c)];
        s.mean = round15(mean);
        s.sd = round15(sd);
        s.known = true;
    }
}

CoreResult LatentRun::compute(const CoreRequest& request) {
    PhaseTimer timer(m_out.times.cores);
    return m_cores.compute(request);
}

// The fit that is returned, and its result matrices, follow the output setting. With standardised
// output, no t test and three latent variables, k = 1 and 2 need one regression each; k = 3 needs
// two if the worst-fitted cell is not set yet.
LatentFit LatentRun::regressAt(const ReportPass& pass, const LatentScores& scores, int k, QChar tableLetter) {
    if (!m_o.standardizedOutput) return regress(pass, scores, k, false, tableLetter, true);
    // The unstandardised fits leave their trace only where the standardised
    // ones do not overwrite it: the column statistics of the t test and the
    // worst-fitted cell of the last number of latent variables.
    const bool tTest = m_o.tTest && m_o.mode != ModeOmegaPca;
    if (tTest || (k == m_nlv && !m_out.pointSet)) regress(pass, scores, k, false, tableLetter, false);
    return regress(pass, scores, k, true, tableLetter, true);
}

// Works in m_regression, which the next call overwrites, so the matrices are written here and the
// caller gets a copy of the fit alone. `final` is false for fits made only for their side effects
// or for the CDA criterion; those write no files.
LatentFit LatentRun::regress(const ReportPass& pass, const LatentScores& scores, int k,
                             bool standardisedOutput, QChar tableLetter, bool final) {
    RegressionRequest request;
    request.k = k;
    request.block = pass.block;
    request.standardisedOutput = standardisedOutput;
    // OmegaPCA runs without the t test even if the option is set.
    request.tTest = m_o.tTest && m_o.mode != ModeOmegaPca;
    request.withMatrices = final && m_o.mode != ModeTp;
    RegressionPass& r = m_regression;
    {
        PhaseTimer timer(m_out.times.regressions);
        regressOnLatent(*pass.source, scores, request, m_statistics, r);
    }
    if (request.withMatrices) writeResultMatrices(pass, k, tableLetter, r);
    // The first regression with the full number of latent variables sets the cell and later ones
    // leave it. A two-block run thus reports the cell of X, the decomposition that of its first
    // pass.
    if (k == m_nlv && !m_out.pointSet) {
        m_out.pointSet = true;
        m_out.pointRow = r.worst.row;
        m_out.pointCol = r.worst.col;
    }
    // Each pass reuses the entries by k, so validityTest() has to print them before the next pass
    // starts.
    m_validity.mep[static_cast<size_t>(k)] = r.fit.mep;
    m_validity.mepInvalid[static_cast<size_t>(k)] = !r.fit.mepValid;
    return r.fit;
}

// Writes reconstruction, residuals and residual covariances for one k. The table letter picks the
// side: 'p' stands for X and any other letter for Y, so letter 'q' with k = 2 gives
// "RecoSourceY2.dat", "ResidSourceY2.dat" and "CovarResidY2.dat".
void LatentRun::writeResultMatrices(const ReportPass& pass, int k, QChar tableLetter,
                                    const RegressionPass& r) {
    const bool xFile = tableLetter == QLatin1Char('p');
    const QString side = xFile ? QStringLiteral("X") : QStringLiteral("Y");
    const QString tail = QString::number(k) + QStringLiteral(".dat");
    const QString& named = xFile ? pass.block.first : pass.block.second;
    // The covariances are kept with 15 digits before the file prints them.
    Eigen::MatrixXd covariances;
    {
        PhaseTimer timer(m_out.times.regressions);
        covariances = residualCovariances(r.residuals);
        // NaN entries are passed over so that they stay blank in the file.
        for (double& v : covariances.reshaped())
            if (!std::isnan(v)) v = round15(v);
    }
    // Data column -> column of the regression's matrices.
    std::vector<int> at(static_cast<size_t>(pass.source->columns()) + 1, -1);
    // With data columns 1 and 3 of three in the block, `at` becomes -1, 0, -1, 1: index 0 is
    // unused and column 2 has no matrix column.
    for (size_t b = 0; b < r.columns.size(); ++b)
        at[static_cast<size_t>(r.columns[b])] = static_cast<int>(b);
    const int n = pass.source->objects();
    const int cols = pass.source->columns();
    // The functions it returns hold references to `at` and to the matrix, so they are valid only
    // inside this method. Handing out data() works because an Eigen matrix stores its columns
    // contiguously by default.
    auto objectColumn = [&at](const Eigen::MatrixXd& m) {
        return [&at, &m](int c) -> const double* {
            const int b = at[static_cast<size_t>(c)];
            return b < 0 ? nullptr : m.col(b).data();
        };
    };
    // The covariances by data column (NaN for a column outside the block).
    Eigen::MatrixXd byDataColumn = Eigen::MatrixXd::Constant(cols, cols, kNaN);
    for (int c = 1; c <= cols; ++c)
        for (int i = 1; i <= cols; ++i) {
            const int a = at[static_cast<size_t>(i)], b = at[static_cast<size_t>(c)];
            // Spreads the block's small matrix over all data columns. With `at` as -1, 0, -1, 1,
            // the covariance (0, 1) lands in row 1, data column 3; row and column 2 stay NaN.
            if (a >= 0 && b >= 0) byDataColumn(i - 1, c - 1) = covariances(a, b);
        }
    const auto covarianceColumn = [&byDataColumn](int c) -> const double* {
        return byDataColumn.col(c - 1).data();
    };
    const struct {
        QString stem;
        int rows;
        bool rowsAreColumns;
        std::function<const double*(int)> column;
    } files[] = {
        {QStringLiteral("RecoSource"), n, false, objectColumn(r.reconstruction)},
        {QStringLiteral("ResidSource"), n, false, objectColumn(r.residuals)},
        {QStringLiteral("CovarResid"), cols, true, covarianceColumn},
    };
    // Each file goes to the disk while the run goes on; they are committed
    // together at its end, so the run does not wait for each one.
    for (const auto& f : files) {
        // One buffer serves all files in turn. endStream() hands over the writer of the finished
        // file, which is kept in m_resultFiles until commitFiles(); the buffer is then free for
        // the next streamTo().
        m_resultFile.streamTo(m_o.resultsPath + f.stem + side + tail, m_resultEncoding);
        m_report.resultMatrix(m_resultFile, pass, f.rows, f.rowsAreColumns, named, f.column);
        m_resultFiles.push_back(m_resultFile.endStream());
        m_resultFiles.back()->startWriteback();
    }
}

// The order of the calls is the order of the sections in the report: loadings, summary, scores. In
// between, the validity entries for this k are stored, because the summary reads the residual sum
// from there.
void LatentRun::reportLatentVariable(const ReportPass& pass, const LatentFit& fit, const LatentScores& scores,
                                     bool standardisedOutput, QChar tableLetter, QChar scoreLetter,
                                     bool withSummary, int iterations, const Eigen::MatrixXd* deviations) {
    const int k = fit.k;
    m_report.loadingsTable(pass, fit, m_plotColumns, standardisedOutput, tableLetter);
    bool anyColumn = false;
    for (int c = 1; c <= pass.source->columns() && !anyColumn; ++c)
        anyColumn = pass.inBlock(c);
    if (anyColumn) {
        // Degrees of freedom left after k scores per usable object: a total of 60 with 12 objects
        // and k = 2 leaves 60 - 24 = 36. Without a block column the entries stay as they were.
        m_validity.ni[static_cast<size_t>(k)] = fit.totalDf - static_cast<int>(scores.usable.size()) * k;
        m_validity.rsc[static_cast<size_t>(k)] = fit.rss;
    }
    // The gauge shows a whole per cent, with halves going to the even neighbour: 82.5 becomes 82.
    // Each k overwrites it, so the value of the last summary stands.
    if (withSummary)
        variance(roundHalfEven(
            m_report.fitSummary(pass, fit, m_validity.rsc[static_cast<size_t>(k)], iterations)));
    m_report.scoreTable(pass, fit, scores, m_plotColumns, scoreLetter, deviations);
}

// Call it after the loop over k, since the table needs the entries up to m_nlv. It marks the
// results as ready; commitFiles() takes that back if a file cannot be written.
void LatentRun::validityTest(const ReportPass& pass, const LatentScores& scores, bool withTrailers) {
    m_report.validityTest(pass, scores, m_validity, m_nlv, withTrailers);
    m_out.resultsReady = true;
    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Select file of source matrix "));
}

// PCA, omegaPCA and CDA share this path: bound, core, then one fit with its report sections for
// each k. CDA starts from the PCA core and refines the scores before each fit.
void LatentRun::nipalsBranch() {
    const ReportPass pass = passOf(m_source, m_letters, false, true);
    const int bound = oneBlockBound(pass.blockColumns, m_source.objects());
    if (bound < 1) {
        // Not even one latent variable: no core is asked, and the window's
        // radio group shows that none can be chosen.
        m_maxNlv = 0;
        showBound(m_maxNlv);
        error(5);
        return;
    }
    // Must live as long as `x`, which may refer to it, and the request holds a pointer to `x`
    // through all tries.
    Eigen::MatrixXd copy;
    const Eigen::MatrixXd& x = blockValues(m_letters, copy);
    CoreRequest request;
    request.method = m_o.mode == ModeOmegaPca ? LatentMethod::WeightedPca : LatentMethod::Pca;
    request.x = &x;
    request.standardize = m_o.standardize;
    request.width = m_width;
    request.exponent = m_exponent;
    CoreResult result;
    // A core that fails is asked again with fewer latent variables. Each try overwrites `result`,
    // so what is read below belongs to the last one; the second function keeps the members and the
    // window in step with a lowered bound.
    const LoweringResult lowered = runWithLowering(
        m_nlv, bound,
        [&](int nlv) {
            request.nlv = nlv;
            result = compute(request);
            return result.ok;
        },
        [this](int maxNlv, int nlv) {
            m_maxNlv = maxNlv;
            m_nlv = nlv;
            showBound(maxNlv);
        });
    m_maxNlv = lowered.maxNlv;
    if (!lowered.ok) {
        error(5);
        return;
    }
    m_nlv = lowered.nlv;
    // Kept apart from m_scores because CDA changes those in place and needs the core's own scores
    // again for each k.
    const LatentScores coreScores = scoresOf(result.x);
    m_scores = coreScores;

    const bool cda = m_o.mode == ModeCda;
    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Please wait! "));
    m_report.header(m_o.mode == ModeOmegaPca ? QStringLiteral("       Program omegaPCA")
                    : cda                    ? QStringLiteral("       Program CDA")
                                             : QStringLiteral("       Program PCA"));
    progress(cda ? 20 : 80);
    // The fit with k latent variables adds k plot columns, so three of them need 1 + 2 + 3 = 6.
    m_plotColumns = m_nlv * (m_nlv + 1) / 2;
    m_report.restartPlotHeaders();
    for (int k = 1; k <= m_nlv; ++k) {
        int iterations = 0;
        CdaOutcome refined;
        if (cda) {
            // The criterion to beat is that of the scores as they stand (the
            // refined ones of k - 1); every k then starts from the core's.
            const LatentFit before = regress(pass, m_scores, k, false, QLatin1Char('p'), false);
            m_scores = coreScores;
            CdaRequest request;
            request.k = k;
            request.nlv = m_nlv;
            request.block = m_letters;
            request.standardize = m_o.standardize;
            request.tTest = m_o.tTest;
            request.maxIterations = m_maxIterations;
            request.damping = m_damping;
            // Taken from the fit made before the scores were reset; for k = 1 that is the fit on
            // the core's scores, later the one on the refined scores of k - 1.
            request.previous = cdaCriterion(before);
            {
                // Both timers run over the same call: the refinement is a part of the regression
                // time and is also shown by itself.
                PhaseTimer timer(m_out.times.regressions);
                PhaseTimer own(m_out.times.refinement);
                refined = refineCdaScores(m_source, m_scores, request, m_statistics, m_regression,
                                          [this](int value) { progress(value); });
            }
            iterations = refined.iterations;
            m_out.refinementPasses += iterations;
        }
        // Has to follow the refinement, which leaves its scores in m_scores. The refined scores of
        // the last k are also those that the validity test and endOfRun() use.
        LatentFit fit = regressAt(pass, m_scores, k, QLatin1Char('p'));
        reportLatentVariable(pass, fit, m_scores, m_o.standardizedOutput, QLatin1Char('p'), QLatin1Char('t'),
                             fit.tssOk(), iterations, cda ? &refined.deviations : nullptr);
    }
    progress(95);
    validityTest(pass, m_scores, true);
    progress(100);
}

namespace {

QString latentVariables(int n) {
    return QString::number(n) +
           (n == 1 ? QStringLiteral(" latent variable") : QStringLiteral(" latent variables"));
}

// Why a two-block run has fewer latent variables than were asked for, and
// what its Y block's figures are: the window shows it as one message, the
// report as lines of "Information: ".
struct TwoBlockBoundNote {
    QString message;
    QStringList reportLines;
};

// Builds both forms from the same facts so that window and report agree. With 5 asked for and 2
// possible the message starts "PLS runs 2 latent variables, not the 5 asked for: ", followed by
// `why`, which therefore has no full stop of its own.
TwoBlockBoundNote twoBlockBoundNote(const QString& method, int asked, int nlv, const QString& why,
                                    bool oneYColumn) {
    TwoBlockBoundNote note;
    const QString ran = method + QStringLiteral(" runs ") + latentVariables(nlv) +
                        QStringLiteral(", not the ") + QString::number(asked) +
                        QStringLiteral(" asked for: ");
    const QString yBlock =
        QStringLiteral("The Interpreted variability of matrix Y, and the Variance Extracted "
                       "gauge after the run, are Y fitted on its own scores u, not Y "
                       "predicted from X");
    note.message =
        ran + why + QStringLiteral(".\n") + yBlock +
        (oneYColumn ? QStringLiteral(": with one y column they are always 100 %.") : QStringLiteral("."));
    // Lines that continue an entry begin with blanks so that they stand under the text behind
    // "Information: ".
    note.reportLines = {
        QStringLiteral("Information: ") + latentVariables(nlv) + QStringLiteral(", not the ") +
            QString::number(asked) + QStringLiteral(" asked for:"),
        QStringLiteral("             ") + why,
        QStringLiteral("Information: Matrix Y is fitted on its own scores u, not predicted from X")};
    if (oneYColumn)
        note.reportLines << QStringLiteral(
            "             (with one y column its Interpreted variability is 100 %)");
    return note;
}

QString columnsText(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" column") : QStringLiteral(" columns"));
}

} // namespace

// CCA and PLS: lowers the number of latent variables to what both blocks allow, runs the core
// once, then reports X and Y one after the other. Errors found before the core is asked leave
// `finished` false, and execute() then skips the end sections.
void LatentRun::twoBlockBranch() {
    const int n = m_source.objects();
    int valuesX = 0, valuesY = 0, mx = 0, my = 0;
    bool complete = true;
    for (int c = 1; c <= m_source.columns(); ++c) {
        const bool isX = isXRole(m_source.role(c));
        const bool isY = isYRole(m_source.role(c));
        if (!isX && !isY) continue;
        (isX ? mx : my) += 1;
        for (int i = 1; i <= n; ++i) {
            // An empty cell does not count as a value of its block, and one of them is enough to
            // rule out CCA. PLS goes on and uses the counts for its bound.
            if (!m_source.filled(c, i)) {
                complete = false;
                continue;
            }
            (isX ? valuesX : valuesY) += 1;
        }
    }
    const bool cca = m_o.mode == ModeCca;
    if (cca && !complete) {
        error(8);
        return;
    }
    const int m = std::min(mx, my);
    if (m < 1) {
        error(5);
        return;
    }
    const int asked = m_nlv;
    // After these lines the bound is the smaller of the number asked for and the columns of the
    // smaller block: 3 asked for and 5 columns give 3, 5 asked for and 2 columns give 2.
    m_maxNlv = m;
    m_nlv = std::min(m_nlv, m_maxNlv);
    m_maxNlv = m_nlv;
    // Why fewer latent variables than asked for, if so: the smaller block,
    // or too few values in a block for more.
    QString why;
    // With 5 asked for, two X columns and four Y columns the text reads "no more than the smaller
    // block has columns (X: 2 columns)".
    if (m_nlv < asked)
        why = QStringLiteral("no more than the smaller block has columns (") +
              (mx == my  ? QStringLiteral("X and Y: ")
               : mx < my ? QStringLiteral("X: ")
                         : QStringLiteral("Y: ")) +
              columnsText(m) + QLatin1Char(')');
    if (!cca) {
        const int bound = plsBound(m_maxNlv, valuesX, mx, valuesY, my, n);
        if (bound < 1) {
            error(5);
            return;
        }
        // A tighter limit replaces the reason found above, so the note names the one that decided
        // the number.
        if (bound < m_maxNlv) {
            // Asks for the bound again with the figures of X and, for Y, 0 values in 1 column. If
            // the number stays the same, X alone explains the limit and is named, otherwise Y.
            const bool xBinds = plsBound(m_maxNlv, valuesX, mx, 0, 1, n) == bound;
            why = QStringLiteral("the ") + QString::number(xBinds ? valuesX : valuesY) +
                  QStringLiteral(" values of matrix ") +
                  (xBinds ? QStringLiteral("X") : QStringLiteral("Y")) +
                  QStringLiteral(" leave too few degrees of freedom for more");
        }
        m_maxNlv = bound;
    }
    m_nlv = std::min(m_nlv, m_maxNlv);
    showBound(m_maxNlv);
    std::optional<TwoBlockBoundNote> boundNote;
    if (m_nlv < asked)
        boundNote = twoBlockBoundNote(cca ? QStringLiteral("CCA") : QStringLiteral("PLS"), asked, m_nlv, why,
                                      my == 1);
    // Both cases of the letter go to the core, in line with the counts mx and my. The two matrices
    // have to outlive compute(), as the request only points to them.
    const Eigen::MatrixXd x = block(BlockLetters{QStringLiteral("x"), QStringLiteral("X")});
    const Eigen::MatrixXd y = block(BlockLetters{QStringLiteral("y"), QStringLiteral("Y")});
    CoreRequest request;
    request.method = cca ? LatentMethod::Cca : LatentMethod::Pls;
    request.nlv = m_nlv;
    request.x = &x;
    request.y = &y;
    request.standardize = m_o.standardize;
    const CoreResult result = compute(request);
    m_out.finished = true; // from here on the end-of-run steps follow
    if (!result.ok) {
        error(cca ? 9 : 5);
        return;
    }
    LatentScores xScores = scoresOf(result.x);
    LatentScores yScores = scoresOf(result.y);
    // An object takes part only with scores in both blocks.
    for (int i = 1; i <= n; ++i)
        if (xScores.isUsable(i) != yScores.isUsable(i)) {
            // At most one of the two lines acts, because this point is reached only if the object
            // is usable in exactly one block. The test also meets the precondition of
            // dropObject().
            if (xScores.isUsable(i)) dropObject(xScores, i);
            if (yScores.isUsable(i)) dropObject(yScores, i);
        }

    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Please wait! "));
    if (cca) {
        m_report.header(QStringLiteral("       Program CCA"));
    } else {
        m_report.header(QStringLiteral("       Program PLS"));
    }
    // Stands right after the header, where the report expects its "Information: " lines, and
    // before the first banner.
    if (boundNote) {
        m_report.information(boundNote->reportLines);
        m_out.messages.push_back(LatentMessage{boundNote->message, true});
    }
    if (cca) m_report.canonicalCorrelations(result.squaredCorrelations.head(m_nlv));
    m_report.banner(QStringLiteral("                              M A T R I X   X"), true);
    progress(80);
    // Twice the number of a one-block run, as X and Y share the plot files: two latent variables
    // give 3 columns for each block, 6 in all. The headers are therefore restarted here only, not
    // again before Y.
    m_plotColumns = m_nlv * (m_nlv + 1);
    m_report.restartPlotHeaders();

    ReportPass xPass = passOf(m_source, BlockLetters{QStringLiteral("x"), QStringLiteral("x")}, false, true);
    // Replaces the count made by passOf(), which sees the lower-case role alone, by the number of
    // columns the core was given.
    xPass.blockColumns = mx;
    m_scores = xScores;
    for (int k = 1; k <= m_nlv; ++k) {
        LatentFit fit = regressAt(xPass, xScores, k, QLatin1Char('p'));
        reportLatentVariable(xPass, fit, xScores, m_o.standardizedOutput, QLatin1Char('p'), QLatin1Char('t'),
                             true);
    }
    // Has to come before the loop over Y, which overwrites the validity entries. The trailers wait
    // for the test of Y, as the plot files are still growing.
    validityTest(xPass, xScores, false);
    progress(95);

    m_report.banner(QStringLiteral("                              M A T R I X   Y"), false);
    ReportPass yPass = passOf(m_source, BlockLetters{QStringLiteral("y"), QStringLiteral("y")}, false, true);
    yPass.blockColumns = my;
    // From here on m_scores holds the scores of Y, and endOfRun() closes the plot files with them.
    m_scores = yScores;
    for (int k = 1; k <= m_nlv; ++k) {
        LatentFit fit = regressAt(yPass, yScores, k, QLatin1Char('q'));
        reportLatentVariable(yPass, fit, yScores, m_o.standardizedOutput, QLatin1Char('q'), QLatin1Char('u'),
                             true);
    }
    validityTest(yPass, yScores, true);
    progress(100);
}

// Decomposes the block, then regresses twice: the columns on the scores T here, and the objects on
// the loadings P in tpTransposedPass(). It closes its own plot files, so endOfRun() adds no
// sections for this mode.
void LatentRun::tpBranch() {
    const int n = m_source.objects();
    const ReportPass pass = passOf(m_source, m_letters, false, true);
    const int bound = oneBlockBound(pass.blockColumns, n);
    if (bound < 1) {
        // As in the other one-block methods: no latent variable can be chosen.
        m_maxNlv = 0;
        showBound(m_maxNlv);
        message(QStringLiteral("Degrees of Freedom <=0"));
        return;
    }
    m_maxNlv = bound;
    m_nlv = std::min(m_nlv, m_maxNlv);
    showBound(m_maxNlv);
    std::vector<int> blockColumns;
    const Eigen::MatrixXd x = block(m_letters, &blockColumns);
    CoreRequest request;
    request.method = LatentMethod::Tp;
    request.nlv = m_nlv;
    request.x = &x;
    request.standardize = m_o.standardize;
    const CoreResult result = compute(request);
    m_out.finished = true;
    // Stored before the test of the result, because `finished` is already set and endOfRun() reads
    // the variability in either case.
    m_variability = result.variability;
    if (!result.ok) {
        // The decomposition failed: nothing to regress on.
        error(5);
        return;
    }
    // The loadings by data column (NaN for columns outside the block or left out).
    Eigen::MatrixXd loadings = Eigen::MatrixXd::Constant(m_source.columns(), m_nlv, kNaN);
    // Row b of the core's loadings belongs to the b-th block column. With block columns {2, 4},
    // its row 1 goes to row 3, the place of data column 4.
    for (size_t b = 0; b < blockColumns.size(); ++b)
        loadings.row(blockColumns[b] - 1) = result.loadings.row(static_cast<Eigen::Index>(b));
    m_scores = scoresOf(result.x);
    m_plotColumns = m_nlv * (m_nlv + 1) / 2;

    // Written before the headers are restarted for the first pass, which has plot files of its
    // own.
    m_report.tpDecompositionPlots(pass, loadings, m_scores, m_nlv, m_plotColumns);
    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Please wait! "));
    m_report.header(QStringLiteral("Program TP Matrix Decomposition"));
    m_report.tpVariability(m_variability, m_nlv);

    // First pass: every block column against the scores T.
    m_report.restartPlotHeaders();
    m_report.banner(QStringLiteral("                      M A T R I X   X   -   M A T R I X   T"), true);
    for (int k = 1; k <= m_nlv; ++k) {
        LatentFit fit = regressAt(pass, m_scores, k, QLatin1Char('p'));
        if (m_o.standardize) {
            // Each row of coefficients scaled to unit length over the block
            // (kept with 15 digits).
            for (int j = 0; j <= k; ++j) {
                // For two columns with the coefficients 3 and 4 the sum is 25 and the norm 5, so
                // 0.6 and 0.8 are printed. Coefficients the t test eliminated are NaN and stay out
                // of the sum.
                double ss = 0;
                for (const ColumnResult& column : fit.columns)
                    if (column.valid && !std::isnan(column.coefficients[static_cast<size_t>(j)]))
                        ss += column.coefficients[static_cast<size_t>(j)] *
                              column.coefficients[static_cast<size_t>(j)];
                const double norm = std::sqrt(ss);
                // Leaves a row of zeros as it is instead of dividing by zero; written this way,
                // the test passes over a NaN norm too.
                if (!(norm > 0)) continue;
                for (ColumnResult& column : fit.columns)
                    if (column.valid && !std::isnan(column.coefficients[static_cast<size_t>(j)]))
                        column.coefficients[static_cast<size_t>(j)] =
                            round15(column.coefficients[static_cast<size_t>(j)] / norm);
            }
        }
        reportLatentVariable(pass, fit, m_scores, m_o.standardizedOutput, QLatin1Char('p'), QLatin1Char('t'),
                             true);
    }
    validityTest(pass, m_scores, false);
    // The validity test was told to write no trailers, so the names of columns and objects are
    // added here, to the files of this pass.
    m_report.columnNameTrailer(kLoadTPlot, pass);
    m_report.objectNameTrailer(kScoreTPlot, pass, m_scores, false);
    progress(100);

    tpTransposedPass(loadings);
}

// Runs after the first pass and reuses m_validity and m_statistics, so what the first pass had to
// print must be out by then. m_scores keeps the scores T; the loadings go into a local set of
// scores.
void LatentRun::tpTransposedPass(const Eigen::MatrixXd& loadings) {
    // Second pass on the transposed problem: the objects become the block
    // columns and the loadings P take the place of the scores.
    const int cols = m_source.columns();
    const LatentSource transposed = m_source.transposed();
    LatentScores scores;
    scores.values = Eigen::MatrixXd::Constant(cols, m_nlv, kNaN);
    scores.counts = Eigen::VectorXi::Zero(cols);
    for (int c = 1; c <= cols; ++c) {
        if (std::isnan(loadings(c - 1, 0))) continue; // no loadings: the column took no part
        int count = 0;
        // Here a data column plays the part of an object, so its count is the number of its filled
        // cells. A column without any cell is left out even if it has loadings.
        for (int i = 1; i <= m_source.objects(); ++i)
            if (m_source.filled(c, i)) ++count;
        if (count == 0) continue;
        scores.values.row(c - 1) = loadings.row(c - 1);
        scores.counts[c - 1] = count;
        scores.usable.push_back(c);
    }
    // The statistics of the first pass belong to the other orientation.
    m_statistics.assign(static_cast<size_t>(transposed.columns()) + 1, ColumnStatistics{});
    // This pass writes to the second pair of regression plots, which need headers of their own.
    m_report.restartPlotHeaders();

    m_report.banner(QStringLiteral("                      M A T R I X   X   -   M A T R I X   P"), false);
    // The last argument marks this as the second pass and so selects the plot files; the one
    // before it makes names and cells be read from the table the other way round.
    const ReportPass pass = passOf(transposed, m_letters, true, false);
    for (int k = 1; k <= m_nlv; ++k) {
        LatentFit fit = regressAt(pass, scores, k, QLatin1Char('p'));
        reportLatentVariable(pass, fit, scores, m_o.standardizedOutput, QLatin1Char('p'), QLatin1Char('t'),
                             true);
    }
    validityTest(pass, scores, false);
    progress(100);
    m_report.columnNameTrailer(kLoadPPlot, pass);
    m_report.objectNameTrailer(kScorePPlot, pass, scores, false);
    m_report.stars();
}

// Factor analysis with more than one latent variable has more loading columns than score columns:
// 6 plot columns give 2 * 6 - 1 = 11. In all other cases the two numbers are equal.
int LatentRun::loadingColumns() const {
    return m_o.mode == ModeFa && m_nlv > 1 ? 2 * m_plotColumns - 1 : m_plotColumns;
}

// In the decomposition the gauge is set here from the stored share for m_nlv, replacing the
// figures of the single fits: a share of 0.873 shows as 87. The clamp keeps the index within the
// six entries.
void LatentRun::endOfRun() {
    if (m_o.mode != ModeTp)
        m_report.endSections(passOf(m_source, m_letters, false, true), m_scores, loadingColumns());
    else
        variance(roundHalfEven(m_variability[static_cast<size_t>(std::clamp(m_nlv, 0, 5))] * 100));
    m_out.finished = true;
    m_out.dataResults = m_o.mode != ModeFa && m_o.mode != ModeCca;
}

// Tries every file even after one has failed and gathers the errors into one message. Result
// matrices come first, then the report with the plot files.
void LatentRun::commitFiles() {
    QString error;
    for (const std::unique_ptr<AtomicFileWriter>& file : m_resultFiles)
        if (!file->commit(&error)) m_fileErrors << error;
    m_resultFiles.clear();
    const QStringList failed = m_fileErrors + m_report.writeFiles();
    if (!failed.isEmpty()) {
        // Withdraws what validityTest() announced, so that a caller does not take files as
        // complete when one of them could not be written.
        m_out.resultsReady = false;
        message(failed.join(QLatin1Char('\n')));
    }
}

} // namespace tabulo::latent
