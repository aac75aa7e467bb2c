#include "latent/core/LatentReport.h"

#include "outside/quantix/Quantix.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace tabulo::latent {

namespace {

const QString kStars(77, QLatin1Char('*'));

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

QString num(int v) {
    return QString::number(v);
}

// A plot value line of a number; NaN (nothing stored) leaves it blank.
void valueOf(LineBuffer& out, double v) {
    if (std::isnan(v))
        out.blankValue();
    else
        out.valueE(v);
}

// A number as the report prints it; NaN (nothing stored) prints nothing.
QString eForm(double v) {
    return std::isnan(v) ? QString() : ReportE(v);
}

QString f50(int count) {
    return FloatToStrF(count, FloatFormat::Fixed, 5, 0);
}

// A plot value line (without its line end) as text.
std::string valueLineText(const QString& text) {
    LineBuffer line;
    line.value(text);
    std::string bytes = line.text();
    bytes.resize(bytes.size() - 2);
    return bytes;
}

double coefficient(const ColumnResult& column, int j) {
    return column.valid ? column.coefficients[static_cast<size_t>(j)] : std::nan("");
}

} // namespace

QStringList latentVariableBanner(int k) {
    return {kStars,
            QStringLiteral("                       Number of Latent Variables ") + padLeftTo(num(k), 2),
            kStars, QString()};
}

QString blockLabel(const BlockLetters& block) {
    if (block.first == QLatin1String("x") && block.second == QLatin1String("y")) return QStringLiteral("X,Y");
    if (block.first == QLatin1String("x")) return QStringLiteral("X  ");
    if (block.second == QLatin1String("y")) return QStringLiteral("Y  ");
    return blanks(3);
}

QStringList fitSummaryLines(int sourcePoints, int blockColumns, int iterations, double interpreted,
                            double tss, double rsc) {
    return {QStringLiteral("Sum of source point = ") + ReportE(sourcePoints) +
                QStringLiteral("   Sum of columns source matrix = ") + padLeftTo(num(blockColumns), 5),
            QStringLiteral("Iteration =          ") + padLeftTo(num(iterations), 10) +
                QStringLiteral("   Interpreted variability, % = ") + StrWD(interpreted, 7, 3),
            QStringLiteral("Total sum of square = ") + ReportE(tss) +
                QStringLiteral("   Residual sum of square =   ") + ReportE(rsc)};
}

LatentReport::LatentReport(ReportSettings settings) : m_settings(std::move(settings)) {}

void LatentReport::startFiles(const QString& folder, FileEncoding reportEncoding, FileEncoding plotEncoding) {
    m_report = LineBuffer();
    m_report.streamTo(folder + kReportFile, reportEncoding);
    m_plots.clear();
    QStringList names{kLoadPlot, kScorePlot, kBiplotPlot};
    if (m_settings.tp) names << kLoadTPlot << kScoreTPlot << kLoadPPlot << kScorePPlot;
    for (const QString& n : names)
        m_plots[n].lines.streamTo(folder + n, plotEncoding);
}

QStringList LatentReport::writeFiles() {
    QStringList failed;
    QString error;
    if (!m_report.commitStream(&error)) failed << error;
    for (auto& [name, plot] : m_plots)
        if (!plot.lines.commitStream(&error)) failed << error;
    return failed;
}

