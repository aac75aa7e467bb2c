/*
 * Finds the best regression models among the subsets of 1 to kmax regressors and writes the
 * leading ones to a text report. The steps hand their data on through members, so they must run in
 * the order prepare, enumerate, evaluate, sort, report. The subsets and their outcomes stay in
 * enumeration order throughout; sorting rearranges just the index list and the keys, and both
 * ranking and report go through that list. The report fits its subsets again, because it prints
 * every elimination pass and not just the final model.
 */
#include "regression/core/SubsetRun.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "outside/quantix/core/Distributions.h"
#include "regression/core/ReportForms.h"
#include "regression/core/TextOut.h"
#include "regression/core/numerics/BackwardElimination.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

namespace tabulo::regression {

// The table and the roles are held by reference and the feedback by pointer (which may be null),
// so they must outlive the run; the request is copied.
SubsetRun::SubsetRun(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                     const SubsetRunRequest& request, SubsetRunFeedback* feedback)
    : m_xymat(xymat), m_roles(roles), m_request(request), m_feedback(feedback) {}

SubsetRun::~SubsetRun() = default;

bool SubsetRun::prepare() {
    const int candidates = static_cast<int>(std::count(m_roles.begin(), m_roles.end(), ColumnRole::X));
    m_out.candidates = candidates;
    if (candidates > kMaxCandidates) {
        m_out.messages.push_back(runMessage(QStringLiteral("Number of independent variables > ") +
                                            QString::number(kMaxCandidates)));
        return false;
    }
    // A subset of k regressors needs k + 2 objects.
    const int objects = std::max(0, m_xymat.rowCount() - 1);
    // The first table row holds the column names and is not an object. With 7 rows there are 6
    // objects, so a requested kmax of 5 is lowered to 6 - 2 = 4; with 3 rows it falls to 0 and the
    // run stops below.
    m_out.kmax = m_request.kmax;
    if (objects - 2 < m_out.kmax) {
        m_out.kmax = objects - 2;
        m_out.kmaxLowered = true;
    }
    if (m_out.kmax < 1) {
        m_out.messages.push_back(regressionError(kelvra::kTooFewObjects));
        return false;
    }
    QString error;
    std::optional<PickedColumns> cols = readPickedColumns(m_xymat, m_roles, &error);
    if (!cols) {
        m_out.messages.push_back(runMessage(error));
        return false;
    }
    m_cols = std::move(*cols);
    if (const std::optional<QString> problem = resultsFolderProblem(m_request.resultsPath)) {
        m_out.messages.push_back(runMessage(*problem));
        return false;
    }
    // Set after the last check, so a run that enumerate() stops for too many subsets still counts
    // as started.
    m_out.started = true;
    return true;
}

bool SubsetRun::enumerate() {
    if (m_feedback) m_feedback->phase(SearchPhase::Enumerating, 1);
    m_subsets = EnumerateSubsets(m_out.candidates, m_out.kmax);
    // With 30 candidates, kmax 5 gives 30 + 435 + 4060 + 27405 + 142506 = 174436 subsets and
    // passes; kmax 6 adds 593775 and stops here.
    if (m_subsets.size() > size_t(kMaxStoredSubsets)) {
        m_subsets.clear();
        m_out.messages.push_back(runMessage(QStringLiteral("Overflow of maximal value of combinations")));
        return false;
    }
    m_out.subsets = static_cast<int>(m_subsets.size());
    if (m_feedback) {
        m_feedback->progress(1);
        // The list is already complete at this point, so the phase is opened and filled at once.
        m_feedback->phase(SearchPhase::Building, m_out.subsets);
        m_feedback->progress(m_out.subsets);
    }
    return true;
}

void SubsetRun::evaluate() {
    if (m_feedback) m_feedback->phase(SearchPhase::Fitting, m_out.subsets);
    // The fitter can be made only now, since prepare() fills the columns it works on.
    m_fitter = std::make_unique<SubsetFitter>(m_cols.x, m_cols.y);
    std::function<void(int)> progress;
    if (m_feedback) progress = [this](int done) { m_feedback->progress(done); };
    m_evaluation = EvaluateSubsets(m_subsets, *m_fitter, progress);
    m_out.fits = m_evaluation.fits;
}

void SubsetRun::sort() {
    if (m_feedback) m_feedback->phase(SearchPhase::Sorting, 1);
    // The criterion is kept as a text of 15 significant digits and ranked by
    // the value read back from it; a subset without a model ranks last.
    const size_t s = m_subsets.size();
    m_keys.resize(s);
    m_order.resize(s);
    for (size_t i = 0; i < s; ++i) {
        const SubsetOutcome& o = m_evaluation.outcomes[i];
        m_keys[i] = std::numeric_limits<double>::infinity();
        if (o.valid) {
            char text[32];
            const int n = FloatToStr(o.criterion, text);
            // Criteria that differ only beyond the 15th digit get equal keys: 0.1 + 0.2 and 0.3
            // both become 0.3. A text that does not parse keeps infinity.
            m_keys[i] = parseNumberChars(std::string_view(text, size_t(n))).value_or(m_keys[i]);
        }
        m_order[i] = static_cast<int>(i);
    }
    // The bounds are inclusive, and an empty list would give -1 as the last one. Keys and indices
    // are sorted together, so that m_keys[r] belongs to subset m_order[r].
    if (s >= 2) QuickSortCriterion(m_keys, m_order, 0, static_cast<int>(s) - 1);
    if (m_feedback) m_feedback->progress(1);
}

std::vector<RankedSubset> SubsetRun::ranking() const {
    std::vector<RankedSubset> out;
    out.reserve(m_order.size());
    // The texts of 15 digits come back unchanged from the values read from them.
    for (size_t r = 0; r < m_order.size(); ++r) {
        // The keys are indexed by rank, the subsets and outcomes by enumeration index; mixing the
        // two would pair a criterion with the wrong subset.
        const size_t i = size_t(m_order[r]);
        const SubsetOutcome& o = m_evaluation.outcomes[i];
        out.push_back({m_subsets[i], o, o.valid ? FloatToStr(m_keys[r]) : QString()});
    }
    return out;
}

bool SubsetRun::report() {
    // All the user's texts must be collected before the file is opened, because the TextOut
    // constructor already writes the start that belongs to the encoding.
    FileEncodingChoice texts;
    texts.addNames(m_xymat);
    texts.add(m_request.sourceFile);
    texts.add(m_request.regressionSet);
    TextOut out(m_request.resultsPath + QStringLiteral("TempResult.txt"), texts.encoding());
    out << reportHead(QStringLiteral("                           PROGRAM MINING-MULREG"));
    out << QStringLiteral("Source file:") + m_request.sourceFile << QString();
    // The first character selects the label; mid(1) keeps the blank after it together with the
    // name.
    for (const QString& entry : m_request.regressionSet)
        out << (entry.startsWith(QLatin1Char('y')) ? QStringLiteral("Dependent variable         ")
                                                   : QStringLiteral("Independent variable       ")) +
                   entry.mid(1);
    out << QString() << kStars;
    const int reported = std::min(m_request.maxOutputs, static_cast<int>(m_order.size()));
    if (m_feedback) m_feedback->phase(SearchPhase::Writing, reported);
    for (int r = 0; r < reported; ++r) {
        const size_t i = size_t(m_order[size_t(r)]);
        if (m_evaluation.outcomes[i].valid) {
            reportSubset(out, m_subsets[i]);
        } else {
            // Subsets without a model have infinite keys, so they come up here once the valid ones
            // have run out. Each uses up one of the reported places and leaves a message instead
            // of a table.
            m_out.messages.push_back(runMessage(QStringLiteral("Too many of variables")));
            ++m_out.announced;
        }
        if (m_feedback) m_feedback->progress(r + 1);
    }
    out << kStars;
    if (!out.commit()) {
        m_out.messages.push_back(runMessage(QStringLiteral("Cannot write to ") + m_request.resultsPath));
        return false;
    }
    m_out.reportWritten = true;
    return true;
}

// The coefficient table of every pass of the subset's elimination, fitted
// again on its own complete objects, and the summary of its final model.
void SubsetRun::reportSubset(TextOut& out, SubsetMask subset) {
    const Eigen::Index objects = m_cols.y.size();
    kelvra::RegressionResult fit;
    while (subset) {
        std::vector<int> candidates, rows;
        for (int k = 0; k < static_cast<int>(m_cols.xColumns.size()); ++k)
            if (subset >> k & 1u) candidates.push_back(k);
        // The rows are chosen anew in each pass: an object whose only empty cell lies in a dropped
        // regressor comes back into the next fit.
        for (Eigen::Index i = 0; i < objects; ++i) {
            bool complete = !std::isnan(m_cols.y[i]);
            for (size_t c = 0; c < candidates.size() && complete; ++c)
                complete = !std::isnan(m_cols.x(i, candidates[c]));
            if (complete) rows.push_back(static_cast<int>(i));
        }
        Eigen::MatrixXd x(rows.size(), candidates.size());
        Eigen::VectorXd y(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            y[Eigen::Index(r)] = m_cols.y[rows[r]];
            for (size_t c = 0; c < candidates.size(); ++c)
                x(Eigen::Index(r), Eigen::Index(c)) = m_cols.x(rows[r], candidates[c]);
        }
        fit = kelvra::fitLeastSquares(x, y);
        // A failed fit ends this subset without a summary; tables of earlier passes are already in
        // the report.
        if (fit.err || fit.numUsedX < 1) return;
        out << QString() << QStringLiteral("Values of regression coefficients") << QString()
            << QStringLiteral("    a  Name                    Value     Deviation   t-Test  Part.r")
            << QString();
        std::vector<CoefficientRow> table;
        for (size_t c = 0; c < candidates.size(); ++c) {
            const int column = m_cols.xColumns[size_t(candidates[c])];
            table.push_back(
                {column, m_xymat.cell(column, 0), fit.b[Eigen::Index(c)], fit.sdB[Eigen::Index(c)]});
        }
        out << coefficientLines(fit.b0, fit.sdB0, table, fit.df, true) << QString();
        const WeakestRegressor weakest = weakestRegressor(fit.b, fit.sdB);
        // The 0.975 quantile makes this a two-sided test at the 5% level. When even the weakest
        // regressor passes, the model is final and the summary follows.
        if (!weakest.dropped(quantix::studentQuantile(0.975, fit.df))) break;
        // The index counts within the candidates of this pass, not in bits. For subset 1011
        // (binary) the candidates are 0, 1 and 3, so index 2 clears bit 3 and leaves 0011.
        subset &= ~(SubsetMask(1) << candidates[size_t(weakest.index)]);
        if (!subset) return; // no model left (a reported subset always keeps one)
    }
    const int n = fit.numObj, p = fit.numUsedX;
    if (n - p - 1 <= 0) return;
    // The total sum of squares is recovered from the deviation of y. With tss 200 and rss 50 the
    // lines below show 75.00 % explained and a correlation of 0.8660.
    const double tss = fit.sdY * fit.sdY * (n - 1);
    out << QStringLiteral("    Explained variability,%           ") +
               StrWD((tss - fit.rss) * 100 / tss, 7, 2);
    out << QStringLiteral("    Residual standard deviation        ") + ReportE(std::sqrt(fit.rss / fit.df));
    out << QStringLiteral("    Multiple correlation coefficient  ") +
               StrWD(std::sqrt((tss - fit.rss) / tss), 7, 4);
    out << QStringLiteral("    Acaic's information criterion     ") +
               signedE(n * std::log(fit.rss / n) + 2 * (p + 1), false);
    out << QString() << kStars;
}

SubsetRunOutcome runSubsetSearch(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                                 const SubsetRunRequest& request, SubsetRunFeedback* feedback) {
    SubsetRun run(xymat, roles, request, feedback);
    if (run.prepare() && run.enumerate()) {
        run.evaluate();
        run.sort();
        run.report();
    }
    // The outcome is copied out before the run is destroyed. A failed report() shows in its
    // messages and in reportWritten.
    return run.outcome();
}

} // namespace tabulo::regression
