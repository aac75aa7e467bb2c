#include "latent/patternix/core/PatternReport.h"

#include "latent/core/LatentReport.h"
#include "latent/patternix/core/numerics/TopResiduals.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <QFile>

#include <cmath>

namespace tabulo::patternix {

namespace {

const QString kStars(77, QLatin1Char('*'));

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

QString num(int v) {
    return QString::number(v);
}

} // namespace

PatternReport::PatternReport(PatternReportSettings settings, PatternReportData data)
    : m_settings(std::move(settings)), m_data(std::move(data)) {
    // Each file in the encoding that keeps the user's texts it carries: the
    // names everywhere, the analysed columns' cells in the score plot, the
    // paths and typed entries in the report.
    FileEncodingChoice names;
    names.addNames(*m_data.table);
    FileEncodingChoice cells = names;
    for (int c : m_data.analysed)
        cells.addCells(*m_data.table, c);
    FileEncodingChoice report = names;
    report.add(
        {m_settings.sourcePath, m_settings.driveVectorPath, m_settings.widthText, m_settings.exponentText});
    m_report.setEncoding(report.encoding());
    m_load.setEncoding(names.encoding());
    m_score.setEncoding(cells.encoding());
    m_resid.setEncoding(names.encoding());
}

QString PatternReport::title() const {
    return QLatin1Char(' ') + reportDateText(m_settings.clock.date()) + QLatin1Char(' ') +
           reportTimeText(m_settings.clock.time());
}

void PatternReport::stars(int lines) {
    for (int i = 0; i < lines; ++i)
        m_report << kStars;
}

void PatternReport::header() {
    m_report << reportHead(blanks(25) + QStringLiteral("       Program RivEzU "), m_settings.clock);
    m_report << QStringLiteral("Source matrix:") + m_settings.sourcePath
             << QStringLiteral("Drive vector :") + m_settings.driveVectorPath << QString();
    if (m_settings.standardize)
        m_report << QString() << QStringLiteral("Information: Data in source matrix has been standardized");
    if (m_settings.weighted)
        m_report << QString()
                 << QStringLiteral("Information: Weighting used, Width = ") + m_settings.widthText +
                        QStringLiteral(" Exponent = ") + m_settings.exponentText;
    if (m_settings.tTest)
        m_report << QStringLiteral(
            "Information: t-Test of validity of regression coefficients was applicated");
    m_report << QString();
}

void PatternReport::loadingsTable(int k, const std::vector<PatternColumn>& stats) {
    m_report << latent::latentVariableBanner(k);
    m_report << (m_settings.standardisedOutput
                     ? QStringLiteral("Regeression with Standardized Source Matrix ")
                     : QStringLiteral("Regeression with Nonstandardized Source Matrix ")) +
                    latent::blockLabel(m_data.letters)
             << QString();
    m_report << (m_settings.missingPattern
                     ? QStringLiteral("   j     Names of Columns      N       s        R(r)      h2")
                     : QStringLiteral(
                           "   j     Names of Columns      N       s        R(r)      h2       MS"))
             << QString();
    for (int c : m_data.analysed) {
        const PatternColumn& column = stats[static_cast<size_t>(c)];
        QString line = padLeftTo(num(c), 4) + QLatin1Char(' ') + columnName(c) + QStringLiteral("  ") +
                       padLeftTo(num(column.count), 5) + QStringLiteral("   ");
        if (column.fitted)
            line += ReportE(column.residualSd) + QStringLiteral("   ") +
                    FloatToStrF(column.r, FloatFormat::Fixed, 10, 4) + QStringLiteral("   ") +
                    FloatToStrF(column.r2, FloatFormat::Fixed, 10, 4) + QStringLiteral("   ") +
                    (column.fromModel ? blanks(10) : FloatToStrF(column.ms, FloatFormat::Fixed, 10, 3));
        else
            line += QStringLiteral("Regression Model is not Valide");
        m_report << line;
    }
    if (fullTables(k)) m_report << QString() << QString() << QStringLiteral("Loadings Matrix p") << QString();

    if (!m_loadHeader) {
        m_loadHeader = true;
        m_load << title() << padLeftTo(num(triangle()), 10) << padLeftTo(num(columns()), 10);
    }
    for (int j = 1; j <= k; ++j) {
        m_load << QStringLiteral("p") + num(k) + num(j);
        for (int c = 1; c <= columns(); ++c) {
            const bool analysed = std::binary_search(m_data.analysed.begin(), m_data.analysed.end(), c);
            m_load.valueOrBlank(analysed ? stats[static_cast<size_t>(c)].coefficients[static_cast<size_t>(j)]
                                         : std::nan(""));
        }
    }

    if (!fullTables(k)) return;
    // The coefficients in blocks of six; the constant only where there is one.
    const int first = m_settings.standardisedOutput || m_settings.missingPattern ? 1 : 0;
    for (int start = first; start <= k; start += 6) {
        const int end = std::min(start + 5, k);
        QString head = QStringLiteral("   j       ");
        for (int j = start; j <= end; ++j)
            head += QStringLiteral("p") + num(j) + blanks(9);
        m_report << QString() << head;
        for (int c : m_data.analysed) {
            const PatternColumn& column = stats[static_cast<size_t>(c)];
            QString line = padLeftTo(num(c), 4) + QLatin1Char(' ');
            for (int j = start; j <= end; ++j) {
                const double v = column.coefficients[static_cast<size_t>(j)];
                line += padLeftTo(column.fitted && !std::isnan(v) ? ReportE(v) : QString(), 11);
            }
            m_report << line;
        }
    }
    m_report << QString();
}

double PatternReport::fitSummary(const PassTotals& totals, double rsc, double previousInterpreted) {
    const double interpreted = totals.tss > 0 ? (totals.tss - rsc) * 100 / totals.tss : 0;
    m_report << QString()
             << latent::fitSummaryLines(totals.sourcePoints, static_cast<int>(m_data.analysed.size()), 0,
                                        interpreted, totals.tss, rsc)
             << QString()
             << QStringLiteral("Increment of interpreted variability = ") +
                    StrWD(interpreted - previousInterpreted, 8, 2) + QLatin1Char('%')
             << QString();
    return interpreted;
}

void PatternReport::scoreTable(int k) {
    const PatternTables& t = *m_data.tables;
    const int n = objects();
    const int m = static_cast<int>(m_data.analysed.size());
    if (fullTables(k)) {
        m_report << QString() << QString() << QStringLiteral("Score Matrix") << QString();
        for (int j = 1; j <= k; ++j) {
            m_report << QString() << QStringLiteral("Latent Variable ") + num(j) << QString()
                     << QStringLiteral("    k     Object              n(t)  n(t)%       t") << QString();
            for (int i = 1; i <= n; ++i) {
                if (!t.hasScores(i)) continue;
                const int count = t.counts[i - 1];
                QString line = padLeftTo(num(i), 5) + QStringLiteral("  ") + objectName(i) +
                               QLatin1Char(' ') + padLeftTo(num(count), 5) + QStringLiteral("  ") +
                               StrWD(m > 0 ? double(count) * 100 / m : 0, 6, 1);
                const double score = t.scores(i - 1, j - 1);
                if (!std::isnan(score)) line += StrWD(score, 10, 3);
                m_report << line;
            }
        }
        m_report << QString();
    }

    if (!m_scoreHeader) {
        m_scoreHeader = true;
        m_score << title() << padLeftTo(num(triangle() + m), 10) << padLeftTo(num(n), 10);
        for (int c : m_data.analysed) {
            m_score << columnName(c);
            for (int i = 1; i <= n; ++i)
                m_score.value(m_data.table->cell(c, i).trimmed());
        }
    }
    for (int j = 1; j <= k; ++j) {
        m_score << QStringLiteral("t") + num(k) + num(j);
        for (int i = 1; i <= n; ++i)
            m_score.valueOrBlank(t.hasScores(i) ? t.scores(i - 1, j - 1) : std::nan(""));
    }
}

void PatternReport::residualAnalysis() {
    const PatternTables& t = *m_data.tables;
    const int n = objects();
    const size_t cells = m_data.analysed.size() * static_cast<size_t>(n);
    std::vector<double> observed(cells), fitted(cells), residual(cells);
    double fmin = 1e30, fmax = -1e30;
    size_t p = 0;
    for (int c : m_data.analysed)
        for (int i = 1; i <= n; ++i, ++p) {
            observed[p] = m_data.source->value(c, i);
            residual[p] = t.residuals(i - 1, c - 1);
            fitted[p] = observed[p] - residual[p]; // NaN without a residual
            if (!std::isnan(fitted[p])) {
                fmin = std::min(fmin, fitted[p]);
                fmax = std::max(fmax, fitted[p]);
            }
        }

    m_resid << title() << padLeftTo(QStringLiteral("3"), 10) << padLeftTo(num(static_cast<int>(cells)), 10);
    const std::pair<const char*, const std::vector<double>*> series[] = {
        {"Xexp[j,i]           0.0", &observed},
        {"Xpred[j,i]          0.0", &fitted},
        {"Xexp[j,i]-Xpred[j,i]0.0", &residual},
    };
    for (const auto& [name, values] : series) {
        m_resid << QString::fromLatin1(name);
        for (double v : *values)
            m_resid.valueOrBlank(v);
    }
    for (int c : m_data.analysed)
        for (int i = 1; i <= n; ++i)
            m_resid << padRightTo(cutToWidth(columnName(c), 9) + QLatin1Char('_') +
                                      cutToWidth(objectName(i), 10),
                                  20) +
                           QLatin1Char('#');
    m_resid << QStringLiteral("LINE");
    for (const char* axis : {"X", "Y"}) {
        for (const char* v : {"6", axis, "2", "1", "2"})
            m_resid.value(QString::fromLatin1(v));
        m_resid.valueE(fmin);
        m_resid.valueE(fmax);
    }

    m_report << QString() << QStringLiteral("Top ten of Residuals") << QString()
             << QStringLiteral("  Column                Row                Xexp[j,i]-Xpred[j,i]")
             << QString();
    for (int cell : topResiduals(residual, 10)) {
        const int c = m_data.analysed[static_cast<size_t>(cell / n)];
        const int i = cell % n + 1;
        const double r = residual[static_cast<size_t>(cell)];
        m_report << QStringLiteral("  ") + columnName(c) + QStringLiteral("  ") + objectName(i) +
                        QStringLiteral("   ") + (r > 0 ? QStringLiteral(" ") : QString()) +
                        FloatToStrF(r, FloatFormat::Exponent, 5, 2);
    }
    m_report << QString();
}

void PatternReport::nameLists() {
    for (int i = 1; i <= objects(); ++i)
        m_score << padRightTo(m_data.tables->hasScores(i) ? objectName(i) : QString(), 20) + QLatin1Char('#');
    for (int c = 1; c <= columns(); ++c) {
        const bool analysed = std::binary_search(m_data.analysed.begin(), m_data.analysed.end(), c);
        m_load << padRightTo(analysed ? columnName(c) : QString(), 20) + QLatin1Char('#');
    }
}

QStringList PatternReport::writeFiles(const QString& folder) const {
    QStringList failed;
    QString error;
    const std::pair<QString, const latent::LineBuffer*> files[] = {{latent::kReportFile, &m_report},
                                                                   {latent::kLoadPlot, &m_load},
                                                                   {latent::kScorePlot, &m_score},
                                                                   {kResidualPlot, &m_resid}};
    for (const auto& [name, buffer] : files)
        if (!buffer->writeTo(folder + name, &error)) failed << error;
    return failed;
}

QStringList PatternReport::writeEmptyFiles(const QString& folder) {
    QStringList failed;
    QString error;
    const latent::LineBuffer empty;
    for (const QString& name : {latent::kReportFile, latent::kLoadPlot, latent::kScorePlot})
        if (!empty.writeTo(folder + name, &error)) failed << error;
    QFile old(folder + kResidualPlot);
    if (old.exists() && !old.remove()) failed << QStringLiteral("Cannot delete ") + old.fileName();
    return failed;
}

} // namespace tabulo::patternix
