// The run driver: checks, files, bound, cores and the order of the sections.

#include "latent/core/LatentRun.h"

#include "latent/core/numerics/LatentBounds.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QFile>

#include <cmath>

namespace tabulo::latent {

namespace {

const QString kStars(77, QLatin1Char('*'));

QString notAvailableText(int mode) {
    if (mode == ModeFa)
        return QStringLiteral("Factor Analysis (FA) is not available in this version of the module. "
                              "No results were written.");
    return QStringLiteral(
        "Conjugated Deviation Analysis (CDA) is not available in this version of the module. "
        "No results were written.");
}

bool isEmptyCell(const QString& s) {
    return s.trimmed().isEmpty();
}

} // namespace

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

void showLatentError(int code) {
    if (code == 10)
        showWarning(latentErrorText(code));
    else
        showError(latentErrorText(code));
}

LatentRun::LatentRun(LatentCores& cores, const LatentRunOptions& options, TextTable& xymat, TextTable& xyrid,
                     int maxNlv, LatentRunFeedback* feedback)
    : m_cores(cores), m_o(options), m_xymat(xymat), m_xyrid(xyrid), m_feedback(feedback), m_maxNlv(maxNlv) {}

void LatentRun::progress(int value) {
    if (m_feedback) m_feedback->setProgress(value);
}

void LatentRun::variance(int value) {
    m_out.variance = value;
    if (m_feedback) m_feedback->setVariance(value);
}

void LatentRun::showBound(int maxNlv) {
    if (m_feedback) m_feedback->showBound(maxNlv);
}

bool LatentRun::inBlock(int column, const QString& l1, const QString& l2) const {
    const QString& r = role(column);
    return !r.isEmpty() && (r == l1 || r == l2);
}

int LatentRun::blockColumnCount(const QString& l1, const QString& l2) const {
    int m = 0;
    for (int c = 1; c <= dataColumns(); ++c)
        if (inBlock(c, l1, l2)) ++m;
    return m;
}

int LatentRun::usableCount() const {
    int u = 0;
    for (int r = 1; r <= objects(); ++r)
        if (usable(r)) ++u;
    return u;
}

double LatentRun::score(int row, int j) const {
    const std::optional<double> v = parseNumber(m_scoreTable.cell(j, row));
    return v ? *v : std::nan("");
}

LatentRunOutcome LatentRun::execute() {
    m_out = LatentRunOutcome{};
    m_out.maxNlv = m_maxNlv;
    if (m_o.mode == ModeFa || m_o.mode == ModeCda) {
        showError(notAvailableText(m_o.mode));
        return m_out;
    }
    if (m_o.mode < 1 || m_o.mode > 7) return m_out;
    if (!checkEntries()) return m_out;

    BusyGuard busy;
    m_out.started = true;
    progress(10);
    variance(0);
    rewriteFiles();
    m_nlv = std::clamp(m_o.chosenNlv, 1, 5);
    if (m_o.useX) m_letter1 = QStringLiteral("x");
    if (m_o.useY) m_letter2 = QStringLiteral("y");
    deleteOldResultMatrices();
    if (m_o.standardize) standardisationCheck();

    bool toEnd = true;
    switch (m_o.mode) {
    case ModePca:
    case ModeOmegaPca:
        nipalsBranch();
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
    commitFiles();
    m_out.nlv = m_nlv;
    m_out.maxNlv = m_maxNlv;
    return m_out;
}

bool LatentRun::checkEntries() {
    if (m_xyrid.rowCount() != m_xymat.colCount()) {
        showLatentError(6);
        return false;
    }
    if (m_o.mode == ModeOmegaPca) {
        const std::optional<double> width = parseNumberCommaOrPoint(m_o.iterationsText);
        const std::optional<double> exponent = parseNumberCommaOrPoint(m_o.dampingText);
        if (!width || !(*width > 0)) {
            showError(QStringLiteral("Width must be a number greater than 0."));
            return false;
        }
        if (!exponent || !(*exponent >= 0)) {
            showError(QStringLiteral("Exponent must be a number not below 0."));
            return false;
        }
        m_width = *width;
        m_exponent = *exponent;
    }
    // Every used cell must be a number before any result file is touched.
    const bool twoBlock = m_o.mode == ModeCca || m_o.mode == ModePls;
    const QString l1 = m_o.useX ? QStringLiteral("x") : QStringLiteral("@");
    const QString l2 = m_o.useY ? QStringLiteral("y") : QStringLiteral("@");
    for (int c = 1; c <= dataColumns(); ++c) {
        const QString& r = role(c);
        const bool used = twoBlock ? (r == QLatin1String("x") || r == QLatin1String("X") ||
                                      r == QLatin1String("y") || r == QLatin1String("Y"))
                                   : inBlock(c, l1, l2);
        if (!used) continue;
        for (int i = 1; i <= objects(); ++i) {
            const QString& cell = m_xymat.cell(c, i);
            if (isEmptyCell(cell) || parseNumber(cell)) continue;
            showError(QStringLiteral("Source matrix: the value \"") + cell.trimmed() +
                      QStringLiteral("\" in column ") + m_xymat.cell(c, 0).trimmed() +
                      QStringLiteral(", row ") + QString::number(i) + QStringLiteral(" is not a number."));
            return false;
        }
    }
    return true;
}

void LatentRun::rewriteFiles() {
    m_report.clear();
    m_plots.clear();
    QStringList names{kLoadPlot, kScorePlot, kBiplotPlot};
    if (m_o.mode == ModeTp) names << kLoadTPlot << kScoreTPlot << kLoadPPlot << kScorePPlot;
    for (const QString& n : names)
        m_plots[n].name = n;
}

void LatentRun::deleteOldResultMatrices() {
    static const char* const stems[] = {"RecoSourceX",  "RecoSourceY", "ResidSourceX",
                                        "ResidSourceY", "CovarResidX", "CovarResidY"};
    for (int k = 1; k <= 5; ++k)
        for (const char* stem : stems)
            QFile::remove(m_o.resultsPath + QLatin1String(stem) + QString::number(k) +
                          QStringLiteral(".dat"));
}

void LatentRun::standardisationCheck() {
    for (int c = 1; c <= dataColumns(); ++c) {
        if (!inBlock(c, m_letter1, m_letter2)) continue;
        int count = 0;
        double sum = 0;
        for (int i = 1; i <= objects(); ++i)
            if (const auto v = parseNumber(m_xymat.cell(c, i))) {
                ++count;
                sum += *v;
            }
        if (count < 3) {
            m_xyrid.setCell(1, c, QString());
            continue;
        }
        const double mean = sum / count;
        double ss = 0;
        for (int i = 1; i <= objects(); ++i)
            if (const auto v = parseNumber(m_xymat.cell(c, i))) ss += (*v - mean) * (*v - mean);
        const double sd = std::sqrt(ss / (count - 1));
        if (sd < 1e-35) {
            m_xyrid.setCell(1, c, QString());
            continue;
        }
        m_columnStats.setCell(c, 6, numberTo15Digits(mean));
        m_columnStats.setCell(c, 7, numberTo15Digits(sd));
    }
}

void LatentRun::nipalsBranch() {
    m_m = blockColumnCount(m_letter1, m_letter2);
    const int bound = oneBlockBound(m_m, objects());
    if (bound < 1) {
        // Not even one latent variable: no core is asked.
        showLatentError(5);
        return;
    }
    const LoweringResult lowered = runWithLowering(
        m_nlv, bound,
        [this](int nlv) {
            if (m_o.mode == ModeOmegaPca)
                return m_cores.nipalsXWeighted(m_xymat, m_xyrid, m_scoreGrid, nlv, m_width, m_exponent,
                                               m_o.useX, m_o.useY, m_o.standardize, m_o.tTest);
            return m_cores.nipalsX(m_o.resultsPath, m_xymat, m_xyrid, m_scoreGrid, nlv, m_o.useX, m_o.useY,
                                   m_o.standardize, m_o.tTest);
        },
        [this](int maxNlv, int nlv) {
            m_maxNlv = maxNlv;
            m_nlv = nlv;
            showBound(maxNlv);
        });
    m_maxNlv = lowered.maxNlv;
    if (!lowered.ok) {
        showLatentError(5);
        return;
    }
    m_nlv = lowered.nlv;

    m_scoreTable = TextTable();
    for (int i = 1; i <= objects(); ++i)
        for (int j = 0; j <= m_nlv; ++j)
            m_scoreTable.setCell(j, i, m_scoreGrid.cell(j, i));

    if (m_o.mode == ModeOmegaPca) {
        writeReportHeader(QStringLiteral("       Program omegaPCA"), m_o.standardize);
    } else {
        writeReportHeader(QStringLiteral("       Program PCA"), m_o.standardize);
    }
    progress(80);
    m_plotColumns = m_nlv * (m_nlv + 1) / 2;
    m_loadHeaderPending = m_scoreHeaderPending = true;
    for (int k = 1; k <= m_nlv; ++k) {
        bool tssOk = regressOnLatent(1, k, m_letter1, false, QLatin1Char('p'), m_letter2);
        if (m_o.standardizedOutput)
            tssOk = regressOnLatent(1, k, m_letter1, true, QLatin1Char('p'), m_letter2);
        writeLoadingsTable(1, k, m_letter1, m_plotColumns, m_o.standardizedOutput, QString(),
                           QLatin1Char('p'), m_letter2);
        if (tssOk) writeFitSummary(k, 0);
        writeScoreTable(1, k, m_letter1, false, m_plotColumns, QLatin1Char('t'), m_letter2);
    }
    progress(95);
    writeValidityTest(m_nlv, true);
    progress(100);
}

void LatentRun::twoBlockBranch() {
    const int n = objects();
    int valuesX = 0, valuesY = 0, mx = 0, my = 0;
    bool complete = true;
    for (int c = 1; c <= dataColumns(); ++c) {
        const QString& r = role(c);
        const bool isX = r == QLatin1String("x") || r == QLatin1String("X");
        const bool isY = r == QLatin1String("y") || r == QLatin1String("Y");
        if (!isX && !isY) continue;
        (isX ? mx : my) += 1;
        for (int i = 1; i <= n; ++i) {
            if (isEmptyCell(m_xymat.cell(c, i))) {
                complete = false;
                continue;
            }
            (isX ? valuesX : valuesY) += 1;
        }
    }
    if (m_o.mode == ModeCca && !complete) {
        showLatentError(8);
        return;
    }
    const int m = std::min(mx, my);
    if (m < 1) {
        showLatentError(5);
        return;
    }
    m_maxNlv = m;
    m_nlv = std::min(m_nlv, m_maxNlv);
    m_maxNlv = m_nlv;
    if (m_o.mode == ModePls) {
        const int bound = plsBound(m_maxNlv, valuesX, mx, valuesY, my, n);
        if (bound < 1) {
            showLatentError(5);
            return;
        }
        m_maxNlv = bound;
    }
    m_nlv = std::min(m_nlv, m_maxNlv);
    showBound(m_maxNlv);
    const bool ok = m_o.mode == ModeCca ? m_cores.kanKor(m_xymat, m_xyrid, m_scoreGrid, m_scoreY, m_nlv)
                                        : m_cores.nipalsXY(m_o.resultsPath, m_xymat, m_xyrid, m_scoreGrid,
                                                           m_scoreY, m_nlv, m_o.standardize);
    m_out.finished = true; // from here on the end-of-run steps follow
    if (!ok) {
        showLatentError(m_o.mode == ModeCca ? 9 : 5);
        return;
    }
    m_scoreTable = TextTable();
    m_yScoreTable = TextTable();
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= m_nlv; ++j) {
            m_scoreTable.setCell(j, i, m_scoreGrid.cell(j, i));
            m_yScoreTable.setCell(j, i, m_scoreY.cell(j, i));
        }
    for (int i = 1; i <= n; ++i)
        if (isEmptyCell(m_scoreTable.cell(0, i)) || isEmptyCell(m_yScoreTable.cell(0, i))) {
            m_scoreTable.setCell(0, i, QString());
            m_yScoreTable.setCell(0, i, QString());
        }

    if (m_o.mode == ModeCca) {
        writeReportHeader(QStringLiteral("       Program CCA"), m_o.standardize);
        writeCanonicalCorrelations();
    } else {
        writeReportHeader(QStringLiteral("       Program PLS"), m_o.standardize);
    }
    writeBanner(QStringLiteral("                              M A T R I X   X"), true);
    progress(80);
    m_plotColumns = m_nlv * (m_nlv + 1);
    m_loadHeaderPending = m_scoreHeaderPending = true;
    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    m_m = mx;
    for (int k = 1; k <= m_nlv; ++k) {
        regressOnLatent(1, k, x, false, QLatin1Char('p'), x);
        if (m_o.standardizedOutput) regressOnLatent(1, k, x, true, QLatin1Char('p'), x);
        writeLoadingsTable(1, k, x, m_plotColumns, m_o.standardizedOutput, QString(), QLatin1Char('p'), x);
        writeFitSummary(k, 0);
        writeScoreTable(1, k, x, false, m_plotColumns, QLatin1Char('t'), x);
    }
    writeValidityTest(m_nlv, false);
    progress(95);
    writeBanner(QStringLiteral("                              M A T R I X   Y"), false);
    m_m = my;
    for (int k = 1; k <= m_nlv; ++k) {
        regressOnLatent(1, k, y, false, QLatin1Char('q'), y);
        if (m_o.standardizedOutput) regressOnLatent(1, k, y, true, QLatin1Char('q'), y);
        writeLoadingsTable(1, k, y, m_plotColumns, m_o.standardizedOutput, QString(), QLatin1Char('q'), y);
        writeFitSummary(k, 0);
        writeScoreTable(1, k, y, false, m_plotColumns, QLatin1Char('u'), y);
    }
    writeValidityTest(m_nlv, true);
    progress(100);
}

void LatentRun::tpBranch() {
    const int n = objects();
    m_m = blockColumnCount(m_letter1, m_letter2);
    const int bound = oneBlockBound(m_m, n);
    if (bound < 1) {
        showError(QStringLiteral("Degrees of Freedom <=0"));
        return;
    }
    m_maxNlv = bound;
    m_nlv = std::min(m_nlv, m_maxNlv);
    showBound(m_maxNlv);
    TextTable tGrid;
    const bool ok = m_cores.pcaTp(m_o.resultsPath, m_xymat, m_xyrid, tGrid, m_pGrid, m_variability, m_nlv,
                                  m_o.standardize, m_o.tTest, m_o.useX, m_o.useY);
    m_out.finished = true;
    if (!ok) {
        // The decomposition failed: nothing to regress on.
        showLatentError(5);
        return;
    }
    for (int j = 0; j <= m_nlv; ++j)
        for (int c = 1; c <= dataColumns(); ++c)
            m_columnStats.setCell(c, j, m_pGrid.cell(c, j));
    m_scoreTable = TextTable();
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= m_nlv; ++j)
            m_scoreTable.setCell(j, i, tGrid.cell(j, i));
    m_plotColumns = m_nlv * (m_nlv + 1) / 2;

