// The factor-analysis branch of a latent-variable run: the factors of the
// block columns for k = 1..NLV, each table followed by its varimax rotation,
// with the communalities taking the place of the regressions' fit.

#include "latent/core/LatentRun.h"
#include "latent/core/PhaseTimer.h"
#include "latent/core/StoredNumbers.h"
#include "latent/core/numerics/FactorAnalysis.h"
#include "latent/core/numerics/LatentBounds.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>

namespace tabulo::latent {

void LatentRun::factorBranch() {
    const ReportPass pass = passOf(m_source, m_letters, false, true);
    const int n = m_source.objects();
    const int m = pass.blockColumns;
    const int bound = factorBound(m, n);
    if (bound < 1) {
        // As on the main road: no factor can be fitted, none is computed.
        m_maxNlv = 0;
        showBound(m_maxNlv);
        error(5);
        return;
    }
    m_maxNlv = bound;
    m_nlv = std::min(m_nlv, m_maxNlv);
    showBound(m_maxNlv);

    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Please wait! "));
    m_report.header(QStringLiteral("       Program FA"));
    progress(20);
    m_plotColumns = m_nlv * (m_nlv + 1) / 2;
    m_report.restartPlotHeaders();

    FactorInfo info;
    if (m_feedback) info = [this] { m_feedback->signOfLife(); };
    std::vector<int> columns;
    const Eigen::MatrixXd x = block(m_letters, &columns);
    Eigen::VectorXd correlation;
    {
        PhaseTimer timer(m_out.times.cores);
        correlation = buildCorrelationMatrix(x, info);
    }

    for (int k = 1; k <= m_nlv; ++k) {
        FactorExtraction factors;
        {
            PhaseTimer timer(m_out.times.cores);
            factors = extractFactors(correlation, m, k, info);
        }
        m_out.factorPasses += factors.passes;
        progress(roundHalfEven((double(k) / m_nlv * 0.8 + 0.1) * 100));
        if (!factors.ok) {
            progress(0);
            variance(0);
            message(QStringLiteral("The correlations of the marked columns are not finite numbers "
                                   "(values too large): no factors can be extracted."));
            return;
        }

        // The loading table as the report prints it: N the object count, the
        // root of the communality and the communality with four decimals.
        LatentFit fit;
        fit.k = k;
        fit.columns.assign(static_cast<size_t>(m_source.columns()) + 1, ColumnResult{});
        double communalities = 0;
        Eigen::VectorXd root(m);
        for (int b = 0; b < m; ++b) {
            ColumnResult& column = fit.columns[static_cast<size_t>(columns[static_cast<size_t>(b)])];
            column.count = n;
            column.valid = true;
            column.coefficients.assign(static_cast<size_t>(k) + 1, 0.0);
            for (int j = 1; j <= k; ++j)
                column.coefficients[static_cast<size_t>(j)] = factors.loadings(b, j - 1);
            column.r = root[b] = roundToFixed4(std::sqrt(factors.communality[b]));
            column.r2 = roundToFixed4(factors.communality[b]);
            communalities += column.r2;
        }
        fit.tss = m;
        fit.sourcePoints = m * n;
        m_report.loadingsTable(pass, fit, loadingColumns(), m_o.standardizedOutput, QLatin1Char('f'));

        if (k > 1) {
            Eigen::MatrixXd rotated = factors.loadings;
            {
                PhaseTimer timer(m_out.times.cores);
                rotateFactors(rotated, root);
            }
            LatentFit rotation = fit;
            for (int b = 0; b < m; ++b)
                for (int j = 1; j <= k; ++j)
                    rotation.columns[static_cast<size_t>(columns[static_cast<size_t>(b)])]
                        .coefficients[static_cast<size_t>(j)] = rotated(b, j - 1);
            m_report.banner(QStringLiteral("                              R O T A T I O N"), true);
            m_report.loadingsTable(pass, rotation, loadingColumns(), m_o.standardizedOutput, QLatin1Char('f'),
                                   QStringLiteral("Rot"));
        }

        // What the factors leave unexplained of the m unit variances.
        const double rsc = m - communalities;
        m_validity.rsc[static_cast<size_t>(k)] = rsc;
        m_validity.ni[static_cast<size_t>(k)] = m * n - (k + 1) * m - n * k;
        variance(roundHalfEven(m_report.fitSummary(pass, fit, rsc, 0)));
        progress(roundHalfEven(75.0 * k / m_nlv) + 20);
    }
    progress(95);
    validityTest(pass, m_scores, true);
    progress(100);
}

} // namespace tabulo::latent