QString LatentReport::plotTitle(bool originMarker) const {
    const QDateTime& now = m_settings.clock;
    return (originMarker ? QStringLiteral("&$#") : QString()) + QLatin1Char(' ') +
           QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

LatentReport::PlotBuffer& LatentReport::loadPlot(const ReportPass& pass) {
    if (m_settings.tp) return m_plots[pass.first ? kLoadTPlot : kLoadPPlot];
    return m_plots[kLoadPlot];
}

LatentReport::PlotBuffer& LatentReport::scorePlot(const ReportPass& pass) {
    if (m_settings.tp) return m_plots[pass.first ? kScoreTPlot : kScorePPlot];
    return m_plots[kScorePlot];
}

void LatentReport::stars() {
    m_report << kStars;
}

void LatentReport::banner(const QString& banner, bool withStars) {
    if (withStars) m_report << kStars;
    m_report << QString() << banner << QString();
}

void LatentReport::information(const QStringList& lines) {
    for (const QString& line : lines)
        m_report << line;
    m_report << QString();
}

void LatentReport::header(const QString& title) {
    m_report << reportHead(blanks(25) + title, m_settings.clock);
    m_report << QStringLiteral("Source matrix:") + m_settings.sourcePath
             << QStringLiteral("Drive vector :") + m_settings.driveVectorPath << QString();
    if (m_settings.standardize)
        m_report << QString() << QStringLiteral("Information: Data in source matrix has been standardized");
    if (m_settings.cda) m_report << QStringLiteral("Information: Dumping factor  ") + m_settings.damping;
    m_report << QString();
}

void LatentReport::canonicalCorrelations(const Eigen::VectorXd& squaredCorrelations) {
    m_report << kStars << QString()
             << QStringLiteral("                     Canonical Correlation Coefficients") << QString();
    QString head = QStringLiteral("    ");
    QString values = QStringLiteral("  ");
    double product = 1;
    for (Eigen::Index k = 0; k < squaredCorrelations.size(); ++k) {
        head += QStringLiteral("r") + num(static_cast<int>(k) + 1) + blanks(7);
        const double r = std::sqrt(squaredCorrelations[k]);
        product *= 1 - r * r;
        values += FloatToStrF(r, FloatFormat::Fixed, 4, 4) + QStringLiteral("   ");
    }
    head += QStringLiteral(" R");
    values += StrWD(std::sqrt(1 - product), 6, 4);
    m_report << head << values << QString();
}

void LatentReport::tpVariability(const std::array<double, 6>& variability, int nlv) {
    m_report << kStars << QString()
             << QStringLiteral("Interpreted variability by TP decomposition of Source matrix X") << QString()
             << QStringLiteral("P    Variability, % ");
    for (int k = 1; k <= nlv; ++k)
        m_report << num(k) + blanks(8) +
                        FloatToStrF(variability[static_cast<size_t>(k)] * 100, FloatFormat::Fixed, 10, 2);
    m_report << QString();
}

void LatentReport::tpDecompositionPlots(const ReportPass& pass, const Eigen::MatrixXd& loadings,
                                        const LatentScores& scores, int nlv, int plotColumns) {
    const int n = pass.texts.objects();
    const int cols = pass.texts.columns();
    PlotBuffer& load = m_plots[kLoadPlot];
    load.lines << plotTitle(false) << padLeftTo(num(plotColumns), 10) << padLeftTo(num(cols), 10);
    PlotBuffer& scorePlot = m_plots[kScorePlot];
    scorePlot.lines << plotTitle(false) << padLeftTo(num(plotColumns), 10) << padLeftTo(num(n), 10);
    load.headerWritten = scorePlot.headerWritten = true;
    for (int k = 1; k <= nlv; ++k)
        for (int j = 1; j <= k; ++j) {
            load.lines << QStringLiteral("p") + num(k) + num(j);
            for (int c = 1; c <= cols; ++c)
                valueOf(load.lines, pass.inBlock(c) ? loadings(c - 1, j - 1) : std::nan(""));
            scorePlot.lines << QStringLiteral("t") + num(k) + num(j);
            for (int i = 1; i <= n; ++i)
                valueOf(scorePlot.lines, scores.isUsable(i) ? scores.score(i, j) : std::nan(""));
        }
    columnNameTrailer(load, pass);
    objectNameTrailer(scorePlot, pass, scores, true);
}

void LatentReport::restartPlotHeaders() {
    m_loadHeaderPending = m_scoreHeaderPending = true;
    m_biplot.clear();
}

void LatentReport::loadingsTable(const ReportPass& pass, const LatentFit& fit, int plotColumns,
                                 bool standardisedOutput, QChar tableLetter, const QString& suffix) {
    const int k = fit.k;
    const int cols = pass.texts.columns();
    m_report << latentVariableBanner(k);
    m_report << (standardisedOutput ? QStringLiteral("Regression with Standardized Source Matrix ")
                                    : QStringLiteral("Regression with Nonstandardized Source Matrix ")) +
                    blockLabel(pass.block)
             << QString();
    m_report << (tableLetter == QLatin1Char('f')
                     ? QStringLiteral("   j     Names of Columns      N                R(r)      h2")
                     : QStringLiteral(
                           "   j     Names of Columns      N       s        R(r)      h2       MS"))
             << QString();
    for (int c = 1; c <= cols; ++c) {
        if (!pass.inBlock(c)) continue;
        const ColumnResult& column = fit.columns[static_cast<size_t>(c)];
        const QString n8 = f50(column.count);
        QString line = padLeftTo(num(c), 4) + QLatin1Char(' ') + pass.texts.columnName(c) +
                       QStringLiteral("  ") + padLeftTo(n8, 5) + QStringLiteral("   ");
        if (column.valid && tableLetter == QLatin1Char('f')) {
            // No residual deviation and no MS in factor analysis.
            line += blanks(9) + QStringLiteral("   ") + FloatToStrF(column.r, FloatFormat::Fixed, 10, 4) +
                    QStringLiteral("   ") + FloatToStrF(column.r2, FloatFormat::Fixed, 10, 4) +
                    QStringLiteral("   ") + blanks(1);
        } else if (column.valid) {
            line += ReportE(column.residualSd) + QStringLiteral("   ") +
                    FloatToStrF(column.r, FloatFormat::Fixed, 10, 4) + QStringLiteral("   ") +
                    FloatToStrF(column.r2, FloatFormat::Fixed, 10, 4) + QStringLiteral("   ") +
                    FloatToStrF(column.ms, FloatFormat::Fixed, 10, 3);
        } else {
            // The count as printed decides which reason applies.
            const int count = parseInteger(n8).value_or(0);
            line += k + 1 < count ? QStringLiteral("Regression Model is not Valid")
                                  : QStringLiteral("Inadequate Number of Data in Column");
        }
        m_report << line;
    }
    m_report << QString() << QString() << QStringLiteral("Loadings Matrix ") + tableLetter << QString();

    // The loading columns of the plot file, and the biplot arrows.
    PlotBuffer& plot = loadPlot(pass);
    if (m_loadHeaderPending) {
        m_loadHeaderPending = false;
        const bool mainFile = !m_settings.tp;
        QString line2 = padLeftTo(num(plotColumns), 10);
        if (mainFile && m_settings.standardize)
            line2 += padRightTo(QStringLiteral("-1"), 20) + padRightTo(QStringLiteral("1"), 20) +
                     padRightTo(QStringLiteral("-1"), 20) + padRightTo(QStringLiteral("1"), 20);
        plot.lines << plotTitle(mainFile) << line2 << padLeftTo(num(cols), 10);
        plot.headerWritten = true;
    }
    for (int j = 1; j <= k; ++j) {
        plot.lines << QString(tableLetter) + suffix + num(k) + num(j);
        std::vector<std::string> arrows(static_cast<size_t>(cols) + 1);
        for (int c = 1; c <= cols; ++c) {
            const bool block = pass.inBlock(c);
            const double v = block ? coefficient(fit.columns[static_cast<size_t>(c)], j) : std::nan("");
            valueOf(plot.lines, v);
            arrows[static_cast<size_t>(c)] =
                valueLineText(std::isnan(v) ? QString() : ReportE(fit.biplotScale * v));
        }
        m_biplot.push_back(std::move(arrows));
    }

    QString head =
        QStringLiteral("   j       ") +
        (standardisedOutput ? blanks(13) : QString(tableLetter) + QStringLiteral("0") + blanks(11));
    for (int j = 1; j <= k; ++j)
        head += QString(tableLetter) + num(j) + blanks(10);
    m_report << head << QString();
    for (int c = 1; c <= cols; ++c) {
        if (!pass.inBlock(c)) continue;
        const ColumnResult& column = fit.columns[static_cast<size_t>(c)];
        QString line = padLeftTo(num(c), 4) + QLatin1Char(' ');
        for (int j = 0; j <= k; ++j) {
            QString v;
            if (column.valid && !(j == 0 && standardisedOutput)) v = eForm(coefficient(column, j));
            line += padLeftTo(v, 12);
        }
        m_report << line;
    }
    m_report << QString();
}

double LatentReport::fitSummary(const ReportPass& pass, const LatentFit& fit, double rsc, int iterations) {
    // Without any sum of squares nothing was interpreted.
    const double interpreted = fit.tss > 0 ? (fit.tss - rsc) * 100 / fit.tss : 0;
    m_report << QString()
             << fitSummaryLines(fit.sourcePoints, pass.blockColumns, iterations, interpreted, fit.tss, rsc)
             << QString();
    return interpreted;
}

void LatentReport::scoreTable(const ReportPass& pass, const LatentFit& fit, const LatentScores& scores,
                              int plotColumns, QChar scoreLetter, const Eigen::MatrixXd* deviations) {
    const int k = fit.k;
    const int n = pass.texts.objects();
    const int cols = pass.texts.columns();
    const QString l(scoreLetter);
    m_report << QString() << QString() << QStringLiteral("Score Matrix") << QString();
    for (int j = 1; j <= k; ++j) {
        m_report << QString() << QStringLiteral("Latent Variable ") + num(j) << QString()
                 << QStringLiteral("    k     Object            n(") + l + QStringLiteral(") n(") + l +
                        QStringLiteral(")%      ") + l + QStringLiteral("       ") + l +
                        QStringLiteral("(0-1)  ") + QStringLiteral("s(") + l + QStringLiteral(")    H(kk)")
                 << QString();
        double lo = 0, hi = 0;
        bool first = true;
        for (int r : scores.usable) {
            const double t = scores.score(r, j);
            if (first || t < lo) lo = t;
            if (first || t > hi) hi = t;
            first = false;
        }
        const double range = hi - lo;
        for (int r : scores.usable) {
            const double t = scores.score(r, j);
            const int count = scores.counts[r - 1];
            // An object set of one value has no range: every object sits at 0.
            const double unit = range > 0 ? std::abs(t - lo) / range : 0;
            const double deviation = deviations ? (*deviations)(r - 1, j - 1) : std::nan("");
            const double s = std::isnan(deviation) ? 0 : std::sqrt(deviation);
            m_report << padLeftTo(num(r), 5) + QLatin1Char(' ') + pass.texts.objectName(r) +
                            padLeftTo(num(count), 5) + QLatin1Char(' ') +
                            StrWD(pass.blockColumns > 0 ? double(count) * 100 / pass.blockColumns : 0, 6, 1) +
                            QLatin1Char(' ') + (t >= 0 ? QStringLiteral(" ") : QString()) + ReportE(t) +
                            QLatin1Char(' ') + StrWD(unit, 7, 3) + QLatin1Char(' ') + StrWD(s, 7, 3) +
                            QStringLiteral("   ") +
                            FloatToStrF(fit.leverage[r - 1], FloatFormat::Fixed, 10, 3);
        }
    }
    m_report << QString();

    // Score columns of the plot files; the first call writes the headers and
    // the block's own data columns.
    PlotBuffer& plot = scorePlot(pass);
    PlotBuffer* biplot = m_settings.tp ? nullptr : &m_plots[kBiplotPlot];
    if (m_scoreHeaderPending) {
        m_scoreHeaderPending = false;
        int blockCols = 0;
        for (int c = 1; c <= cols; ++c)
            if (pass.inBlock(c)) ++blockCols;
        plot.lines << plotTitle(false) << padLeftTo(num(plotColumns + blockCols), 10)
                   << padLeftTo(num(n), 10);
        plot.headerWritten = true;
        for (int c = 1; c <= cols; ++c) {
            if (!pass.inBlock(c)) continue;
            plot.lines << pass.texts.columnName(c);
            for (int i = 1; i <= n; ++i) {
                // The cell as the table stores it, without its blanks.
                if (const std::optional<std::string_view> bytes = pass.texts.trimmedAsciiCell(c, i))
                    plot.lines.value(*bytes);
                else
                    plot.lines.value(pass.texts.cell(c, i).trimmed());
            }
        }
        if (biplot) {
            biplot->lines << plotTitle(false) << padLeftTo(num(plotColumns), 10) << padLeftTo(num(n), 10);
            biplot->headerWritten = true;
        }
    }
    for (int j = 1; j <= k; ++j) {
        LineBuffer column;
        column << l + num(k) + num(j);
        for (int i = 1; i <= n; ++i)
            valueOf(column, scores.isUsable(i) ? scores.score(i, j) : std::nan(""));
        plot.lines.append(column);
        if (biplot) biplot->lines.append(column);
    }
}

void LatentReport::validityTest(const ReportPass& pass, const LatentScores& scores, const ValidityTable& v,
                                int nlv, bool withTrailers) {
    if (withTrailers && !m_settings.tp) {
        columnNameTrailer(m_plots[kLoadPlot], pass);
        objectNameTrailer(m_plots[kScorePlot], pass, scores, false);
    }
    m_report << QString() << kStars << QStringLiteral("                Test of Validity of Latent Variables")
             << kStars << QString()
             << QStringLiteral("  P    RSC(P)    ni(P-1)-ni(P)   ni(P)       F        F(0.95)     MEP(P)")
             << QString();
    auto mepText = [&v](int p, const QString& lead) -> QString {
        if (v.mepInvalid[static_cast<size_t>(p)]) return lead + QStringLiteral("     n.a.");
        const double mep = v.mep[static_cast<size_t>(p)];
        return mep > 0 ? lead + ReportE(mep) : QString();
    };
    {
        QString line = padLeftTo(num(1), 3) + QStringLiteral("  ") + ReportE(v.rsc[1]) + blanks(48);
        const QString mep = mepText(1, QStringLiteral("  "));
        m_report << line + (mep.isEmpty() ? blanks(12) : mep);
    }
    for (int p = 2; p <= nlv; ++p) {
        const int d = v.ni[static_cast<size_t>(p - 1)];
        const int e = v.ni[static_cast<size_t>(p)];
        const double rscP = v.rsc[static_cast<size_t>(p)];
        QString line = padLeftTo(num(p), 3) + QStringLiteral("  ") + ReportE(rscP) + QStringLiteral("     ") +
                       padLeftTo(num(d - e), 5) + QStringLiteral("      ") + padLeftTo(num(e), 7) +
                       QLatin1Char(' ');
        const double f = (v.rsc[static_cast<size_t>(p - 1)] - rscP) / rscP * e / (d - e);
        // No residual or no degrees of freedom: the F value is beyond any table.
        if (rscP <= 1e-10 || d - e == 0 || !std::isfinite(f))
            line += QStringLiteral("    >999  ");
        else
            line += StrWD(f, 10, 3);
        if (d - e < 2 || e < 2)
            line += blanks(12);
        else
            line += StrWD(quantix::QzFCDFInv(0.95, d - e, e), 12, 3);
        line += mepText(p, QStringLiteral("    "));
        m_report << line;
    }
    m_report << kStars;
}

void LatentReport::columnNameTrailer(const QString& plot, const ReportPass& pass) {
    columnNameTrailer(m_plots[plot], pass);
}

void LatentReport::objectNameTrailer(const QString& plot, const ReportPass& pass, const LatentScores& scores,
                                     bool blankUnusable) {
    objectNameTrailer(m_plots[plot], pass, scores, blankUnusable);
}

void LatentReport::columnNameTrailer(PlotBuffer& plot, const ReportPass& pass) const {
    if (!plot.headerWritten) return; // a trailer without columns would corrupt the file
    for (int c = 1; c <= pass.texts.columns(); ++c)
        plot.lines << padRightTo(pass.texts.columnName(c), 20) + QLatin1Char('#');
}

void LatentReport::objectNameTrailer(PlotBuffer& plot, const ReportPass& pass, const LatentScores& scores,
                                     bool blankUnusable) const {
    if (!plot.headerWritten) return;
    for (int i = 1; i <= pass.texts.objects(); ++i)
        plot.lines << padRightTo(blankUnusable && !scores.isUsable(i) ? QString() : pass.texts.objectName(i),
                                 20) +
                          QLatin1Char('#');
}

void LatentReport::endSections(const ReportPass& pass, const LatentScores& scores, int plotColumns) {
    const int cols = pass.texts.columns();
    const int a = plotColumns;
    objectNameTrailer(m_plots[kScorePlot], pass, scores, true);

    PlotBuffer& load = m_plots[kLoadPlot];
    if (load.headerWritten) {
        LineBuffer& out = load.lines;
        out << QStringLiteral("LINE");
        const QString newLine = QStringLiteral("NewLine   #");
        for (int i = 1; i <= a; ++i)
            for (int j = i; j <= a; ++j) {
                const QString si = num(i), sj = num(j);
                const QString blocks[4][9] = {
                    {"X", si, sj, "4", "0", "0", "", "-1000", "1000"},
                    {"Y", si, sj, "4", "-1000", "1000", "", "0", "0"},
                    {"X", sj, si, "4", "0", "0", "", "-1000", "1000"},
                    {"Y", sj, si, "4", "-1000", "1000", "", "0", "0"},
                };
                for (const auto& block : blocks) {
                    out.value(QStringLiteral("9"));
                    for (int e = 0; e < 9; ++e)
                        if (e == 6)
                            out << newLine;
                        else
                            out.value(block[e]);
                }
            }
        if (m_settings.standardize) {
            for (const char* v : {"727", "X", "all", "all", "1", "1", "1"})
                out.value(QString::fromLatin1(v));
            for (int i = 0; i <= 720; ++i)
                out.valueE(std::cos(i * std::numbers::pi / 360));
            for (const char* v : {"727", "Y", "all", "all", "1", "0", "0"})
                out.value(QString::fromLatin1(v));
            for (int i = 0; i <= 720; ++i)
                out.valueE(std::sin(i * std::numbers::pi / 360));
        }
    }

    PlotBuffer& biplot = m_plots[kBiplotPlot];
    if (biplot.headerWritten) {
        objectNameTrailer(biplot, pass, scores, false);
        LineBuffer& out = biplot.lines;
        out << QStringLiteral("LINE");
        auto arrowOf = [this](int column, int c) -> std::string_view {
            static const std::string none = valueLineText(QString());
            if (column < 1 || column > static_cast<int>(m_biplot.size())) return none;
            return m_biplot[static_cast<size_t>(column - 1)][static_cast<size_t>(c)];
        };
        // The lines every arrow block shares, made once.
        const std::string seven = valueLineText(QStringLiteral("7")),
                          four = valueLineText(QStringLiteral("4")),
                          zero = valueLineText(QStringLiteral("0")),
                          axisX = valueLineText(QStringLiteral("X")),
                          axisY = valueLineText(QStringLiteral("Y"));
        std::vector<std::string> numbers(static_cast<size_t>(a) + 1);
        for (int i = 1; i <= a; ++i)
            numbers[static_cast<size_t>(i)] = valueLineText(num(i));
        std::vector<std::string> labels(static_cast<size_t>(cols) + 1);
        for (int c = 1; c <= cols; ++c)
            if (pass.inBlock(c)) {
                QByteArray label;
                appendEncoded(label, cutToWidth(QStringLiteral("TEXT#") + pass.texts.columnName(c), 25),
                              out.encoding());
                labels[static_cast<size_t>(c)] = label.toStdString();
            }
        auto arrow = [&](const std::string& axis, int from, int to, std::string_view value,
                         const std::string& label) {
            for (std::string_view l :
                 {std::string_view(seven), std::string_view(axis),
                  std::string_view(numbers[static_cast<size_t>(from)]),
                  std::string_view(numbers[static_cast<size_t>(to)]), std::string_view(four),
                  std::string_view(zero), value, std::string_view(label)})
                out.line(l);
        };
        for (int i = 1; i <= a; ++i)
            for (int j = i; j <= a; ++j) {
                for (int c = 1; c <= cols; ++c) {
                    if (!pass.inBlock(c)) continue;
                    const std::string& label = labels[static_cast<size_t>(c)];
                    arrow(axisX, i, j, arrowOf(i, c), label);
                    arrow(axisY, i, j, arrowOf(j, c), label);
                }
                for (int c = 1; c <= cols; ++c) {
                    if (!pass.inBlock(c)) continue;
                    const std::string& label = labels[static_cast<size_t>(c)];
                    arrow(axisX, j, i, arrowOf(j, c), label);
                    arrow(axisY, j, i, arrowOf(i, c), label);
                }
            }
    }
}

void LatentReport::resultMatrix(LineBuffer& out, const ReportPass& pass, int rows, bool namesAreColumns,
                                const QString& namedRole,
                                const std::function<const double*(int c)>& column) const {
    const int cols = pass.texts.columns();
    out << plotTitle(false) << padLeftTo(num(cols), 10) << padLeftTo(num(rows), 10);
    for (int c = 1; c <= cols; ++c) {
        const QString& role = pass.source->role(c);
        out << (role == namedRole ? pass.texts.columnName(c) : role);
        if (const double* values = column(c))
            out.valuesOrBlank(values, rows);
        else
            out.blankValues(rows);
    }
    for (int i = 1; i <= rows; ++i)
        out << padRightTo(namesAreColumns ? pass.texts.columnName(i) : pass.texts.objectName(i), 20) +
                   QLatin1Char('#');
}

} // namespace tabulo::latent