    tpDecompositionPlots();
    writeReportHeader(QStringLiteral("Program TP Matrix Decomposition"), m_o.standardize);
    writeTpVariability();

    // First pass: every block column against the scores T.
    m_loadHeaderPending = m_scoreHeaderPending = true;
    writeBanner(QStringLiteral("                      M A T R I X   X   -   M A T R I X   T"), true);
    for (int k = 1; k <= m_nlv; ++k) {
        regressOnLatent(1, k, m_letter1, false, QLatin1Char('p'), m_letter2);
        if (m_o.standardizedOutput) regressOnLatent(1, k, m_letter1, true, QLatin1Char('p'), m_letter2);
        if (m_o.standardize) {
            for (int j = 0; j <= m_nlv; ++j) {
                double ss = 0;
                for (int c = 1; c <= dataColumns(); ++c)
                    if (inBlock(c, m_letter1, m_letter2))
                        if (const auto v = parseNumber(m_columnStats.cell(c, j))) ss += *v * *v;
                const double norm = std::sqrt(ss);
                if (!(norm > 0)) continue;
                for (int c = 1; c <= dataColumns(); ++c)
                    if (inBlock(c, m_letter1, m_letter2))
                        if (const auto v = parseNumber(m_columnStats.cell(c, j)))
                            m_columnStats.setCell(c, j, numberTo15Digits(*v / norm));
            }
        }
        writeLoadingsTable(1, k, m_letter1, m_plotColumns, m_o.standardizedOutput, QString(),
                           QLatin1Char('p'), m_letter2);
        writeFitSummary(k, 0);
        writeScoreTable(1, k, m_letter1, false, m_plotColumns, QLatin1Char('t'), m_letter2);
    }
    writeValidityTest(m_nlv, false);
    columnNameTrailer(m_plots[kLoadTPlot]);
    objectNameTrailer(m_plots[kScoreTPlot], false);
    progress(100);

    tpTransposedPass();
}

void LatentRun::tpTransposedPass() {
    // Second pass on the transposed problem: the objects become the block
    // columns and the loadings P take the place of the scores.
    const int n = objects();
    const int cols = dataColumns();
    const TextTable savedRoles = m_xyrid;
    const TextTable pGrid = m_pGrid;
    for (int c = 1; c <= cols; ++c)
        m_xyrid.setCell(1, c, QString());
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= m_nlv; ++j)
            m_scoreTable.setCell(j, i, QString());
        m_xyrid.setCell(1, i, QStringLiteral("x"));
    }
    for (int c = 1; c <= cols; ++c) {
        if (isEmptyCell(pGrid.cell(c, 1))) continue; // no loadings: the column took no part
        for (int k = 1; k <= m_nlv; ++k)
            m_scoreTable.setCell(k, c, pGrid.cell(c, k));
        int count = 0;
        for (int i = 1; i <= n; ++i)
            if (!isEmptyCell(m_xymat.cell(c, i))) ++count;
        m_scoreTable.setCell(0, c, count > 0 ? QString::number(count) : QString());
    }
    m_xymat.transpose();
    // The statistics of the first pass belong to the other orientation.
    m_columnStats = TextTable();
    m_loadHeaderPending = m_scoreHeaderPending = true;
    m_biplotCounter = 0;

    writeBanner(QStringLiteral("                      M A T R I X   X   -   M A T R I X   P"), false);
    m_m = blockColumnCount(m_letter1, m_letter2);
    for (int k = 1; k <= m_nlv; ++k) {
        regressOnLatent(0, k, m_letter1, false, QLatin1Char('p'), m_letter2);
        if (m_o.standardizedOutput) regressOnLatent(0, k, m_letter1, true, QLatin1Char('p'), m_letter2);
        writeLoadingsTable(0, k, m_letter1, m_plotColumns, m_o.standardizedOutput, QString(),
                           QLatin1Char('p'), m_letter2);
        writeFitSummary(k, 0);
        writeScoreTable(0, k, m_letter1, false, m_plotColumns, QLatin1Char('t'), m_letter2);
    }
    writeValidityTest(m_nlv, false);
    progress(100);
    columnNameTrailer(m_plots[kLoadPPlot]);
    objectNameTrailer(m_plots[kScorePPlot], false);
    m_report << kStars;
    m_xymat.transpose();
    // The roles chosen by the drive vector come back, so a second run
    // analyses the same columns.
    m_xyrid = savedRoles;
}

void LatentRun::endOfRun() {
    if (m_o.mode != ModeTp)
        writeEndSections();
    else
        variance(roundHalfEven(m_variability[static_cast<size_t>(std::clamp(m_nlv, 0, 5))] * 100));
    m_out.finished = true;
    m_out.dataResults = m_o.mode != ModeFa && m_o.mode != ModeCca;
}

void LatentRun::commitFiles() {
    QStringList failed = m_errors;
    QString error;
    if (!writeTextLines(m_o.resultsPath + kReportFile, m_report, &error)) failed << error;
    for (const auto& [name, plot] : m_plots)
        if (!writeTextLines(m_o.resultsPath + name, plot.lines, &error)) failed << error;
    if (!failed.isEmpty()) {
        m_out.resultsReady = false;
        showError(failed.join(QLatin1Char('\n')));
    }
}

} // namespace tabulo::latent
